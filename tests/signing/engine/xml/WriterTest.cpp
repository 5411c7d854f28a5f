// The writer on trees built through the document model: plain and canonical forms, targets,
// and the writer's own rules (escaping, namespace completion, attribute order).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "CharsetRegistry.h"
#include "BcXMLDOM.h"
#include "XmlErrors.h"
#include "XmlLimits.h"
#include "XmlSupport.h"
#include "XmlWriter.h"

using namespace esocial::engine;

namespace {

const std::u16string kDs = u"http://www.w3.org/2000/09/xmldsig#";

class WriterTest : public ::testing::Test {
protected:
    TBcXMLDOMDocument doc;

    TBcXMLDOMElement* Root(const std::u16string& uri, const std::u16string& name) {
        return doc.AppendChild(doc.CreateElementNS(uri, name));
    }
    TBcXMLDOMElement* Child(TBcXMLDOMNode* parent, const std::u16string& uri, const std::u16string& name) {
        return parent->AppendChild(doc.CreateElementNS(uri, name));
    }
    std::string Canon(TBcXMLDOMNode* n, TBcXMLCanonicalizationMethod m = xcmCanon) { return ToUtf8(GetXML(n, m)); }
};

}  // namespace

TEST_F(WriterTest, NewDocumentSavedAsUtf8StartsWithMarkAndDeclaration) {
    Root(u"", u"r");
    TBcMemoryStream stream;
    SaveToStream(&doc, stream, xcmNone, u"utf-8");
    EXPECT_EQ(stream.Data(), "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><r/>");
    EXPECT_EQ(Canon(doc.DocumentElement()), "<r></r>");
}

// UTF-8 goes to the stream in large blocks: a surrogate pair cut between two blocks is still one
// character, a unit without its partner is written "?" (as the UTF-8 codec writes it), and the
// stream is written from where it stands.
TEST_F(WriterTest, Utf8TargetJoinsPairsAcrossBlocksAndMarksLoneSurrogates) {
    std::u16string text(16383, u'a');
    text += u"\U0001F600";
    text += char16_t(0xD800);
    text += u"b";
    text += char16_t(0xDC00);
    Root(u"", u"r")->AppendChild(doc.CreateTextNode(text));
    TBcMemoryStream stream(std::string("keep"));
    stream.Seek(0, TSeekOrigin::soEnd);
    SaveToStream(&doc, stream, xcmNone, u"UTF-8");
    const std::string& out = stream.Data();
    EXPECT_EQ(out.substr(0, 7), "keep\xEF\xBB\xBF");
    const std::string tail = std::string(16383, 'a') + "\xF0\x9F\x98\x80?b?</r>";
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
}

// UTF-8 is written in place into a memory stream standing at its end and a block at a time into
// any other stream (or a memory stream standing inside its data): the octets are the same, pairs
// cut between texts or slices of a long text are joined, and a unit without its partner is "?".
TEST(WriterTargets, Utf8OctetsDoNotDependOnHowTheyAreGathered) {
    struct Case {
        const char* name;
        std::vector<std::u16string> texts;  // the root's text nodes, in order
    };
    std::u16string wide;
    for (int i = 0; i < 40000; ++i) wide += i % 7 == 0 ? u"\U0001F600" : u"\u00e9";
    const Case cases[] = {
        {"pair at a slice edge", {std::u16string(16383, u'a') + u"\U0001F600z"}},
        {"pair over two texts", {u"x" + std::u16string(1, char16_t(0xD83D)), std::u16string(1, char16_t(0xDE00)) + u"y"}},
        {"lone high before the end tag", {u"x" + std::u16string(1, char16_t(0xD83D))}},
        {"lone high before a text", {u"x" + std::u16string(1, char16_t(0xD83D)), u"y"}},
        {"long text outside ASCII", {wide, u"&<"}},
    };
    // Another stream: the writer cannot take it for the memory stream it writes in place.
    struct OtherStream : TBcMemoryStream {};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBcXMLDOMDocument doc;
        TBcXMLDOMElement* root = doc.AppendChild(doc.CreateElement(u"r"));
        std::u16string all;
        for (const std::u16string& t : c.texts) {
            root->AppendChild(doc.CreateTextNode(t));
            all += t;
        }
        std::string body;
        AppendUtf8Text(body, all, U'?');
        std::string escaped;
        for (char ch : body) escaped += ch == '&' ? "&amp;" : ch == '<' ? "&lt;" : std::string(1, ch);
        const std::string expected = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><r>" + escaped + "</r>";

        TBcMemoryStream fresh;
        SaveToStream(&doc, fresh, xcmNone, u"utf-8");
        EXPECT_EQ(fresh.Data(), expected);
        EXPECT_EQ(fresh.GetPosition(), static_cast<int64_t>(expected.size()));

        TBcMemoryStream after(std::string("keep"));
        after.Seek(0, TSeekOrigin::soEnd);
        SaveToStream(&doc, after, xcmNone, u"utf-8");
        EXPECT_EQ(after.Data(), "keep" + expected);
        EXPECT_EQ(after.GetPosition(), static_cast<int64_t>(4 + expected.size()));

        TBcMemoryStream inside(std::string("keep"));
        inside.Seek(2, TSeekOrigin::soBeginning);
        SaveToStream(&doc, inside, xcmNone, u"utf-8");
        EXPECT_EQ(inside.Data(), "ke" + expected);
        EXPECT_EQ(inside.GetPosition(), static_cast<int64_t>(2 + expected.size()));

        OtherStream other;
        SaveToStream(&doc, other, xcmNone, u"utf-8");
        EXPECT_EQ(other.Data(), expected);
    }
}

// An output kept over several writes, with the caller writing to the stream in between, puts
// each write where the stream then stands.
TEST(WriterTargets, OutputKeptAcrossWritesFollowsTheStream) {
    TBcXMLDOMDocument doc;
    TBcXMLDOMElement* a = doc.AppendChild(doc.CreateElement(u"a"));
    TBcXMLDOMElement* b = a->AppendChild(doc.CreateElement(u"b"));
    TBcMemoryStream stream;
    std::unique_ptr<TBcXMLOutput> out = CreateStreamOutput(stream, u"utf-8");
    WriteNode(b, xcmNone, *out);
    stream.Write("|", 1);
    WriteNode(a, xcmCanon, *out);
    EXPECT_EQ(stream.Data(), "<b/>|<a><b></b></a>");
    stream.Seek(1, TSeekOrigin::soBeginning);
    WriteNode(b, xcmNone, *out);
    out.reset();
    EXPECT_EQ(stream.Data(), "<<b/><a><b></b></a>");
    EXPECT_EQ(stream.GetPosition(), 5);
}

// The canonical form goes in place into a collecting sink and a block at a time into any other (a
// digest): the same octets either way, a unit without its partner written U+FFFD.
TEST(WriterTargets, CanonicalOctetsDoNotDependOnTheSink) {
    TBcXMLDOMDocument doc;
    TBcXMLDOMElement* root = doc.AppendChild(doc.CreateElementNS(u"urn:r", u"r"));
    std::u16string wide;
    for (int i = 0; i < 30000; ++i) wide += i % 5 == 0 ? u"\U0001F600" : u"a\u20ac";
    root->AppendChild(doc.CreateTextNode(wide + char16_t(0xD83D)));
    root->AppendChild(doc.CreateTextNode(std::u16string(1, char16_t(0xDE00)) + u"z" + char16_t(0xDC00)));
    const std::string expected = "<r xmlns=\"urn:r\">" + ToUtf8(wide + u"\U0001F600z" + char16_t(0xDC00)) + "</r>";

    EXPECT_EQ(CanonicalUtf8(root, xcmCanon), expected);
    struct BlockSink : TBcXMLStringSink {};
    BlockSink blocks;
    ASSERT_TRUE(WriteCanonicalInPlace(root, xcmCanon, nullptr, blocks));
    EXPECT_EQ(blocks.Data(), expected);
    TBcXMLDigestSink digest(xdmSHA256);
    ASSERT_TRUE(WriteCanonicalInPlace(root, xcmCanon, nullptr, digest));
    EXPECT_EQ(digest.Finish(), HashBytes(expected, xdmSHA256));
}

// Elements sharing a prefix and namespace under the same bindings are settled once; a sibling,
// a redeclaration or a completed declaration in between must not let an element skip its own.
TEST_F(WriterTest, CompletionFollowsBindingsAcrossSiblingsAndRedeclarations) {
    struct Case {
        const char* name;
        void (*build)(TBcXMLDOMDocument&, TBcXMLDOMElement*);
        const char* expected;
    };
    const Case cases[] = {
        {"sibling after one that declares",
         [](TBcXMLDOMDocument& d, TBcXMLDOMElement* r) {
             TBcXMLDOMElement* a = r->AppendChild(d.CreateElementNS(u"urn:q", u"q:a"));
             a->SetAttributeNS(u"", u"xmlns:q", u"urn:q");
             a->AppendChild(d.CreateElementNS(u"urn:q", u"q:in"));
             r->AppendChild(d.CreateElementNS(u"urn:q", u"q:b"));
         },
         "<r xmlns=\"urn:r\"><q:a xmlns:q=\"urn:q\"><q:in></q:in></q:a><q:b xmlns:q=\"urn:q\"></q:b></r>"},
        {"prefix rebound below and back",
         [](TBcXMLDOMDocument& d, TBcXMLDOMElement* r) {
             TBcXMLDOMElement* one = r->AppendChild(d.CreateElementNS(u"urn:1", u"p:one"));
             TBcXMLDOMElement* two = one->AppendChild(d.CreateElementNS(u"urn:2", u"p:two"));
             two->AppendChild(d.CreateElementNS(u"urn:1", u"p:back"));
             one->AppendChild(d.CreateElementNS(u"urn:1", u"p:same"));
         },
         "<r xmlns=\"urn:r\"><p:one xmlns:p=\"urn:1\"><p:two xmlns:p=\"urn:2\"><p:back xmlns:p=\"urn:1\"></p:back>"
         "</p:two><p:same></p:same></p:one></r>"},
        {"default namespace changed for one child",
         [](TBcXMLDOMDocument& d, TBcXMLDOMElement* r) {
             r->AppendChild(d.CreateElementNS(u"urn:r", u"x"));
             r->AppendChild(d.CreateElementNS(u"urn:other", u"y"))->AppendChild(d.CreateElementNS(u"urn:r", u"z"));
             r->AppendChild(d.CreateElementNS(u"urn:r", u"w"));
         },
         "<r xmlns=\"urn:r\"><x></x><y xmlns=\"urn:other\"><z xmlns=\"urn:r\"></z></y><w></w></r>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBcXMLDOMDocument d;
        TBcXMLDOMElement* r = d.AppendChild(d.CreateElementNS(u"urn:r", u"r"));
        c.build(d, r);
        EXPECT_EQ(CanonicalUtf8(r, xcmCanon), c.expected);
    }
}

// Every element name is written right however many names a document holds (the writer keeps
// the tags of the names it has met), in the plain and the canonical form, as UTF-8 and UTF-16.
TEST(WriterNames, ManyDistinctNames) {
    for (int names : {3, 70, 5000}) {
        SCOPED_TRACE(names);
        TBcXMLDOMDocument doc;
        TBcXMLDOMElement* root = doc.AppendChild(doc.CreateElement(u"r"));
        std::string plain = "<r>", canonical = "<r>";
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < names; ++i) {
                // A name outside the BMP among them: its surrogate pair is written as one character.
                const std::string name =
                    (i % 3 == 0 ? "p:n\xC3\xA9" : i == 1 ? "n\xF0\x90\x80\x80" : "n") + std::to_string(i);
                TBcXMLDOMElement* e = root->AppendChild(
                    doc.CreateElementNS(i % 3 == 0 ? u"urn:p" : u"", FromUtf8(name)));
                const std::string declaration = i % 3 == 0 ? " xmlns:p=\"urn:p\"" : "";
                if (round == 0) {
                    plain += "<" + name + declaration + "/>";
                    canonical += "<" + name + declaration + "></" + name + ">";
                } else {
                    e->AppendChild(doc.CreateTextNode(u"t"));
                    plain += "<" + name + declaration + ">t</" + name + ">";
                    canonical += "<" + name + declaration + ">t</" + name + ">";
                }
            }
        }
        TBcMemoryStream stream;
        SaveToStream(&doc, stream, xcmNone, u"utf-8");
        EXPECT_EQ(stream.Data(), "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>" + plain + "</r>");
        EXPECT_EQ(CanonicalUtf8(root, xcmCanon), canonical + "</r>");
        EXPECT_EQ(ToUtf8(GetXML(root, xcmCanon)), canonical + "</r>");
        EXPECT_EQ(ToUtf8(GetXML(root, xcmNone)), plain + "</r>");
    }
}

// Trees made through the model can be deeper than any parsed one: the writer takes the same
// depth as the parser and refuses one level more, in every form and target.
TEST(WriterNames, DepthLimitForBuiltTrees) {
    for (std::size_t depth : {kMaxElementDepth, kMaxElementDepth + 1}) {
        SCOPED_TRACE(depth);
        TBcXMLDOMDocument doc;
        TBcXMLDOMNode* at = &doc;
        for (std::size_t i = 0; i < depth; ++i) at = at->AppendChild(doc.CreateElementNS(u"urn:d", u"d"));
        const bool fits = depth <= kMaxElementDepth;
        for (TBcXMLCanonicalizationMethod m : {xcmNone, xcmCanon}) {
            TBcMemoryStream stream;
            if (fits) {
                EXPECT_NO_THROW(SaveToStream(&doc, stream, m, u"utf-8"));
                EXPECT_NO_THROW(GetXML(doc.DocumentElement(), m));
            } else {
                EXPECT_THROW(SaveToStream(&doc, stream, m, u"utf-8"), EBcXMLError);
                EXPECT_THROW(GetXML(doc.DocumentElement(), m), EBcXMLError);
            }
        }
        TBcXMLDigestSink digest(xdmSHA256);
        if (fits) EXPECT_TRUE(WriteCanonicalInPlace(doc.DocumentElement(), xcmCanon, nullptr, digest));
        else EXPECT_THROW(WriteCanonicalInPlace(doc.DocumentElement(), xcmCanon, nullptr, digest), EBcXMLError);
    }
}

// A "]]>" inside a CDATA section is split over two sections wherever the writer's blocks end,
// so the saved text reads back as it was.
TEST(WriterCData, EndMarkerSplitAtEveryBlockBoundary) {
    for (std::size_t pad = 16330; pad < 16400; ++pad) {
        SCOPED_TRACE(pad);
        const std::u16string text = std::u16string(pad, u'a') + u"]]>z";
        TBcXMLDOMDocument doc;
        doc.AppendChild(doc.CreateElement(u"r"))->AppendChild(doc.CreateCDATASection(text));
        TBcMemoryStream stream;
        SaveToStream(&doc, stream, xcmNone, u"utf-8");
        TBcXMLDOMDocument back;
        back.LoadFromBytes(stream.Data());
        std::u16string read;
        for (TBcXMLDOMNode* c = back.DocumentElement()->FirstChild(); c; c = c->NextSibling()) read += c->GetNodeValue();
        ASSERT_EQ(read, text);
    }
}

TEST_F(WriterTest, DeclarationFollowsDocumentFields) {
    Root(u"", u"r");
    doc.SetStandalone(1);
    EXPECT_EQ(ToUtf8(GetXML(&doc, xcmNone)), "<?xml version=\"1.0\" encoding=\"utf-16\" standalone=\"yes\"?><r/>");
    // The canonical form of a document has no declaration.
    EXPECT_EQ(ToUtf8(GetXML(&doc, xcmCanon)), "<r></r>");
    doc.SetVersion(u"");
    doc.SetStandalone(-1);
    EXPECT_EQ(ToUtf8(GetXML(&doc, xcmNone)), "<r/>");
}

TEST_F(WriterTest, Utf16TargetsWriteTheirMark) {
    Root(u"", u"r");
    doc.SetVersion(u"");
    TBcMemoryStream le, be;
    SaveToStream(&doc, le, xcmNone, u"UTF-16");
    SaveToStream(&doc, be, xcmNone, u"utf-16be");
    EXPECT_EQ(le.Data(), std::string("\xFF\xFE<\0r\0/\0>\0", 10));
    EXPECT_EQ(be.Data(), std::string("\xFE\xFF\0<\0r\0/\0>", 10));
}

TEST_F(WriterTest, SignedInfoCarriesOnlyItsOwnDefaultNamespace) {
    TBcXMLDOMElement* root = Root(u"http://ev", u"eSocial");
    root->SetAttributeNS(u"", u"xmlns", u"http://ev");
    root->SetAttributeNS(u"", u"xmlns:xsi", u"http://www.w3.org/2001/XMLSchema-instance");
    TBcXMLDOMElement* sig = Child(root, kDs, u"Signature");
    sig->SetAttributeNS(u"", u"xmlns", kDs);
    TBcXMLDOMElement* si = Child(sig, kDs, u"SignedInfo");
    Child(si, kDs, u"CanonicalizationMethod");
    EXPECT_EQ(Canon(si),
              "<SignedInfo xmlns=\"http://www.w3.org/2000/09/xmldsig#\" "
              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
              "<CanonicalizationMethod></CanonicalizationMethod></SignedInfo>");
    // The element alone in plain mode is written as it stands.
    EXPECT_EQ(ToUtf8(GetXML(si, xcmNone)), "<SignedInfo><CanonicalizationMethod/></SignedInfo>");
}

TEST_F(WriterTest, CanonicalAttributeOrder) {
    TBcXMLDOMElement* e = Root(u"http://d", u"e");
    e->SetAttribute(u"b", u"1");
    e->SetAttribute(u"a", u"2");
    e->SetAttributeNS(u"u", u"x:c", u"3");
    e->SetAttributeNS(u"", u"xmlns:x", u"u");
    e->SetAttributeNS(u"", u"xmlns", u"http://d");
    EXPECT_EQ(Canon(e), "<e xmlns=\"http://d\" xmlns:x=\"u\" a=\"2\" b=\"1\" x:c=\"3\"></e>");
}

// Canonical attribute order: namespace declarations by prefix, then attributes by namespace URI
// and local name, also when an attribute without a prefix has a namespace, so the order stays
// strict and two writes of one tree give the same bytes.
TEST_F(WriterTest, AttributeOrderIsW3COrderWithNamespacedUnprefixedAttribute) {
    TBcXMLDOMElement* e = Root(u"", u"e");
    e->SetAttributeNS(u"", u"xmlns:q", u"http://b");
    e->SetAttributeNS(u"", u"xmlns:p", u"http://a");
    e->SetAttributeNS(u"http://b", u"k", u"1");
    e->SetAttributeNS(u"http://a", u"p:k", u"2");
    e->SetAttribute(u"z", u"3");
    e->SetAttributeNS(u"http://b", u"q:a", u"4");
    EXPECT_EQ(Canon(e), "<e xmlns:p=\"http://a\" xmlns:q=\"http://b\" z=\"3\" p:k=\"2\" q:a=\"4\" k=\"1\"></e>");
}

// Canonical order compares code points (the order of UTF-8 octets): U+FF21 sorts before U+10000,
// although its UTF-16 unit is the larger one.
TEST_F(WriterTest, AttributeOrderComparesCodePoints) {
    TBcXMLDOMElement* e = Root(u"", u"e");
    e->SetAttributeNS(u"", u"xmlns:b", u"http://x/\U00010000");
    e->SetAttributeNS(u"", u"xmlns:a", u"http://x/\uFF21");
    e->SetAttributeNS(u"http://x/\U00010000", u"b:k", u"1");
    e->SetAttributeNS(u"http://x/\uFF21", u"a:k", u"2");
    e->SetAttribute(u"\U00010000", u"3");
    e->SetAttribute(u"\uFF21", u"4");
    EXPECT_EQ(Canon(e), "<e xmlns:a=\"http://x/\xEF\xBC\xA1\" xmlns:b=\"http://x/\xF0\x90\x80\x80\" "
                        "\xEF\xBC\xA1=\"4\" \xF0\x90\x80\x80=\"3\" a:k=\"2\" b:k=\"1\"></e>");
}

TEST_F(WriterTest, CanonicalEscaping) {
    TBcXMLDOMElement* e = Root(u"", u"e");
    e->AppendChild(doc.CreateTextNode(u"\r\n>&<\"'\t\x01"));
    e->SetAttribute(u"a", u"\t\n\"<>&'\r");
    EXPECT_EQ(Canon(e), "<e a=\"&#x9;&#xA;&quot;&lt;>&amp;'&#xD;\">&#xD;\n&gt;&amp;&lt;\"'\t&#x1;</e>");
}

// Text that needs no escaping is found several units at a time: each special character after
// runs ending on and around those steps (accented letters among them) is still escaped, in
// text and in attribute values, plain and canonical, and the runs around it come through whole.
TEST(WriterEscaping, EverySpecialCharacterWhereverItStands) {
    struct Special {
        char16_t unit;
        const char* text;       // canonical, in text
        const char* attribute;  // canonical, in a value
        const char* plainText;
        const char* plainAttribute;
    };
    const Special specials[] = {
        {u'&', "&amp;", "&amp;", "&amp;", "&amp;"},    {u'<', "&lt;", "&lt;", "&lt;", "&lt;"},
        {u'>', "&gt;", ">", "&gt;", ">"},              {u'"', "\"", "&quot;", "\"", "&quot;"},
        {u'\'', "'", "'", "'", "'"},                   {u'\t', "\t", "&#x9;", "\t", "\t"},
        {u'\n', "\n", "&#xA;", "\n", "\n"},            {u'\r', "&#xD;", "&#xD;", nullptr, nullptr},
    };
    for (std::size_t before : {0, 1, 7, 8, 9, 15, 16, 17, 24}) {
        for (const Special& s : specials) {
            SCOPED_TRACE(testing::Message() << "unit " << int(s.unit) << " after " << before);
            std::u16string head, tail = u"b\u00e9bbbbbbbb";
            std::string head8, tail8 = "b\xc3\xa9" "bbbbbbbb";
            for (std::size_t i = 0; i < before; ++i) {
                head += i % 5 == 3 ? u'\u00e7' : u'a';
                head8 += i % 5 == 3 ? "\xc3\xa7" : "a";
            }
            TBcXMLDOMDocument doc;
            TBcXMLDOMElement* e = doc.AppendChild(doc.CreateElementNS(u"", u"e"));
            e->SetAttribute(u"v", head + s.unit + tail);
            e->AppendChild(doc.CreateTextNode(head + s.unit + tail));
            EXPECT_EQ(ToUtf8(GetXML(e, xcmCanon)), "<e v=\"" + head8 + s.attribute + tail8 + "\">" + head8 + s.text +
                                                       tail8 + "</e>");
            if (s.plainText == nullptr) continue;
            EXPECT_EQ(ToUtf8(GetXML(e, xcmNone)), "<e v=\"" + head8 + s.plainAttribute + tail8 + "\">" + head8 +
                                                      s.plainText + tail8 + "</e>");
        }
    }
}

TEST_F(WriterTest, CommentsCdataAndInstructionsByMode) {
    TBcXMLDOMElement* e = Root(u"", u"e");
    e->AppendChild(doc.CreateComment(u" c "));
    e->AppendChild(doc.CreateCDATASection(u"a<b"));
    // An instruction made through the tree is written with its target in front of its data.
    e->AppendChild(doc.CreateProcessingInstruction(u"t", u" data "));
    struct Case { TBcXMLCanonicalizationMethod m; const char* out; } cases[] = {
        {xcmNone, "<e><!-- c --><![CDATA[a<b]]><?t  data ?></e>"},
        {xcmMinCanon, "<e><!-- c --><![CDATA[a<b]]><?t  data ?></e>"},
        {xcmCanon, "<e>a&lt;b<?t data ?></e>"},
        {xcmCanonComment, "<e><!-- c -->a&lt;b<?t data ?></e>"},
        {xcmExclCanon, "<e>a&lt;b<?t data ?></e>"},
        {xcmExclCanonComment, "<e><!-- c -->a&lt;b<?t data ?></e>"},
    };
    for (const auto& c : cases) EXPECT_EQ(Canon(e, c.m), c.out) << c.m;
}

TEST_F(WriterTest, EmptyDefaultNamespaceDeclarations) {
    TBcXMLDOMElement* root = Root(u"http://d", u"r");
    root->SetAttributeNS(u"", u"xmlns", u"http://d");
    TBcXMLDOMElement* plain = Child(root, u"", u"p");
    // Appending adopts the parent's default namespace; an element that is meant to stay outside
    // it (as the parser leaves `<p xmlns="">` once its declaration is gone) is set back by hand.
    plain->SetNamespaceURI(u"");
    // An element without namespace under a default namespace gets xmlns="" in every mode.
    EXPECT_EQ(ToUtf8(GetXML(root, xcmNone)), "<r xmlns=\"http://d\"><p xmlns=\"\"/></r>");
    EXPECT_EQ(Canon(root), "<r xmlns=\"http://d\"><p xmlns=\"\"></p></r>");
    EXPECT_EQ(plain->GetAttribute(u"xmlns:"), u"");
    EXPECT_TRUE(plain->HasAttribute(u"xmlns:"));

    TBcXMLDOMDocument other;
    TBcXMLDOMElement* lone = other.AppendChild(other.CreateElement(u"lone"));
    lone->SetAttributeNS(u"", u"xmlns", u"");
    EXPECT_EQ(ToUtf8(GetXML(lone, xcmNone)), "<lone xmlns=\"\"/>");
    EXPECT_EQ(ToUtf8(GetXML(lone, xcmCanon)), "<lone></lone>");
}

TEST_F(WriterTest, EntityReferencesByMode) {
    TBcXMLDOMElement* e = Root(u"", u"e");
    for (const char16_t* r : {u"60", u"$3E", u"gt", u"lt", u"amp", u"quot", u"apos", u"$1F600", u"unknown"})
        e->AppendChild(doc.CreateEntityReference(r));
    TBcXMLDOMAttr* a = doc.CreateAttribute(u"a").release();
    std::unique_ptr<TBcXMLDOMAttr> owned(a);
    e->SetAttribute(u"a", u"");
    TBcXMLDOMAttr* attr = e->GetAttributeNode(u"a");
    for (const char16_t* r : {u"gt", u"quot", u"9", u"60"}) attr->AppendChild(doc.CreateEntityReference(r));
    EXPECT_EQ(ToUtf8(GetXML(e, xcmNone)),
              "<e a=\"&gt;&quot;&#9;&#60;\">&#60;&#x3E;&gt;&lt;&amp;&quot;&apos;&#x1F600;&unknown;</e>");
    EXPECT_EQ(Canon(e), "<e a=\">&quot;&#x9;&lt;\">&lt;&gt;&gt;&lt;&amp;\"'\xF0\x9F\x98\x80</e>");
}

// A declared entity goes out canonically as its expanded replacement text, escaped; the plain
// writer keeps the reference and the declaration, references inside it included.
TEST_F(WriterTest, EntityReplacementTextIsExpandedAndEscaped) {
    auto dt = doc.CreateDocumentType(u"e");
    dt->Entities().push_back({u"ent", u"a<b>\"&inner;\""});
    dt->Entities().push_back({u"inner", u"x\ty\r&amp;"});
    dt->AttributeDefaults().push_back({u"e", u"d", u"v"});
    doc.SetDocumentType(std::move(dt));
    TBcXMLDOMElement* e = Root(u"", u"e");
    e->AppendChild(doc.CreateEntityReference(u"ent"));
    e->SetAttribute(u"a", u"");
    e->GetAttributeNode(u"a")->AppendChild(doc.CreateEntityReference(u"ent"));
    EXPECT_EQ(Canon(e), "<e a=\"a&lt;b>&quot;x y &amp;&quot;\" d=\"v\">a&lt;b&gt;\"x\ty&#xD;&amp;\"</e>");
    EXPECT_EQ(ToUtf8(GetXML(e, xcmNone)), "<e a=\"&ent;\">&ent;</e>");  // defaults only in canonical output
    // The document keeps its document type in plain output, so that its references still resolve.
    doc.SetVersion(u"");
    EXPECT_EQ(ToUtf8(GetXML(&doc, xcmNone)),
              "<!DOCTYPE e [<!ENTITY ent \"a<b>&#34;&inner;&#34;\"><!ENTITY inner \"x\ty&#xD;&amp;\">"
              "<!ATTLIST e d CDATA \"v\">]><e a=\"&ent;\">&ent;</e>");
    EXPECT_EQ(ToUtf8(GetXML(&doc, xcmCanon)), Canon(e));
    e->SetAttribute(u"d", u"own");
    EXPECT_EQ(Canon(e), "<e a=\"a&lt;b>&quot;x y &amp;&quot;\" d=\"own\">a&lt;b&gt;\"x\ty&#xD;&amp;\"</e>");
}

// The plain writer escapes whatever text the tree holds, so what it writes reads back the same.
TEST_F(WriterTest, PlainWriterEscapesTreeText) {
    TBcXMLDOMElement* e = Root(u"", u"e");
    e->SetAttribute(u"v", u"x\"<&'>");
    e->AppendChild(doc.CreateTextNode(u"a<b&c>d]]>"));
    e->AppendChild(doc.CreateCDATASection(u"x]]>y]]"));
    e->AppendChild(doc.CreateComment(u"a--b-"));
    e->AppendChild(doc.CreateComment(u"---"));
    EXPECT_EQ(ToUtf8(GetXML(e, xcmNone)),
              "<e v=\"x&quot;&lt;&amp;'>\">a&lt;b&amp;c&gt;d]]&gt;<![CDATA[x]]]]><![CDATA[>y]]]]>"
              "<!--a- -b- --><!--- - - --></e>");
    EXPECT_EQ(Canon(e, xcmCanonComment),
              "<e v=\"x&quot;&lt;&amp;'>\">a&lt;b&amp;c&gt;d]]&gt;x]]&gt;y]]<!--a- -b- --><!--- - - --></e>");
}

TEST_F(WriterTest, InclusiveSubtreeCarriesXmlLangButNotXmlSpace) {
    TBcXMLDOMElement* root = Root(u"", u"r");
    root->SetAttributeNS(u"", u"xml:lang", u"pt");
    root->SetAttributeNS(u"", u"xml:space", u"preserve");
    root->SetAttributeNS(u"", u"xmlns:a", u"http://a");
    TBcXMLDOMElement* mid = Child(root, u"", u"m");
    mid->SetAttributeNS(u"", u"xml:lang", u"en");
    TBcXMLDOMElement* leaf = Child(mid, u"", u"l");
    // Deliberate: only xml:lang comes down from the ancestors (nearest first).
    EXPECT_EQ(Canon(leaf), "<l xmlns:a=\"http://a\" xml:lang=\"en\"></l>");
}

TEST_F(WriterTest, ExclusiveKeepsOwnDefaultAndDropsUnusedPrefixes) {
    TBcXMLDOMElement* root = Root(u"http://d", u"r");
    root->SetAttributeNS(u"", u"xmlns", u"http://d");
    root->SetAttributeNS(u"", u"xmlns:u", u"http://unused");
    TBcXMLDOMElement* e = Child(root, u"http://e", u"e");
    e->SetAttributeNS(u"", u"xmlns", u"http://e");
    e->SetAttributeNS(u"", u"xmlns:v", u"http://v");
    e->SetAttributeNS(u"", u"xmlns:w", u"http://w");
    e->SetAttributeNS(u"http://w", u"w:at", u"1");
    EXPECT_EQ(ToUtf8(GetXMLExclusive(e, xcmExclCanon, u"#default")),
              "<e xmlns=\"http://e\" xmlns:w=\"http://w\" w:at=\"1\"></e>");
    EXPECT_EQ(ToUtf8(GetXML(e, xcmExclCanon)), "<e xmlns=\"http://e\" xmlns:w=\"http://w\" w:at=\"1\"></e>");
}

// An exclusive copy renders a listed prefix that is in scope where the element stands, and never
// leaves a prefix that the copy uses unbound, so the copy reads on its own.
TEST_F(WriterTest, ExclusiveRendersListedPrefixesInScope) {
    TBcXMLDOMElement* root = Root(u"http://d", u"r");
    root->SetAttributeNS(u"", u"xmlns", u"http://d");
    root->SetAttributeNS(u"", u"xmlns:ds", kDs);
    root->SetAttributeNS(u"", u"xmlns:x", u"http://x");
    TBcXMLDOMElement* a = Child(root, u"http://d", u"a");
    Child(a, kDs, u"ds:b");
    EXPECT_EQ(ToUtf8(GetXMLExclusive(a, xcmExclCanon, u" ds  #default ds ")),
              "<a xmlns=\"http://d\" xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"><ds:b></ds:b></a>");
    EXPECT_EQ(ToUtf8(GetXMLExclusive(a, xcmExclCanon, u"")),
              "<a xmlns=\"http://d\"><ds:b xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"></ds:b></a>");
    // A listed prefix used below the element but not declared in its own subtree.
    EXPECT_EQ(ToUtf8(GetXMLExclusive(a, xcmExclCanon, u"ds")),
              "<a xmlns=\"http://d\" xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"><ds:b></ds:b></a>");
}

// Deliberate: an exclusive copy keeps an empty default declaration it holds itself.
TEST_F(WriterTest, ExclusiveCopyKeepsEmptyDefaultDeclaration) {
    TBcXMLDOMElement* root = Root(u"", u"r");
    TBcXMLDOMElement* e = Child(root, u"", u"e");
    e->SetAttributeNS(u"", u"xmlns", u"");
    EXPECT_EQ(ToUtf8(GetXMLExclusive(e, xcmExclCanon, u"#default")), "<e xmlns=\"\"></e>");
    EXPECT_EQ(ToUtf8(GetXMLExclusive(e, xcmExclCanon, u"")), "<e></e>");
    EXPECT_EQ(Canon(e), "<e></e>");
}

TEST_F(WriterTest, CompletionDeclaresPrefixesBoundElsewhere) {
    TBcXMLDOMElement* root = Root(u"http://a", u"p:r");
    TBcXMLDOMElement* c = Child(root, u"http://b", u"p:c");
    c->SetAttributeNS(u"http://q", u"q:at", u"1");
    EXPECT_EQ(ToUtf8(GetXML(root, xcmNone)),
              "<p:r xmlns:p=\"http://a\"><p:c q:at=\"1\" xmlns:p=\"http://b\" xmlns:q=\"http://q\"/></p:r>");
    EXPECT_EQ(Canon(c), "<p:c xmlns:p=\"http://b\" xmlns:q=\"http://q\" q:at=\"1\"></p:c>");
}

TEST_F(WriterTest, SingleQuotedAttributeKeepsItsQuoteInPlainMode) {
    TBcXMLDOMElement* e = Root(u"", u"e");
    e->SetAttribute(u"a", u"it's \"x\"");
    e->GetAttributeNode(u"a")->SetQuoteChar(u'\'');
    EXPECT_EQ(ToUtf8(GetXML(e, xcmNone)), "<e a='it&apos;s \"x\"'/>");
    EXPECT_EQ(Canon(e), "<e a=\"it's &quot;x&quot;\"></e>");
}

// Characters an 8-bit target cannot hold are written as character references, not "?", so no
// text is lost.
TEST_F(WriterTest, EightBitTargetsUseCharacterReferences) {
    TBcXMLDOMElement* e = Root(u"", u"e");
    e->SetAttribute(u"a", u"\u00e9\u20ac\u0141");
    e->AppendChild(doc.CreateTextNode(u"\u00e9\u20ac\u0141\U0001F600"));
    e->AppendChild(doc.CreateCDATASection(u"x\u0141y"));
    e->AppendChild(doc.CreateComment(u"\u0141"));
    doc.SetVersion(u"");
    TBcMemoryStream ascii, cp1252;
    SaveToStream(&doc, ascii, xcmNone, u"US-ASCII");
    EXPECT_EQ(ascii.Data(),
              "<e a=\"&#xE9;&#x20AC;&#x141;\">&#xE9;&#x20AC;&#x141;&#x1F600;<![CDATA[x]]>&#x141;<![CDATA[y]]>"
              "<!--&#x141;--></e>");
    SaveToStream(&doc, cp1252, xcmNone, u"windows-1252");
    EXPECT_EQ(cp1252.Data(), "<e a=\"\xE9\x80&#x141;\">\xE9\x80&#x141;&#x1F600;<![CDATA[x]]>&#x141;<![CDATA[y]]>"
                             "<!--&#x141;--></e>");
    // A name the target cannot hold cannot be written at all.
    e->AppendChild(doc.CreateElement(u"\u0141"));
    TBcMemoryStream broken;
    EXPECT_THROW(SaveToStream(&doc, broken, xcmNone, u"us-ascii"), EBcXMLEncodingError);
}

TEST_F(WriterTest, DeclarationNamesTheTargetEncoding) {
    Root(u"", u"r");
    TBcMemoryStream latin;
    SaveToStream(&doc, latin, xcmNone, u"ISO-8859-1");
    EXPECT_EQ(latin.Data(), "<?xml version=\"1.0\" encoding=\"" + GetCanonicalCharsetName("iso-8859-1") + "\"?><r/>");
}

// The saved octets handed over whole: UTF-8 by default, another encoding when named.
TEST_F(WriterTest, SaveToBytesGivesTheSavedOctets) {
    Root(u"", u"r")->AppendChild(doc.CreateTextNode(u"\u00e9\U0001F600 & <"));
    EXPECT_EQ(SaveToBytes(&doc, xcmNone),
              "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><r>\xC3\xA9\xF0\x9F\x98\x80 &amp; &lt;</r>");
    EXPECT_EQ(SaveToBytes(&doc, xcmCanon), "<r>\xC3\xA9\xF0\x9F\x98\x80 &amp; &lt;</r>");
    const std::string latin = SaveToBytes(&doc, xcmNone, u"iso-8859-1");
    EXPECT_NE(latin.find("<r>\xE9&#x1F600; &amp; &lt;</r>"), std::string::npos) << latin;
}

TEST_F(WriterTest, SaveToFileReplacesWholeFile) {
    Root(u"", u"r");
    std::string path = ::testing::TempDir() + "/writer_save.xml";
    {
        std::ofstream(path) << "old content that is longer than the new one";
    }
    chmod(path.c_str(), 0640);
    SaveToFile(&doc, path, xcmNone);
    std::stringstream read;
    read << std::ifstream(path, std::ios::binary).rdbuf();
    EXPECT_EQ(read.str(), "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><r/>");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_THROW(SaveToFile(&doc, ::testing::TempDir() + "/no/such/folder/x.xml", xcmNone), EBcXMLError);
    std::remove(path.c_str());
}

// A declared tokenized attribute whose value was collapsed around references reads back from
// the plain output with the same value, and its canonical form escapes what it must.
TEST(WriterRoundTrip, CollapsedTokenizedValuesReadBackTheSame) {
    const std::string xml =
        "<!DOCTYPE a [<!ENTITY e ' b '><!ATTLIST a v NMTOKENS #IMPLIED>]>"
        "<a v=' &lt;&amp;  &quot;&#9;&apos;&#10; &e;  c'/>";
    TBcXMLDOMDocument doc;
    doc.LoadFromBytes(xml);
    const std::u16string value = doc.DocumentElement()->GetAttribute(u"v");
    EXPECT_EQ(ToUtf8(value), "<& \"\t'\n b c");
    TBcXMLDOMDocument again;
    again.LoadFromBytes(ToUtf8(GetXML(&doc, xcmNone)));
    EXPECT_EQ(again.DocumentElement()->GetAttribute(u"v"), value) << ToUtf8(GetXML(&doc, xcmNone));
    EXPECT_EQ(ToUtf8(GetXML(doc.DocumentElement(), xcmCanon)), "<a v=\"&lt;&amp; &quot;&#x9;'&#xA; b c\"></a>");
}

// A document read with a reference to an entity declared where the reader did not look: plain
// output keeps the reference and what lets it read back; canonical output has nothing to say
// for it and is refused rather than written without it.
TEST(WriterRoundTrip, UndeclaredEntityReadsBackPlainAndHasNoCanonicalForm) {
    const std::string inputs[] = {
        "<!DOCTYPE foo [\n<!ENTITY % pe \"<!ENTITY ent1 'text'>\">\n%pe;\n<!ELEMENT foo ANY>\n]>\n"
        "<foo>&ent1;<b>&ent2;</b></foo>\n",
        "<!DOCTYPE foo SYSTEM 'foo.dtd' [<!ENTITY ent1 'text'>]><foo>&ent1;<b>&ent2;</b></foo>",
    };
    const std::string written[] = {
        "<!DOCTYPE foo [<!ENTITY % unread \"\">%unread;<!ENTITY ent1 \"text\">]><foo>&ent1;<b>&ent2;</b></foo>",
        "<!DOCTYPE foo SYSTEM \"foo.dtd\" [<!ENTITY ent1 \"text\">]><foo>&ent1;<b>&ent2;</b></foo>",
    };
    for (std::size_t i = 0; i < std::size(inputs); ++i) {
        TBcXMLDOMDocument doc;
        doc.LoadFromBytes(inputs[i]);
        doc.SetVersion(u"");
        const std::string plain = ToUtf8(GetXML(&doc, xcmNone));
        EXPECT_EQ(plain, written[i]);
        TBcXMLDOMDocument again;
        again.LoadFromBytes(plain);
        again.SetVersion(u"");
        EXPECT_EQ(ToUtf8(GetXML(&again, xcmNone)), plain);
        EXPECT_TRUE(again.DocumentType()->UndeclaredReferences());
        for (TBcXMLCanonicalizationMethod m : {xcmCanon, xcmCanonComment, xcmExclCanon, xcmExclCanonComment}) {
            for (TBcXMLDOMNode* n : {static_cast<TBcXMLDOMNode*>(&doc), static_cast<TBcXMLDOMNode*>(doc.DocumentElement()),
                                     doc.DocumentElement()->LastChild()}) {
                try {
                    GetXML(n, m);
                    ADD_FAILURE() << "canonical form written, mode " << m << " of " << inputs[i];
                } catch (const EBcXMLError& e) {
                    EXPECT_STREQ(e.what(),
                                 "Entity [ent2] is not declared in the document: its replacement text is unknown, so "
                                 "the document has no canonical form");
                }
            }
        }
        // What the document does declare still has its canonical form.
        TBcXMLDOMElement* first = doc.DocumentElement();
        first->RemoveChild(first->LastChild());
        EXPECT_EQ(ToUtf8(GetXML(first, xcmCanon)), "<foo>text</foo>");
    }
}

namespace {

// Takes what is written and nothing else (a stream that is no memory stream).
struct CollectingStream : TBcStream {
    std::string bytes;
    int64_t Read(void*, int64_t) override { return 0; }
    int64_t Write(const void* b, int64_t n) override {
        bytes.append(static_cast<const char*>(b), static_cast<std::size_t>(n));
        return n;
    }
    int64_t Seek(int64_t, TSeekOrigin) override { return static_cast<int64_t>(bytes.size()); }
    void SetSize(int64_t) override {}
};

}  // namespace

// A write that stops inside the document element: everything before the stop has reached the
// stream when it comes, and what the stop puts there is written next, so that the whole is what a
// write of the tree as it ends up gives.
TEST(WriterHandOver, StopsInsideTheDocumentElementAndWritesWhatWasPutThere) {
    struct Case {
        const char* input;
        bool beforeLast;             // stop before the element's last child (else at its end)
        const char* handedOverUpTo;  // what the output holds at the stop ends where this begins
    };
    const Case cases[] = {
        {"<a><b>1</b></a>", false, "<s/>"},
        {"<a><b><c>1</c></b></a>", false, "<s/>"},
        {"<a><b><c>1</c></b>\n</a>", true, "<s/>"},
        {"<a>\n</a>", true, "<s/>"},
        {"<a><b/><c/></a>", true, "<s/>"},
        {"<a/>", false, "<a"},
        {"<a x=\"1\"/>", false, "<a"},
        {"<a>text kept in place</a>", false, "<a"},
        {"<a>&amp;</a>", false, "<s/>"},
        {"<!--c--><a xmlns=\"u:a\" x=\"1\"><b/>tail</a><?pi?><!--d-->", false, "<s/>"},
        {"<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e \"v\">]><a>&e;<b/>\xc3\xa9\n</a>", true, "<s/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        for (bool memory : {true, false}) {
            TBcXMLDOMDocument doc;
            doc.LoadFromBytes(c.input);
            TBcXMLDOMElement* a = doc.DocumentElement();
            TBcXMLDOMNode* before = c.beforeLast ? a->LastChild() : nullptr;
            TBcMemoryStream inPlace;
            CollectingStream other;  // no memory stream: written a block at a time
            TBcStream& stream = memory ? static_cast<TBcStream&>(inPlace) : other;
            std::string atStop;
            int stops = 0;
            SaveToStream(&doc, stream, xcmNone, u"utf-8", before, [&] {
                ++stops;
                atStop = memory ? inPlace.Data() : other.bytes;
                if (before) a->InsertBefore(doc.CreateElement(u"s"), before);
                else a->AppendChild(doc.CreateElement(u"s"));
            });
            EXPECT_EQ(stops, 1);
            const std::string written = memory ? inPlace.Data() : other.bytes;
            const std::string whole = SaveToBytes(&doc, xcmNone);
            EXPECT_EQ(written, whole);
            EXPECT_EQ(atStop, whole.substr(0, whole.find(c.handedOverUpTo, whole.find("<a"))));
        }
    }
    // A stop that changes nothing changes nothing; what it throws ends the write; a stop before a
    // node that is no child of the document element, or one that takes out the node to write
    // next, is refused.
    TBcXMLDOMDocument doc;
    doc.LoadFromBytes("<a><b/><c/></a>");
    TBcMemoryStream stream;
    SaveToStream(&doc, stream, xcmNone, u"utf-8", nullptr, [] {});
    EXPECT_EQ(stream.Data(), SaveToBytes(&doc, xcmNone));
    TBcMemoryStream failed;
    EXPECT_THROW(SaveToStream(&doc, failed, xcmNone, u"utf-8", nullptr, [] { throw std::runtime_error("stop"); }),
                 std::runtime_error);
    EXPECT_THROW(SaveToStream(&doc, failed, xcmCanon, u"utf-8", nullptr, [] {}), EBcXMLError);
    EXPECT_THROW(SaveToStream(&doc, failed, xcmNone, u"utf-8", doc.DocumentElement(), [] {}), EBcXMLError);
    TBcXMLDOMNode* c = doc.DocumentElement()->LastChild();
    EXPECT_THROW(SaveToStream(&doc, failed, xcmNone, u"utf-8", c, [&] { doc.DocumentElement()->RemoveChild(c); }),
                 EBcXMLError);
    TBcXMLDOMDocument empty;
    EXPECT_THROW(SaveToStream(&empty, failed, xcmNone, u"utf-8", nullptr, [] {}), EBcXMLError);
}

// Transforms and chains: the signing chain, merging, the registry, messages, binary input.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "BcXMLDOM.h"
#include "XmlErrors.h"
#include "XmlSupport.h"
#include "XmlTransforms.h"
#include "XmlWriter.h"

using namespace esocial::engine;

namespace {

// The root element is left open here and closed by kEventClose, so signatures can be put between
// the two as children of the root. The comment inside shows in the output whether a chain keeps
// comments.
const std::string kEventOpen =
    "<eSocial xmlns=\"http://www.esocial.gov.br/schema/evt/evtTSVInicio/v02_04_01\">"
    "<evtTSVInicio Id=\"ID1\"><ideEvento><tpAmb>2</tpAmb></ideEvento><!-- note --></evtTSVInicio>";
const std::string kEventClose = "</eSocial>";

// Each element on the way down to Transforms is a first child with no white space before it.
// TransformsOf walks by first children and depends on this.
std::string Signature(const std::string& id, const std::string& transforms) {
    return "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\" Id=\"" + id +
           "\"><SignedInfo><Reference URI=\"\"><Transforms>" + transforms +
           "</Transforms></Reference></SignedInfo><SignatureValue>AA==</SignatureValue></Signature>";
}

// The enveloped transform comes first because it works on nodes and has to find its signature in
// the tree; the canonicalization then turns what is left into octets.
const std::string kSigningTransforms =
    "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
    "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>";

// Gives the expected canonical form from a separate implementation, so the writer under test is
// not compared with itself.
std::string Xmllint(const std::string& xml) {
    // A file of its own: tests run in parallel processes.
    std::string path = ::testing::TempDir() + "/transform_input_XXXXXX";
    int fd = mkstemp(path.data());
    if (fd < 0) return "<mkstemp failed>";
    close(fd);
    // The temporary stream closes with this statement, which puts the whole text on disk before
    // xmllint starts.
    std::ofstream(path, std::ios::binary) << xml;
    FILE* p = popen(("xmllint --c14n " + path + " 2>/dev/null").c_str(), "r");
    std::string out;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    std::remove(path.c_str());
    // xmllint keeps comments; the chains below use Canonical XML without comments.
    std::size_t c;
    while ((c = out.find("<!--")) != std::string::npos) out.erase(c, out.find("-->", c) + 3 - c);
    return out;
}

// Holds the parsed document for the length of a test. The element pointers handed out belong to
// its tree and are valid only while this object lives.
struct Loaded {
    std::unique_ptr<TBcXMLDOMDocument> doc = std::make_unique<TBcXMLDOMDocument>();
    explicit Loaded(const std::string& xml) { doc->LoadFromBytes(xml); }
    TBcXMLDOMElement* Root() const { return doc->DocumentElement(); }
    // The Transforms element of the signature with the given Id.
    TBcXMLDOMElement* TransformsOf(const std::u16string& id) const {
        // The scan covers direct children of the root, and the node type is checked before the
        // cast because comments can stand among them. From the signature found, three first-child
        // steps lead through SignedInfo and Reference to Transforms. Without a match the result is
        // null.
        for (TBcXMLDOMNode* n = Root()->FirstChild(); n; n = n->NextSibling())
            if (n->NodeType() == ntElement && static_cast<TBcXMLDOMElement*>(n)->GetAttribute(u"Id") == id)
                return static_cast<TBcXMLDOMElement*>(n->FirstChild()->FirstChild()->FirstChild());
        return nullptr;
    }
};

template <typename F>
std::string MessageOf(F f) {
    // Messages of EBcXMLTransformError come back bare, while those of other exceptions get a
    // prefix. A right text thrown as the wrong type therefore still fails the comparison, and so
    // does a call that throws nothing.
    try {
        f();
    } catch (const EBcXMLTransformError& e) {
        return e.what();
    } catch (const std::exception& e) {
        return std::string("other error: ") + e.what();
    }
    return "no error";
}

}  // namespace

TEST(TransformChain, SigningChainLeavesOutItsSignature) {
    Loaded in(kEventOpen + Signature("S1", kSigningTransforms) + kEventClose);
    TBcXMLTransformChain chain;
    // The chain is read from inside S1, and that place in the tree is how the enveloped transform
    // learns which signature to leave out.
    chain.ReadElement(in.TransformsOf(u"S1"));
    ASSERT_EQ(chain.Count(), 2);
    // The expected text is built from the same pieces without the signature, so even its tags must
    // be gone from the output.
    EXPECT_EQ(chain.TransformNode(in.Root()), Xmllint(kEventOpen + kEventClose));
}

// The enveloped-signature transform removes only the signature that holds it; an earlier
// signature in the same document stays in the digested data, so a document signed twice verifies
// against both signatures.
TEST(TransformChain, EnvelopedTransformRemovesOnlyItsOwnSignature) {
    std::string earlier = Signature("S0", kSigningTransforms);
    Loaded in(kEventOpen + earlier + Signature("S1", kSigningTransforms) + kEventClose);
    TBcXMLTransformChain chain;
    // Both signatures carry the same transforms, so nothing but the element read here tells them
    // apart. Dropping all signatures, or the first one found, would lose S0 and fail the check
    // below.
    chain.ReadElement(in.TransformsOf(u"S1"));
    EXPECT_EQ(chain.TransformNode(in.Root()), Xmllint(kEventOpen + earlier + kEventClose));

    // A transform made for a signature not yet written removes nothing; one told its signature
    // removes that one.
    Loaded plain(kEventOpen + earlier + kEventClose);
    TBcXMLTransformChain fresh;
    // The chain takes ownership in the next statement. This plain pointer is kept to set the
    // signature later and is valid as long as the chain lives.
    auto* enveloped = new TBcXMLEnvelopedSignatureTransform;
    fresh.Add(std::unique_ptr<TBcXMLTransform>(enveloped));
    fresh.Add(std::make_unique<TBcXMLC14NTransform>());
    EXPECT_EQ(fresh.TransformNode(plain.Root()), Xmllint(kEventOpen + earlier + kEventClose));
    // The last child of this root is S0, the sole signature in the document. The same chain then
    // gives a different result, so a chain can be run again after its settings change.
    enveloped->SetSignatureElement(static_cast<TBcXMLDOMElement*>(plain.Root()->LastChild()));
    EXPECT_EQ(fresh.TransformNode(plain.Root()), Xmllint(kEventOpen + kEventClose));
    // The signature itself as input gives nothing.
    EXPECT_EQ(fresh.TransformNode(plain.Root()->LastChild()), "");
}

TEST(TransformChain, CanonicalizationsMergeIntoOneWithComments) {
    Loaded in(kEventOpen + kEventClose);
    TBcXMLTransformChain chain;
    // The four transforms are deliberately more than needed: two canonicalizations that differ in
    // comments, then two enveloped transforms behind them. The output must equal one
    // canonicalization with comments, the setting of the later of the two. With no signature in
    // the document the enveloped ones have nothing to remove.
    chain.Add(std::make_unique<TBcXMLC14NTransform>());
    auto comments = std::make_unique<TBcXMLC14NTransform>();
    comments->SetCanonicalizationMethod(xcmCanonComment);
    chain.Add(std::move(comments));
    chain.Add(std::make_unique<TBcXMLEnvelopedSignatureTransform>());
    chain.Add(std::make_unique<TBcXMLEnvelopedSignatureTransform>());
    EXPECT_EQ(chain.TransformNode(in.Root()), ToUtf8(GetXML(in.Root(), xcmCanonComment)));
    EXPECT_NE(chain.TransformNode(in.Root()).find("<!-- note -->"), std::string::npos);
    // The caller's chain keeps its own transforms and settings.
    EXPECT_EQ(static_cast<TBcXMLC14NTransform*>(chain.Items(0))->CanonicalizationMethod(), xcmCanon);
    // The items hold no output after two runs, so nothing of one run stays in the chain to affect
    // the next.
    EXPECT_EQ(chain.Items(0)->OutputData(), "");
}

TEST(TransformChain, NullAndEmptyChains) {
    Loaded in(kEventOpen + kEventClose);
    TBcXMLTransformChain empty;
    // Octets pass through an empty chain without being parsed, so they need not be XML. A node has
    // no octets yet and is written as Canonical XML without comments.
    EXPECT_EQ(empty.TransformData("not xml at all"), "not xml at all");
    EXPECT_EQ(empty.TransformNode(in.Root()), Xmllint(kEventOpen + kEventClose));
    TBcXMLTransformChain null;
    // A null transform alone behaves like an empty chain for both kinds of input.
    null.Add(std::make_unique<TBcXMLNullTransform>());
    EXPECT_EQ(null.TransformData("octets"), "octets");
    EXPECT_EQ(null.TransformNode(in.Root()), Xmllint(kEventOpen + kEventClose));
}

TEST(TransformChain, BinaryInput) {
    TBcXMLTransformChain c14n;
    c14n.Add(std::make_unique<TBcXMLC14NTransform>());
    // Empty input gives empty output here, although it would not parse as a document.
    EXPECT_EQ(c14n.TransformData(""), "");
    // The octets are parsed and written anew, which evens out the spacing, changes the quotes and
    // gives the empty element an end tag.
    EXPECT_EQ(c14n.TransformData("<a  b='1'><c/></a>"), "<a b=\"1\"><c></c></a>");
    std::string message = MessageOf([&] { c14n.TransformData("plain text"); });
    // Searching backward from position 0 can match at the start alone, so this is a prefix test.
    // The parse position and the detail after it are left open.
    EXPECT_EQ(message.rfind("Cann't apply C14N transform to binary data. (XML parse error at position ", 0), 0u)
        << message;

    TBcXMLTransformChain enveloped;
    enveloped.Add(std::make_unique<TBcXMLEnvelopedSignatureTransform>());
    // Even without a canonicalization in the chain, octets that had to be parsed leave as
    // canonical XML, as the expanded end tag of b shows.
    EXPECT_EQ(enveloped.TransformData("<a><b/></a>"), "<a><b></b></a>");
    message = MessageOf([&] { enveloped.TransformData("<a><b></a>"); });
    EXPECT_EQ(message.rfind("Cann't apply Enveloped Signature transform to binary data. (XML parse error", 0), 0u)
        << message;
}

TEST(TransformChain, Base64Transform) {
    TBcXMLTransformChain chain;
    chain.Add(std::make_unique<TBcXMLBase64Transform>());
    EXPECT_EQ(chain.TransformData("QUJD\r\nREVG"), "ABCDEF");
    EXPECT_EQ(chain.TransformData(""), "");
    EXPECT_EQ(MessageOf([&] { chain.TransformData("QUJ"); }), "Transform from Base64 failed.");
    // The length is given because the text holds a NUL. A string cut there would be "QU", and the
    // case would fail for its length instead of for the character.
    EXPECT_EQ(MessageOf([&] { chain.TransformData(std::string("QU\0JD", 5)); }), "Transform from Base64 failed.");
    Loaded in("<r><v>QU<!-- c -->JD</v><w>REVG</w></r>");
    // The text on both sides of the comment is joined before decoding: "QU" and "JD" make "QUJD",
    // thus "ABC".
    EXPECT_EQ(chain.TransformNode(in.Root()->FirstChild()), "ABC");
    // The root has element children and no text of its own. Text further down is not gathered, so
    // the result is empty.
    EXPECT_EQ(chain.TransformNode(in.Root()), "");
    TBcXMLDOMNodeList list(in.Root(), false);
    // With v and w in the list, the text inside both is used, which gives "ABC" followed by "DEF".
    EXPECT_EQ(chain.TransformNodeList(&list), "ABCDEF");
}

TEST(TransformChain, NodeListInput) {
    Loaded in("<r xmlns=\"http://r\"><a x=\"1\"/><!-- c --><b/></r>");
    // Elements from the list are written one after another without the root around them. Each
    // repeats the default namespace it had from the root, and the comment between them is left
    // out.
    TBcXMLDOMNodeList list(in.Root(), false);
    TBcXMLTransformChain chain;
    EXPECT_EQ(chain.TransformNodeList(&list), "<a xmlns=\"http://r\" x=\"1\"></a><b xmlns=\"http://r\"></b>");
    chain.Add(std::make_unique<TBcXMLEnvelopedSignatureTransform>());
    // An enveloped transform as the last step leaves nodes, so the chain still ends with the same
    // canonical form.
    EXPECT_EQ(chain.TransformNodeList(&list), "<a xmlns=\"http://r\" x=\"1\"></a><b xmlns=\"http://r\"></b>");
}

TEST(TransformChain, ReadElementMessages) {
    // No white space stands between the children of r. It would add text nodes, shift the indexes
    // of e used below and make the casts to element wrong.
    Loaded in(
        "<r><Transforms><Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>\n"
        "  <!-- between -->text<Transform Algorithm=\"http://www.w3.org/2001/10/xml-exc-c14n#\">"
        "<ec:InclusiveNamespaces xmlns:ec=\"http://www.w3.org/2001/10/xml-exc-c14n#\" PrefixList=\"ds #default\"/>"
        "</Transform></Transforms>"
        "<Transforms><Transform Algorithm=\"http://www.w3.org/TR/1999/REC-xpath-19991116\"/></Transforms>"
        "<Transforms><?pi?></Transforms>"
        "<Other/>"
        "<Transforms><Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#base64\">"
        "<x/></Transform><Transform Algorithm=\"http://www.w3.org/2001/10/xml-exc-c14n#\"><x/></Transform>"
        "</Transforms></r>");
    std::vector<TBcXMLDOMElement*> e;
    for (TBcXMLDOMNode* n = in.Root()->FirstChild(); n; n = n->NextSibling()) e.push_back(static_cast<TBcXMLDOMElement*>(n));
    TBcXMLTransformChain chain;
    chain.ReadElement(e[0]);
    // White space, a comment and loose text lie between the two Transform elements and are passed
    // over, so the count is 2.
    ASSERT_EQ(chain.Count(), 2);
    auto* exc = static_cast<TBcXMLC14NTransform*>(chain.Items(1));
    EXPECT_EQ(exc->CanonicalizationMethod(), xcmExclCanon);
    // The list is kept as one text, with "#default" for the default namespace still in it.
    EXPECT_EQ(exc->InclusiveNamespacesPrefixList(), u"ds #default");
    // An unknown algorithm has a message of its own. A Transforms element holding a processing
    // instruction and no Transform, and an element of another name, are both refused as invalid.
    EXPECT_EQ(MessageOf([&] { TBcXMLTransformChain().ReadElement(e[1]); }), "Unsupported transform.");
    EXPECT_EQ(MessageOf([&] { TBcXMLTransformChain().ReadElement(e[2]); }), "Invalid XML element.");
    EXPECT_EQ(MessageOf([&] { TBcXMLTransformChain().ReadElement(e[3]); }), "Invalid XML element.");
    EXPECT_EQ(MessageOf([&] { TBcXMLTransformChain().ReadElement(nullptr); }), "No XML element available.");
    // Unknown children: the base64 transform ignores them, an exclusive canonicalization does not.
    EXPECT_EQ(MessageOf([&] { TBcXMLTransformChain().ReadElement(e[4]); }), "Invalid XML element.");
    // Two transforms are in the chain, so valid indexes are 0 and 1. The message names the index
    // asked for, negative ones too.
    EXPECT_EQ(MessageOf([&] { chain.Items(5); }), "Index out of bounds (5).");
    EXPECT_EQ(MessageOf([&] { chain.Items(-1); }), "Index out of bounds (-1).");
    // A single transform checks the Algorithm attribute of the element it is given, and this
    // element has none.
    EXPECT_EQ(MessageOf([&] { TBcXMLBase64Transform().ReadElement(e[3]); }), "Bad transform algorithm.");
    EXPECT_EQ(MessageOf([&] { TBcXMLBase64Transform().ReadElement(nullptr); }), "No XML element available.");
}

TEST(TransformChain, ExclusiveTransformKeepsListedPrefixes) {
    // The element a uses the default namespace but neither ds nor x. Exclusive canonicalization
    // would drop both prefixes; ds stays because the list names it, and x goes.
    Loaded in(
        "<r xmlns=\"http://d\" xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" xmlns:x=\"http://x\"><a/>"
        "<ds:Transforms><ds:Transform Algorithm=\"http://www.w3.org/2001/10/xml-exc-c14n#\">"
        "<ec:InclusiveNamespaces xmlns:ec=\"http://www.w3.org/2001/10/xml-exc-c14n#\" PrefixList=\"ds #default\"/>"
        "</ds:Transform></ds:Transforms></r>");
    TBcXMLTransformChain chain;
    chain.ReadElement(static_cast<TBcXMLDOMElement*>(in.Root()->LastChild()));
    EXPECT_EQ(chain.TransformNode(in.Root()->FirstChild()),
              "<a xmlns=\"http://d\" xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"></a>");
}

TEST(TransformChain, WriteElementAndReadBack) {
    TBcXMLDOMDocument doc;
    TBcXMLTransformChain chain;
    chain.Add(std::make_unique<TBcXMLEnvelopedSignatureTransform>());
    auto exc = std::make_unique<TBcXMLC14NTransform>();
    // The method has to be set before the list, because a method that is not exclusive refuses
    // one. Both are set before the transform is moved into the chain, as the pointer is empty
    // afterwards.
    exc->SetCanonicalizationMethod(xcmExclCanonComment);
    exc->SetInclusiveNamespacesPrefixList(u"ds");
    chain.Add(std::move(exc));
    // WriteElement makes the elements with the given document, and they are appended there so the
    // document holds them when they are written and read back.
    TBcXMLDOMElement* written = doc.AppendChild(chain.WriteElement(&doc));
    // The order of the Transform elements is the order in the chain. The ec prefix is declared on
    // the element that uses it, so this part does not lean on declarations further up.
    EXPECT_EQ(ToUtf8(GetXML(written, xcmNone)),
              "<Transforms xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"
              "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
              "<Transform Algorithm=\"http://www.w3.org/2001/10/xml-exc-c14n#WithComments\">"
              "<ec:InclusiveNamespaces xmlns:ec=\"http://www.w3.org/2001/10/xml-exc-c14n#\" PrefixList=\"ds\"/>"
              "</Transform></Transforms>");
    TBcXMLTransformChain back;
    back.ReadElement(written);
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(static_cast<TBcXMLC14NTransform*>(back.Items(1))->InclusiveNamespacesPrefixList(), u"ds");
    EXPECT_EQ(MessageOf([&] { chain.WriteElement(nullptr); }), "No XML document available.");
}

TEST(C14NTransform, SettingsAndMessages) {
    TBcXMLC14NTransform t;
    EXPECT_EQ(t.Algorithm(), u"http://www.w3.org/TR/2001/REC-xml-c14n-20010315");
    EXPECT_EQ(MessageOf([&] { t.SetCanonicalizationMethod(xcmNone); }), "Bad canonicalization method.");
    EXPECT_EQ(MessageOf([&] { t.SetCanonicalizationMethod(static_cast<TBcXMLCanonicalizationMethod>(6)); }),
              "Bad canonicalization method.");
    // The transform starts with inclusive canonicalization, which has no prefix list, so setting
    // one is an error and is not silently ignored.
    EXPECT_EQ(MessageOf([&] { t.SetInclusiveNamespacesPrefixList(u"ds"); }),
              "Current canonicalization method doesn't have InclusiveNamespaces PrefixList.");
    t.SetCanonicalizationMethod(xcmMinCanon);
    EXPECT_EQ(t.Algorithm(), u"http://www.w3.org/2000/09/xmldsig#minimal");
    t.SetCanonicalizationMethod(xcmExclCanon);
    t.SetInclusiveNamespacesPrefixList(u"a b");
    // Leaving the exclusive methods clears the list. Code that switches back must set it again.
    t.SetCanonicalizationMethod(xcmCanonComment);
    EXPECT_EQ(t.InclusiveNamespacesPrefixList(), u"");
}

TEST(C14NTransform, AbsorbRules) {
    // The list is set after the method, since the other order would throw. An empty list is
    // skipped because several rows use methods that may not have one.
    auto make = [](TBcXMLCanonicalizationMethod m, const char16_t* list = u"") {
        auto t = std::make_unique<TBcXMLC14NTransform>();
        t->SetCanonicalizationMethod(m);
        if (*list) t->SetInclusiveNamespacesPrefixList(list);
        return t;
    };
    // Absorbing means that t takes over the work of o, which follows it. Within the inclusive pair
    // the later comment setting wins, so xcmCanonComment followed by xcmCanon ends as xcmCanon.
    // The minimal method gives way to the exclusive one after it, but the inclusive method does
    // not absorb the minimal one. A refusal leaves the method of t unchanged.
    struct Case { TBcXMLCanonicalizationMethod t, o; bool absorbs; TBcXMLCanonicalizationMethod after; } cases[] = {
        {xcmCanonComment, xcmCanon, true, xcmCanon},
        {xcmCanon, xcmCanonComment, true, xcmCanonComment},
        {xcmCanon, xcmExclCanon, false, xcmCanon},
        {xcmCanonComment, xcmCanonComment, true, xcmCanonComment},
        {xcmCanonComment, xcmMinCanon, false, xcmCanonComment},
        {xcmExclCanon, xcmExclCanonComment, false, xcmExclCanon},
        {xcmMinCanon, xcmExclCanon, true, xcmExclCanon},
    };
    for (const auto& c : cases) {
        auto t = make(c.t);
        EXPECT_EQ(t->Absorb(*make(c.o)), c.absorbs) << c.t << " " << c.o;
        EXPECT_EQ(t->CanonicalizationMethod(), c.after) << c.t << " " << c.o;
    }
    auto exc = make(xcmExclCanon, u"a");
    // Two exclusive transforms of the same method merge and their lists are joined with a space:
    // "a" and "b c" become "a b c".
    EXPECT_TRUE(exc->Absorb(*make(xcmExclCanon, u"b c")));
    EXPECT_EQ(exc->InclusiveNamespacesPrefixList(), u"a b c");
    EXPECT_FALSE(make(xcmCanon)->Absorb(TBcXMLEnvelopedSignatureTransform()));
    EXPECT_TRUE(TBcXMLEnvelopedSignatureTransform().Absorb(TBcXMLEnvelopedSignatureTransform()));
    EXPECT_TRUE(TBcXMLNullTransform().Absorb(TBcXMLNullTransform()));
    // Decoding twice is not the same as decoding once, so two base64 transforms must stay two
    // steps. Removing a signature or doing nothing can be repeated without a change, which is why
    // the pairs above do merge.
    EXPECT_FALSE(TBcXMLBase64Transform().Absorb(TBcXMLBase64Transform()));
}

TEST(TransformRegistry, LookupRegisterUnregister) {
    // Several identifiers can lead to one class, among them a draft form and the exclusive form
    // without "#". The method within the class is then chosen from the identifier, not from the
    // class found here.
    struct Case { const char16_t* id; const char* cls; } cases[] = {
        {u"http://www.w3.org/2000/09/xmldsig#null", "TBcXMLNullTransform"},
        {u"http://www.w3.org/2000/09/xmldsig#base64", "TBcXMLBase64Transform"},
        {u"http://www.w3.org/TR/2001/REC-xml-c14n-20010315", "TBcXMLC14NTransform"},
        {u"http://www.w3.org/TR/2001/PR-xml-c14n-20010119#WithComments", "TBcXMLC14NTransform"},
        {u"http://www.w3.org/2001/10/xml-exc-c14n", "TBcXMLC14NTransform"},
        {u"http://www.w3.org/2000/09/xmldsig#minimal", "TBcXMLC14NTransform"},
        {u"http://www.w3.org/2000/09/xmldsig#enveloped-signature", "TBcXMLEnvelopedSignatureTransform"},
    };
    for (const auto& c : cases) {
        const TBcXMLTransformClass* cls = FindTransformClass(c.id);
        ASSERT_NE(cls, nullptr) << ToUtf8(c.id);
        EXPECT_STREQ(cls->name, c.cls);
    }
    // An identifier nobody registered gives null and no exception, so callers must test the
    // pointer.
    EXPECT_EQ(FindTransformClass(u"http://www.w3.org/2002/06/xmldsig-filter2"), nullptr);
    EXPECT_EQ(MessageOf([] { RegisterTransform(TBcXMLC14NTransform::ClassInfo()); }), "Transform already registered.");
    // The registry is shared by the whole process. Base64 is registered again below so that tests
    // running later can still read chains that use it.
    UnregisterTransform(TBcXMLBase64Transform::ClassInfo());
    EXPECT_EQ(FindTransformClass(u"http://www.w3.org/2000/09/xmldsig#base64"), nullptr);
    RegisterTransform(TBcXMLBase64Transform::ClassInfo());
    EXPECT_NE(FindTransformClass(u"http://www.w3.org/2000/09/xmldsig#base64"), nullptr);
}

TEST(TransformRegistry, ConcurrentLookups) {
    std::vector<std::thread> threads;
    // Four threads raise this counter at once, so it is atomic. Each makes 500 lookups that should
    // all succeed, 2000 in total, and it is read after every thread has been joined.
    std::atomic<int> found{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i)
                if (FindTransformClass(u"http://www.w3.org/TR/2001/REC-xml-c14n-20010315")) ++found;
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(found.load(), 2000);
}

namespace {

// The first element named `local` below `from` whose nearest Signature ancestor has the Id.
TBcXMLDOMElement* FindIn(TBcXMLDOMNode* from, const std::u16string& local) {
    // A child is tested before the nodes below it, so the match returned is the first in document
    // order. The local name is compared without its prefix, and from itself is not tested.
    for (TBcXMLDOMNode* c = from->FirstChild(); c; c = c->NextSibling()) {
        if (c->NodeType() != ntElement) continue;
        if (c->LocalName() == local) return static_cast<TBcXMLDOMElement*>(c);
        if (TBcXMLDOMElement* found = FindIn(c, local)) return found;
    }
    return nullptr;
}

// A document, the element the reference names, and the chain of its one signature.
struct OnePassCase {
    const char* name;
    std::string xml;
    std::u16string target;  // local name of the target element ("" for the document element)
    std::string transforms;
};

std::string RunChain(const OnePassCase& c, bool streamed) {
    // Each run parses its own tree, so nothing one path does to the nodes can reach the other.
    Loaded in(c.xml);
    TBcXMLTransformChain chain;
    chain.ReadElement(FindIn(in.doc.get(), u"Transforms"));
    TBcXMLDOMElement* target = c.target.empty() ? in.Root() : FindIn(in.doc.get(), c.target);
    if (!streamed) return chain.TransformNode(target);
    // The streamed run writes its octets to the sink piece by piece; the string sink gathers them
    // for the comparison.
    TBcXMLStringSink sink;
    chain.TransformNodeTo(target, nullptr, sink);
    return sink.Data();
}

}  // namespace

// The signing chain run in one pass over the tree in its place gives the octets of the chain run
// over copies (an enveloped transform always copies): signature at any depth, an earlier
// signature kept, a subtree with declarations and xml:lang from above, entity references and
// attribute defaults, comments kept or not, characters outside the BMP across buffer joins.
TEST(TransformChain, OnePassMatchesTheCopyingPath) {
    // Both eSocial and evt stay open, so each row has to close them. The prefix p and xml:lang sit
    // on the root so that the row starting at evt must bring them down from above.
    const std::string open = "<eSocial xmlns=\"urn:e\" xmlns:p=\"urn:p\" xml:lang=\"pt\"><!-- c --><evt Id=\"ID1\" p:a=\"1\">";
    const std::string withComments =
        "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
        "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315#WithComments\"/>";
    // A four-octet character at each seventh step and three octets otherwise give about 28000
    // octets. The uneven mix moves the characters to changing offsets, so that some are likely to
    // lie across a join whatever the buffer size.
    std::string wide;
    for (int i = 0; i < 9000; ++i) wide += i % 7 == 0 ? "\xF0\x9F\x98\x80" : "a\xC3\xA9";
    const OnePassCase cases[] = {
        {"signature last", open + "<x>1</x></evt>" + Signature("S1", kSigningTransforms) + "</eSocial>", u"",
         kSigningTransforms},
        {"signature deep, earlier one kept",
         open + Signature("S0", kSigningTransforms) + "<x><y>" + Signature("S1", kSigningTransforms) + "</y></x></evt></eSocial>",
         u"", kSigningTransforms},
        {"subtree with scope from above", open + "<x p:b=\"2\"><p:y/>" + Signature("S1", kSigningTransforms) + "</x></evt></eSocial>",
         u"evt", kSigningTransforms},
        {"comments kept", open + "<x><!-- in --></x>" + Signature("S1", withComments) + "</evt></eSocial>", u"", withComments},
        {"entities and defaults",
         "<!DOCTYPE eSocial [<!ENTITY e \"E&#233;\"><!ATTLIST x d CDATA \"dv\">]>" + open +
             "<x>&e;&#x1F600;\r\n&lt;</x>" + Signature("S1", kSigningTransforms) + "</evt></eSocial>",
         u"", kSigningTransforms},
        {"long text outside the BMP", open + "<x a=\"" + wide + "\">" + wide + "</x>" + Signature("S1", kSigningTransforms) + "</evt></eSocial>",
         u"", kSigningTransforms},
    };
    for (const OnePassCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string copied = RunChain(c, false);
        // Two empty results would be equal as well, so the copied one must hold something first.
        EXPECT_FALSE(copied.empty());
        EXPECT_EQ(RunChain(c, true), copied);
    }
}

// Trees the one pass does not take (a declaration made as a plain "xmlns:q" attribute above the
// element, a prefix without its declaration) come out as before, through the copying path.
TEST(TransformChain, OnePassLeavesOddTreesToTheCopyingPath) {
    // Variant 0 declares q by a plain attribute on the parent, and variant 1 leaves the prefix
    // undeclared.
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant);
        std::string out[2];
        // The tree is built anew for each path, and the chain starts at mid so that the root lies
        // outside the output.
        for (int streamed = 0; streamed < 2; ++streamed) {
            TBcXMLDOMDocument doc;
            TBcXMLDOMElement* root = doc.AppendChild(doc.CreateElementNS(u"urn:r", u"r"));
            if (variant == 0) root->SetAttribute(u"xmlns:q", u"urn:q");
            TBcXMLDOMElement* mid = root->AppendChild(doc.CreateElementNS(u"urn:q", u"q:m"));
            mid->AppendChild(doc.CreateElementNS(u"urn:q", u"q:leaf"))->SetAttribute(u"k", u"v");
            TBcXMLTransformChain chain;
            chain.Add(std::make_unique<TBcXMLEnvelopedSignatureTransform>());
            chain.Add(std::make_unique<TBcXMLC14NTransform>());
            if (streamed == 0) {
                out[0] = chain.TransformNode(mid);
            } else {
                TBcXMLStringSink sink;
                chain.TransformNodeTo(mid, nullptr, sink);
                out[1] = sink.Data();
            }
        }
        EXPECT_EQ(out[1], out[0]);
        // This rules out that both runs agree just because neither wrote the element.
        EXPECT_NE(out[0].find("q:leaf"), std::string::npos);
    }
}

// A digest fed in pieces equals the digest of the whole; a restart forgets what came before.
TEST(DigestSink, PiecesAndRestart) {
    TBcXMLDigestSink sink(xdmSHA256);
    // These octets are dropped by the restart, which also lets one sink serve for several digests.
    sink.Write("junk");
    sink.Restart();
    sink.Write("ab");
    // An empty write in the middle must not change or end the digest.
    sink.Write("");
    sink.Write("c");
    EXPECT_EQ(sink.Finish(), HashBytes(std::string_view("abc"), xdmSHA256));
}

// The element formatter: events, path and level, whitespace placement.
#include <gtest/gtest.h>

#include "BcXMLCustom.h"
#include "BcXMLDOM.h"
#include "XmlElementText.h"
#include "XmlFormatter.h"
#include "XmlSupport.h"
#include "XmlTransforms.h"
#include "XmlWriter.h"

using namespace esocial::engine;

namespace {

// Elements in this namespace are created below with the prefix dsig, while the formatter's paths
// show ds, so a test can tell the two apart.
const std::u16string kDs = kXmlSignatureNamespace;

// A small structure: <ds:Outer><ds:Digest>text</ds:Digest></ds:Outer>, written through the
// formatter it is given.
class Outer : public TBcXMLCustomElement {
public:
    // With a formatter the text goes through AppendTextElement, so its events can see or change
    // it; without one the same tree is built directly. The result is unlinked and owned by the
    // caller, which lets the formatter place whitespace before it when linking it.
    std::unique_ptr<TBcXMLDOMElement> WriteElement(TBcXMLDOMDocument* doc, TBcXMLCustomFormatter* f) override {
        auto outer = doc->CreateElementNS(kDs, u"dsig:Outer");
        auto digest = doc->CreateElementNS(kDs, u"dsig:Digest");
        if (f != nullptr) f->AppendTextElement(outer.get(), std::move(digest), ttBase64, u"QUJD");
        else {
            AppendEscapedText(u"QUJD", digest.get());
            outer->AppendChild(std::move(digest));
        }
        return outer;
    }
    using TBcXMLCustomElement::WriteElement;
};

// One recorded event. The kind is b64 or text for a text event and the element's local name for an
// element event.
struct Call {
    std::string kind;
    int level;
    std::string path;
};

}  // namespace

TEST(Formatter, TextEventOnlySeesTextsWithTheirPath) {
    TBcXMLDOMDocument doc;
    TBcXMLDOMElement* root = doc.AppendChild(doc.CreateElementNS(u"http://r", u"root"));
    std::vector<Call> calls;
    // The first handler is null, so elements raise no event; appending plain below therefore
    // leaves no record.
    TBcXMLFormatter f(nullptr, [&](TBcXMLFormatter&, std::u16string& text, TBcXMLTextType type, int level,
                                   const std::u16string& path) {
        calls.push_back({type == ttBase64 ? "b64" : "text", level, ToUtf8(path)});
        // The text is passed by reference and what the handler leaves there is written. It is
        // escaped afterwards, so the added brackets come out as &lt; and &gt; instead of markup.
        text = u"<" + text + u">";
    });
    f.AppendElement(root, doc.CreateElement(u"plain"));
    auto child = doc.CreateElementNS(kDs, u"dsig:Value");
    f.AppendTextElement(root, std::move(child), ttNormal, u"v");
    ASSERT_EQ(calls.size(), 1u);
    // The segment is ds although the element is written with dsig. Level 2 counts root and Value,
    // both of which are open while the text is handled.
    EXPECT_EQ(calls[0].path, "/root/ds:Value");
    EXPECT_EQ(calls[0].level, 2);
    EXPECT_EQ(ToUtf8(GetXML(root, xcmNone)),
              "<root xmlns=\"http://r\"><plain/>"
              "<dsig:Value xmlns:dsig=\"http://www.w3.org/2000/09/xmldsig#\">&lt;v&gt;</dsig:Value></root>");
    // Each append closes the frames it opened, so the formatter is back at its starting state.
    EXPECT_EQ(f.Level(), 0);
    EXPECT_EQ(f.Path(), u"");
}

TEST(Formatter, ElementEventIndentsAStructure) {
    TBcXMLDOMDocument doc;
    TBcXMLDOMElement* root = doc.AppendChild(doc.CreateElement(u"root"));
    std::vector<Call> calls;
    // The start string goes before the element and the end string goes inside it, just ahead of
    // its closing tag. With two spaces per level, Outer at level 1 is indented by two and Digest
    // at level 2 by four.
    TBcXMLFormatter f(
        [&](TBcXMLFormatter&, TBcXMLDOMElement* e, int level, const std::u16string& path, std::u16string& start,
            std::u16string& end) {
            calls.push_back({ToUtf8(e->LocalName()), level, ToUtf8(path)});
            start = u"\n" + std::u16string(static_cast<std::size_t>(level) * 2, u' ');
            end = u"\n";
        },
        [&](TBcXMLFormatter&, std::u16string&, TBcXMLTextType type, int level, const std::u16string& path) {
            calls.push_back({type == ttBase64 ? "b64" : "text", level, ToUtf8(path)});
        });
    Outer outer;
    // The root takes ownership of the new element; the returned pointer only refers to it.
    TBcXMLDOMElement* written = f.AppendStructure(root, &outer, &doc);
    EXPECT_EQ(written->ParentNode(), root);
    // Events come from the inside out: the text first, then Digest once it is filled, then Outer.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, "b64");
    // The structure writes itself inside the root's frame; the text goes through its parent and
    // its own element.
    EXPECT_EQ(calls[0].path, "/root/ds:Outer/ds:Digest");
    EXPECT_EQ(calls[0].level, 3);
    EXPECT_EQ(calls[1].kind, "Digest");
    EXPECT_EQ(calls[1].level, 2);
    // An element event reports the place the element is put into, not the element itself. Outer
    // therefore has level 1 and path /root, while the text inside Digest has level 3.
    EXPECT_EQ(calls[2].kind, "Outer");
    EXPECT_EQ(calls[2].level, 1);
    EXPECT_EQ(calls[2].path, "/root");
    EXPECT_EQ(ToUtf8(GetXML(root, xcmNone)),
              "<root>\n  <dsig:Outer xmlns:dsig=\"http://www.w3.org/2000/09/xmldsig#\">\n    <dsig:Digest>QUJD\n"
              "</dsig:Digest>\n</dsig:Outer></root>");
    // The whitespace is ordinary text in the tree.
    EXPECT_EQ(root->FirstChild()->NodeType(), ntText);

    // Inserting puts the whitespace and the element before the reference child.
    TBcXMLDOMNode* ref = root->FirstChild();
    f.InsertStructure(root, ref, &doc, &outer);
    EXPECT_EQ(root->FirstChild()->NodeType(), ntText);
    EXPECT_EQ(root->FirstChild()->NextSibling()->LocalName(), u"Outer");
    EXPECT_EQ(root->FirstChild()->NextSibling()->NextSibling(), ref);

    // Without a parent the element is handed over unlinked.
    std::unique_ptr<TBcXMLDOMElement> loose(f.AppendStructure(nullptr, &outer, &doc));
    EXPECT_EQ(loose->ParentNode(), nullptr);
}

TEST(Formatter, WithoutEventsStructuresWriteThemselves) {
    TBcXMLDOMDocument doc;
    TBcXMLDOMElement* root = doc.AppendChild(doc.CreateElement(u"root"));
    // With no handlers no whitespace is added and texts pass unchanged, but they are still
    // escaped, as a<b shows.
    TBcXMLFormatter f;
    Outer outer;
    f.AppendStructure(root, &outer, &doc);
    f.AppendTextElement(root, doc.CreateElement(u"t"), ttNormal, u"a<b");
    EXPECT_EQ(ToUtf8(GetXML(root, xcmNone)),
              "<root><dsig:Outer xmlns:dsig=\"http://www.w3.org/2000/09/xmldsig#\"><dsig:Digest>QUJD</dsig:Digest>"
              "</dsig:Outer><t>a&lt;b</t></root>");
}

TEST(Formatter, PathSegmentsAndEnterLeave) {
    TBcXMLDOMDocument doc;
    // Known namespaces get a fixed prefix whatever the element uses, so x:InclusiveNamespaces
    // becomes ec:InclusiveNamespaces. The decrypt namespace is spelled out as its URI, and an
    // unknown one keeps the element's own prefix.
    struct Case { const char16_t* uri; const char16_t* name; const char* segment; } cases[] = {
        {kXmlSignatureNamespace, u"dsig:Signature", "ds:Signature"},
        {kXmlEncryptionNamespace, u"EncryptedData", "xenc:EncryptedData"},
        {u"http://www.w3.org/2001/10/xml-exc-c14n#", u"x:InclusiveNamespaces", "ec:InclusiveNamespaces"},
        {u"http://uri.etsi.org/01903/v1.3.2#", u"xades:QualifyingProperties", "xades_v132:QualifyingProperties"},
        {u"http://uri.etsi.org/01903/v1.1.1#", u"P", "xades_v111:P"},
        {u"http://uri.etsi.org/01903/v1.2.2#", u"P", "xades_v122:P"},
        {u"http://www.w3.org/2002/07/decrypt#", u"d:Except", "http://www.w3.org/2002/07/decrypt#:Except"},
        {u"http://other", u"o:Thing", "o:Thing"},
    };
    for (const auto& c : cases) {
        auto e = doc.CreateElementNS(c.uri, c.name);
        EXPECT_EQ(ToUtf8(TBcXMLFormatter::Segment(e.get())), c.segment);
    }
    EXPECT_EQ(TBcXMLFormatter::Segment(nullptr), u"");

    TBcXMLFormatter f;
    auto sig = doc.CreateElementNS(kDs, u"Signature");
    f.EnterNode(sig.get());
    // A null node raises the level but adds no segment, so level and path length can differ.
    f.EnterNode(nullptr);
    EXPECT_EQ(f.Level(), 2);
    EXPECT_EQ(f.Path(), u"/ds:Signature");
    f.LeaveNode();  // removes the last segment all the same
    EXPECT_EQ(f.Path(), u"");
    EXPECT_EQ(f.Level(), 1);
    // One level is still open from the two calls to EnterNode; the reset drops it without a
    // matching LeaveNode.
    f.ResetPath();
    EXPECT_EQ(f.Level(), 0);
}

TEST(Formatter, PathIsRestoredWhenAnEventRaises) {
    TBcXMLDOMDocument doc;
    TBcXMLDOMElement* root = doc.AppendChild(doc.CreateElement(u"root"));
    TBcXMLFormatter f(nullptr, [](TBcXMLFormatter&, std::u16string&, TBcXMLTextType, int, const std::u16string&) {
        throw std::runtime_error("stop");
    });
    f.EnterNode(root);
    // The path and level must be the same after the exception as before the call, or later events
    // would report a wrong place.
    EXPECT_THROW(f.AppendText(root, u"x", ttNormal), std::runtime_error);
    EXPECT_EQ(f.Path(), u"/root");
    EXPECT_EQ(f.Level(), 1);
}

TEST(Formatter, ChainWritesThroughTheFormatter) {
    TBcXMLDOMDocument doc;
    TBcXMLTransformChain chain;
    auto exc = std::make_unique<TBcXMLC14NTransform>();
    exc->SetCanonicalizationMethod(xcmExclCanon);
    exc->SetInclusiveNamespacesPrefixList(u"ds");
    // The transform is configured before this line because the chain takes ownership and the local
    // pointer is empty afterwards.
    chain.Add(std::move(exc));
    std::vector<std::string> paths;
    TBcXMLFormatter f([&](TBcXMLFormatter&, TBcXMLDOMElement*, int, const std::u16string& path, std::u16string&,
                          std::u16string&) { paths.push_back(ToUtf8(path)); },
                      nullptr);
    std::unique_ptr<TBcXMLDOMElement> transforms = chain.WriteElement(&doc, &f);
    // Each path names the parent of the element being added. The first belongs to the child that
    // the prefix list puts inside Transform, the second to Transform itself. Transforms raises no
    // event because it is returned without a parent.
    EXPECT_EQ(paths, (std::vector<std::string>{"/ds:Transforms/ds:Transform", "/ds:Transforms"}));
}

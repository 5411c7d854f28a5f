// Support routines over the document model: escaped text, element text, finding elements,
// namespace declarations, and the processor's provider-manager reference.
#include <gtest/gtest.h>

#include "BcXMLDOM.h"
#include "XmlElementText.h"
#include "XmlErrors.h"
#include "XmlProcessor.h"
#include "XmlSupport.h"
#include "XmlWriter.h"

using namespace esocial::engine;

namespace {

// Parses the bytes into a new document that the caller owns. Node pointers taken from it are valid
// only while it lives, so each test keeps the returned pointer in a local for as long as it uses
// the nodes. A parse error leaves as an exception.
std::unique_ptr<TBcXMLDOMDocument> Load(const std::string& xml) {
    auto doc = std::make_unique<TBcXMLDOMDocument>();
    doc->LoadFromBytes(xml);
    return doc;
}

// Lists the direct children in document order as kind:value pairs joined by commas, without
// descending. For a&lt; held as a text node and a reference node it gives "text:a,ref:lt"; a node
// without children gives an empty string.
std::string Kinds(const TBcXMLDOMNode* n) {
    std::string out;
    for (TBcXMLDOMNode* c = n->FirstChild(); c; c = c->NextSibling()) {
        if (!out.empty()) out += ",";
        out += c->NodeType() == ntText ? "text:" : c->NodeType() == ntEntityReference ? "ref:" : "other:";
        out += ToUtf8(c->GetNodeValue());
    }
    return out;
}

}  // namespace

TEST(EscapedText, SplitsAtSpecialCharacters) {
    TBcXMLDOMDocument doc;
    TBcXMLDOMElement* e = doc.AppendChild(doc.CreateElement(u"e"));
    // Each case checks the tree and the written form separately. The characters < and & become
    // reference nodes, while > stays in its text node and is escaped only by the writer. A NUL
    // cannot stand as text, so it becomes the numeric reference 0; its case passes the length 3
    // because a plain literal would end at the NUL.
    struct Case { std::u16string text; const char* kinds; const char* written; } cases[] = {
        {u"a<b&c", "text:a,ref:lt,text:b,ref:amp,text:c", "<e>a&lt;b&amp;c</e>"},
        {u"", "", "<e/>"},
        {u"<<", "ref:lt,ref:lt", "<e>&lt;&lt;</e>"},
        {std::u16string(u"x\0y", 3), "text:x,ref:0,text:y", "<e>x&#0;y</e>"},
        {u"plain > text", "text:plain > text", "<e>plain &gt; text</e>"},
    };
    for (const auto& c : cases) {
        // The element is shared by the cases and AppendEscapedText only adds, so what the previous
        // case left has to go first.
        e->RemoveAllChildren();
        AppendEscapedText(c.text, e);
        EXPECT_EQ(Kinds(e), c.kinds);
        EXPECT_EQ(ToUtf8(GetXML(e, xcmNone)), c.written);
    }
    e->RemoveAllChildren();
    TBcXMLDOMNode* last = e->AppendChild(doc.CreateElement(u"z"));
    // The pieces 1, amp and 2 each go before z, so they keep their order among themselves.
    InsertEscapedText(u"1&2", e, last);
    EXPECT_EQ(ToUtf8(GetXML(e, xcmNone)), "<e>1&amp;2<z/></e>");
    EXPECT_THROW(AppendEscapedText(u"x", nullptr), EBcXMLError);
    try {
        InsertEscapedText(u"x", nullptr, nullptr);
    } catch (const EBcXMLError& err) {
        EXPECT_STREQ(err.what(), "No XML element available.");
    }
}

TEST(ElementText, LenientAndStrict) {
    // Element a mixes literal text, decimal and hexadecimal character references, the five
    // predefined entities and a declared one. The others each split "1" and "2" with one kind of
    // node: a comment, an element, a CDATA section and a processing instruction.
    auto doc = Load("<!DOCTYPE r [<!ENTITY foo \"bar\">]><r><a>x&#65;&foo;&#x42;&lt;&gt;&amp;&quot;&apos;</a><b>1<!--c-->2</b><c>1<d/>2</c>"
                    "<e>1<![CDATA[x]]>2</e><f>1<?p?>2</f></r>");
    TBcXMLDOMElement* r = doc->DocumentElement();
    // A null strictError means the strict reader returns the same text as the lenient one.
    // Character references and predefined entities are resolved, but &foo; stays as written
    // instead of becoming bar. The lenient reader skips foreign nodes with their content, so e
    // gives 12 and not 1x2; the strict one tolerates only the comment.
    struct Case { const char16_t* name; const char16_t* lenient; const char* strictError; } cases[] = {
        {u"a", u"xA&foo;B<>&\"'", nullptr},
        {u"b", u"12", nullptr},
        {u"c", u"12", "Invalid XML element."},
        {u"e", u"12", "Invalid XML element."},
        {u"f", u"12", "Invalid XML element."},
    };
    for (const auto& c : cases) {
        TBcXMLDOMElement* e = FindChildByName(r, c.name);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(GetElementText(e), c.lenient) << ToUtf8(c.name);
        if (c.strictError == nullptr) {
            EXPECT_EQ(GetElementTextStrict(e), c.lenient);
        } else {
            try {
                GetElementTextStrict(e);
                // Reached only when the strict reader returns instead of throwing.
                ADD_FAILURE() << ToUtf8(c.name);
            } catch (const EBcXMLError& err) {
                EXPECT_STREQ(err.what(), c.strictError);
            }
        }
    }
    // A null element counts as empty for the lenient reader and as an error for the strict one.
    EXPECT_EQ(GetElementText(nullptr), u"");
    EXPECT_THROW(GetElementTextStrict(nullptr), EBcXMLError);
}

TEST(FindElements, ByNameNamespaceAndId) {
    // The names keyinfo and KeyInfo differ in case and namespace, and the identifiers top and x
    // each occur twice, so the lookups below show which candidate wins.
    auto doc = Load(
        "<r xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" Id=\"top\">"
        "<keyinfo/><ds:KeyInfo id=\"k\"/><xenc:Data xmlns:xenc=\"http://www.w3.org/2001/04/xmlenc#\"/>"
        "<n xmlns=\"http://n\"><deep ID=\"x\"/><deep2 Id=\"x\"/></n><m id=\"top\"/></r>");
    TBcXMLDOMElement* r = doc->DocumentElement();
    // An element whose prefix nothing binds can only be made through the tree (the parser
    // refuses it).
    std::unique_ptr<TBcXMLDOMElement> unbound = doc->CreateElement(u"KeyValue");
    unbound->SetPrefix(u"other");
    // Three steps from the first child lead to n, so the new element lands between xenc:Data and
    // n. The tree owns it from here on.
    r->InsertBefore(std::move(unbound), r->FirstChild()->NextSibling()->NextSibling()->NextSibling());
    // FindChildByName compares the local name exactly and ignores the namespace, which is why
    // KeyInfo finds the ds element and KEYINFO finds nothing.
    EXPECT_EQ(FindChildByName(r, u"KeyInfo")->Prefix(), u"ds");
    EXPECT_EQ(FindChildByName(r, u"keyinfo")->Prefix(), u"");
    EXPECT_EQ(FindChildByName(r, u"KEYINFO"), nullptr);
    EXPECT_EQ(FindChildByName(nullptr, u"x"), nullptr);
    // Case is ignored by FindChildElement; the namespace must match.
    EXPECT_EQ(FindSigChild(r, u"keyinfo")->Prefix(), u"ds");
    // An empty URI asks for an element in no namespace, so the ds element is not a candidate
    // although its name matches without regard to case.
    EXPECT_EQ(FindChildNS(r, u"KEYINFO", u""), FindChildByName(r, u"keyinfo"));
    EXPECT_EQ(FindEncChild(r, u"data")->LocalName(), u"Data");
    // An unbound prefix matches by prefix; a bound one does not.
    EXPECT_NE(FindChildElement(r, u"keyvalue", u"http://elsewhere", u"other"), nullptr);
    // The prefix ds is bound to the signature namespace, so the bound URI decides and the equal
    // prefix does not help.
    EXPECT_EQ(FindChildElement(r, u"keyinfo", u"http://elsewhere", u"ds"), nullptr);
    EXPECT_EQ(FindChildElement(nullptr, u"x", u"", u""), nullptr);

    EXPECT_EQ(FindElementById(r, u"top"), r);  // the element itself before a descendant
    EXPECT_EQ(FindElementById(r, u"k")->LocalName(), u"KeyInfo");
    // Document order decides between duplicates: deep comes first, although it spells the
    // attribute ID and deep2 spells it Id.
    EXPECT_EQ(FindElementById(r, u"x")->LocalName(), u"deep");
    EXPECT_EQ(FindElementById(r, u"none"), nullptr);
    EXPECT_EQ(FindElementById(nullptr, u"x"), nullptr);
    // "Id" is tested before "id" and "ID": an element with Id="a" and id="b" has the id a.
    auto both = Load("<r><e Id=\"a\" id=\"b\"/><f id=\"b\"/></r>");
    EXPECT_EQ(FindElementById(both->DocumentElement(), u"b")->LocalName(), u"f");

    // Unlike the child lookups, this one reaches a grandchild, and the last check shows that it
    // also tests the starting element.
    EXPECT_EQ(FindElementNS(r, u"deep2", u"http://n")->GetAttribute(u"Id"), u"x");
    EXPECT_EQ(FindElementNS(r, u"deep2", u""), nullptr);
    EXPECT_EQ(FindElementNS(r, u"r", u""), r);
}

TEST(NamespaceDeclarations, FromPrefixList) {
    TBcXMLDOMDocument doc;
    TBcXMLDOMElement* e = doc.AppendChild(doc.CreateElement(u"e"));
    // Leading, trailing and doubled spaces yield no empty prefixes, and #default stands for the
    // default namespace. The count of three below would catch an extra declaration.
    AddNamespaceDeclarations(e, u" ds  #default x ", u"http://u");
    EXPECT_EQ(e->LookupNamespaceURI(u"ds"), u"http://u");
    EXPECT_EQ(e->LookupNamespaceURI(u""), u"http://u");
    EXPECT_EQ(e->LookupNamespaceURI(u"x"), u"http://u");
    EXPECT_EQ(e->Attributes()->Count(), 3);
}

TEST(Processor, ProviderManagerReferenceIsClearedWhenItGoes) {
    TBcComponent owner;
    auto* processor = new TBcXMLProcessor(&owner);  // owned: destroyed with `owner`
    auto manager = std::make_unique<TBcComponent>();
    processor->SetCryptoProviderManager(manager.get());
    EXPECT_EQ(processor->CryptoProviderManager(), manager.get());
    // Destroying the manager must reset the processor's pointer, which would otherwise dangle.
    manager.reset();
    EXPECT_EQ(processor->CryptoProviderManager(), nullptr);

    auto first = std::make_unique<TBcComponent>();
    auto second = std::make_unique<TBcComponent>();
    processor->SetCryptoProviderManager(first.get());
    // Replacing the manager also has to end the watch on the first one; otherwise its destruction
    // below would clear the reference to the second.
    processor->SetCryptoProviderManager(second.get());
    first.reset();  // no longer watched: nothing changes
    EXPECT_EQ(processor->CryptoProviderManager(), second.get());
    processor->SetCryptoProviderManager(nullptr);
    second.reset();
    EXPECT_EQ(processor->CryptoProviderManager(), nullptr);

    // A manager that outlives the processor is not told about a processor that is gone.
    auto survivor = std::make_unique<TBcComponent>();
    {
        TBcXMLProcessor local;
        local.SetCryptoProviderManager(survivor.get());
    }
    // There is nothing to compare here: the check is that destroying the manager does not touch
    // the processor that ended with the block above.
    survivor.reset();
}

// A character reference means the same character to the writer (plain and canonical), to the
// element text and to the parser reading the plain output back; a reference node cannot be made
// (or changed) to hold a text that is neither a name nor a character reference to a code point.
TEST(ElementText, CharacterReferencesReadTheSameEverywhere) {
    TBcXMLDOMDocument doc;
    TBcXMLDOMElement* e = doc.AppendChild(doc.CreateElement(u"e"));
    // The ref is the text between &# and ; with $ in place of x for hexadecimal: 65 and $41 both
    // mean A. Leading zeros are accepted, and 1114111 equals $10FFFF, the highest code point.
    const struct {
        const char16_t* ref;
        const char* character;  // UTF-8
    } cases[] = {
        {u"65", "A"}, {u"$41", "A"}, {u"$10FFFF", "\xF4\x8F\xBF\xBF"}, {u"1114111", "\xF4\x8F\xBF\xBF"},
        {u"$1F600", "\xF0\x9F\x98\x80"}, {u"0000233", "\xC3\xA9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToUtf8(c.ref));
        e->RemoveAllChildren();
        e->AppendChild(doc.CreateEntityReference(c.ref));
        EXPECT_EQ(ToUtf8(GetElementText(e)), c.character);
        EXPECT_EQ(ToUtf8(GetXML(e, xcmCanon)), std::string("<e>") + c.character + "</e>");
        // The plain output is parsed again, so a reference written in a form the parser reads
        // differently would show here.
        auto again = Load(ToUtf8(GetXML(e, xcmNone)));
        EXPECT_EQ(ToUtf8(GetElementText(again->DocumentElement())), c.character);
    }
    // The first two are one past the highest code point, and the third is too large for 64 bits,
    // so it must not wrap round to a valid value. The rest are neither a name nor a complete
    // number.
    for (const char16_t* bad : {u"$110000", u"1114112", u"99999999999999999999", u"$", u"a b", u"a:b", u"1a", u"#65",
                                u"$x41", u"-a"}) {
        SCOPED_TRACE(ToUtf8(bad));
        EXPECT_THROW(doc.CreateEntityReference(bad), EXMLDOMSyntax);
        // A refused change must leave the node as it was, so it starts from a valid name that is
        // compared afterwards.
        std::unique_ptr<TBcXMLDOMEntityReference> r = doc.CreateEntityReference(u"amp");
        EXPECT_THROW(r->SetNodeValue(bad), EXMLDOMSyntax);
        EXPECT_EQ(ToUtf8(r->GetNodeValue()), "amp");
    }
    for (const char16_t* good : {u"0", u"name", u"_n.a-1", u"$10ffff"}) EXPECT_NO_THROW(doc.CreateEntityReference(good));
}

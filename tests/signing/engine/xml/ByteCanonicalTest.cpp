// The canonical form worked out on a document's bytes, against libxml2's canonicalizer on the same
// document without its signature (an independent implementation) and against the engine's own
// canonical form while reading; what it does not read must make it give up, never give another
// form.
#include <gtest/gtest.h>

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BcXMLDOM.h"
#include "XmlByteCanonical.h"
#include "XmlSupport.h"
#include "XmlWriter.h"

using namespace esocial::engine;

namespace {

using TStep = TBcXMLByteCanonicalizer::TStep;

// Tests compare this with SignatureBytes() byte for byte, so the canonicalizer has to hand back
// the signature exactly as it stands in the source. Each document that is meant to succeed holds
// it once, as a direct child of the document element.
const std::string kSig = "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo a=\"1\">x</SignedInfo></Signature>";

// libxml2's Canonical XML 1.0 without comments of the document, its enveloped signature taken out.
std::string LibXmlCanonical(const std::string& xml) {
    // The size is passed explicitly, and XML_PARSE_NONET keeps the parser off the network. A null
    // document means the input was refused; the marker returned then ends no element, so it cannot
    // equal a real canonical form.
    xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, XML_PARSE_NONET);
    if (doc == nullptr) return "<libxml2 refused it>";
    // Only direct children of the document element are searched, by local name and namespace
    // together, so a signature nested deeper would stay in the expected form.
    for (xmlNodePtr c = xmlDocGetRootElement(doc)->children; c != nullptr; c = c->next) {
        if (c->type == XML_ELEMENT_NODE && xmlStrEqual(c->name, BAD_CAST "Signature") && c->ns != nullptr &&
            xmlStrEqual(c->ns->href, BAD_CAST "http://www.w3.org/2000/09/xmldsig#")) {
            // xmlFreeNode does not detach a node from its siblings, so it has to be unlinked
            // first. The loop must then stop, because its step would read c->next from freed
            // memory.
            xmlUnlinkNode(c);
            xmlFreeNode(c);
            break;
        }
    }
    xmlChar* out = nullptr;
    // A null node set selects the whole document and the 0 leaves comments out. libxml2 allocates
    // the buffer and returns a negative size on failure; the bytes are copied into the string
    // before xmlFree releases them.
    const int size = xmlC14NDocDumpMemory(doc, nullptr, XML_C14N_1_0, nullptr, 0, &out);
    std::string result = size >= 0 ? std::string(reinterpret_cast<char*>(out), static_cast<std::size_t>(size)) : "<no form>";
    xmlFree(out);
    xmlFreeDoc(doc);
    return result;
}

// The engine's canonical form while reading, the signature kept out.
std::string EngineCanonical(const std::string& xml) {
    TBcXMLDOMDocument doc;
    TBcXMLStringSink sink;
    // Returning true keeps the element out of the octets. Name and namespace must both match, the
    // same test that LibXmlCanonical applies to its tree.
    TBcXMLCanonicalReader reader(sink, [](const TBcXMLDOMElement* e) {
        return e->LocalName() == u"Signature" && e->NamespaceURI() == kXmlSignatureNamespace;
    });
    // The reader writes to the sink during the load. Finish has to follow a complete load and come
    // before the sink is read; on a reader that has not been given the whole document it throws
    // EBcXMLError.
    doc.LoadFromBytes(xml, u"utf-8", true, &reader);
    reader.Finish(&doc);
    return sink.Data();
}

struct Outcome {
    TStep step;
    // The signature and root tag stay empty unless the step is Done. The octets are copied
    // whatever the step, so they are a result only together with Done.
    std::string octets, signature, rootTag;
};

// The bytes given whole, or `piece` bytes more at a time.
Outcome Byte(const std::string& xml, std::size_t piece = 0) {
    TBcXMLStringSink sink;
    TBcXMLByteCanonicalizer canonical(sink);
    TStep step = TStep::More;
    if (piece == 0) {
        step = canonical.Feed(xml, true);
    } else {
        // Every call passes the document from its first byte, not just the new bytes. With 10
        // bytes and a piece of 3 the prefixes are 3, 6, 9 and 10 bytes long, and only the last is
        // flagged as final. An empty document still gets one final call. The loop ends only when
        // the step is no longer More, so the final call must settle on Done or GaveUp.
        for (std::size_t n = 0; step == TStep::More;) {
            n = std::min(xml.size(), n + piece);
            step = canonical.Feed(std::string_view(xml).substr(0, n), n == xml.size());
        }
    }
    Outcome o{step, sink.Data(), {}, {}};
    if (step == TStep::Done) {
        // Copied into strings so that the outcome does not depend on the canonicalizer, which is
        // destroyed on return.
        o.signature = std::string(canonical.SignatureBytes());
        o.rootTag = std::string(canonical.RootStartTag());
    }
    return o;
}

TEST(ByteCanonical, PlainDocumentsGiveTheCanonicalForm) {
    // In the attribute case the output order is a, m, q, t, z. Literal white space in t becomes
    // blanks, with CR LF counting as one, while characters given by reference survive as
    // references: the value comes out as "a b c d E&#x9;&#xA;&#xD;".
    const std::string docs[] = {
        "<r>" + kSig + "</r>",
        // comments anywhere are left out
        "<!-- before --><r><!-- in -->a<!---->b<!-- S\xC3\xA3o\n - x -->" + kSig + "<x/><!--last--></r>\n<!-- after -->\n",
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<eSocial xmlns=\"http://www.esocial.gov.br/schema/evt\">\n"
        "  <evt Id=\"ID1\"><a>S\xC3\xA3o Paulo &amp; Concei\xC3\xA7\xC3\xA3o</a><b/></evt>\n" + kSig + "\n</eSocial>\n",
        // attributes in every order, quotes of both kinds, values that need escaping
        "<r z=\"1\" a='2' m=\"x&lt;y&amp;z&gt;&quot;&apos;\" q='say \"hi\"' t=\"a\tb\nc\r\nd\rE&#9;&#10;&#13;\">" + kSig + "</r>",
        // references in text, CR LF and lone CR, "]" and ">" alone, characters of every length
        "<r>a&#65;&#x42;&#xE9;&#x1F600;&#13;&#10;&#9;&lt;&gt;&amp;&quot;&apos; ]> ]] >\r\nx\ry\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\x7F" + kSig + "</r>",
        // namespaces: redundant, changed, undeclared default, prefixes on elements
        "<r xmlns=\"u:a\" xmlns:p=\"u:p\"><s xmlns=\"u:a\" xmlns:p=\"u:p\"><p:t xmlns:q=\"u:q\"/></s><e xmlns=\"\"><f xmlns=\"\"/>"
        "<g xmlns=\"u:g\"/></e><p:h xmlns:p=\"u:other\"/>" + kSig + "</r>",
        "<r><e xmlns=\"\"/>" + kSig + "<after x=\"1\"/> tail </r>",
        // white space in tags, an empty root-level text, text around the signature
        "<r  a = \"1\"\n\tb='2' >\n" + kSig + "\n<c\n/></r\n>",
        "<?xml version=\"1.0\"?><r>" + kSig + "</r>",
    };
    for (const std::string& xml : docs) {
        SCOPED_TRACE(xml);
        const Outcome whole = Byte(xml);
        // This has to be an ASSERT: short of Done the root tag is empty, and front() and back()
        // below are undefined on an empty string.
        ASSERT_EQ(whole.step, TStep::Done);
        EXPECT_EQ(whole.octets, LibXmlCanonical(xml));
        EXPECT_EQ(whole.octets, EngineCanonical(xml));
        EXPECT_EQ(whole.signature, kSig);
        EXPECT_EQ(whole.rootTag.front(), '<');
        EXPECT_EQ(whole.rootTag.back(), '>');
        // A piece of 1 ends a prefix after every byte, so input stops inside multi-byte
        // characters, references, tags and comment delimiters. None of these cuts may change the
        // result.
        for (std::size_t piece : {1, 3, 7}) {
            const Outcome pieces = Byte(xml, piece);
            EXPECT_EQ(pieces.step, TStep::Done) << piece;
            EXPECT_EQ(pieces.octets, whole.octets) << piece;
            EXPECT_EQ(pieces.signature, kSig) << piece;
        }
    }
}

// Larger documents made at random from the plain form: the same octets as libxml2's.
TEST(ByteCanonical, GeneratedDocumentsMatchLibxml2) {
    // A fixed seed makes every run build the same 40 documents, so a failure can be repeated. The
    // unsigned arithmetic wraps by definition, and the shift drops the low bits, which have short
    // periods in this kind of generator.
    unsigned seed = 12345;
    auto next = [&](unsigned n) {
        seed = seed * 1103515245 + 12345;
        return (seed >> 16) % n;
    };
    const char* texts[] = {"plain", "a&amp;b", "&lt;x&gt;", "\xC3\xA9", "\r\n", "\t", "&#13;", " ]> ", "\xF0\x9F\x98\x80", "<!-- c - \xC3\xA9 -->"};
    const char* values[] = {"1", "a b", "&quot;q&quot;", "x\ty", "&#10;", "&lt;&gt;", "'", "\xC3\xA7", "&amp;&lt;"};
    const char* names[] = {"a", "b", "zz", "Id", "x-y", "n.1", "_u"};
    const char* uris[] = {"u:a", "u:b", ""};
    for (int round = 0; round < 40; ++round) {
        std::string xml = "<root xmlns=\"u:root\">";
        int depth = 0;
        std::vector<std::string> stack;
        for (int step = 0; step < 60; ++step) {
            // 0 opens an element, 1 closes one and 2 to 5 add text. Opening at depth 5 or closing
            // at depth 0 falls through to text as well. The depth always equals the stack size,
            // since self-closed elements touch neither.
            const unsigned what = next(6);
            if (what == 0 && depth < 5) {
                std::string name = std::string("e") + std::to_string(next(4));
                xml += "<" + name;
                if (next(3) == 0) {
                    const char* uri = uris[next(3)];
                    xml += std::string(" xmlns=\"") + uri + "\"";
                }
                const unsigned count = next(4);
                std::vector<std::string> used;
                for (unsigned k = 0; k < count; ++k) {
                    const std::string a = names[next(7)];
                    // A repeated attribute name is not well-formed and would make the
                    // canonicalizer give up, so it is skipped; count is therefore only an upper
                    // limit.
                    if (std::find(used.begin(), used.end(), a) != used.end()) continue;
                    used.push_back(a);
                    const std::string value = values[next(9)];
                    // The value that is a bare apostrophe forces double quotes. No value holds a
                    // literal double quote, only its reference, so double quotes always fit.
                    const char quote = next(2) == 0 || value.find('\'') != std::string::npos ? '"' : '\'';
                    xml += " " + a + "=" + quote + value + quote;
                }
                if (next(4) == 0) {
                    xml += "/>";
                } else {
                    xml += ">";
                    stack.push_back(name);
                    ++depth;
                }
            } else if (what == 1 && depth > 0) {
                xml += "</" + stack.back() + ">";
                stack.pop_back();
                --depth;
            } else {
                // Texts may follow one another in any order without forming "]]>", which is
                // refused in content: the only one with a bracket starts with a blank.
                xml += texts[next(10)];
            }
        }
        // Open elements are closed first so that the signature lands directly under the root;
        // inside another element it would make the canonicalizer give up.
        while (!stack.empty()) {
            xml += "</" + stack.back() + ">";
            stack.pop_back();
        }
        xml += kSig + "</root>";
        SCOPED_TRACE(xml);
        const Outcome o = Byte(xml);
        ASSERT_EQ(o.step, TStep::Done);
        EXPECT_EQ(o.octets, LibXmlCanonical(xml));
        EXPECT_EQ(o.octets, Byte(xml, 5).octets);
    }
}

// Whatever is outside the plain form, or not well-formed, makes it give up.
TEST(ByteCanonical, WhatItDoesNotReadMakesItGiveUp) {
    // Several of these are well-formed, such as the CDATA section, the processing instructions and
    // the prefixed attribute, so giving up does not mean the document is bad. Among the byte
    // cases, ED A0 80 encodes the surrogate D800, EF BF BF is U+FFFF and C0 AF is an overlong
    // slash.
    const std::string cases[] = {
        "<!DOCTYPE r><r>" + kSig + "</r>",
        "<r><!-- a -- b -->" + kSig + "</r>",
        "<r><!-- a --->" + kSig + "</r>",
        "<r><!--->" + kSig + "</r>",
        "<r><!-- \x01 -->" + kSig + "</r>",
        "<r><!-- \xC3 -->" + kSig + "</r>",
        "<r><!- x -->" + kSig + "</r>",
        "<r><!-- open" + kSig + "</r>",
        "<r><?pi x?>" + kSig + "</r>",
        "<r><![CDATA[x]]>" + kSig + "</r>",
        "<?pi x?><r>" + kSig + "</r>",
        "<r>" + kSig + "</r><!-- after --><!-- a -- b -->",
        "<r>" + kSig + "</r>\n<!-- after -%>\n",               // a comment cut short after the element
        "<r>" + kSig + "</r><",
        "<r>" + kSig + "</r><x/>",
        "<?xml version=\"1.1\"?><r>" + kSig + "</r>",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>" + kSig + "</r>",
        "<r xmlns:p=\"u:p\" p:a=\"1\">" + kSig + "</r>",       // a prefixed attribute
        "<r xml:lang=\"pt\">" + kSig + "</r>",
        "<p:r>" + kSig + "</p:r>",                             // an undeclared prefix
        "<r xmlns:p=\"\">" + kSig + "</r>",
        "<r xmlns:xml=\"http://www.w3.org/XML/1998/namespace\">" + kSig + "</r>",
        "<r>&ent;" + kSig + "</r>",
        "<r>&#0;" + kSig + "</r>",
        "<r>&#xD800;" + kSig + "</r>",
        "<r>&#x110000;" + kSig + "</r>",
        "<r>a]]>b" + kSig + "</r>",
        "<r a=\"<\">" + kSig + "</r>",
        "<r a=\"1\" a=\"2\">" + kSig + "</r>",
        "<r xmlns=\"u:a\" xmlns=\"u:a\">" + kSig + "</r>",
        "<r a=\"1\"b=\"2\">" + kSig + "</r>",
        "<r a=1>" + kSig + "</r>",
        "<r><a></b>" + kSig + "</r>",
        "<r>" + kSig,
        "<r>" + kSig + "</r>x",
        "<r>" + kSig + "</r><r/>",
        "<r>\x01" + kSig + "</r>",
        "<r>\xC3" + kSig + "</r>",
        "<r>\xED\xA0\x80" + kSig + "</r>",
        "<r>\xEF\xBF\xBF" + kSig + "</r>",
        "<r>\xC0\xAF" + kSig + "</r>",
        "<r\xC3\xA9>" + kSig + "</r\xC3\xA9>",                 // a name past ASCII: the parser's
        "<r:>" + kSig + "</r:>",
        "<r>" + kSig + kSig + "</r>",                          // two signatures
        "<r/>",                                                // none
        "<r><x>" + kSig + "</x></r>",                          // not a child of the document element
        "<r><ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"/></r>",
        "",
        "   ",
    };
    for (const std::string& xml : cases) {
        EXPECT_EQ(Byte(xml).step, TStep::GaveUp) << xml;
        // In pieces, the beginning of a case can look complete before the offending part arrives,
        // as with "x" after the end tag. Answering Done on such a prefix would end the loop early
        // and fail here.
        EXPECT_EQ(Byte(xml, 2).step, TStep::GaveUp) << xml;
    }
}

}  // namespace

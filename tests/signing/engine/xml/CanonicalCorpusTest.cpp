// Canonical forms checked against libxml2, an independent implementation: `xmllint --c14n` and
// `xmllint --exc-c14n` for whole documents (with comments), and libxml2's canonicalizer for the
// comment-free forms, for subtrees and for InclusiveNamespaces prefix lists.
//
// Where the writer differs from the Recommendations on purpose (other systems compute the same
// digests for documents that avoid these cases), each with its own test below:
//  * only xml:lang is carried down into a canonicalized subtree, not xml:space or xml:base;
//  * an exclusive copy keeps an empty default declaration listed with "#default".
// Writing a whole document in a canonical mode gives the canonical form itself, byte for byte.
// Entity references go out as the fully expanded replacement text of their entity, escaped as
// text (or normalised and escaped as attribute text), and the corpus compares them byte for
// byte. Where libxml2 itself reads differently (a carriage return given by reference in an
// entity value), a test below shows both.
#include <gtest/gtest.h>

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include <unistd.h>

#include "BcXMLDOM.h"
#include "XmlErrors.h"
#include "XmlSupport.h"
#include "XmlTransforms.h"
#include "XmlWriter.h"

using namespace esocial::engine;

namespace {

struct Doc {
    const char* name;
    const char* xml;
};

void PrintTo(const Doc& d, std::ostream* os) { *os << d.name; }

// Namespaces, default namespaces, xml:lang, entities, CDATA, comments, PIs, unsorted attributes.
const Doc kCorpus[] = {
    {"namespaces",
     "<a:root xmlns:a=\"http://a\" xmlns=\"http://d\" xmlns:b=\"http://b\"><child b:x=\"1\" y=\"2\"/>"
     "<a:c xmlns:a=\"http://a\"/><e xmlns=\"\"><f/></e><b:g xmlns:b=\"http://other\"/></a:root>"},
    {"default-namespaces",
     "<r xmlns=\"http://u1\"><s xmlns=\"http://u2\"><t xmlns=\"http://u1\"/></s><x xmlns=\"\"><y xmlns=\"\"/><z xmlns=\"http://u3\"/></x></r>"},
    {"xml-lang", "<doc xml:lang=\"pt-BR\"><p xml:lang=\"en\" xml:space=\"preserve\">  a  </p><q/></doc>"},
    {"entities",
     "<!DOCTYPE doc [<!ENTITY ent \"hello world\"><!ATTLIST e def CDATA \"dv\">]>"
     "<doc>&ent; &amp; &lt; &gt; &quot; &apos; &#65; &#x42; &#xE9; &#x1F600;&#13;"
     "<e a=\"&lt;&amp;&quot;&#9;&#10;&#13;x&apos;&gt;\"/><e def=\"given\"/></doc>"},
    {"cdata", "<d><![CDATA[a<b&c>d\"'\r]]><![CDATA[]]><e><![CDATA[x]]]]><![CDATA[>y]]></e></d>"},
    {"comments-pis",
     "<?pi1 data?><!-- top --><d><!-- in --><?pi2   spaced  data ?><?pi3?></d><!-- after --><?pi4 x?>"},
    {"unsorted-attributes",
     "<d z=\"1\" b:y=\"2\" a:y=\"3\" xmlns:b=\"http://b\" xmlns:a=\"http://a\" a=\"4\" xmlns=\"http://z\">"
     "<e xmlns:z=\"http://a\" xmlns:c=\"http://0\" z:k=\"1\" c:k=\"2\" k=\"0\"/></d>"},
    {"whitespace",
     "<d>\r\n  <e a=\"x\ty\r\nz\">text with\ttab &#x9; and &#xD; CR\r\nline</e>\n</d>"},
    {"non-ascii", "<d \xc3\xa4=\"\xc3\xb6\">\xe6\x97\xa5\xe6\x9c\xac \xe2\x82\xac \xf0\x9f\x98\x80</d>"},
    {"empty-elements", "<a><b/><c></c><d x=\"\"/></a>"},
    {"redeclarations",
     "<r xmlns:p=\"http://u\"><p:c xmlns:p=\"http://u\"><p:d xmlns:p=\"http://v\"><p:e xmlns:p=\"http://u\"/></p:d></p:c></r>"},
    {"exclusive-usage",
     "<r xmlns=\"http://d\" xmlns:p=\"http://pu\" xmlns:q=\"http://qu\" xmlns:unused=\"http://x\"><p:a q:at=\"1\"><b/><q:c/>"
     "<p:d xmlns:p=\"http://pu2\"/></p:a></r>"},
    {"second-prefix-for-default",
     "<r xmlns=\"http://d\"><b xmlns:q=\"http://d\"><q:c/><d/><e xmlns=\"\"><q:f/></e></b></r>"},
    {"nested-entities",
     "<!DOCTYPE d [<!ENTITY inner 'in &lt;b&gt; &amp; \"q\" &#39;a&#39; > ]]'><!ENTITY outer \"[&inner;] and &deeper;\">"
     "<!ENTITY deeper \"&inner;&inner;\"><!ENTITY empty \"\">]>"
     "<d>&outer;<e>&deeper;&empty;</e>x&empty;y</d>"},
    {"character-references-in-entities",
     "<!DOCTYPE d [<!ENTITY chars \"&#65;&#x42;&#xE9;&#x1F600;&#62;&#34;&#39;&#x20AC;\">"
     "<!ENTITY ws \"t&#9;n&#10;e\"><!ENTITY both \"&chars;&#x20;&ws;\">]>"
     "<d>&chars;|&ws;|&both;</d>"},
    {"entities-in-attributes",
     "<!DOCTYPE d [<!ENTITY ws \"a&#9;b&#10;c d\"><!ENTITY lit \"tab\tlf\ncrlf\r\nend\">"
     "<!ENTITY mark \"&lt;&gt;&amp;&quot;&apos;\"><!ENTITY nest \"[&ws;|&mark;|&lit;]\"><!ENTITY cr \"c&#13;r\">]>"
     "<d a=\"&ws;\" b=\"x &mark; y\" c=\"&nest;\" d=\"&#9;&ws;&#10;\" l=\"&lit;\" r=\"&cr;&#13;&cr;\">"
     "<e f=\"&nest;\" g='&quot;&mark;'>&nest;&lit;</e></d>"},
    {"entities-with-markup",
     "<!DOCTYPE d [<!ENTITY el \"<e a='1' b='&amp;'>x&lt;y<![CDATA[&foo;<]]><!--c--><?p d?></e>\">"
     "<!ENTITY wrap \"[&el;]\"><!ENTITY lt2 \"&#38;#60;\"><!ENTITY sp \"&#38;#32;\">"
     "<!ENTITY % decls \"<!ENTITY fromPE 'made &#38;amp; declared'>\"> %decls;]>"
     "<d>&wrap;|&lt2;|&sp;|&fromPE;<f g=\"&lt2;&sp;\">&el;</f></d>"},
    {"defaulted-default-namespace",
     "<!DOCTYPE r [<!ATTLIST a xmlns CDATA \"u:x\"><!ATTLIST b xmlns CDATA \"u:x\">]>"
     "<r><a xmlns=\"u:x\"/><a xmlns=\"u:x\"><b/></a></r>"},
    {"defaulted-declarations-bind",
     "<!DOCTYPE a [<!ATTLIST a xmlns CDATA \"u:y\" xmlns:p CDATA \"u:p\"><!ATTLIST c xmlns CDATA \"\">]>"
     "<a><p:b p:x=\"1\"/><c><e/></c><d xmlns=\"\"/></a>"},
    {"defaulted-prefixed-attributes",
     "<!DOCTYPE a [<!ATTLIST a p:z CDATA \"1\" xml:space (default|preserve) \"preserve\" b CDATA 'd'>]>"
     "<a xmlns:p=\"u:p\" p:b=\"2\" xml:id=\"i\" c=\"3\"/>"},
    {"prefix-used-only-by-defaults",
     "<!DOCTYPE a [<!ATTLIST a p:z CDATA \"1\"><!ATTLIST b q:y CDATA \"2\">]>"
     "<a xmlns:p=\"u:p\" xmlns:q=\"u:q\"><b/><b q:y=\"3\"/></a>"},
    {"defaults-by-qualified-name",
     "<!DOCTYPE r [<!ATTLIST e d CDATA \"plain\"><!ATTLIST p:e d CDATA \"prefixed\"><!ATTLIST q:e d CDATA \"other\">]>"
     "<r xmlns:p=\"u:p\" xmlns:q=\"u:p\"><e/><p:e/><q:e/><p:e d=\"given\"/></r>"},
    {"declared-xml-prefix",
     "<r xmlns:xml=\"http://www.w3.org/XML/1998/namespace\" xml:lang=\"en\">"
     "<s xmlns:xml=\"http://www.w3.org/XML/1998/namespace\"/></r>"},
    {"event",
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
     "<eSocial xmlns=\"http://www.esocial.gov.br/schema/evt/evtTSVInicio/v02_04_01\">\n"
     "  <evtTSVInicio Id=\"ID1123456780000002019010112000000001\">\n"
     "    <ideEvento><indRetif>1</indRetif><tpAmb>2</tpAmb><procEmi>1</procEmi>"
     "<verProc>1.0</verProc></ideEvento>\n"
     "    <trabalhador><nmTrab>Jos\xc3\xa9 da Silva &amp; Filhos</nmTrab></trabalhador>\n"
     "  </evtTSVInicio>\n"
     "</eSocial>\n"},
};

// Files of their own (tests run in parallel processes), removed when the test program ends.
struct TempFiles {
    std::vector<std::string> paths;
    ~TempFiles() {
        for (const auto& p : paths) std::remove(p.c_str());
    }
};
TempFiles gTempFiles;

std::string TempFile(const std::string& name, const std::string& bytes) {
    std::string path = ::testing::TempDir() + "/corpus_" + name + "_XXXXXX";
    int fd = mkstemp(path.data());
    if (fd >= 0) close(fd);
    std::ofstream(path, std::ios::binary) << bytes;
    gTempFiles.paths.push_back(path);
    return path;
}

std::string Command(const std::string& cmd) {
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return "<popen failed>";
    std::string out;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

// libxml2's canonical form of a document, or of the subtree of the first element named `apex`.
struct LibXml {
    xmlDocPtr doc = nullptr;
    explicit LibXml(const std::string& bytes) {
        doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "corpus.xml", nullptr,
                            XML_PARSE_NOENT | XML_PARSE_DTDATTR | XML_PARSE_NONET);
    }
    ~LibXml() { xmlFreeDoc(doc); }

    static xmlNodePtr Find(xmlNodePtr n, const std::string& name) {
        for (; n; n = n->next) {
            if (n->type == XML_ELEMENT_NODE && name == reinterpret_cast<const char*>(n->name)) return n;
            if (xmlNodePtr f = Find(n->children, name)) return f;
        }
        return nullptr;
    }
    static int Visible(void* apex, xmlNodePtr node, xmlNodePtr parent) {
        xmlNodePtr n = node->type == XML_NAMESPACE_DECL ? parent : node;
        for (; n; n = n->parent)
            if (n == apex) return 1;
        return 0;
    }
    std::string C14N(int mode, bool comments, const std::string& apex = "", const char* prefixes = nullptr) {
        if (doc == nullptr) return "<libxml2 parse failed>";
        std::vector<xmlChar*> list;
        std::vector<std::string> words;
        if (prefixes != nullptr) {
            std::istringstream in(prefixes);
            std::string w;
            while (in >> w) words.push_back(w);
            for (auto& word : words) list.push_back(reinterpret_cast<xmlChar*>(word.data()));
            list.push_back(nullptr);
        }
        xmlOutputBufferPtr buffer = xmlAllocOutputBuffer(nullptr);
        xmlNodePtr node = apex.empty() ? nullptr : Find(xmlDocGetRootElement(doc), apex);
        int rc = xmlC14NExecute(doc, apex.empty() ? nullptr : Visible, node, mode,
                                prefixes != nullptr ? list.data() : nullptr, comments ? 1 : 0, buffer);
        std::string out;
        if (rc >= 0)
            out.assign(reinterpret_cast<const char*>(xmlOutputBufferGetContent(buffer)), xmlOutputBufferGetSize(buffer));
        xmlOutputBufferClose(buffer);
        return rc >= 0 ? out : "<libxml2 c14n failed>";
    }
};

std::unique_ptr<TBcXMLDOMDocument> Parse(const std::string& bytes) {
    auto doc = std::make_unique<TBcXMLDOMDocument>();
    doc->LoadFromBytes(bytes);
    return doc;
}

std::u16string NodeForm(TBcXMLDOMNode* n, TBcXMLCanonicalizationMethod m) {
    if (n->NodeType() == ntElement && (m == xcmExclCanon || m == xcmExclCanonComment))
        return GetXMLExclusive(static_cast<TBcXMLDOMElement*>(n), m, u"");
    return GetXML(n, m);
}

// The canonical form of a whole document put together from the forms of its top-level nodes,
// with a line feed between them; the whole-document write must give the same bytes.
std::string WholeDocument(TBcXMLDOMDocument& doc, TBcXMLCanonicalizationMethod m) {
    std::u16string out;
    bool afterRoot = false;
    for (TBcXMLDOMNode* n = doc.FirstChild(); n; n = n->NextSibling()) {
        std::u16string form = NodeForm(n, m);
        if (form.empty()) continue;
        if (afterRoot) out += u"\n";
        out += form;
        if (n->NodeType() == ntElement) afterRoot = true;
        else if (!afterRoot) out += u"\n";
    }
    return ToUtf8(out);
}

TBcXMLDOMElement* FindElement(TBcXMLDOMNode* n, const std::u16string& name) {
    for (; n; n = n->NextSibling()) {
        if (n->NodeType() == ntElement && n->LocalName() == name) return static_cast<TBcXMLDOMElement*>(n);
        if (TBcXMLDOMElement* f = FindElement(n->FirstChild(), name)) return f;
    }
    return nullptr;
}

class Corpus : public ::testing::TestWithParam<Doc> {};

}  // namespace

TEST_P(Corpus, WholeDocumentMatchesXmllint) {
    const Doc& d = GetParam();
    std::string path = TempFile(d.name, d.xml);
    std::unique_ptr<TBcXMLDOMDocument> doc = Parse(d.xml);
    LibXml lib(d.xml);
    EXPECT_EQ(WholeDocument(*doc, xcmCanonComment), Command("xmllint --c14n " + path + " 2>/dev/null"));
    EXPECT_EQ(WholeDocument(*doc, xcmExclCanonComment), Command("xmllint --exc-c14n " + path + " 2>/dev/null"));
    EXPECT_EQ(WholeDocument(*doc, xcmCanonComment), lib.C14N(XML_C14N_1_0, true));
    EXPECT_EQ(WholeDocument(*doc, xcmCanon), lib.C14N(XML_C14N_1_0, false));
    EXPECT_EQ(WholeDocument(*doc, xcmExclCanon), lib.C14N(XML_C14N_EXCLUSIVE_1_0, false));
    EXPECT_EQ(WholeDocument(*doc, xcmExclCanonComment), lib.C14N(XML_C14N_EXCLUSIVE_1_0, true));
}

// A canonical form is a fixed point: read back and canonicalised again, it is the same bytes.
TEST_P(Corpus, CanonicalFormReadBackGivesTheSameBytes) {
    const Doc& d = GetParam();
    std::unique_ptr<TBcXMLDOMDocument> doc = Parse(d.xml);
    for (TBcXMLCanonicalizationMethod m : {xcmCanon, xcmCanonComment, xcmExclCanon}) {
        SCOPED_TRACE(static_cast<int>(m));
        const std::string first = WholeDocument(*doc, m);
        std::unique_ptr<TBcXMLDOMDocument> again;
        ASSERT_NO_THROW(again = Parse(first)) << first;
        EXPECT_EQ(WholeDocument(*again, m), first);
    }
}

// What the plain writer saves reads back, with xmllint and with our own parser, to the same
// canonical form.
TEST_P(Corpus, PlainOutputReadsBackTheSame) {
    const Doc& d = GetParam();
    std::unique_ptr<TBcXMLDOMDocument> doc = Parse(d.xml);
    TBcMemoryStream saved;
    SaveToStream(doc.get(), saved, xcmNone, u"utf-8");
    std::string original = Command("xmllint --c14n " + TempFile(d.name, d.xml) + " 2>&1");
    std::string again = Command("xmllint --c14n " + TempFile(d.name, saved.Data()) + " 2>&1");
    EXPECT_EQ(again, original);
    std::unique_ptr<TBcXMLDOMDocument> reread;
    ASSERT_NO_THROW(reread = Parse(saved.Data()));
    EXPECT_EQ(WholeDocument(*reread, xcmCanonComment), original);
}

TEST_P(Corpus, EverySubtreeMatchesLibxml2) {
    const Doc& d = GetParam();
    std::unique_ptr<TBcXMLDOMDocument> doc = Parse(d.xml);
    LibXml lib(d.xml);
    // Every element whose name is the first of its kind in the document.
    std::vector<TBcXMLDOMElement*> elements;
    std::vector<std::u16string> seen;
    std::vector<TBcXMLDOMNode*> stack{doc->DocumentElement()};
    while (!stack.empty()) {
        TBcXMLDOMNode* n = stack.back();
        stack.pop_back();
        if (n->NodeType() != ntElement) continue;
        if (std::find(seen.begin(), seen.end(), n->LocalName()) == seen.end()) {
            seen.push_back(n->LocalName());
            elements.push_back(static_cast<TBcXMLDOMElement*>(n));
        }
        std::vector<TBcXMLDOMNode*> kids;
        for (TBcXMLDOMNode* c = n->FirstChild(); c; c = c->NextSibling()) kids.push_back(c);
        stack.insert(stack.end(), kids.rbegin(), kids.rend());
    }
    for (TBcXMLDOMElement* e : elements) {
        std::string name = ToUtf8(e->LocalName());
        SCOPED_TRACE(name);
        if (std::string(d.name) == "xml-lang" && name != "doc") continue;  // see XmlSpaceIsNotInherited
        EXPECT_EQ(ToUtf8(GetXML(e, xcmCanon)), lib.C14N(XML_C14N_1_0, false, name));
        EXPECT_EQ(ToUtf8(GetXML(e, xcmCanonComment)), lib.C14N(XML_C14N_1_0, true, name));
        EXPECT_EQ(ToUtf8(GetXMLExclusive(e, xcmExclCanon, u"")), lib.C14N(XML_C14N_EXCLUSIVE_1_0, false, name));
        EXPECT_EQ(ToUtf8(GetXMLExclusive(e, xcmExclCanonComment, u"")), lib.C14N(XML_C14N_EXCLUSIVE_1_0, true, name));
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, Corpus, ::testing::ValuesIn(kCorpus),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& c : n) if (c == '-') c = '_';
                             return n;
                         });

// The parser's corpus files (encodings, entities, document types) canonicalized whole, as read
// and after a plain save.
TEST(CanonicalFiles, ParserCorpusMatchesXmllint) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(ESOCIAL_TEST_SOURCE_DIR) / ".." / "dom" / "corpus";
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".xml") continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++files;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        std::unique_ptr<TBcXMLDOMDocument> doc = Parse(bytes.str());
        const std::string path = entry.path().string();
        const std::string expected = Command("xmllint --c14n '" + path + "' 2>/dev/null");
        EXPECT_EQ(WholeDocument(*doc, xcmCanonComment), expected);
        EXPECT_EQ(WholeDocument(*doc, xcmExclCanonComment), Command("xmllint --exc-c14n '" + path + "' 2>/dev/null"));
        // Saved plainly and read again by our own parser, it has the same canonical form.
        TBcMemoryStream saved;
        SaveToStream(doc.get(), saved, xcmNone, u"utf-8");
        std::unique_ptr<TBcXMLDOMDocument> reread;
        ASSERT_NO_THROW(reread = Parse(saved.Data()));
        EXPECT_EQ(WholeDocument(*reread, xcmCanonComment), expected);
    }
    EXPECT_GT(files, 0);
}

// InclusiveNamespaces prefix lists, libxml2 against our exclusive form.
TEST(CanonicalExclusive, PrefixListsMatchLibxml2) {
    const std::string xml =
        "<r xmlns=\"http://d\" xmlns:ds=\"http://ds\" xmlns:x=\"http://x\" xmlns:y=\"http://y\">"
        "<a xmlns:z=\"http://z\"><ds:b x:at=\"1\"><c/></ds:b><y:e/></a></r>";
    std::unique_ptr<TBcXMLDOMDocument> doc = Parse(xml);
    LibXml lib(xml);
    const char* lists[] = {"", "ds", "#default", "ds #default", "x y z", "nothere", "#default x"};
    for (const char* apex : {"a", "b", "c", "e"}) {
        TBcXMLDOMElement* e = FindElement(doc->DocumentElement(), FromUtf8(apex));
        for (const char* list : lists) {
            SCOPED_TRACE(std::string(apex) + " [" + list + "]");
            EXPECT_EQ(ToUtf8(GetXMLExclusive(e, xcmExclCanon, FromUtf8(list))),
                      lib.C14N(XML_C14N_EXCLUSIVE_1_0, false, apex, list));
        }
    }
}

// The digest of a canonicalized event is the digest of xmllint's canonical form.
TEST(CanonicalDigest, EventDigestMatchesOpenSslOverXmllint) {
    const Doc& event = kCorpus[sizeof(kCorpus) / sizeof(kCorpus[0]) - 1];
    std::string path = TempFile("event-digest", event.xml);
    std::string c14n = Command("xmllint --c14n " + path + " 2>/dev/null");
    ASSERT_FALSE(c14n.empty());
    std::string canonPath = TempFile("event-c14n", c14n);
    std::string expected = Command("openssl dgst -sha256 -r " + canonPath);
    expected = expected.substr(0, expected.find(' '));

    std::unique_ptr<TBcXMLDOMDocument> doc = Parse(event.xml);
    TBcXMLTransformChain chain;
    chain.Add(std::make_unique<TBcXMLC14NTransform>());
    std::string octets = chain.TransformNode(doc->DocumentElement());
    std::string digest = HashBytes(octets, xdmSHA256);
    std::string hex;
    for (unsigned char c : digest) {
        static const char* h = "0123456789abcdef";
        hex += h[c >> 4];
        hex += h[c & 15];
    }
    EXPECT_EQ(hex, expected);
}

// A carriage return that an entity value gives by reference stays in the replacement text, so
// in content it is written as "&#xD;"; libxml2 reads it as a line feed (in an attribute both
// make it a blank, which the corpus compares).
TEST(CanonicalEntities, CarriageReturnFromEntityValueInContent) {
    const std::string xml = "<!DOCTYPE d [<!ENTITY cr \"a&#13;b\">]><d a=\"&cr;\">&cr;</d>";
    std::unique_ptr<TBcXMLDOMDocument> doc = Parse(xml);
    LibXml lib(xml);
    EXPECT_EQ(lib.C14N(XML_C14N_1_0, false), "<d a=\"a b\">a\nb</d>");
    EXPECT_EQ(WholeDocument(*doc, xcmCanon), "<d a=\"a b\">a&#xD;b</d>");
    EXPECT_EQ(WholeDocument(*doc, xcmExclCanon), "<d a=\"a b\">a&#xD;b</d>");
}

// Deliberate: xml:space (and other xml: attributes but xml:lang) do not come down into a subtree.
TEST(CanonicalDepartures, XmlSpaceIsNotInherited) {
    const std::string xml = "<doc xml:lang=\"pt\" xml:space=\"preserve\"><p/></doc>";
    std::unique_ptr<TBcXMLDOMDocument> doc = Parse(xml);
    LibXml lib(xml);
    TBcXMLDOMElement* p = FindElement(doc->DocumentElement(), u"p");
    EXPECT_EQ(lib.C14N(XML_C14N_1_0, false, "p"), "<p xml:lang=\"pt\" xml:space=\"preserve\"></p>");
    EXPECT_EQ(ToUtf8(GetXML(p, xcmCanon)), "<p xml:lang=\"pt\"></p>");
}

// Writing the whole document in a canonical mode, to a string or to a UTF-8 stream, gives the
// canonical form itself: no byte-order mark, no declaration, line feeds around the root.
TEST_P(Corpus, WholeDocumentWriteIsTheCanonicalForm) {
    const Doc& d = GetParam();
    std::unique_ptr<TBcXMLDOMDocument> doc = Parse(d.xml);
    doc->SetVersion(u"1.0");
    LibXml lib(d.xml);
    const struct {
        TBcXMLCanonicalizationMethod mode;
        int libMode;
        bool comments;
    } modes[] = {
        {xcmCanon, XML_C14N_1_0, false},
        {xcmCanonComment, XML_C14N_1_0, true},
        {xcmExclCanon, XML_C14N_EXCLUSIVE_1_0, false},
        {xcmExclCanonComment, XML_C14N_EXCLUSIVE_1_0, true},
    };
    for (const auto& m : modes) {
        SCOPED_TRACE(static_cast<int>(m.mode));
        const std::string expected = lib.C14N(m.libMode, m.comments);
        EXPECT_EQ(ToUtf8(GetXML(doc.get(), m.mode)), expected);
        TBcMemoryStream saved;
        SaveToStream(doc.get(), saved, m.mode, u"utf-8");
        EXPECT_EQ(saved.Data(), expected);
    }
}

// Written while the parser reads it, a document gives its canonical form without comments, and
// the tree keeps nothing of what has been written.
TEST_P(Corpus, CanonicalFormWhileReadingMatchesLibxml2) {
    const Doc& d = GetParam();
    LibXml lib(d.xml);
    TBcXMLDOMDocument doc;
    TBcXMLStringSink sink;
    TBcXMLCanonicalReader reader(sink, nullptr);
    ASSERT_NO_THROW(doc.LoadFromBytes(d.xml, u"utf-8", true, &reader));
    reader.Finish(&doc);
    EXPECT_EQ(sink.Data(), lib.C14N(XML_C14N_1_0, false));
    ASSERT_NE(doc.DocumentElement(), nullptr);
    EXPECT_FALSE(doc.DocumentElement()->HasChildNodes());
}

// A kept child of the document element (an enveloped signature) is left out of the octets and
// stays in the tree whole; the octets are those of the document element written in place
// without it, between the instructions around it.
TEST(CanonicalWhileReading, KeptChildIsLeftOutAndStays) {
    const std::string xml =
        "<?first a?><!-- c --><r xmlns=\"u:r\" xmlns:p=\"u:p\"><a p:x=\"1\" b=\"2\">t&amp;<![CDATA[<]]></a>\n"
        "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo><p:k/></SignedInfo></Signature>\n"
        "<e/><f><g>x</g><?in y?></f></r><?last b?>";
    auto whole = Parse(xml);
    TBcXMLDOMElement* signature = FindElement(whole->DocumentElement(), u"Signature");
    ASSERT_NE(signature, nullptr);
    TBcXMLStringSink inPlace;
    ASSERT_TRUE(WriteCanonicalInPlace(whole->DocumentElement(), xcmCanon, signature, inPlace));

    TBcXMLDOMDocument doc;
    TBcXMLStringSink sink;
    std::vector<std::u16string> asked;
    TBcXMLCanonicalReader reader(sink, [&](const TBcXMLDOMElement* e) {
        asked.push_back(e->LocalName());
        return e->LocalName() == u"Signature";
    });
    doc.LoadFromBytes(xml, u"utf-8", true, &reader);
    reader.Finish(&doc);
    EXPECT_EQ(sink.Data(), "<?first a?>\n" + inPlace.Data() + "\n<?last b?>");
    // Only children of the document element are offered.
    EXPECT_EQ(asked, (std::vector<std::u16string>{u"a", u"Signature", u"e", u"f"}));
    TBcXMLDOMElement* root = doc.DocumentElement();
    ASSERT_NE(root->FirstChild(), nullptr);
    EXPECT_EQ(root->FirstChild(), root->LastChild());
    ASSERT_EQ(root->FirstChild()->NodeType(), ntElement);
    EXPECT_EQ(GetXML(root->FirstChild(), xcmCanon), GetXML(signature, xcmCanon));
}

// Malformed input ends the parse with the parser's error; a reader that was not given the whole
// document says so.
TEST(CanonicalWhileReading, ErrorsEndTheRead) {
    TBcXMLStringSink sink;
    {
        TBcXMLDOMDocument doc;
        TBcXMLCanonicalReader reader(sink, nullptr);
        EXPECT_THROW(doc.LoadFromBytes("<r><a></r>", u"utf-8", true, &reader), EBcXMLError);
        EXPECT_THROW(reader.Finish(&doc), EBcXMLError);
    }
    {
        TBcXMLDOMDocument doc;
        TBcXMLCanonicalReader reader(sink, nullptr);
        EXPECT_THROW(reader.Finish(&doc), EBcXMLError);
    }
}

// Deliberate: an exclusive copy keeps an empty default declaration it holds when "#default" is
// listed, where the Recommendation leaves it out.
TEST(CanonicalDepartures, ExclusiveKeepsListedEmptyDefault) {
    const std::string xml = "<r><e xmlns=\"\"/></r>";
    std::unique_ptr<TBcXMLDOMDocument> doc = Parse(xml);
    LibXml lib(xml);
    TBcXMLDOMElement* e = FindElement(doc->DocumentElement(), u"e");
    EXPECT_EQ(lib.C14N(XML_C14N_EXCLUSIVE_1_0, false, "e", "#default"), "<e></e>");
    EXPECT_EQ(ToUtf8(GetXMLExclusive(e, xcmExclCanon, u"#default")), "<e xmlns=\"\"></e>");
}

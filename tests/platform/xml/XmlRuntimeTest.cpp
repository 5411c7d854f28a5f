/*
 * Checks the XML runtime through its public classes, mostly by comparing the saved text or the
 * error message with an exact expectation. Tests that work in memory stand alone, while those that
 * touch the disk use a fixture that gives each test its own temporary folder. The signature test
 * also runs external tools and is skipped where they are missing. Many cases rest on one
 * distinction: child() and attribute() add what they do not find, findChild() and findAttribute()
 * do not.
 */
#include "platform/xml/XmlRuntime.h"
#include "tests/support/SignatureTemplate.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace esocial::xml;
namespace fs = std::filesystem;

namespace {

const char* kNs = "http://example.invalid/evt/teste/v1";

// Binary mode, so that line ends and encoded bytes are compared exactly as they stand on disk.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream closes when the function returns, so the file is complete before the test loads it.
void writeFile(const fs::path& p, const std::string& data) {
    std::ofstream out(p, std::ios::binary);
    out << data;
}

// The test framework makes a new fixture object for each test, so files of one test are not seen
// by another.
class XmlFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp() writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/xmlrt-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

// Turns a failure into its message so that tests can compare text. Exceptions other than XmlError
// pass through and fail the test, and "(no error)" makes a missing failure readable in the report.
std::string err(const std::function<void()>& f) {
    try {
        f();
    } catch (const XmlError& e) {
        return e.what();
    }
    return "(no error)";
}

}  // namespace

TEST(XmlRuntime, NewDocumentHoldsDeclarationAndRootWithDefaultNamespace) {
    Document d = Document::create("1.0");
    d.createDocumentElement("eSocial", kNs);
    // The encoding is set after the root exists and still has to appear in the declaration, which
    // stands before it.
    d.setEncoding("UTF-8");
    EXPECT_EQ(d.saveToString(),
              std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<eSocial xmlns=\"") + kNs + "\"/>\n");
}

TEST(XmlRuntime, ChildrenStandInOrderOfFirstLookupInParentNamespace) {
    Document d = Document::create();
    Node root = d.createDocumentElement("eSocial", kNs);
    Node evt = root.child("evt");
    // This lookup alone fixes the place of ideEmpregador: it is written before ideEvento although
    // its content is set last.
    evt.child("ideEmpregador");
    evt.child("ideEvento").child("tpAmb").setIntValue(2);
    evt.child("ideEmpregador").child("nrInsc").setText("123");   // found, not added again
    EXPECT_EQ(d.saveToString(),
              std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<eSocial xmlns=\"") + kNs +
                  "\"><evt><ideEmpregador><nrInsc>123</nrInsc></ideEmpregador>"
                  "<ideEvento><tpAmb>2</tpAmb></ideEvento></evt></eSocial>\n");
    // No namespace was named for the child, so it must have taken its parent's.
    EXPECT_EQ(evt.child("ideEvento").namespaceURI(), kNs);
}

// The first x in the document belongs to urn:b and must be passed over, while p:x matches because
// its prefix stands for urn:a, the namespace of the parent. A lookup that compared local names
// alone would return "other".
TEST(XmlRuntime, LookupIgnoresChildrenOfOtherNamespacesAndMatchesPrefixedNames) {
    Document d = Document::loadString(
        "<r xmlns='urn:a' xmlns:b='urn:b' xmlns:p='urn:a'><b:x>other</b:x><p:x>mine</p:x></r>");
    Node r = d.documentElement();
    EXPECT_EQ(r.findChild("x").text(), "mine");      // local name, same namespace
    EXPECT_EQ(r.findChild("p:x").text(), "mine");    // qualified name
    EXPECT_TRUE(r.findChild("y").isNull());          // findChild never adds
    // The list of child elements, unlike the lookup, takes in both namespaces.
    EXPECT_EQ(r.childElements().size(), 2u);
    // Without a namespace on the parent any child matches.
    Document n = Document::loadString("<r><x xmlns='urn:q'>q</x></r>");
    EXPECT_EQ(n.documentElement().findChild("x").text(), "q");
}

// Follows one attribute through its life: absent, added empty by reading it, replaced and removed.
TEST(XmlRuntime, AttributesLookupAddsEmptyAndSetReplaces) {
    Document d = Document::create();
    Node r = d.createDocumentElement("r", "");
    EXPECT_FALSE(r.findAttribute("Id"));
    EXPECT_EQ(r.attribute("Id"), "");        // added empty
    EXPECT_TRUE(r.hasAttribute("Id"));
    r.setAttribute("Id", "ID1 & <2> \"3\"");
    // The value is read back just as it was set; the escaping tested next appears in the saved
    // text and is not part of the value.
    EXPECT_EQ(*r.findAttribute("Id"), "ID1 & <2> \"3\"");
    EXPECT_NE(d.saveToString().find("Id=\"ID1 &amp; &lt;2&gt; &quot;3&quot;\""), std::string::npos);
    r.removeAttribute("Id");
    EXPECT_FALSE(r.hasAttribute("Id"));
}

// An element counts as text when it is empty or holds one text or CDATA node. Element m, with text
// and a child element, breaks that rule for reading and writing alike, so setText() refuses
// instead of dropping the child.
TEST(XmlRuntime, TextAndIntegerValueRules) {
    Document d = Document::loadString("<r><e/><t>abc</t><c><![CDATA[x<y]]></c><m>a<b/></m><n>-12</n></r>");
    Node r = d.documentElement();
    EXPECT_EQ(r.child("e").text(), "");
    EXPECT_EQ(r.child("t").text(), "abc");
    EXPECT_EQ(r.child("c").text(), "x<y");
    EXPECT_EQ(r.child("n").intValue(), -12);
    EXPECT_NE(err([&] { r.child("m").text(); }).find("does not hold a single text node"), std::string::npos);
    EXPECT_NE(err([&] { r.child("m").setText("x"); }).find("does not hold a single text node"), std::string::npos);
    EXPECT_EQ(err([&] { r.child("t").intValue(); }), "'abc' is not a valid integer value");
    // Empty content gets a message of its own, different from the one for text that is not a
    // number.
    EXPECT_NE(err([&] { r.child("e").intValue(); }).find("no value"), std::string::npos);
    // A missing element read as a number: the lookup adds it and the read fails.
    EXPECT_THROW(r.child("absent").intValue(), XmlError);
    // The failed read above leaves its mark: the element now exists, so reading a value can change
    // the document.
    EXPECT_FALSE(r.findChild("absent").isNull());
    // Setting replaces the content; text is escaped on output.
    r.child("t").setText("a&b<c");
    EXPECT_NE(d.saveToString().find("<t>a&amp;b&lt;c</t>"), std::string::npos);
    r.child("n").setIntValue(-1);
    EXPECT_EQ(r.child("n").text(), "-1");
    // The length 2 is given explicitly to pass "a" and the control character 0x01, which XML 1.0
    // does not allow even in escaped form.
    EXPECT_THROW(r.child("t").setText(std::string("a\x01", 2)), XmlError);
}

TEST(XmlRuntime, ParseIntegerTable) {
    // The accepted rows reach both ends of the signed 64-bit range, and one step above the upper
    // end must fail instead of wrapping. The lowest value is written as -9223372036854775807 - 1
    // because its digits without the sign do not fit a long long. A leading zero does not mean
    // octal, so "058" is 58, while blanks, fractions and hexadecimal forms are refused.
    struct Case { const char* text; bool ok; long long value; } cases[] = {
        {"0", true, 0}, {"058", true, 58}, {"+7", true, 7}, {"-128", true, -128},
        {"9223372036854775807", true, 9223372036854775807LL},
        {"-9223372036854775808", true, (-9223372036854775807LL - 1)},
        {"9223372036854775808", false, 0}, {"", false, 0}, {"-", false, 0}, {"1.5", false, 0},
        {" 1", false, 0}, {"1 ", false, 0}, {"$1F", false, 0}, {"0x10", false, 0},
    };
    for (const auto& c : cases) {
        // Names the row in the report, since all rows share the same two checks.
        SCOPED_TRACE(c.text);
        if (c.ok)
            EXPECT_EQ(parseInteger(c.text), c.value);
        else
            EXPECT_THROW(parseInteger(c.text), XmlError);
    }
}

// Two ways of counting meet here: item() and remove() count "dep" elements, insert() counts all
// children. The children grow from before, a to before, a, later, b and then, with x put at 0, to
// x, before, a, later, b. So a is item 1 of the list although it is the third child.
TEST(XmlRuntime, CollectionsAddInsertItemAndBounds) {
    Document d = Document::create();
    Node p = d.createDocumentElement("p", kNs);
    p.child("before");
    // The list is made while there is no "dep" yet and must show those added later, so it cannot
    // be a fixed copy.
    NodeList list(p, "dep");
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(err([&] { list.item(0); }), "List index out of bounds (0)");
    Node a = list.add();
    a.setText("a");
    p.child("later");
    Node b = list.add();          // after every existing child, "later" included
    b.setText("b");
    Node x = list.insert(0);      // child position among all children
    x.setText("x");
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.item(0).text(), "x");
    EXPECT_EQ(list.item(1).text(), "a");
    EXPECT_EQ(list.item(2).text(), "b");
    EXPECT_EQ(err([&] { list.item(3); }), "List index out of bounds (3)");
    EXPECT_EQ(err([&] { list.item(-1); }), "List index out of bounds (-1)");
    // There are five children at this point, so 9 lies beyond any place to insert.
    EXPECT_EQ(err([&] { list.insert(9); }), "List index out of bounds (9)");
    EXPECT_NE(d.saveToString().find("<p xmlns=\"http://example.invalid/evt/teste/v1\"><dep>x</dep>"
                                    "<before/><dep>a</dep><later/><dep>b</dep></p>"),
              std::string::npos);
    // Removes a, the second "dep", and not the second child, which is "before".
    list.remove(1);
    EXPECT_EQ(list.count(), 2);
    list.clear();
    EXPECT_EQ(list.count(), 0);
    // Clearing the list leaves "before" and "later", which have another name.
    EXPECT_EQ(p.childElements().size(), 2u);
}

TEST_F(XmlFiles, LoadFailsOnMissingAndMalformedFiles) {
    EXPECT_NE(err([&] { Document::loadFile((dir / "none.xml").string()); }).find("Cannot open file"),
              std::string::npos);
    writeFile(dir / "bad.xml", "<a><b></a>");
    EXPECT_NE(err([&] { Document::loadFile((dir / "bad.xml").string()); }).find("XML parse error"),
              std::string::npos);
    // Each element is fine by itself, but an XML document may have just one root.
    writeFile(dir / "two.xml", "<a/><b/>");
    EXPECT_THROW(Document::loadFile((dir / "two.xml").string()), XmlError);
}

// What went wrong travels with the error: the system's error number for a file that cannot
// be read, the parser's message with line and column for text that is not XML.
TEST_F(XmlFiles, LoadFailuresTellTheirCause) {
    // Returns 0 when loading succeeds or fails with another type of error. As 0 is no error
    // number, the comparison then fails as it should.
    auto fileError = [](const fs::path& p) {
        try {
            Document::loadFile(p.string());
        } catch (const XmlFileError& e) {
            return e.error();
        } catch (...) {
        }
        return 0;
    };
    EXPECT_EQ(fileError(dir / "none.xml"), ENOENT);
    // A folder exists but cannot be read as a file, so its error must differ from that of a
    // missing one.
    EXPECT_EQ(fileError(dir), EISDIR);

    struct Case { const char* text; int line, column; const char* message; } cases[] = {
        {"<a><b></a>", 1, 11, "Opening and ending tag mismatch"},
        {"<a>\n  <b x=1/>\n</a>", 2, 8, "AttValue"},
        {"", 1, 1, "empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        writeFile(dir / "bad.xml", c.text);
        try {
            Document::loadFile((dir / "bad.xml").string());
            // Reached if the bad text loads; the failure is noted and the remaining cases still
            // run.
            ADD_FAILURE() << "loaded";
        } catch (const XmlParseError& e) {
            EXPECT_EQ(e.line(), c.line);
            EXPECT_EQ(e.column(), c.column);
            EXPECT_NE(e.message().find(c.message), std::string::npos) << e.message();
            EXPECT_NE(std::string(e.what()).find(e.message()), std::string::npos);
        }
    }
}

// The entity points at a file that really exists and can be read, so a parser that followed it
// would put the marker text into the document.
TEST_F(XmlFiles, ExternalEntitiesAndDtdAreNeverLoaded) {
    writeFile(dir / "secret.txt", "TOPSECRET");
    const std::string xml = "<?xml version='1.0'?>\n<!DOCTYPE r [<!ENTITY x SYSTEM 'file://" +
                            (dir / "secret.txt").string() + "'>]>\n<r>&x;</r>";
    writeFile(dir / "xxe.xml", xml);
    // Loading itself has to succeed; the test fails if the document is refused because of its
    // entity.
    Document d = Document::loadFile((dir / "xxe.xml").string());
    EXPECT_EQ(d.saveToString().find("TOPSECRET"), std::string::npos);
    // An external DTD is not fetched either: the document loads without it.
    writeFile(dir / "dtd.xml", "<!DOCTYPE r SYSTEM 'http://127.0.0.1:9/none.dtd'><r>1</r>");
    EXPECT_EQ(Document::loadFile((dir / "dtd.xml").string()).documentElement().text(), "1");
}

// The input is ISO-8859-1, where the bytes E7 and E3 are one letter each. Saved as UTF-8 they
// become C3 A7 and C3 A3, and the declaration must change with them, or readers would decode the
// file wrongly.
TEST_F(XmlFiles, SaveWritesUtf8WithDeclarationAndReplacesWhole) {
    Document d = Document::loadString(
        "<?xml version='1.0' encoding='ISO-8859-1'?>\n<r a='\xe7'>\xe3o</r>");
    const fs::path out = dir / "out.xml";
    d.saveToFile(out.string());
    EXPECT_EQ(readFile(out), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r a=\"\xc3\xa7\">\xc3\xa3o</r>\n");
    struct stat st {};
    ASSERT_EQ(::stat(out.c_str(), &st), 0);
    // A replaced file keeps its mode.
    ::chmod(out.c_str(), 0600);
    // The second save goes to a path that already exists; that is the case where the mode could be
    // lost.
    d.saveToFile(out.string());
    ASSERT_EQ(::stat(out.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A folder that does not exist: error, nothing left behind.
    EXPECT_THROW(d.saveToFile((dir / "no" / "x.xml").string()), XmlError);
    // Counts what is left in the folder: out.xml alone, so neither the two good saves nor the
    // failed one left a temporary file.
    int files = 0;
    for (auto& e : fs::directory_iterator(dir)) { (void)e; ++files; }
    EXPECT_EQ(files, 1);
}

// A signed event file loads and saves back with its signature intact: signed here with
// xmlsec1 using a key and certificate made for the test.
TEST_F(XmlFiles, SignedFileSurvivesLoadAndSave) {
    // The shell returns non-zero if either tool is missing, and the test is then skipped, not
    // failed.
    if (std::system("command -v xmlsec1 >/dev/null && command -v openssl >/dev/null") != 0)
        GTEST_SKIP() << "xmlsec1 or openssl not installed";
    const std::string d = dir.string();
    // The certificate is self-signed, so the same file can later serve as the trusted root when
    // verifying.
    ASSERT_EQ(std::system(("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=teste "
                           "-keyout '" + d + "/key.pem' -out '" + d + "/cert.pem' 2>/dev/null").c_str()),
              0);
    // Indentation, a CR LF line end, an escaped ampersand and a non-ASCII letter are put in on
    // purpose: a load or save that tidied any of these could change the signed content and break
    // the digest.
    const std::string tmpl =
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<eSocial xmlns=\"") + kNs +
        "\"><evtTeste Id=\"ID1\">\n  <ideEvento><tpAmb>2</tpAmb>\r\n<nome>Jo\xc3\xa3o &amp; Cia</nome></ideEvento>\n</evtTeste>" +
        esocial::testsupport::kSignatureTemplate + "</eSocial>";
    writeFile(dir / "tmpl.xml", tmpl);
    ASSERT_EQ(std::system(("xmlsec1 --sign --privkey-pem '" + d + "/key.pem,'" + d +
                           "'/cert.pem' --output '" + d + "/signed.xml' '" + d + "/tmpl.xml' 2>/dev/null").c_str()),
              0);
    const std::string verify = "xmlsec1 --verify --trusted-pem '" + d + "/cert.pem' ";
    // Verifies the file before the runtime touches it, so a later failure points to load and save
    // and not to the signing.
    ASSERT_EQ(std::system((verify + "'" + d + "/signed.xml' >/dev/null 2>&1").c_str()), 0);

    Document doc = Document::loadFile((dir / "signed.xml").string());
    doc.saveToFile((dir / "resaved.xml").string());
    EXPECT_EQ(std::system((verify + "'" + d + "/resaved.xml' >/dev/null 2>&1").c_str()), 0);

    // The check is real: a changed value breaks the signature.
    doc.documentElement().child("evtTeste").child("ideEvento").child("tpAmb").setText("1");
    // The value went from 2 to 1 and nothing else was changed, so the verification below must fail
    // because of it.
    doc.saveToFile((dir / "changed.xml").string());
    EXPECT_NE(std::system((verify + "'" + d + "/changed.xml' >/dev/null 2>&1").c_str()), 0);
}

// Entity amplification is refused or left unexpanded; either way nothing grows.
TEST(XmlRuntime, EntityAmplificationIsHarmless) {
    // a0 has 10 characters and each further entity repeats the one before it four times, so a9
    // would expand to 10 × 4^9, or 2,621,440 characters, from a few hundred bytes of input.
    std::string xml = "<!DOCTYPE r [<!ENTITY a0 'xxxxxxxxxx'>";
    for (int i = 1; i < 10; ++i)
        xml += "<!ENTITY a" + std::to_string(i) + " '&a" + std::to_string(i - 1) + ";&a" + std::to_string(i - 1) +
               ";&a" + std::to_string(i - 1) + ";&a" + std::to_string(i - 1) + ";'>";
    xml += "]><r>&a9;</r>";
    // Parsers may differ here, so both outcomes pass: loading with the reference kept as it is, or
    // a parse error.
    try {
        Document d = Document::loadString(xml);
        EXPECT_THROW(d.documentElement().text(), XmlError);   // still a reference, not text
        // The limit leaves room for the declarations themselves but is far below the expanded
        // size.
        EXPECT_LT(d.saveToString().size(), 4096u);
    } catch (const XmlError& e) {
        EXPECT_NE(std::string(e.what()).find("XML parse error"), std::string::npos);
    }
}

// The document variable is gone when the text is read, so the node itself must keep the tree in
// memory. If it did not, callers could not return or store a Node without its Document, and this
// read would touch freed memory.
TEST(XmlRuntime, HandlesKeepTheDocumentAlive) {
    Node n;
    {
        Document d = Document::loadString("<r><a>1</a></r>");
        n = d.documentElement().child("a");
    }
    EXPECT_EQ(n.text(), "1");
}

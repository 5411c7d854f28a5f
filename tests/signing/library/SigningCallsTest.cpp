// The signing exports of libbelcora.so called by a C host (dlopen): text and file calls, their
// results and what they leave behind; every signature checked with xmlsec1 --verify.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "CHost.h"
#include "tests/support/TestPki.h"

namespace ts = esocial::testsupport;
namespace fs = std::filesystem;

namespace {

const char* const kLibrary = ESOCIAL_BIN_DIR "/libbelcora.so";
const std::string kBom = "\xEF\xBB\xBF";
const std::string kCancelled = "-2  Usuário cancelou a operação de assinatura";
const std::string kError = "-1  Erro durante assinatura da eSocial";

const std::string kEvent =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<eSocial xmlns=\"http://www.esocial.gov.br/schema/evt/evtInfoEmpregador/v02_04_01\">\n"
    "  <evtInfoEmpregador Id=\"ID1112223330001812026121711000000001\">\n"
    "    <ideEvento><tpAmb>2</tpAmb><procEmi>1</procEmi><verProc>1.0</verProc></ideEvento>\n"
    "    <ideEmpregador><tpInsc>1</tpInsc><nrInsc>11222333</nrInsc></ideEmpregador>\n"
    "    <infoEmpregador><inclusao><idePeriodo><iniValid>2026-12</iniValid></idePeriodo>"
    "<infoCadastro><nmRazao>Empresa Ação &amp; Cia</nmRazao></infoCadastro></inclusao>"
    "</infoEmpregador>\n"
    "  </evtInfoEmpregador>\n"
    "</eSocial>\n";

// Rows of the test store.
enum Row { kSigner = 0, kWithoutKey = 1, kPasswordProtected = 2, kRows = 3 };

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return "popen failed";
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    const int status = ::pclose(pipe);
    return status == 0 ? "OK" : "FAILED(" + std::to_string(status) + "): " + out;
}

class BelcoraSigningCalls : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        char error[512] = {};
        ASSERT_EQ(belcora_host_load(&api_, kLibrary, error, sizeof error), 0) << error;
        auto& pki = ts::TestPki::Shared();
        store_ = new ts::TestStore();
        store_->AddPem("0-signer.pem", pki.Signer());
        store_->AddCertificateOnly("1-nokey.pem", pki.Signer());
        ts::TestStore::Pkcs12Options locked;
        locked.password = "senha";
        locked.encryptCertificates = false;  // listed without the password; the key needs it
        store_->AddPkcs12("2-locked.pfx", pki.Signer(), locked);
        ca_ = new ts::TempFolder();
        pki.WriteCaPem(*ca_ / "ca.pem");
    }
    static void TearDownTestSuite() {
        delete store_;
        delete ca_;
        store_ = nullptr;
        ca_ = nullptr;
    }
    void SetUp() override {
        ::setenv("ESOCIAL_CERT_STORE", store_->Folder().c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", config_.Path().c_str(), 1);
        ::setenv("TMPDIR", temp_.Path().c_str(), 1);
    }
    void TearDown() override {
        // The call's private temporary file never outlives the call.
        for (const auto& entry : fs::directory_iterator(temp_.Path()))
            if (entry.path().filename().string().find("esocial~") != std::string::npos)
                ADD_FAILURE() << "left behind: " << entry.path();
        ::unsetenv("TMPDIR");
        ::unsetenv("XDG_CONFIG_HOME");
        ::unsetenv("ESOCIAL_CERT_STORE");
    }

    struct TextResult {
        int32_t status;
        std::string output;
        std::string list;  // the list's lines after the call, joined with LF
    };
    // index -1 with `defaultCall` uses fncAssinarXML, else fncAssinarXMLidx.
    TextResult signText(const std::string& text, int32_t index, bool defaultCall = false) {
        char* output = nullptr;
        char* list = nullptr;
        std::size_t length = 0;
        TextResult r;
        r.status = belcora_host_sign_text(&api_, text.c_str(), index, defaultCall ? 1 : 0, &output,
                                          &length, &list);
        r.output = output ? std::string(output, length) : "<null>";
        r.list = list ? list : "<null>";
        std::free(output);
        std::free(list);
        return r;
    }
    // The lines of a list (as TextResult holds them, joined with LF), each followed by CR LF.
    static std::string crLfText(const std::string& list) {
        std::string joined;
        for (std::size_t start = 0; start <= list.size();) {
            const std::size_t end = std::min(list.find('\n', start), list.size());
            joined += list.substr(start, end - start) + "\r\n";
            start = end + 1;
        }
        return joined;
    }
    std::string verify(const fs::path& file) {
        return run("xmlsec1 --verify --trusted-pem " + (*ca_ / "ca.pem").string() + " " +
                   file.string());
    }
    std::string verifyText(const std::string& signedText) {
        const fs::path file = work_ / "signed.xml";
        ts::WriteFile(file, signedText, fs::perms::owner_read | fs::perms::owner_write);
        return verify(file);
    }
    fs::path writeEvent(const std::string& name, const std::string& text, fs::perms mode) {
        const fs::path file = work_ / name;
        ts::WriteFile(file, text, mode);
        return file;
    }
    void writeDefaultFile(const std::string& text) {
        fs::create_directories(config_ / "esocial");
        ts::WriteFile(config_ / "esocial" / "DefCertificado.res", text, fs::perms::owner_all);
    }

    static BelcoraApi api_;
    static ts::TestStore* store_;
    static ts::TempFolder* ca_;
    ts::TempFolder config_, temp_, work_;
};
BelcoraApi BelcoraSigningCalls::api_{};
ts::TestStore* BelcoraSigningCalls::store_ = nullptr;
ts::TempFolder* BelcoraSigningCalls::ca_ = nullptr;

TEST_F(BelcoraSigningCalls, TextCallSignsWithTheProfile) {
    const TextResult r = signText(kEvent, kSigner);
    ASSERT_EQ(r.status, BELCORA_S_OK);
    ASSERT_EQ(r.output.rfind(kBom + "<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u)
        << r.output.substr(0, 80);
    EXPECT_EQ(verifyText(r.output), "OK");

    // The output is the list's text: every line followed by CR LF.
    EXPECT_EQ(r.output, crLfText(r.list));

    // The profile: default namespace, no prefixes, certificate only, signature last in root.
    EXPECT_NE(r.output.find("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"),
              std::string::npos);
    EXPECT_EQ(r.output.find("ds:"), std::string::npos);
    EXPECT_NE(r.output.find("<Reference URI=\"\">"), std::string::npos);
    EXPECT_NE(r.output.find("xmldsig-more#rsa-sha256"), std::string::npos);
    EXPECT_NE(r.output.find("<DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\""),
              std::string::npos);
    EXPECT_NE(r.output.find("<KeyInfo><X509Data><X509Certificate>"), std::string::npos);
    for (const char* absent : {"KeyValue", "X509IssuerSerial", "X509SubjectName"})
        EXPECT_EQ(r.output.find(absent), std::string::npos) << absent;
    EXPECT_NE(r.output.find("</Signature>\r\n</eSocial>"), std::string::npos);

    // Signing the signed lines again (byte-order mark first) replaces the signature.
    const TextResult again = signText(r.list, kSigner);
    EXPECT_EQ(verifyText(again.output), "OK");
    EXPECT_EQ(again.output.find("<Signature "), again.output.rfind("<Signature "));
}

TEST_F(BelcoraSigningCalls, DefaultCallTakesTheDefaultFileWithoutDialog) {
    writeDefaultFile("0\r\n");
    const TextResult r = signText(kEvent, -1, true);
    ASSERT_EQ(r.status, BELCORA_S_OK);
    EXPECT_EQ(verifyText(r.output), "OK");
}

// A call that need not ask the user makes no application object: the host is left without one (no
// windowing platform loaded, nothing of it held), as it was before the call.
TEST_F(BelcoraSigningCalls, CallsThatAskNobodyMakeNoApplicationObject) {
    auto platformLoaded = [] {
        std::ifstream maps("/proc/self/maps");
        const std::string text((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
        return text.find("/platforms/libq") != std::string::npos;
    };
    ASSERT_FALSE(platformLoaded());
    const TextResult byRow = signText(kEvent, kSigner);
    ASSERT_EQ(byRow.status, BELCORA_S_OK);
    writeDefaultFile("0\r\n");
    const TextResult byDefault = signText(kEvent, -1, true);
    ASSERT_EQ(byDefault.status, BELCORA_S_OK);
    EXPECT_EQ(verifyText(byDefault.output), "OK");
    EXPECT_FALSE(platformLoaded());
}

// A text call signs in memory: its temporary file is written only when it has to ask the user,
// so with the certificate known (by row or by the default file) it signs even where no temporary
// file can be made.
TEST_F(BelcoraSigningCalls, TextCallsThatAskNobodyNeedNoTemporaryFile) {
    const fs::path notAFolder = work_ / "not-a-folder";
    ts::WriteFile(notAFolder, "x", fs::perms::owner_read | fs::perms::owner_write);
    ::setenv("TMPDIR", notAFolder.c_str(), 1);
    const struct {
        const char* what;
        const char* defaultFile;  // null: none
        int32_t row;
        bool signs;
    } cases[] = {
        {"explicit row", nullptr, kSigner, true},
        {"row from the default file", "0\r\n", -1, true},
        {"no default file: the dialog would ask", nullptr, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(config_ / "esocial" / "DefCertificado.res");
        if (c.defaultFile) writeDefaultFile(c.defaultFile);
        testing::internal::CaptureStderr();
        const TextResult r = signText(kEvent, c.row, c.row == -1);
        testing::internal::GetCapturedStderr();
        ASSERT_EQ(r.status, BELCORA_S_OK);
        if (c.signs)
            EXPECT_EQ(verifyText(r.output), "OK");
        else
            EXPECT_EQ(r.output, kError);
    }
    ::setenv("TMPDIR", temp_.Path().c_str(), 1);
}

TEST_F(BelcoraSigningCalls, CancelGivesTheCancelTextAndThatOneLine) {
    // No default file and no display: the dialog cannot ask, which counts as cancelled.
    testing::internal::CaptureStderr();
    const TextResult r = signText(kEvent, -1, true);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(r.status, BELCORA_S_OK);
    EXPECT_EQ(r.output, kCancelled + "\r\n");
    EXPECT_EQ(r.list, kCancelled);
    EXPECT_NE(err.find("no display"), std::string::npos) << err;
}

TEST_F(BelcoraSigningCalls, ErrorsGiveTheErrorText) {
    const struct {
        const char* what;
        std::string text;
        int32_t row;
    } cases[] = {
        {"row beyond the list", kEvent, kRows},
        {"negative row other than -1", kEvent, -2},
        {"certificate without private key", kEvent, kWithoutKey},
        {"password prompt without display", kEvent, kPasswordProtected},
        {"not XML", "esto no es XML <", kSigner},
        {"truncated XML", kEvent.substr(0, kEvent.size() / 2), kSigner},
        {"no Id node", "<eSocial><evt><a>1</a></evt></eSocial>", kSigner},
        {"no node to sign", "<outro Id=\"x\"><a>1</a></outro>", kSigner},
    };
    // A large document (one that would be written beside the check of what is written) fails the
    // same way: a comment after it makes it large.
    const std::string padding = "<!--" + std::string(100 << 10, ' ') + "-->";
    // What the call reports, where it does not depend on the text's length (a parse error's place).
    auto reported = [](const std::string& stderrText) {
        std::string lines;
        std::istringstream in(stderrText);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("belcora: ", 0) == 0 && line.find(" at position ") == std::string::npos) lines += line + "\n";
        return lines;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string said[2];
        for (const bool large : {false, true}) {
            testing::internal::CaptureStderr();
            const TextResult r = signText(large ? c.text + padding : c.text, c.row);
            said[large] = reported(testing::internal::GetCapturedStderr());
            EXPECT_EQ(r.status, BELCORA_S_OK);
            EXPECT_EQ(r.output, kError);
        }
        EXPECT_EQ(said[true], said[false]);
    }
    writeDefaultFile("x\r\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(signText(kEvent, -1, true).output, kError);
    testing::internal::GetCapturedStderr();
}

TEST_F(BelcoraSigningCalls, ParseErrorIsReportedAsErrorBox) {
    testing::internal::CaptureStderr();
    const TextResult r = signText("<eSocial><a></b></eSocial>", kSigner);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(r.output, kError);
    EXPECT_NE(err.find("Error: "), std::string::npos) << err;
}

TEST_F(BelcoraSigningCalls, SignsOverTheWholeDocumentWhateverNodeWasFound) {
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"infoEmpregador without eSocial",
         "<?xml version=\"1.0\"?><empresa><infoEmpregador Id=\"E1\"><a>1</a></infoEmpregador>"
         "<outro>fora</outro></empresa>"},
        {"eSocial below another root",
         "<lote><eSocial><evt Id=\"E2\"><a>1</a></evt></eSocial><b>2</b></lote>"},
        {"no XML declaration, comments and CDATA",
         "<eSocial><!-- c --><evt Id=\"E3\"><![CDATA[a<b]]></evt></eSocial>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TextResult r = signText(c.text, kSigner);
        ASSERT_EQ(r.output.rfind(kBom + "<", 0), 0u) << r.output.substr(0, 80);
        EXPECT_EQ(verifyText(r.output), "OK");
    }
}

TEST_F(BelcoraSigningCalls, NodesAroundTheRootDoNotTakeTheSignature) {
    // Comments and processing instructions before and after the document element: the signature
    // still goes into the document element, through the text and the file calls alike.
    const std::string body = "<eSocial><evt Id=\"E\"><a>1</a></evt></eSocial>";
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"comment before", "<!-- antes -->\n" + body},
        {"instruction before", "<?xml-stylesheet href=\"a.xsl\" type=\"text/xsl\"?>\n" + body},
        {"declaration, comment and instruction before",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- a -->\n<?pi x?>\n" + body},
        {"comment and instruction after", body + "\n<!-- depois -->\n<?fim?>\n"},
        {"both sides", "<!-- a --><?pi?>" + body + "<?fim?><!-- b -->"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TextResult r = signText(c.text, kSigner);
        ASSERT_EQ(r.status, BELCORA_S_OK);
        ASSERT_EQ(r.output.rfind(kBom, 0), 0u) << r.output;
        EXPECT_EQ(verifyText(r.output), "OK");
        EXPECT_NE(r.output.find("</Signature></eSocial>"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("<Signature "), r.output.rfind("<Signature ")) << r.output;

        const fs::path file = writeEvent("evento.xml", c.text, fs::perms::owner_read | fs::perms::owner_write);
        int32_t code = 0;
        ASSERT_EQ(api_.fncAssinarXMLPathidx(file.c_str(), kSigner, &code), BELCORA_S_OK);
        EXPECT_EQ(code, 1);
        EXPECT_EQ(verify(file), "OK");
        const std::string written = readFile(file);
        EXPECT_NE(written.find("</Signature></eSocial>"), std::string::npos) << written;
    }
}

// The text a call hands back is its new lines, each followed by CR LF, whatever the shape of the
// document: small or large (the large ones' lines are made while the call still checks them),
// with CR LF or lone CRs in it, a carriage return kept as a reference, a last line without a line
// end, or nodes after the document element.
TEST_F(BelcoraSigningCalls, TheResultTextIsTheNewLinesEachEndedWithCrLf) {
    std::string large;
    for (int i = 0; large.size() < (200u << 10); ++i) large += "<i n=\"" + std::to_string(i) + "\">S\xC3\xA3o &amp; x</i>\n";
    const std::string documents[] = {
        "<eSocial><evt Id=\"E\">x</evt></eSocial>",
        "<eSocial>\r\n<evt Id=\"E\">a\rb&#13;c</evt>\r\n</eSocial>\r\n",
        "<eSocial><evt Id=\"E\">x</evt></eSocial><!-- after --><?pi after?>",
        "<eSocial><evt Id=\"E\">" + large + "</evt></eSocial>",
        "<eSocial>\r\n<evt Id=\"E\">" + large + "a&#13;b</evt>\r\n</eSocial>",
    };
    for (const std::string& document : documents) {
        SCOPED_TRACE(document.substr(0, 60));
        const TextResult r = signText(document, kSigner);
        ASSERT_EQ(r.status, BELCORA_S_OK);
        EXPECT_EQ(r.output, crLfText(r.list));
        EXPECT_EQ(verifyText(r.output), "OK");
    }
}

TEST_F(BelcoraSigningCalls, SignatureGoesBeforeTrailingWhiteSpace) {
    const TextResult r = signText("<eSocial><evt Id=\"E\">x</evt>\n  \n</eSocial>", kSigner);
    EXPECT_NE(r.output.find("</Signature>\r\n  \r\n</eSocial>"), std::string::npos) << r.output;
    EXPECT_EQ(verifyText(r.output), "OK");
}

TEST_F(BelcoraSigningCalls, FileCallSignsInPlaceAndKeepsTheMode) {
    const auto mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    const fs::path file = writeEvent("evento.xml", kEvent, mode);
    int32_t code = 0;
    ASSERT_EQ(api_.fncAssinarXMLPathidx(file.c_str(), kSigner, &code), BELCORA_S_OK);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(verify(file), "OK");
    EXPECT_EQ(readFile(file).rfind(kBom, 0), 0u);
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, mode);
    EXPECT_EQ(std::distance(fs::directory_iterator(work_.Path()), fs::directory_iterator()), 1);

    writeDefaultFile("0\r\n");
    const fs::path second = writeEvent("evento2.xml", kEvent, mode);
    code = 0;
    ASSERT_EQ(api_.fncAssinarXMLPath(second.c_str(), &code), BELCORA_S_OK);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(verify(second), "OK");
}

// Large documents are written beside the check of what is written (the check reading on a
// second thread as the document is written, then signed, then finished); from 16 MB the memory
// also goes back before the results are made: the signatures verify elsewhere.
TEST_F(BelcoraSigningCalls, LargeDocumentsAreSignedByBothCalls) {
    for (const std::size_t megabytes : {3, 17}) {
        SCOPED_TRACE(testing::Message() << megabytes << " MB");
        std::string items;  // long lines: the test host adds the lines to its list one by one
        for (int i = 0; items.size() < (megabytes << 20); ++i)
            items += "<item n=\"" + std::to_string(i) + "\" d=\"Ação nº " + std::to_string(i) +
                     "\">São Paulo &amp; Conceição</item>" + (i % 200 == 199 ? "\n" : "");
        std::string event = kEvent;
        event.insert(event.find("  </evtInfoEmpregador>"), items);
        const TextResult r = signText(event, kSigner);
        ASSERT_EQ(r.status, BELCORA_S_OK);
        EXPECT_EQ(verifyText(r.output), "OK");
        if (megabytes == 3) {
            // Signed again: the old signature goes first, and the call signs, writes and checks
            // one after another (the tree freed on a thread of its own).
            const TextResult again = signText(r.output, kSigner);
            ASSERT_EQ(again.status, BELCORA_S_OK);
            EXPECT_EQ(verifyText(again.output), "OK");
            EXPECT_EQ(again.output.find("<Signature "), again.output.rfind("<Signature "));
        }

        const fs::path file = writeEvent("grande.xml", event, fs::perms::owner_read | fs::perms::owner_write);
        int32_t code = 0;
        ASSERT_EQ(api_.fncAssinarXMLPathidx(file.c_str(), kSigner, &code), BELCORA_S_OK);
        EXPECT_EQ(code, 1);
        EXPECT_EQ(verify(file), "OK");
    }
}

// A large file is saved as it is written whether the check reads its bytes itself (plain, or
// with comments) or leaves them to the parser (a section, an instruction), and the saved file
// verifies elsewhere.
TEST_F(BelcoraSigningCalls, LargeFilesAreSavedWhicheverWayTheyAreChecked) {
    std::string items;
    for (int i = 0; items.size() < (300u << 10); ++i) items += "<item n=\"" + std::to_string(i) + "\">S\xC3\xA3o &amp; x</item>\n";
    for (const std::string& extra : {std::string(), std::string("<!-- note -->"), std::string("<![CDATA[a < b]]>"),
                                     std::string("<?pi data?>")}) {
        SCOPED_TRACE(extra);
        std::string event = kEvent;
        event.insert(event.find("  </evtInfoEmpregador>"), items + "<item>" + extra + "</item>\n" + items);
        const fs::path file = writeEvent("grande.xml", event, fs::perms::owner_read | fs::perms::owner_write);
        int32_t code = 0;
        ASSERT_EQ(api_.fncAssinarXMLPathidx(file.c_str(), kSigner, &code), BELCORA_S_OK);
        EXPECT_EQ(code, 1);
        EXPECT_EQ(verify(file), "OK");
        const std::string saved = readFile(file);
        EXPECT_EQ(saved.find("<Signature "), saved.rfind("<Signature "));
        EXPECT_NE(saved.find(extra), std::string::npos);
        EXPECT_EQ(std::distance(fs::directory_iterator(work_.Path()), fs::directory_iterator()), 1);
    }
}

// Large documents as well as small: from 64 KB the key is looked up while the document is read,
// and a failure there must end the call as it always did.
TEST_F(BelcoraSigningCalls, FailedFileCallLeavesTheFileByteForByte) {
    std::string items;
    for (int i = 0; items.size() < (100u << 10); ++i) items += "<item n=\"" + std::to_string(i) + "\">x</item>\n";
    std::string large = kEvent;
    large.insert(large.find("  </evtInfoEmpregador>"), items);
    const struct {
        const char* what;
        std::string text;
        int32_t row;          // -1: the default call (cancelled: no display)
        const char* message;  // what the call reports, in part
    } cases[] = {
        {"cancelled", kEvent, -1, ""},
        {"bad row", kEvent, 7, "linha 7"},
        {"parse error", kEvent.substr(0, 120), kSigner, ""},
        {"no Id", "<eSocial><a/></eSocial>", kSigner, "Id"},
        {"cancelled, large", large, -1, ""},
        {"bad row, large", large, 7, "linha 7"},
        {"no Id, large", "<eSocial>" + items + "</eSocial>", kSigner, "Id"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = writeEvent("evento.xml", c.text, fs::perms::owner_read | fs::perms::owner_write);
        int32_t code = 0;
        testing::internal::CaptureStderr();
        const int32_t status = c.row == -1 ? api_.fncAssinarXMLPath(file.c_str(), &code)
                                           : api_.fncAssinarXMLPathidx(file.c_str(), c.row, &code);
        const std::string reported = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, BELCORA_S_OK);
        EXPECT_EQ(code, -1);
        EXPECT_EQ(readFile(file), c.text);
        EXPECT_NE(reported.find(c.message), std::string::npos) << reported;
    }
}

TEST_F(BelcoraSigningCalls, WriteFailureGivesMinusOneAndKeepsTheFile) {
    // Small, and large enough to be saved a piece at a time as it is written.
    std::string large = kEvent;
    std::string items;
    for (int i = 0; items.size() < (300u << 10); ++i) items += "<item n=\"" + std::to_string(i) + "\">x</item>\n";
    large.insert(large.find("  </evtInfoEmpregador>"), items);
    for (const std::string& event : {kEvent, large}) {
        SCOPED_TRACE(event.size());
        const fs::path file = writeEvent("evento.xml", event, fs::perms::owner_read | fs::perms::owner_write);
        // Files may not grow beyond the unsigned event: writing the signed one fails midway.
        struct rlimit previous {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limited = previous;
        limited.rlim_cur = event.size() + 100;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        int32_t code = 0;
        testing::internal::CaptureStderr();
        const int32_t status = api_.fncAssinarXMLPathidx(file.c_str(), kSigner, &code);
        const std::string err = testing::internal::GetCapturedStderr();
        ::setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
        EXPECT_EQ(status, BELCORA_S_OK);
        EXPECT_EQ(code, -1);
        EXPECT_NE(err.find("File too large"), std::string::npos) << err;
        EXPECT_EQ(readFile(file), event);
        EXPECT_EQ(std::distance(fs::directory_iterator(work_.Path()), fs::directory_iterator()), 1);
    }
}

}  // namespace

// The signing form's tree index and its load and save steps.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QApplication>
#include <QCheckBox>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>
#include <string_view>
#include <vector>

#include "Drivers.h"
#include "BcXMLDOM.h"
#include "BcXMLKeyInfo.h"
#include "form/SignatureProfile.h"
#include "form/TfrmMain.h"
#include "platform/forms/Dialogs.h"
#include "signing/library/certdialog/CertificateDialog.h"
#include "tests/support/TestPki.h"

namespace ts = esocial::testsupport;
namespace fs = std::filesystem;
namespace cd = esocial::certdialog;

namespace {

// Name and mode ("esocial~….xml 384") of each call's temporary file in `folder`.
std::vector<std::string> temporaryFiles(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("esocial~", 0) != 0) continue;
        struct stat st {};
        ::stat(entry.path().c_str(), &st);
        found.push_back(name + " " + std::to_string(st.st_mode & 0777));
    }
    return found;
}

int certificateDialogs() {
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (dynamic_cast<cd::TfrmSelWinCert*>(widget)) ++count;
    return count;
}

std::vector<std::string> texts(const belcora::TfrmMain& form) {
    std::vector<std::string> out;
    for (const auto& node : form.tvXML()) out.push_back(node.text);
    return out;
}

// The signer's certificate and key in the store, the key locked with the password "senha".
void addLockedSigner(ts::TestStore& store) {
    ts::TestStore::Pkcs12Options locked;
    locked.password = "senha";
    locked.encryptCertificates = false;
    store.AddPkcs12("0-locked.pfx", ts::TestPki::Shared().Signer(), locked);
}

// Items of accented text, at least `bytes` long, for documents large enough to be written beside
// the check.
std::string items(std::size_t bytes) {
    std::string out;
    for (int i = 0; out.size() < bytes; ++i)
        out += "<item n=\"" + std::to_string(i) + "\">S\xC3\xA3o Paulo &amp; Concei\xC3\xA7\xC3\xA3o</item>\n";
    return out;
}

// The lines of an event small enough to be signed and then written, or large enough to be written
// beside the check of what is written.
belcora::Lines eventLines(bool large) {
    belcora::Lines lines = {"<eSocial>", "<evt Id=\"E\">x"};
    if (large) {
        const std::string many = items(belcora::kCheckBesideFrom);
        for (std::size_t at = 0; at < many.size();) {
            const std::size_t end = many.find('\n', at);
            lines.push_back(many.substr(at, end - at));
            at = end + 1;
        }
    }
    lines.push_back("</evt>");
    lines.push_back("</eSocial>");
    return lines;
}

TEST(BelcoraSigningForm, TreeListsNodesInDocumentOrderAttributesFirst) {
    const std::string document =
        "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY e \"v\">]><?pi x?>"
        "<ns:r xmlns:ns=\"urn:x\" a=\"1\">\n  <b Id=\"k\">texto</b>\n  <!-- nota -->"
        "<![CDATA[dado]]><c>&e;</c><?pi y?><d>   </d></ns:r>";
    belcora::TfrmMain form;
    form.loadFromBytes(document);
    const std::vector<std::string> expected = {
        "#document", "ns:r", "xmlns:ns", "#text", "a", "#text", "b", "Id", "#text", "#text",
        "#comment", "#CDATA-section", "c", "#entity reference", "d"};
    EXPECT_EQ(texts(form), expected);
    // Each entry knows its parent entry.
    EXPECT_EQ(form.tvXML()[1].parent, 0);
    EXPECT_EQ(form.tvXML()[7].parent, 6);
    // A look-up made before the index is listed whole finds the same entry, and the index
    // listed afterwards is the same.
    belcora::TfrmMain fresh;
    fresh.loadFromBytes(document);
    EXPECT_EQ(fresh.fncgetNode("C", 0), 12);
    EXPECT_EQ(fresh.fncgetNode("#text", 9), 9);
    EXPECT_EQ(texts(fresh), expected);
    EXPECT_EQ(fresh.tvXML()[13].parent, 12);
}

TEST(BelcoraSigningForm, GetNodeIgnoresCaseAndStartsWhereAsked) {
    belcora::TfrmMain form;
    form.loadFromBytes("<eSocial><evt Id=\"a\"><id>1</id></evt></eSocial>");
    // #document, eSocial, evt, Id, #text, id, #text
    EXPECT_EQ(form.fncgetNode("esocial", 0), 1);
    EXPECT_EQ(form.fncgetNode("ID", 0), 3);
    EXPECT_EQ(form.fncgetNode("Id", 4), 5);
    EXPECT_EQ(form.fncgetNode("Id", 6), 0);
    EXPECT_EQ(form.fncgetNode("eSocial", 99), 0);
    EXPECT_EQ(form.fncgetNode("nada", 0), 0);
}

TEST(BelcoraSigningForm, RemoveNodeTakesTheFirstExactMatch) {
    belcora::TfrmMain form;
    form.loadFromBytes("<r><keyvalue/><KeyValue>1</KeyValue><KeyValue>2</KeyValue><e x=\"1\"/></r>");
    form.prcremoveNode("KeyValue");
    form.prcremoveNode("x");        // an attribute leaves its element
    form.prcremoveNode("missing");  // nothing
    const std::string written = form.serialize();
    EXPECT_NE(written.find("<r><keyvalue/><KeyValue>2</KeyValue><e/></r>"), std::string::npos) << written;
}

TEST(BelcoraSigningForm, ParseErrorLeavesNothingAndRaises) {
    belcora::TfrmMain form;
    testing::internal::CaptureStderr();
    EXPECT_ANY_THROW(form.loadFromBytes("<r><a></r>"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Error: "), std::string::npos);
    EXPECT_EQ(form.document().DocumentElement(), nullptr);
    EXPECT_EQ(texts(form), std::vector<std::string>{"#document"});
}

TEST(BelcoraSigningForm, SaveWritesUtf8WithMarkAndDeclaration) {
    ts::TempFolder folder;
    belcora::TfrmMain form;
    form.FileName = (folder / "novo.xml").string();
    form.loadFromBytes("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r>ação</r>");
    form.prcSalvaXML();
    std::ifstream in(form.FileName, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(bytes, "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><r>ação</r>");
    struct stat st {};
    ASSERT_EQ(::stat(form.FileName.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);  // a file the library creates is private

    form.FileName = (folder / "falta" / "x.xml").string();
    testing::internal::CaptureStderr();
    EXPECT_ANY_THROW(form.prcSalvaXML());
    testing::internal::GetCapturedStderr();
}

TEST(BelcoraSigningForm, SignAndRemoveTheSignatureAgain) {
    const std::string event = "<eSocial><evt Id=\"E\"><a>1</a></evt>\n</eSocial>";
    belcora::TfrmMain form;
    form.loadFromBytes(event);
    const std::string unsigned_ = form.serialize();
    const auto signer = ts::TestPki::Shared().Signer();

    for (const char* selection : {"", "SignatureValue"}) {
        SCOPED_TRACE(selection);
        belcora::signWithKey(form, signer.certificate, signer.key);
        ASSERT_NE(form.serialize().find("</Signature>"), std::string::npos);
        const int selected = *selection ? form.fncgetNode(selection, 0) : -1;
        form.btnRemoveSignatureClick(selected);
        EXPECT_EQ(form.serialize(), unsigned_);
    }

    QStringList shown;
    esocial::forms::CallbackDialogs answer([&](const esocial::forms::DialogRequest& r) {
        shown << r.text;
        return esocial::forms::DialogResult::button(esocial::forms::Answer::Ok);
    });
    esocial::forms::ScopedDialogProvider scope(answer);
    form.btnRemoveSignatureClick();
    EXPECT_EQ(shown, QStringList{"Please, select Signature element for removing."});
}

TEST(BelcoraSigningForm, OnlyOneSignatureThatVerifiesCountsAsSigned) {
    belcora::TfrmMain form;
    form.loadFromBytes("<!-- c --><?pi?><eSocial><evt Id=\"E\"><a>1</a></evt></eSocial>");
    const ts::TestIdentity& signer = ts::TestPki::Shared().Signer();
    belcora::signWithKey(form, signer.certificate, signer.key);
    const std::string good = form.serialize();
    const esocial::crypto::Certificate& certificate = signer.certificate;
    EXPECT_EQ(belcora::checkSignedOutput(good), belcora::SignedOutputCheck::WholeTree);
    // With the certificate that signed, the library's own profile is checked as it is read.
    EXPECT_EQ(belcora::checkSignedOutput(good, &certificate), belcora::SignedOutputCheck::WhileReading);

    const std::size_t start = good.find("<Signature ");
    const std::size_t end = good.find("</Signature>") + std::string("</Signature>").size();
    ASSERT_NE(start, std::string::npos);
    const std::string signature = good.substr(start, end - start);
    std::string unsigned_ = good;
    unsigned_.erase(start, end - start);
    std::string twice = good;
    twice.insert(start, signature);
    std::string tampered = good;
    tampered.replace(tampered.find("<a>1</a>"), 8, "<a>2</a>");
    std::string moved = unsigned_;  // the signature outside the document element
    moved.insert(moved.find("<eSocial>"), "<!--" + signature + "-->");
    std::string instruction = good;  // the instructions around the document element are signed
    instruction.replace(instruction.find("<?pi?>"), 6, "<?pj?>");
    auto changedIn = [&](const std::string& element) {  // one character of its text changed
        std::string bytes = good;
        const std::size_t at = bytes.find("<" + element + ">") + element.size() + 2 + 5;
        bytes[at] = bytes[at] == 'A' ? 'B' : 'A';
        return bytes;
    };
    for (const std::string& bytes : {unsigned_, twice, tampered, moved, instruction, changedIn("DigestValue"),
                                     changedIn("SignatureValue"), std::string("<eSocial")}) {
        SCOPED_TRACE(bytes);
        EXPECT_THROW(belcora::checkSignedOutput(bytes), std::exception);
        EXPECT_THROW(belcora::checkSignedOutput(bytes, &certificate), std::exception);
    }
}

// A document of the plain form the library writes is checked on its bytes, without the parser
// reading it again; whatever is changed in it is found all the same, and what the bytes check
// does not read goes to the parser.
TEST(BelcoraSigningForm, PlainDocumentsAreCheckedOnTheirBytes) {
    belcora::TfrmMain form;
    form.loadFromBytes("<eSocial xmlns=\"u:e\"><evt Id=\"E\" b=\"S\xC3\xA3o &amp; x\"><a>1 &lt; 2</a><c/></evt>\n</eSocial>");
    const ts::TestIdentity& signer = ts::TestPki::Shared().Signer();
    belcora::signWithKey(form, signer.certificate, signer.key);
    const std::string good = form.serialize();
    const esocial::crypto::Certificate& certificate = signer.certificate;
    EXPECT_EQ(belcora::checkSignedOutput(good, &certificate), belcora::SignedOutputCheck::OnTheBytes);
    auto changed = [&](const std::string& from, const std::string& to) {
        std::string bytes = good;
        const std::size_t at = bytes.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) bytes.replace(at, from.size(), to);
        return bytes;
    };
    // The same canonical form: still good, on the bytes.
    EXPECT_EQ(belcora::checkSignedOutput(changed("<c/>", "<c></c>"), &certificate), belcora::SignedOutputCheck::OnTheBytes);
    EXPECT_EQ(belcora::checkSignedOutput(changed("Id=\"E\" b=\"S\xC3\xA3o &amp; x\"", "b='S\xC3\xA3o &#38; x' Id=\"E\""), &certificate),
              belcora::SignedOutputCheck::OnTheBytes);
    // A comment is left out of the form; a section is read by the parser.
    EXPECT_EQ(belcora::checkSignedOutput(changed("<c/>", "<c/><!-- x -->"), &certificate), belcora::SignedOutputCheck::OnTheBytes);
    EXPECT_EQ(belcora::checkSignedOutput(changed("1 &lt; 2", "<![CDATA[1 < 2]]>"), &certificate),
              belcora::SignedOutputCheck::WhileReading);
    const std::string bad[] = {
        changed("<a>1", "<a>2"),
        changed("b=\"S", "b=\"T"),
        changed(" xmlns=\"u:e\"", ""),
        changed("&lt; 2", "&gt; 2"),
        changed("<c/>", "<c/><c/>"),
        changed("<DigestValue>", "<DigestValue>A"),
        changed("<SignatureValue>", "<SignatureValue>A"),
        changed("</evt>", "</evt>x"),
    };
    for (const std::string& bytes : bad) {
        SCOPED_TRACE(bytes);
        EXPECT_THROW(belcora::checkSignedOutput(bytes, &certificate), std::exception);
    }
}

// A large document is written beside the check of what is written (the signature made once
// everything before its place is written): the bytes are those signing and then writing gives,
// wherever the signature goes (before a closing line, after text, in a document with entities,
// in place of an old signature), and the tree is gone afterwards. A small one is signed and then
// written.
TEST(BelcoraSigningForm, WritingBesideTheCheckGivesWhatWritingAfterSigningGives) {
    const ts::TestIdentity& signer = ts::TestPki::Shared().Signer();
    const std::string large = items(belcora::kCheckBesideFrom);
    std::vector<std::string> documents = {
        "<eSocial><evt Id=\"E\">" + large + "</evt></eSocial>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- before --><eSocial xmlns=\"u:e\">\n  <evt Id=\"E\">" + large +
            "</evt>\n</eSocial>\n<?after this?>",
        "<eSocial><evt Id=\"E\">" + large + "</evt>text last</eSocial>",
        "<!DOCTYPE eSocial [<!ENTITY e \"S\xC3\xA3o\"><!ATTLIST evt v CDATA \"1\">]><eSocial><evt Id=\"E\">&e;" + large +
            "</evt>\n</eSocial>",
        "<eSocial><evt Id=\"E\">" + items(100) + "</evt>\n</eSocial>",
    };
    {
        belcora::TfrmMain form;  // a signed document, signed again
        form.loadFromBytes(documents[1]);
        belcora::signWithKey(form, signer.certificate, signer.key);
        documents.push_back(form.serialize());
    }
    for (const std::string& document : documents) {
        SCOPED_TRACE(document.substr(0, 120));
        belcora::TfrmMain after;
        after.loadFromBytes(document);
        belcora::signWithKey(after, signer.certificate, signer.key);
        const std::string expected = after.serialize();

        belcora::TfrmMain beside;
        beside.loadFromBytes(document);
        const auto key = belcora::signingKey(signer.certificate, signer.key);
        std::string handed;
        const std::string written =
            belcora::signWriteAndCheck(beside, key.get(), [&](std::string_view bytes) { handed = bytes; });
        EXPECT_EQ(written, expected);
        EXPECT_EQ(handed, expected);
        EXPECT_EQ(beside.document().DocumentElement(), nullptr);
        ASSERT_NE(beside.signedWith(), nullptr);
        EXPECT_NO_THROW(belcora::checkSignedOutput(written, beside.signedWith()));
    }
}

// What fails while a large document is written beside the check ends the call with that failure
// (the check stops with it): a key the profile cannot sign with fails as it fails when signing
// first, and what the call does with the bytes meanwhile fails the call too.
TEST(BelcoraSigningForm, WhatFailsWhileWritingBesideTheCheckEndsTheCall) {
    const std::string document = "<eSocial><evt Id=\"E\">" + items(2 * belcora::kCheckBesideFrom) + "</evt></eSocial>";
    const ts::TestIdentity ec = ts::TestPki::Shared().NonRsa();
    auto failure = [](const std::function<void()>& call) {
        try {
            call();
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::string("no failure");
    };
    belcora::TfrmMain first;
    first.loadFromBytes(document);
    const std::string expected = failure([&] { belcora::signWithKey(first, ec.certificate, ec.key); });
    EXPECT_NE(expected, "no failure");
    belcora::TfrmMain beside;
    beside.loadFromBytes(document);
    const auto key = belcora::signingKey(ec.certificate, ec.key);
    bool handed = false;
    EXPECT_EQ(failure([&] { belcora::signWriteAndCheck(beside, key.get(), [&](std::string_view) { handed = true; }); }),
              expected);
    EXPECT_FALSE(handed);

    const ts::TestIdentity& signer = ts::TestPki::Shared().Signer();
    belcora::TfrmMain saving;
    saving.loadFromBytes(document);
    const auto good = belcora::signingKey(signer.certificate, signer.key);
    EXPECT_EQ(failure([&] {
                  belcora::signWriteAndCheck(saving, good.get(), [](std::string_view) { throw std::runtime_error("disk full"); });
              }),
              "disk full");
}

// With the certificate that signed, the check also asks that the key information holds exactly
// that certificate; the signature value is then checked with it.
TEST(BelcoraSigningForm, TheCheckWantsTheSigningCertificateInTheKeyInformation) {
    belcora::TfrmMain form;
    form.loadFromBytes("<eSocial><evt Id=\"E\"><a>1</a></evt></eSocial>");
    const ts::TestIdentity& signer = ts::TestPki::Shared().Signer();
    belcora::signWithKey(form, signer.certificate, signer.key);
    ASSERT_NE(form.signedWith(), nullptr);
    const std::string good = form.serialize();
    EXPECT_NO_THROW(belcora::checkSignedOutput(good, &signer.certificate));

    const ts::TestIdentity other = ts::TestPki::Shared().Expired();
    EXPECT_THROW(belcora::checkSignedOutput(good, &other.certificate), std::exception);

    const std::size_t start = good.find("<KeyInfo>");
    const std::size_t end = good.find("</KeyInfo>") + std::string("</KeyInfo>").size();
    ASSERT_NE(start, std::string::npos);
    const std::string keyInfo = good.substr(start, end - start);
    std::string without = good;
    without.erase(start, end - start);
    std::string twice = good;
    twice.insert(end, keyInfo);
    std::string tampered = good;  // one character of the certificate changed
    const std::size_t digit = good.find("<X509Certificate>") + std::string("<X509Certificate>").size() + 40;
    tampered[digit] = tampered[digit] == 'A' ? 'B' : 'A';
    for (const std::string& bytes : {without, twice, tampered}) {
        SCOPED_TRACE(bytes);
        EXPECT_THROW(belcora::checkSignedOutput(bytes, &signer.certificate), std::exception);
    }
}

TEST(BelcoraSigningForm, ResultTextEndsEveryLineWithCrLf) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"a", "a\r\n"}, {"a\n", "a\r\n"}, {"a\r\nb", "a\r\nb\r\n"},
        {"a\rb\n\nc", "a\r\nb\r\n\r\nc\r\n"}, {"\r\r\n\n\r", "\r\n\r\n\r\n\r\n"},
        {"\xef\xbb\xbf<a/>\n", "\xef\xbb\xbf<a/>\r\n"}, {"\n", "\r\n"}, {"\n\nab\n", "\r\n\r\nab\r\n"},
        {"ab\ncd", "ab\r\ncd\r\n"}, {"<a>\n<b/>\n</a>\n", "<a>\r\n<b/>\r\n</a>\r\n"}};
    for (const auto& [in, out] : cases) {
        std::string text = in;
        belcora::toCrLf(text);
        EXPECT_EQ(text, out) << in;
        EXPECT_EQ(text, belcora::joinLines(belcora::splitLines(in))) << in;
    }
}

// A text call seen from inside: while the password of the certificate is asked, the call's
// private temporary file exists and no certificate dialog does (the row is known); the file is
// gone afterwards.
TEST(BelcoraSigningForm, TextCallUsesAPrivateTemporaryFileAndAsksForThePassword) {
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large ? "large" : "small");
        esocial::crypto::ForgetUnlockedKeys();
        ts::TestStore store;
        addLockedSigner(store);
        ts::TempFolder temp, config;
        ts::ScopedStoreEnvironment storeEnvironment(store.Folder());
        ::setenv("TMPDIR", temp.Path().c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);

        std::vector<std::string> seen;  // name and mode of each temporary file during the prompt
        int dialogs = 0;                // certificate dialogs in existence during the prompt
        int prompts = 0;
        bool elsewhere = false;  // asked on another thread than the call's
        const auto caller = std::this_thread::get_id();
        esocial::forms::CallbackDialogs answer([&](const esocial::forms::DialogRequest& r) {
            ++prompts;
            elsewhere = elsewhere || std::this_thread::get_id() != caller;
            seen = temporaryFiles(temp.Path());
            dialogs = certificateDialogs();
            EXPECT_EQ(r.kind, esocial::forms::DialogKind::Password);
            return esocial::forms::DialogResult::ok("senha");
        });
        esocial::forms::ScopedDialogProvider scope(answer);
        belcora::Lines lines = eventLines(large);
        belcora::setCertificateRow(0);
        const std::string out = belcora::fncAssinaLista(lines);
        ::unsetenv("TMPDIR");
        ::unsetenv("XDG_CONFIG_HOME");

        EXPECT_EQ(out.rfind("\xEF\xBB\xBF<eSocial>", 0), 0u) << out.substr(0, 200);
        EXPECT_NE(out.find("</Signature>"), std::string::npos);
        EXPECT_EQ(prompts, 1);
        EXPECT_FALSE(elsewhere);
        ASSERT_EQ(seen.size(), 1u) << ::testing::PrintToString(seen);
        EXPECT_EQ(seen[0].substr(seen[0].size() - 8), ".xml 384");  // mode 0600
        EXPECT_TRUE(temporaryFiles(temp.Path()).empty());
        EXPECT_EQ(dialogs, 0);  // a known row builds no certificate dialog
    }
}

// A call that asks nobody needs no window: without a host application object it makes none.
TEST(BelcoraSigningForm, KnownRowNeedsNoApplicationObject) {
    ts::TestStore store;
    store.AddPem("0-signer.pem", ts::TestPki::Shared().Signer());
    ts::ScopedStoreEnvironment storeEnvironment(store.Folder());
    if (QCoreApplication::instance())
        GTEST_SKIP() << "needs a process without an application object (ctest runs each test alone)";
    belcora::Lines lines = {"<eSocial>", "<evt Id=\"E\">x</evt>", "</eSocial>"};
    belcora::setCertificateRow(0);
    const std::string out = belcora::fncAssinaLista(lines);
    EXPECT_NE(out.find("</Signature>"), std::string::npos) << out;
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

// A call that has to ask for the certificate builds the dialog over the store it opened, and its
// private temporary file exists while the dialog is up; the choice made there signs.
TEST(BelcoraSigningForm, DefaultCallAsksInTheDialogWhileItsTemporaryFileExists) {
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large ? "large" : "small");
        ts::TestStore store;
        store.AddPem("0-signer.pem", ts::TestPki::Shared().Signer());
        ts::TempFolder temp, config;
        ts::ScopedStoreEnvironment storeEnvironment(store.Folder());
        ::setenv("TMPDIR", temp.Path().c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);

        std::vector<std::string> seen;
        int rows = -1;
        bool elsewhere = false;  // shown on another thread than the call's
        const auto caller = std::this_thread::get_id();
        const auto previous = cd::setDialogRunner([&](cd::TfrmSelWinCert& dialog) {
            elsewhere = std::this_thread::get_id() != caller;
            seen = temporaryFiles(temp.Path());
            rows = dialog.rowCount();
            dialog.selectRow(0);
            return static_cast<int>(QDialog::Accepted);
        });
        belcora::Lines lines = eventLines(large);
        belcora::setCertificateRow(-1);
        const std::string out = belcora::fncAssinaLista(lines);
        cd::setDialogRunner(previous);
        ::unsetenv("TMPDIR");
        ::unsetenv("XDG_CONFIG_HOME");

        EXPECT_NE(out.find("</Signature>"), std::string::npos) << out.substr(0, 200);
        EXPECT_EQ(rows, 1);
        EXPECT_FALSE(elsewhere);
        ASSERT_EQ(seen.size(), 1u) << ::testing::PrintToString(seen);
        EXPECT_EQ(seen[0].substr(seen[0].size() - 8), ".xml 384");
        EXPECT_TRUE(temporaryFiles(temp.Path()).empty());
    }
}

// Four signatures in a row, the certificate chosen once with "Usar este certificado como
// padrão" ticked: its password is asked by the first call only. A wrong answer is asked again.
TEST(BelcoraSigningForm, OnePasswordServesEverySignatureOfTheProcess) {
    esocial::crypto::ForgetUnlockedKeys();
    ts::TestStore store;
    addLockedSigner(store);
    ts::TempFolder config;
    ts::ScopedStoreEnvironment storeEnvironment(store.Folder());
    ::setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);

    int shown = 0;
    const auto previous = cd::setDialogRunner([&](cd::TfrmSelWinCert& dialog) {
        ++shown;
        dialog.CheckBox1->setChecked(true);
        dialog.selectRow(0);
        dialog.done(QDialog::Accepted);
        return dialog.result();
    });
    esocial::forms::ScriptedDialogs script;
    script.password("errada").password("senha");
    esocial::forms::ScopedDialogProvider scope(script);
    belcora::setCertificateRow(-1);
    for (int call = 0; call < 4; ++call) {
        // Large events alternate with small ones: the first is signed with the certificate chosen
        // in the dialog and its password, the others with what was remembered, never asking again.
        belcora::Lines lines = eventLines(call % 2 == 0);
        const std::string out = belcora::fncAssinaLista(lines);
        EXPECT_NE(out.find("</Signature>"), std::string::npos) << "call " << call << ": " << out;
    }
    cd::setDialogRunner(previous);
    ::unsetenv("XDG_CONFIG_HOME");
    esocial::crypto::ForgetUnlockedKeys();

    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(script.problems().isEmpty()) << script.problems().join(" | ").toStdString();
    EXPECT_EQ(script.requests().size(), 2u);
}

TEST(BelcoraSigningForm, LinesSplitAtEveryBreakAndJoinWithCrLf) {
    EXPECT_EQ(belcora::splitLines("a\r\nb\nc\rd"), (belcora::Lines{"a", "b", "c", "d"}));
    EXPECT_EQ(belcora::splitLines("a\r\n"), (belcora::Lines{"a"}));
    EXPECT_EQ(belcora::splitLines("a\n\nb"), (belcora::Lines{"a", "", "b"}));
    EXPECT_EQ(belcora::splitLines(""), belcora::Lines{});
    EXPECT_EQ(belcora::joinLines({"a", "", "b"}), "a\r\n\r\nb\r\n");
}

}  // namespace

// The client-certificate hook with the certificate dialog (transmission build) driven in process.
#include "ClientCertificateHook.h"
#include "Services.h"

#include "MockEsocialServer.h"
#include "PkiFixture.h"
#include "platform/forms/Dialogs.h"
#include "signing/library/certdialog/CertificateDialog.h"
#include "signing/library/certdialog/DefaultCertificate.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
namespace cd = esocial::certdialog;
using namespace esocial::testing;
using esocial::forms::DialogKind;
using esocial::forms::ScopedDialogProvider;
using esocial::forms::ScriptedDialogs;

namespace {

// Drives the hook against a configuration folder private to each test and the certificate store
// shared by the suite. Both are passed through environment variables, which outlive a test, so
// SetUp sets them again each time and a test may point the store elsewhere without affecting the
// next one.
class CastrelHook : public PkiTest {
protected:
    void SetUp() override {
        ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
        ::setenv("ESOCIAL_CERT_STORE", pki_->storeFolder().c_str(), 1);
    }
    // The runner is set globally and may hold references to a test's local variables, so it must
    // be dropped before they are used again by a later dialog.
    void TearDown() override { cd::setDialogRunner({}); }

    // Runs the hook; returns the fingerprint of the certificate it handed over ("" when none).
    std::string runHook(std::string *error = nullptr) {
        // Stays empty unless the callback runs, so "" means that no certificate was handed over. A
        // TransmissionError ends here and its text is kept only if the caller passed a string;
        // other exceptions reach the test and fail it.
        std::string seen;
        try {
            castrel::HTTPWebNodeBeforePost([&](const esocial::http::ClientCertificate &c) {
                EXPECT_NE(c.key, nullptr);
                EXPECT_EQ(X509_check_private_key(c.certificate, c.key), 1);
                seen = sha256Hex(c.certificate);
            });
        } catch (const castrel::TransmissionError &e) {
            if (error) *error = e.what();
        }
        return seen;
    }
};

TEST_F(CastrelHook, ChosenInTheDialog) {
    int shown = 0;
    cd::setDialogRunner([&](cd::TfrmSelWinCert &dialog) {
        ++shown;
        EXPECT_EQ(dialog.width(), 700);   // the transmission build
        dialog.selectRow(0);
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(runHook(), sha256Hex(pki_->client.cert.get()));
    EXPECT_EQ(shown, 1);
}

TEST_F(CastrelHook, DefaultFileAnswersWithoutDialog) {
    cd::writeDefaultCertificate({0, ""});
    // Returns a result even after recording the failure, so an unexpected dialog fails the test
    // instead of waiting for a user.
    cd::setDialogRunner([](cd::TfrmSelWinCert &) {
        ADD_FAILURE() << "the dialog must not be shown";
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(runHook(), sha256Hex(pki_->client.cert.get()));
}

TEST_F(CastrelHook, CancelledChoiceSendsNothingAndSaysSo) {
    cd::setDialogRunner([](cd::TfrmSelWinCert &) { return int(QDialog::Rejected); });
    ScriptedDialogs script;
    script.message();
    ScopedDialogProvider scoped(script);
    std::string error;
    EXPECT_EQ(runHook(&error), "");
    EXPECT_EQ(error, castrel::kNoCertificateMessage);
    // Must be an ASSERT: the next line reads element 0, which does not exist when no message was
    // shown.
    ASSERT_EQ(script.requests().size(), 1u);
    EXPECT_EQ(script.requests()[0].text.toStdString(), castrel::kNoCertificateMessage);
}

TEST_F(CastrelHook, CertificateWithoutKeyIsNoChoice) {
    fs::path store = dir_ / "store";
    fs::create_directories(store);
    ::chmod(store.c_str(), 0700);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // hook reads it.
    std::ofstream(store / "01-sem-chave.pem") << toPem(pki_->client.cert.get());
    ::chmod((store / "01-sem-chave.pem").c_str(), 0600);
    ::setenv("ESOCIAL_CERT_STORE", store.c_str(), 1);
    cd::writeDefaultCertificate({0, ""});
    ScriptedDialogs script;
    script.message();
    ScopedDialogProvider scoped(script);
    std::string error;
    EXPECT_EQ(runHook(&error), "");
    // Searches for the text instead of comparing it whole, because here the message also carries
    // the reason, the missing private key.
    EXPECT_NE(error.find(castrel::kNoCertificateMessage), std::string::npos) << error;
    EXPECT_NE(error.find("chave privada"), std::string::npos) << error;
}

// Every send and query takes the client certificate anew: its password is asked by the first
// one only, and again once the certificate file was replaced.
TEST_F(CastrelHook, PasswordIsAskedOncePerProcess) {
    // Unlocked keys are remembered for the whole process; one left by an earlier test could
    // suppress the password request counted below.
    esocial::crypto::ForgetUnlockedKeys();
    esocial::testsupport::TestStore store;
    esocial::testsupport::TestStore::Pkcs12Options locked;
    locked.password = "senha";
    const auto identity = esocial::testsupport::TestPki::Shared().Signer();
    const fs::path file = store.AddPkcs12("01-empresa.pfx", identity, locked);
    ::setenv("ESOCIAL_CERT_STORE", store.Folder().c_str(), 1);
    cd::writeDefaultCertificate({0, ""});
    ScriptedDialogs script;
    // One answer serves three runs: the first uses it up, and the other two must succeed without
    // asking.
    script.password("senha");
    {
        ScopedDialogProvider scoped(script);
        for (int request = 0; request < 3; ++request)
            EXPECT_EQ(runHook(), sha256Hex(identity.certificate.Native())) << "request " << request;
    }
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(script.problems().isEmpty()) << script.problems().join(" | ").toStdString();
    EXPECT_EQ(script.requests().size(), 1u);

    // Name and identity stay the same while the file and its password change, so a key remembered
    // from the old file must not answer for the new one.
    fs::remove(file);
    locked.password = "nova";
    store.AddPkcs12("01-empresa.pfx", identity, locked);
    ScriptedDialogs again;
    again.password("nova");
    {
        ScopedDialogProvider scoped(again);
        EXPECT_EQ(runHook(), sha256Hex(identity.certificate.Native()));
        // The second run after the replacement shows that the new key is remembered too: two runs,
        // one request.
        EXPECT_EQ(runHook(), sha256Hex(identity.certificate.Native()));
    }
    EXPECT_TRUE(again.finished());
    EXPECT_EQ(again.requests().size(), 1u);
    esocial::crypto::ForgetUnlockedKeys();
}

}  // namespace

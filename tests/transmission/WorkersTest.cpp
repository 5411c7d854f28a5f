// The workers in process, with the dialogs answered from a script: the message boxes the user
// sees with a display.
#include "ClientCertificateHook.h"
#include "Transmission.h"

#include "MockEsocialServer.h"
#include "PkiFixture.h"
#include "platform/forms/Dialogs.h"
#include "signing/library/certdialog/CertificateDialog.h"
#include "signing/library/certdialog/DefaultCertificate.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
namespace cd = esocial::certdialog;
using namespace esocial::testing;
using esocial::forms::ScopedDialogProvider;
using esocial::forms::ScriptedDialogs;

namespace {

const std::string kLot = "<eSocial xmlns=\"http://www.esocial.gov.br/schema/lote/eventos/envio/v1_1_1\"/>";

// Runs the workers inside the test process against a local server. The addresses, certificate
// store, CA file and home folder are all passed through environment variables, so they must be set
// before a worker is called.
class CastrelWorkers : public PkiTest {
protected:
    void SetUp() override {
        fs::create_directories(dir_ / "home");
        ::setenv("HOME", (dir_ / "home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
        ::setenv("ESOCIAL_CERT_STORE", pki_->storeFolder().c_str(), 1);
        ::setenv("ESOCIAL_CA_FILE", pki_->caFile().c_str(), 1);
        ::setenv("ESOCIAL_URL_ENVIO_PRODUCAO", server_.baseUrl().c_str(), 1);
        ::setenv("ESOCIAL_URL_PRODUCAO_RESTRITA", server_.baseUrl().c_str(), 1);
        // An inherited proxy setting could lead the requests away from the local server.
        for (const char *v : {"http_proxy", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"}) ::unsetenv(v);
        // With a default certificate on file the workers need no dialog; a test that wants the
        // choice must delete the file first.
        cd::writeDefaultCertificate({0, ""});
    }
    // The runner is not owned by the fixture, so one left behind could answer dialogs in a later
    // test.
    void TearDown() override { cd::setDialogRunner({}); }

    // The initialiser dereferences pki_, which therefore has to exist before SetUp() runs.
    MockEsocialServer server_{*pki_};
};

TEST_F(CastrelWorkers, SavedReturnFileIsAnnouncedInAMessageBox) {
    ScriptedDialogs script;
    script.message();
    ScopedDialogProvider scoped(script);
    EXPECT_EQ(castrel::TransmitirProducao(castrel::Operation::Send, kLot, true),
              MockEsocialServer::defaultSendAnswer() + "\r\n");
    // Stops the test here when no box was shown, since the next line indexes the first request.
    ASSERT_EQ(script.requests().size(), 1u);
    const std::string text = script.requests()[0].text.toStdString();
    EXPECT_EQ(text.rfind(castrel::kReturnSavedPrefix + (dir_ / "home").string() + "/Retorno_esocial_", 0), 0u) << text;
    // What follows the fixed prefix in the message is the full path, so cutting the prefix off
    // gives the file to look for.
    EXPECT_TRUE(fs::exists(text.substr(std::string(castrel::kReturnSavedPrefix).size())));
}

TEST_F(CastrelWorkers, ChoiceCancelledInTheDialogSendsNothing) {
    fs::remove(cd::defaultCertificateFile());
    cd::setDialogRunner([](cd::TfrmSelWinCert &) { return int(QDialog::Rejected); });
    ScriptedDialogs script;
    script.message();
    ScopedDialogProvider scoped(script);
    // The refusal thrown by the certificate step comes back to the caller as text behind the error
    // prefix, while the box shows the bare reason.
    EXPECT_EQ(castrel::TransmitirProducaoRestrita(castrel::Operation::Send, kLot, true),
              std::string(castrel::kErrorPrefix) + castrel::kNoCertificateMessage);
    ASSERT_EQ(script.requests().size(), 1u);
    EXPECT_EQ(script.requests()[0].text.toStdString(), castrel::kNoCertificateMessage);
    EXPECT_EQ(server_.connections(), 0);
}

}  // namespace

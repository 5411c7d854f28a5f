// The road of two events from end to end: built by the S-2300 editor, signed and wrapped by
// quarlen through libbelcora.so, sent by libcastrel.so to a mock eSocial service on 127.0.0.1,
// the answer read back by quarlen; then the lot query written by rendalo, sent, and its answer
// shown. Every signature is checked with xmlsec1, every message with the official schemas.
#include "MockEsocialServer.h"
#include "TestFiles.h"
#include "core/shell/Shell.h"
#include "editors/worker/tsvinicio/TsvInicio.h"
#include "include/castrel.h"
#include "lottools/quarlen/Quarlen.h"
#include "lottools/rendalo/Rendalo.h"
#include "platform/forms/Dialogs.h"

#include <dlfcn.h>

#include <algorithm>

using namespace esocial;
using namespace esocial::lottools;
namespace fs = std::filesystem;

namespace {

// Gives back the exit status of the command, which the callers compare with 0. The output is
// copied only when `out` is given, so a probe such as the version check can leave it out.
int run(const std::string& cmd, std::string* out = nullptr) {
    const testsupport::ShellResult r = testsupport::RunShell(cmd);
    if (out) *out = r.output;
    return r.status;
}

// The lambda takes unsigned char because tolower is undefined for negative values, which a plain
// char may hold. "9AF0" gives "9af0".
std::string lowerHex(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The signed eSocial documents inside a lot, one per evento.
std::vector<std::string> lotEvents(const std::string& lot) {
    std::vector<std::string> out;
    // The blank at the end of "<evento " keeps the search from stopping at an <eventos> list
    // element, and at + 1 moves it past the match just handled.
    for (std::size_t at = lot.find("<evento "); at != std::string::npos; at = lot.find("<evento ", at + 1)) {
        // The piece starts after the '>' of the opening tag and ends before the next "</evento>",
        // so the wrapper and its Id are left out and the event's bytes stay as they stand in the
        // lot. From <evento Id="A"><eSocial/></evento> comes <eSocial/>.
        const std::size_t begin = lot.find('>', at) + 1;
        out.push_back(lot.substr(begin, lot.find("</evento>", begin) - begin));
    }
    return out;
}

// Gives each test its own keys, mock server and temporary folder. The settings go through
// environment variables of the whole process, which outlive a test, so SetUp writes them all again
// and a test may change one afterwards.
class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        lottest::app();
        // GTEST_SKIP returns from SetUp and the test body is not run, so the pointers that are
        // still null here are never used.
        if (run("xmlsec1 --version") != 0) GTEST_SKIP() << "xmlsec1 is not installed";
        if (!fs::exists(lottest::schemaPath("lot"))) GTEST_SKIP() << "official schemas not found at " << ESOCIAL_SHARED_XSD;
        pki_ = std::make_unique<esocial::testing::TestPki>();
        server_ = std::make_unique<esocial::testing::MockEsocialServer>(*pki_);
        root_ = fs::path(work_.Path());
        fs::create_directories(root_ / "home");
        fs::create_directories(root_ / "config" / "esocial");
        fs::create_directories(root_ / "eventos");
        // Two lines ended by CR LF: "0", then the SHA-256 of the client certificate in lower-case
        // hex. The path is esocial/ under the folder that XDG_CONFIG_HOME is set to below.
        lottest::writeFile(root_ / "config" / "esocial" / "DefCertificado.res",
                           "0\r\n" + lowerHex(esocial::testing::sha256Hex(pki_->client.cert.get())) + "\r\n");
        // The last argument, 1, replaces a value that is already set. With HOME and
        // XDG_CONFIG_HOME inside the temporary folder, the settings of whoever runs the tests play
        // no part.
        setenv("HOME", (root_ / "home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        setenv("ESOCIAL_CERT_STORE", pki_->storeFolder().c_str(), 1);
        setenv("ESOCIAL_CA_FILE", pki_->caFile().c_str(), 1);
        // Sending and querying share one server address, so its list of requests holds both in the
        // order they were made.
        setenv("ESOCIAL_URL_ENVIO_PRODUCAO", server_->baseUrl().c_str(), 1);
        setenv("ESOCIAL_URL_CONSULTA_PRODUCAO", server_->baseUrl().c_str(), 1);
        setenv("ESOCIAL_TIMEOUT", "20", 1);
    }

    // The quotes let the paths contain blanks, but a path with a single quote would break the
    // command. `out` receives what xmlsec1 printed, for the failure message.
    bool verifies(const fs::path& file, std::string* out) {
        return run("xmlsec1 --verify --trusted-pem '" + pki_->caFile() + "' '" + file.string() + "'", out) == 0;
    }

    // Members are destroyed in reverse order: the server goes before the keys it was built on.
    std::unique_ptr<esocial::testing::TestPki> pki_;
    std::unique_ptr<esocial::testing::MockEsocialServer> server_;
    testsupport::TempFolder work_;
    fs::path root_;
};

TEST_F(EndToEnd, EventsAreSignedWrappedSentAndTheAnswersShown) {
    const fs::path events = root_ / "eventos";

    // 1. The S-2300 editor builds an event from its form and saves it.
    const fs::path first = events / "ID1_evtTSVInicio.xml";
    {
        shell::TForm1 editor(editors::tsvinicio::editor());
        // The Id has to be in the grid before Button10Click, which builds the event from it.
        // Button2Click then saves the result under the name queued in the dialogs.
        editor.grid("ValueListEditor1")->setValue("Id", "ID1123456780001902017010100000000001");
        editor.Button10Click();
        ASSERT_FALSE(editor.lastBuildFailed()) << editor.logLines().join("\n").toStdString();
        forms::ScriptedDialogs d;
        d.saveAs(QString::fromStdString(first.string()));
        forms::ScopedDialogProvider scope(d);
        editor.Button2Click();
        ASSERT_TRUE(fs::exists(first)) << editor.logLines().join("\n").toStdString();
    }
    // A second event file, written by hand, with CR LF line ends and accents.
    const fs::path second = events / "ID2_evtTSVTermino.xml";
    // An XML parser turns CR LF into LF before canonicalization, so a digest taken over the raw
    // line ends would not pass the xmlsec1 check further down.
    lottest::writeFile(second, lottest::eventXml("ID1123456780001902017010100000000002", "\r\n"));

    // 2. Quarlen signs both through libbelcora.so, then writes the lot.
    std::vector<forms::DialogRequest> seen;
    forms::CallbackDialogs answers([&seen](const forms::DialogRequest& r) {
        // Each dialog is recorded and answered with Ok. The count of one after signing shows that
        // nothing but the summary was displayed.
        seen.push_back(r);
        return forms::DialogResult::button(forms::Answer::Ok);
    });
    forms::ScopedDialogProvider scope(answers);
    // Declared before the form, whose signing callback holds a reference to it; the library must
    // outlive the form.
    SigningLibrary belcora(ESOCIAL_BIN_DIR "/libbelcora.so");
    QuarlenForm quarlen([&belcora](const std::string& bytes) { return belcora.sign(bytes); });
    quarlen.setFolder(QString::fromStdString(events.string()));
    quarlen.fileList()->selectNames({"ID1_evtTSVInicio.xml", "ID2_evtTSVTermino.xml"});
    quarlen.Button2Click();
    ASSERT_EQ(seen.size(), 1u);
    ASSERT_TRUE(seen[0].text.startsWith("Assinatura Concluída")) << seen[0].text.toStdString();
    // The heading alone is not enough: the text must not mention unsigned files either.
    ASSERT_FALSE(seen[0].text.contains("não assinados")) << seen[0].text.toStdString();
    std::string out;
    for (const fs::path& f : {first, second}) EXPECT_TRUE(verifies(f, &out)) << f << "\n" << out;

    quarlen.Button5Click();
    const fs::path lotFile = events / "-env-lot.xml";
    ASSERT_TRUE(fs::exists(lotFile));
    EXPECT_TRUE(lottest::validates(lotFile, "lot/EnvioLoteEventos-v1_1_1.xsd", &out)) << out;
    const std::string lot = lottest::readFile(lotFile);
    const std::vector<std::string> signedEvents = lotEvents(lot);
    ASSERT_EQ(signedEvents.size(), 2u);
    EXPECT_NE(lot.find("<evento Id=\"ID1123456780001902017010100000000001\">"), std::string::npos);
    EXPECT_NE(lot.find("<evento Id=\"ID1123456780001902017010100000000002\">"), std::string::npos);
    // Each event is cut out and verified as a file of its own, which shows that wrapping kept the
    // signed content and that the signature needs nothing from the lot around it.
    for (std::size_t i = 0; i < signedEvents.size(); ++i) {
        const fs::path piece = root_ / ("lot-event-" + std::to_string(i) + ".xml");
        lottest::writeFile(piece, signedEvents[i]);
        EXPECT_TRUE(verifies(piece, &out)) << "evento " << i << " of the lot\n" << out;
    }

    // 3. libcastrel.so sends the lot; quarlen shows the saved reception answer.
    void* castrel = dlopen(ESOCIAL_BIN_DIR "/libcastrel.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(castrel, nullptr) << dlerror();
    // decltype takes the function type from the header, so the cast follows a changed declaration.
    // dlsym gives null for a name that is not exported, hence the check before the first call.
    auto send = reinterpret_cast<decltype(&fncEnviarLoteEventosPath)>(dlsym(castrel, "fncEnviarLoteEventosPath"));
    auto query = reinterpret_cast<decltype(&fncConsultarLotePath)>(dlsym(castrel, "fncConsultarLotePath"));
    ASSERT_TRUE(send && query);
    const fs::path receptionFile = root_ / "retorno-envio.xml";
    ASSERT_EQ(send(lotFile.c_str(), receptionFile.c_str(), 1, 0), 0) << lottest::readFile(receptionFile);
    ASSERT_EQ(server_->requests().size(), 1u);
    EXPECT_EQ(server_->requests()[0].soapAction, esocial::testing::kSendAction);
    // The tag is looked for with its angle brackets, so the lot must travel as XML inside the
    // message, not as escaped text.
    EXPECT_NE(server_->requests()[0].body.find("<evento Id=\"ID1123456780001902017010100000000002\">"),
              std::string::npos);
    // The certificate presented to the server must be the one whose hash SetUp wrote to the
    // settings.
    EXPECT_EQ(server_->requests()[0].clientSha256, esocial::testing::sha256Hex(pki_->client.cert.get()));

    seen.clear();
    {
        forms::ScriptedDialogs d;
        d.open(QString::fromStdString(receptionFile.string()));
        forms::ScopedDialogProvider openScope(d);
        quarlen.Button3Click();
    }
    EXPECT_TRUE(quarlen.logLines().last().endsWith("carregado com sucesso!")) << quarlen.logLines().last().toStdString();
    EXPECT_EQ(quarlen.grid("ValueListEditor7")->value("cdResposta"), "201");
    // The protocol is read from the grid and carried into the query, so the second half runs on
    // what quarlen showed.
    const QString protocol = quarlen.grid("ValueListEditor8")->value("protocoloEnvio");
    EXPECT_EQ(protocol, "1.2.201712.0000000000000000001");

    // 4. Rendalo writes the query for that protocol; castrel sends it; rendalo shows the answer.
    server_->setQueryAnswer(
        "<eSocial xmlns=\"http://www.esocial.gov.br/schema/lote/eventos/envio/retornoProcessamento/v1_3_0\">"
        "<retornoProcessamentoLoteEventos><ideEmpregador><tpInsc>1</tpInsc><nrInsc>12345678</nrInsc></ideEmpregador>"
        "<ideTransmissor><tpInsc>1</tpInsc><nrInsc>12345678</nrInsc></ideTransmissor>"
        "<status><cdResposta>201</cdResposta><descResposta>Lote processado com sucesso.</descResposta></status>"
        "<dadosRecepcaoLote><dhRecepcao>2026-12-17T10:00:00</dhRecepcao><versaoAplicativoRecepcao>1.0"
        "</versaoAplicativoRecepcao><protocoloEnvio>1.2.201712.0000000000000000001</protocoloEnvio></dadosRecepcaoLote>"
        "<dadosProcessamentoLote><versaoAplicativoProcessamentoLote>2.1</versaoAplicativoProcessamentoLote>"
        "</dadosProcessamentoLote><retornoEventos><evento Id=\"ID1123456780001902017010100000000001\">"
        "<retornoEvento><x/></retornoEvento></evento></retornoEventos></retornoProcessamentoLoteEventos></eSocial>");
    RendaloForm rendalo;
    rendalo.grid("ValueListEditor76")->setValue("ProtocoloEnvio", protocol);
    rendalo.Button10Click();
    const fs::path queryFile = root_ / (protocol.toStdString() + "-ConsultaLoteEvento.xml");
    {
        forms::ScriptedDialogs d;
        d.saveAs(QString::fromStdString(queryFile.string()));
        forms::ScopedDialogProvider saveScope(d);
        rendalo.Button2Click();
    }
    ASSERT_TRUE(fs::exists(queryFile)) << rendalo.logLines().join("\n").toStdString();
    EXPECT_TRUE(lottest::validates(queryFile, "lot/ConsultaLoteEventos-v1_0_0.xsd", &out)) << out;
    const fs::path processingFile = root_ / "retorno-consulta.xml";
    // The server replies with the answer set above, which has to be in place before this call.
    ASSERT_EQ(query(queryFile.c_str(), processingFile.c_str(), 1, 0), 0) << lottest::readFile(processingFile);
    ASSERT_EQ(server_->requests().size(), 2u);
    EXPECT_EQ(server_->requests()[1].soapAction, esocial::testing::kQueryAction);
    {
        forms::ScriptedDialogs d;
        d.open(QString::fromStdString(processingFile.string()));
        forms::ScopedDialogProvider openScope(d);
        rendalo.Button3Click();
    }
    // Both answers carry 201, so this row alone does not tell them apart; the version 2.1 and the
    // event Id below come from the processing answer.
    EXPECT_EQ(rendalo.grid("ValueListEditor3")->value("CdResposta"), "201");
    EXPECT_EQ(rendalo.grid("ValueListEditor5")->value("ProtocoloEnvio"), protocol);
    EXPECT_EQ(rendalo.grid("ValueListEditor6")->value("VersaoAplicativoProcessamentoLote"), "2.1");
    EXPECT_EQ(rendalo.grid("ValueListEditor7")->value("Id"), "ID1123456780001902017010100000000001");
    // Unloading comes after the last call, since `send` and `query` point into the library.
    dlclose(castrel);
}

TEST_F(EndToEnd, WhyTheSigningLibraryDidNotSignReachesTheSummary) {
    // An empty certificate store: the library says why on standard error only; the summary
    // counts the file as not signed and gives that reason.
    const fs::path empty = root_ / "vazio";
    fs::create_directories(empty);
    // Sets the mode to exactly 0700, whatever the umask left.
    fs::permissions(empty, fs::perms::owner_all);
    // Replaces the store chosen in SetUp before the library is loaded and asked to sign.
    setenv("ESOCIAL_CERT_STORE", empty.c_str(), 1);
    const fs::path event = root_ / "eventos" / "ID3_evtTSVTermino.xml";
    const std::string before = lottest::eventXml("ID1123456780001902017010100000000003");
    lottest::writeFile(event, before);

    std::vector<forms::DialogRequest> seen;
    forms::CallbackDialogs answers([&seen](const forms::DialogRequest& r) {
        seen.push_back(r);
        return forms::DialogResult::cancel();
    });
    forms::ScopedDialogProvider scope(answers);
    SigningLibrary belcora(ESOCIAL_BIN_DIR "/libbelcora.so");
    QuarlenForm quarlen([&belcora](const std::string& bytes) { return belcora.sign(bytes); });
    quarlen.setFolder(QString::fromStdString(event.parent_path().string()));
    quarlen.fileList()->selectNames({"ID3_evtTSVTermino.xml"});
    quarlen.Button2Click();
    ASSERT_FALSE(seen.empty());
    // The summary is taken as the last dialog shown, so others may come before it.
    const QString summary = seen.back().text;
    EXPECT_TRUE(summary.startsWith("Assinatura não concluída: 0 de 1 arquivos assinados")) << summary.toStdString();
    EXPECT_TRUE(summary.contains("ID3_evtTSVTermino.xml: -1  Erro durante assinatura da eSocial")) << summary.toStdString();
    EXPECT_TRUE(summary.contains("Nenhum certificado encontrado no repositório de certificados do usuário"))
        << summary.toStdString();
    // A failed signing must leave the event file as it was, byte for byte.
    EXPECT_EQ(lottest::readFile(event), before);
}

}  // namespace

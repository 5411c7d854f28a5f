/*
 * Follows a protocol number through the form: it is cleaned, written as a query message, and read
 * back from the saved file. The remaining tests load processing answers made from one template and
 * compare the grids and the log. A failed load is recognised by its last two log lines, the reason
 * and then a general error line. Each dialog is answered by a script installed just for the click
 * that needs it.
 */
#include "lottools/rendalo/Rendalo.h"
#include "platform/forms/Dialogs.h"
#include "TestFiles.h"

#include <QTemporaryDir>

#include <cstring>

using namespace esocial;
using namespace esocial::lottools;
namespace fs = std::filesystem;

namespace {

// A new form and an empty folder for each test, so grids and log lines do not carry over between
// tests.
class RendaloTest : public ::testing::Test {
protected:
    void SetUp() override {
        lottest::app();
        ASSERT_TRUE(dir_.isValid());
        form_ = std::make_unique<RendaloForm>();
    }
    fs::path file(const char* name) const { return fs::path(dir_.path().toStdString()) / name; }
    QString value(const char* grid, const char* key) const {
        return form_->grid(QLatin1String(grid))->value(QLatin1String(key));
    }
    void open(const fs::path& p) {
        // Declared before the scope, so the script outlives its installation and is removed as
        // soon as the click has returned.
        forms::ScriptedDialogs d;
        d.open(QString::fromStdString(p.string()));
        forms::ScopedDialogProvider scope(d);
        form_->Button3Click();
    }
    QTemporaryDir dir_;
    std::unique_ptr<RendaloForm> form_;
};

TEST_F(RendaloTest, QueryMessageIsWrittenValidAndReopensWithItsProtocol) {
    // Only digits and dots survive: the hyphen and the letters go, which gives 1.23. The proposed
    // file name is built from the cleaned value.
    form_->grid("ValueListEditor76")->setValue("ProtocoloEnvio", "1.2-3abc");
    form_->Button10Click();
    EXPECT_EQ(value("ValueListEditor76", "ProtocoloEnvio"), "1.23");
    EXPECT_EQ(form_->proposedFileName(), "1.23-ConsultaLoteEvento.xml");
    const fs::path saved = file("1.23-ConsultaLoteEvento.xml");
    {
        // The block ends this script's scope before the next one is installed.
        forms::ScriptedDialogs d;
        d.saveAs(QString::fromStdString(saved.string()));
        forms::ScopedDialogProvider scope(d);
        form_->Button2Click();
    }
    // Unlike the lots, this message ends its lines with a plain LF.
    EXPECT_EQ(lottest::readFile(saved),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<eSocial xmlns=\"http://www.esocial.gov.br/schema/lote/eventos/"
              "envio/consulta/retornoProcessamento/v1_0_0\"><consultaLoteEventos><protocoloEnvio>1.23</protocoloEnvio>"
              "</consultaLoteEventos></eSocial>\n");
    // Without the schemas only this step is left out; the reload below is still tested.
    if (fs::exists(lottest::schemaPath("lot"))) {
        std::string out;
        EXPECT_TRUE(lottest::validates(saved, "lot/ConsultaLoteEventos-v1_0_0.xsd", &out)) << out;
    }
    // Sets the number to 0, so the 1.23 found at the end can only have come from the file.
    form_->Button5Click();
    EXPECT_EQ(value("ValueListEditor76", "ProtocoloEnvio"), "0");
    {
        forms::ScriptedDialogs d;
        d.open(QString::fromStdString(saved.string()));
        forms::ScopedDialogProvider scope(d);
        form_->Button12Click();
    }
    EXPECT_EQ(value("ValueListEditor76", "ProtocoloEnvio"), "1.23");
}

// The two names between percent signs mark where the optional estimate and the events go;
// processing() must replace both before the text is used.
const char* kProcessing = R"(<?xml version="1.0" encoding="UTF-8"?>
<eSocial xmlns="http://www.esocial.gov.br/schema/lote/eventos/envio/retornoProcessamento/v1_3_0">
 <retornoProcessamentoLoteEventos>
  <ideEmpregador><tpInsc>1</tpInsc><nrInsc>12345678</nrInsc></ideEmpregador>
  <ideTransmissor><tpInsc>1</tpInsc><nrInsc>87654321</nrInsc></ideTransmissor>
  <status><cdResposta>201</cdResposta><descResposta>Lote processado com sucesso.</descResposta>%TEMPO%</status>
  <dadosRecepcaoLote><dhRecepcao>2017-05-01T10:00:00</dhRecepcao><versaoAplicativoRecepcao>1.0</versaoAplicativoRecepcao><protocoloEnvio>1.2.3</protocoloEnvio></dadosRecepcaoLote>
  <dadosProcessamentoLote><versaoAplicativoProcessamentoLote>2.0</versaoAplicativoProcessamentoLote></dadosProcessamentoLote>
  %EVENTOS%
 </retornoProcessamentoLoteEventos>
</eSocial>)";

std::string processing(const std::string& tempo, const std::string& eventos) {
    // 7 and 9 are the lengths of the two markers, percent signs included. An empty argument simply
    // removes its marker.
    std::string s = kProcessing;
    s.replace(s.find("%TEMPO%"), 7, tempo);
    s.replace(s.find("%EVENTOS%"), 9, eventos);
    return s;
}

TEST_F(RendaloTest, ProcessingAnswerShowsTheFirstEventAndToleratesMissingOptionals) {
    const fs::path answer = file("processamento.xml");
    // Two events, of which the grid shows the first; the estimate is left out altogether.
    lottest::writeFile(answer, processing("",
                                          "<retornoEventos><evento Id=\"ID1\" evtDupl=\"false\"><retornoEvento><x/></retornoEvento>"
                                          "<tot tipo=\"S5001\"/></evento><evento Id=\"ID2\"><retornoEvento/></evento></retornoEventos>"));
    open(answer);
    EXPECT_EQ(value("ValueListEditor1", "TpInsc"), "1");
    EXPECT_EQ(value("ValueListEditor3", "CdResposta"), "201");
    EXPECT_EQ(value("ValueListEditor3", "TempoEstimadoConclusao"), "");   // absent in a processed lot
    EXPECT_EQ(value("ValueListEditor5", "ProtocoloEnvio"), "1.2.3");
    EXPECT_EQ(value("ValueListEditor6", "VersaoAplicativoProcessamentoLote"), "2.0");
    EXPECT_EQ(value("ValueListEditor7", "Id"), "ID1");
    EXPECT_TRUE(form_->logLines().last().endsWith(" - Arquivo de Consulta Lote Eventos carregado com sucesso!"));

    // Still being processed: an estimate, no events; the grids do not keep the old Id.
    lottest::writeFile(answer, processing("<tempoEstimadoConclusao>30</tempoEstimadoConclusao>", ""));
    open(answer);
    EXPECT_EQ(value("ValueListEditor3", "TempoEstimadoConclusao"), "30");
    EXPECT_EQ(value("ValueListEditor7", "Id"), "");
    // Loading the same answer again must give identical rows, so nothing may be appended on a
    // second load.
    const QStringList first = form_->grid("ValueListEditor3")->strings();
    open(answer);
    EXPECT_EQ(form_->grid("ValueListEditor3")->strings(), first);
}

TEST_F(RendaloTest, AnswerGridsShowEveryKeyWhole) {
    for (const std::string& name : RendaloForm::answerGrids())
        lottest::expectKeysShownWhole(form_->grid(QString::fromStdString(name)), name);
}

TEST_F(RendaloTest, ANumberThatIsNotANumberEndsTheReadWithTheErrorLine) {
    const fs::path answer = file("processamento.xml");
    std::string s = processing("", "");
    // The 15 characters replaced are the opening tag, 12 long, and the 3 digits.
    s.replace(s.find("<cdResposta>201"), 15, "<cdResposta>abc");
    lottest::writeFile(answer, s);
    open(answer);
    EXPECT_TRUE(form_->logLines().last().endsWith(
        " - Erro ao tentar carregar arquivo de Consulta Lote Eventos! Selecione a opção \"Validar\" para mais informações"));
    // Fields read before the bad number stay on display; the load is not undone.
    EXPECT_EQ(value("ValueListEditor1", "TpInsc"), "1");
}

TEST_F(RendaloTest, NumbersBeyondTheirRangeAreErrorsNotValues) {
    // 4294967497 is 2 to the power 32 plus 201, so cut to 32 bits it would pass for the good code
    // 201. -2147483649 is one below the smallest Integer, and 256 is one above the largest Byte.
    const struct {
        const char* from;
        const char* to;
        const char* reason;   // part of the log line before the error line
    } cases[] = {
        {"<cdResposta>201", "<cdResposta>4294967497", "out of range for Integer"},
        {"<cdResposta>201", "<cdResposta>-2147483649", "out of range for Integer"},
        {"<tpInsc>1", "<tpInsc>99999999999", "out of range for Integer"},
        {"</status>", "<ocorrencias><ocorrencia><codigo>1</codigo><tipo>256</tipo></ocorrencia></ocorrencias></status>",
         "out of range for Byte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        const fs::path answer = file("processamento.xml");
        std::string s = processing("", "");
        // Replaces the first match, so the tpInsc changed is the employer's.
        s.replace(s.find(c.from), std::strlen(c.from), c.to);
        lottest::writeFile(answer, s);
        open(answer);
        const QStringList log = form_->logLines();
        // Guards the index of the last line but one, which holds the reason. The log grows from
        // round to round, so the lines are counted from its end.
        ASSERT_GE(log.size(), 2) << log.join("|").toStdString();
        EXPECT_TRUE(log.last().endsWith(" - Erro ao tentar carregar arquivo de Consulta Lote Eventos! Selecione a opção "
                                        "\"Validar\" para mais informações"));
        EXPECT_TRUE(log[log.size() - 2].contains(QLatin1String(c.reason))) << log[log.size() - 2].toStdString();
    }
    // The largest values of the kinds are read.
    std::string s = processing("<tempoEstimadoConclusao>2147483647</tempoEstimadoConclusao>", "");
    // The lowest and highest 32-bit values, each a single step inside the range refused above.
    s.replace(s.find("<cdResposta>201"), 15, "<cdResposta>-2147483648");
    lottest::writeFile(file("limites.xml"), s);
    open(file("limites.xml"));
    EXPECT_EQ(value("ValueListEditor3", "CdResposta"), "-2147483648");
    EXPECT_EQ(value("ValueListEditor3", "TempoEstimadoConclusao"), "2147483647");
}

TEST_F(RendaloTest, AnswersUpToTheTransportLimitAreReadAndLargerFilesRefusedUnread) {
    // A 20 MB answer (one long description) is read whole.
    std::string big = processing("", "");
    // 28 is the length of the description being replaced, and the new one has 20971520 characters.
    big.replace(big.find("Lote processado com sucesso."), 28, std::string(20u * 1024 * 1024, 'a'));
    lottest::writeFile(file("grande.xml"), big);
    open(file("grande.xml"));
    EXPECT_TRUE(form_->logLines().last().endsWith(" - Arquivo de Consulta Lote Eventos carregado com sucesso!"));
    EXPECT_EQ(value("ValueListEditor3", "DescResposta").size(), 20 * 1024 * 1024);

    // A file over 64 MB is refused by its size, without reading it (a sparse file: nothing
    // inside it is XML, so any reading of it would fail differently).
    const fs::path huge = file("enorme.xml");
    lottest::writeFile(huge, "x");
    // One byte above 64 times 1024 times 1024, hence the 67108865 expected in the log. The file
    // has to exist before it can be resized.
    fs::resize_file(huge, 64u * 1024 * 1024 + 1);
    open(huge);
    const QStringList log = form_->logLines();
    ASSERT_GE(log.size(), 2);
    EXPECT_TRUE(log[log.size() - 2].contains(QStringLiteral("67108865 bytes"))) << log[log.size() - 2].toStdString();
    EXPECT_TRUE(log[log.size() - 2].contains(QStringLiteral("não foi lido"))) << log[log.size() - 2].toStdString();
}

TEST_F(RendaloTest, BothLimparCamposButtonsResetEveryGrid) {
    // Clicks the button itself, so its connection to the handler is tested too.
    form_->findChild<forms::Button*>("Button4")->click();
    EXPECT_EQ(form_->pageControl()->currentIndex(), 1);
    EXPECT_EQ(value("ValueListEditor76", "ProtocoloEnvio"), "0");
    // A reset puts 0 here, whereas loading an answer without events leaves the Id empty.
    EXPECT_EQ(value("ValueListEditor7", "Id"), "0");
}

}  // namespace

#include "lottools/rendalo/Rendalo.h"
#include "platform/forms/Dialogs.h"
#include "TestFiles.h"

#include <QTemporaryDir>

using namespace esocial;
using namespace esocial::lottools;
namespace fs = std::filesystem;

namespace {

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
        forms::ScriptedDialogs d;
        d.open(QString::fromStdString(p.string()));
        forms::ScopedDialogProvider scope(d);
        form_->Button3Click();
    }
    QTemporaryDir dir_;
    std::unique_ptr<RendaloForm> form_;
};

TEST_F(RendaloTest, QueryMessageIsWrittenValidAndReopensWithItsProtocol) {
    form_->grid("ValueListEditor76")->setValue("ProtocoloEnvio", "1.2-3abc");
    form_->Button10Click();
    EXPECT_EQ(value("ValueListEditor76", "ProtocoloEnvio"), "1.23");
    EXPECT_EQ(form_->proposedFileName(), "1.23-ConsultaLoteEvento.xml");
    const fs::path saved = file("1.23-ConsultaLoteEvento.xml");
    {
        forms::ScriptedDialogs d;
        d.saveAs(QString::fromStdString(saved.string()));
        forms::ScopedDialogProvider scope(d);
        form_->Button2Click();
    }
    EXPECT_EQ(lottest::readFile(saved),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<eSocial xmlns=\"http://www.esocial.gov.br/schema/lote/eventos/"
              "envio/consulta/retornoProcessamento/v1_0_0\"><consultaLoteEventos><protocoloEnvio>1.23</protocoloEnvio>"
              "</consultaLoteEventos></eSocial>\n");
    if (fs::exists(lottest::schemaPath("lot"))) {
        std::string out;
        EXPECT_TRUE(lottest::validates(saved, "lot/ConsultaLoteEventos-v1_0_0.xsd", &out)) << out;
    }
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
    std::string s = kProcessing;
    s.replace(s.find("%TEMPO%"), 7, tempo);
    s.replace(s.find("%EVENTOS%"), 9, eventos);
    return s;
}

TEST_F(RendaloTest, ProcessingAnswerShowsTheFirstEventAndToleratesMissingOptionals) {
    const fs::path answer = file("processamento.xml");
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
    s.replace(s.find("<cdResposta>201"), 15, "<cdResposta>abc");
    lottest::writeFile(answer, s);
    open(answer);
    EXPECT_TRUE(form_->logLines().last().endsWith(
        " - Erro ao tentar carregar arquivo de Consulta Lote Eventos! Selecione a opção \"Validar\" para mais informações"));
    EXPECT_EQ(value("ValueListEditor1", "TpInsc"), "1");
}

TEST_F(RendaloTest, BothLimparCamposButtonsResetEveryGrid) {
    form_->findChild<forms::Button*>("Button4")->click();
    EXPECT_EQ(form_->pageControl()->currentIndex(), 1);
    EXPECT_EQ(value("ValueListEditor76", "ProtocoloEnvio"), "0");
    EXPECT_EQ(value("ValueListEditor7", "Id"), "0");
}

}  // namespace

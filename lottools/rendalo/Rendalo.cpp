/*
 * Extends the query editor with a page that loads a saved answer file into grids, and starts the
 * application. One declaration lays out the tabs and grids, and a separate table ties grid rows to
 * paths in the answer document; the two meet only through grid and row names. Opening a file
 * clears those grids, reads the document through the table, then shows the file in the viewer and
 * logs the outcome.
 */
#include "lottools/rendalo/Rendalo.h"

#include "lottools/common/LotBindings.h"
#include "lottools/common/LotForms.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Language.h"

#include <QApplication>
#include <QFile>
#include <QVBoxLayout>

namespace esocial::lottools {

namespace {

const char* const kTitle = "Consulta Lote Eventos";

// Two outer tabs; the second nests five more under its own grid. A row declared here needs an
// entry with the same grid and row name in answerTable() to receive a value.
std::vector<TabDecl> answerTabs() {
    return {{"IdeEmpregador", {{"ValueListEditor1", {{"TpInsc", ""}, {"NrInsc", ""}}}}, {}},
            {"IdeTransmissor",
             {{"ValueListEditor2", {{"TpInsc", ""}, {"NrInsc", ""}}}},
             {{"Status", {{"ValueListEditor3", {{"CdResposta", ""}, {"DescResposta", ""}, {"TempoEstimadoConclusao", ""}}}}, {}},
              {"Ocorrencias",
               {{"ValueListEditor4", {{"Codigo", ""}, {"Descricao", ""}, {"Tipo", ""}, {"Localizacao", ""}}}},
               {}},
              {"DadosRecepcaoLote",
               {{"ValueListEditor5", {{"DhRecepcao", ""}, {"VersaoAplicativoRecepcao", ""}, {"ProtocoloEnvio", ""}}}},
               {}},
              {"DadosProcessamentoLote", {{"ValueListEditor6", {{"VersaoAplicativoProcessamentoLote", ""}}}}, {}},
              {"RetornoEventos", {{"ValueListEditor7", {{"Id", ""}}}}, {}}}}};
}

}  // namespace

// Paths run from the answer's content down to one value, with @ marking an attribute. The #0 steps
// index a list, so of several ocorrencias or retornoEventos entries just the one at index 0 has
// rows here.
const std::vector<AnswerRow>& RendaloForm::answerTable() {
    static const std::vector<AnswerRow> rows = {
        {"ValueListEditor1", "TpInsc", "ideEmpregador/tpInsc", ValueKind::Integer},
        {"ValueListEditor1", "NrInsc", "ideEmpregador/nrInsc", ValueKind::Text},
        {"ValueListEditor2", "TpInsc", "ideTransmissor/tpInsc", ValueKind::Integer},
        {"ValueListEditor2", "NrInsc", "ideTransmissor/nrInsc", ValueKind::Text},
        {"ValueListEditor3", "CdResposta", "status/cdResposta", ValueKind::Integer},
        {"ValueListEditor3", "DescResposta", "status/descResposta", ValueKind::Text},
        {"ValueListEditor3", "TempoEstimadoConclusao", "status/tempoEstimadoConclusao", ValueKind::Integer},
        {"ValueListEditor4", "Codigo", "status/ocorrencias/#0/codigo", ValueKind::Integer},
        {"ValueListEditor4", "Descricao", "status/ocorrencias/#0/descricao", ValueKind::Text},
        {"ValueListEditor4", "Tipo", "status/ocorrencias/#0/tipo", ValueKind::Byte},
        {"ValueListEditor4", "Localizacao", "status/ocorrencias/#0/localizacao", ValueKind::Text},
        {"ValueListEditor5", "DhRecepcao", "dadosRecepcaoLote/dhRecepcao", ValueKind::Text},
        {"ValueListEditor5", "VersaoAplicativoRecepcao", "dadosRecepcaoLote/versaoAplicativoRecepcao", ValueKind::Text},
        {"ValueListEditor5", "ProtocoloEnvio", "dadosRecepcaoLote/protocoloEnvio", ValueKind::Text},
        {"ValueListEditor6", "VersaoAplicativoProcessamentoLote",
         "dadosProcessamentoLote/versaoAplicativoProcessamentoLote", ValueKind::Text},
        {"ValueListEditor7", "Id", "retornoEventos/#0/@Id", ValueKind::Text},
    };
    return rows;
}

// Taken from the tab declaration, so a grid added there is also cleared before the next load
// without a second list to maintain.
std::vector<std::string> RendaloForm::answerGrids() { return gridNames(answerTabs()); }

RendaloForm::RendaloForm(QWidget* parent) : shell::TForm1(editors::rendalo::editor(), parent) {
    answerTab_ = new QWidget(pageControl());
    answerTab_->setObjectName(QStringLiteral("TabSheet2"));
    auto* layout = new QVBoxLayout(answerTab_);
    auto* page = new QWidget(answerTab_);
    page->setObjectName(QStringLiteral("AnswerGrids"));
    shell::fillGridPage(page, {}, answerTabs());
    layout->addWidget(page, 1);
    // The panel has to exist before the connect calls below, which look its buttons up by name.
    layout->addWidget(buttonPanel(answerTab_, {{"Button3", "Abrir"}, {"Button4", "Limpar Campos"}}));
    pageControl()->addTab(answerTab_, QStringLiteral("Retorno da consulta lote eventos eSocial  (RetConsultaLoteEventos)"));
    connect(button(QStringLiteral("Button3")), &QPushButton::clicked, this, &RendaloForm::Button3Click);
    connect(button(QStringLiteral("Button4")), &QPushButton::clicked, this, &RendaloForm::Button5Click);
}

void RendaloForm::Button3Click() {
    forms::DialogRequest req;
    req.kind = forms::DialogKind::OpenFile;
    req.title = QStringLiteral("Abrir");
    const forms::DialogResult res = forms::dialogs().ask(this, req);
    // Cancelling, or accepting with no file name, leaves the current page, grids and loaded answer
    // untouched.
    if (!res.accepted() || res.value.isEmpty()) return;
    pageControl()->setCurrentIndex(0);
    try {
        // Clearing comes first so that rows absent from the new file do not keep values of the
        // previous one. If readAnswer throws, the assignment never happens: answer_ still holds
        // the earlier document although the grids were cleared.
        clearGrids(answerGrids(), gridLookup());
        answer_ = readAnswer(processingAnswerModule(), QFile::encodeName(res.value).toStdString(), answerTable(),
                             gridLookup());
        // Reached only after a successful read, so a file that fails to load is not opened in the
        // viewer from here.
        viewer()->navigate(res.value);
        log(QStringLiteral(" - Arquivo de ") + QLatin1String(kTitle) + QStringLiteral(" carregado com sucesso!"));
    } catch (const std::exception& e) {
        // What went wrong first, then the usual line.
        log(QStringLiteral(" - ") + QString::fromUtf8(e.what()));
        log(QStringLiteral(" - Erro ao tentar carregar arquivo de ") + QLatin1String(kTitle) +
            QStringLiteral("! Selecione a opção \"Validar\" para mais informações"));
    } catch (...) {
        // An exception outside std::exception carries no text to show, so just the usual line is
        // logged.
        log(QStringLiteral(" - Erro ao tentar carregar arquivo de ") + QLatin1String(kTitle) +
            QStringLiteral("! Selecione a opção \"Validar\" para mais informações"));
    }
}

int runRendalo(int argc, char** argv) {
    // Qt needs the application object before any widget. Since locals are destroyed in reverse
    // order, the form also goes away before it.
    QApplication app(argc, argv);
    forms::useBrazilianPortuguese();
    QApplication::setApplicationName(QStringLiteral("rendalo"));
    RendaloForm form;
    form.showForm();
    return app.exec();
}

}  // namespace esocial::lottools

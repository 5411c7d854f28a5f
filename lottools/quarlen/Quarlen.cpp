/*
 * Runs the window in which a user signs event files, packs them into a lot and opens the answer to
 * a lot. runQuarlen loads the signing library first and hands the form a function that calls it.
 * The lot handlers take the files selected in the list, read the header from the grids through
 * cleanedHeader, and write the lot into the folder on show. The answer handler works the other
 * way, filling grids from a file by way of answerTable. Grids and panel buttons are found by name,
 * so declarations and lookups must use the same names.
 */
#include "lottools/quarlen/Quarlen.h"

#include "core/validation/Validation.h"
#include "lottools/common/LotBindings.h"
#include "lottools/common/LotForms.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Language.h"
#include "platform/xml/XmlRuntime.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

namespace esocial::lottools {

namespace {

const char* const kWindowCaption = "Quarlen - Lote de eventos do eSocial";
const char* const kLogTitle = "Mensagem de envio de lote do eSocial";

std::string localPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Binary mode keeps the bytes as they are in the file. The signer gets them whole, declaration
// included, whereas the text of a LotEvent starts only at its root.
std::string readBytes(const QString& path) {
    std::ifstream in(localPath(path), std::ios::binary);
    if (!in) throw std::runtime_error("Não foi possível ler o arquivo " + path.toStdString());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string trimmed(const std::string& text) { return QString::fromUtf8(text).trimmed().toStdString(); }

std::vector<GridDecl> lotTopGrids() { return {{"ValueListEditor76", {{"Grupo", "1"}}}}; }

// Each entry gives a tab's name, its own grids and its sub-tabs; each grid row is a key with its
// starting value. cleanedHeader asks for these grids by name and takes a missing one as empty, so
// a renamed grid silently drops its tpInsc and nrInsc from the lot.
std::vector<TabDecl> lotTabs() {
    return {{"EnvioLoteEventos",
             {},
             {{"IdeEmpregador", {{"ValueListEditor4", {{"TpInsc", "1"}, {"NrInsc", "12345678000190"}}}}, {}},
              {"IdeTransmissor", {{"ValueListEditor5", {{"TpInsc", "1"}, {"NrInsc", "12345678000190"}}}}, {}},
              {"Eventos", {{"ValueListEditor6", {{"Id", "ID1123456780000002017010100000000000001"}}}}, {}}}}};
}

std::vector<TabDecl> answerTabs() {
    return {{"IdeEmpregador", {{"ValueListEditor1", {{"tpInsc", ""}, {"nrInsc", ""}}}}, {}},
            {"IdeTransmissor", {{"ValueListEditor2", {{"tpInsc", ""}, {"nrInsc", ""}}}}, {}},
            {"Status",
             {{"ValueListEditor7", {{"cdResposta", ""}, {"descResposta", ""}, {"dhRecepcao", ""}}}},
             {{"ocorrencias", {{"ValueListEditor3", {{"codigo", ""}, {"descricao", ""}, {"localizacao", ""}}}}, {}}}},
            {"DadosRecepcao",
             {{"ValueListEditor8", {{"dhRecepcao", ""}, {"versaoAplicativoRecepcao", ""}, {"protocoloEnvio", ""}}}},
             {}}};
}

}  // namespace

// Links each answer grid row to the path of its value in the reception answer and to the type it
// is read as. The occurrence rows name only #0, so one occurrence has a place in the grid. The
// table is built on the first call and lives until exit, so the returned reference stays valid.
const std::vector<AnswerRow>& QuarlenForm::answerTable() {
    static const std::vector<AnswerRow> rows = {
        {"ValueListEditor1", "TpInsc", "ideEmpregador/tpInsc", ValueKind::Integer},
        {"ValueListEditor1", "NrInsc", "ideEmpregador/nrInsc", ValueKind::Text},
        {"ValueListEditor2", "TpInsc", "ideTransmissor/tpInsc", ValueKind::Integer},
        {"ValueListEditor2", "NrInsc", "ideTransmissor/nrInsc", ValueKind::Text},
        {"ValueListEditor7", "CdResposta", "status/cdResposta", ValueKind::Integer},
        {"ValueListEditor7", "DescResposta", "status/descResposta", ValueKind::Text},
        {"ValueListEditor3", "Codigo", "status/ocorrencias/#0/codigo", ValueKind::Integer},
        {"ValueListEditor3", "Descricao", "status/ocorrencias/#0/descricao", ValueKind::Text},
        {"ValueListEditor3", "Tipo", "status/ocorrencias/#0/tipo", ValueKind::Byte},
        {"ValueListEditor3", "Localizacao", "status/ocorrencias/#0/localizacao", ValueKind::Text},
        {"ValueListEditor8", "DhRecepcao", "dadosRecepcaoLote/dhRecepcao", ValueKind::Text},
        {"ValueListEditor8", "VersaoAplicativoRecepcao", "dadosRecepcaoLote/versaoAplicativoRecepcao", ValueKind::Text},
        {"ValueListEditor8", "ProtocoloEnvio", "dadosRecepcaoLote/protocoloEnvio", ValueKind::Text},
    };
    return rows;
}

// Derived from answerTabs, so a grid added there is cleared too. The order is ValueListEditor1, 2,
// 7, 3, 8: the grid nested under Status follows the one of Status itself.
std::vector<std::string> QuarlenForm::answerGrids() { return gridNames(answerTabs()); }

// Widgets are made with a parent, so Qt deletes them with the form and the raw pointers kept in
// members need no cleanup.
QuarlenForm::QuarlenForm(Signer signer, QWidget* parent)
    : shell::ShellForm(QString::fromUtf8(kWindowCaption), QStringLiteral("Formatado para Pacote de Comunicação v1.4.0"),
                       QStringLiteral("Conforme Manual - Maio 2017"), parent),
      signer_(std::move(signer)) {
    // The lot tab.
    lotTab_ = new QWidget(pageControl());
    lotTab_->setObjectName(QStringLiteral("TabSheet86"));
    auto* lotLayout = new QVBoxLayout(lotTab_);
    auto* grids = new QWidget(lotTab_);
    grids->setObjectName(QStringLiteral("LotGrids"));
    shell::fillGridPage(grids, lotTopGrids(), lotTabs());
    lotLayout->addWidget(grids, 1);

    auto* box = new QGroupBox(QStringLiteral(" Selecione os arquivos do eSocial desejados: "), lotTab_);
    auto* boxLayout = new QVBoxLayout(box);
    auto* lists = new QHBoxLayout;
    folders_ = new forms::DirectoryListBox(QStringLiteral("DirectoryListBox1"), box);
    files_ = new forms::FileListBox(QStringLiteral("FileListBox1"), box);
    lists->addWidget(folders_, 1);
    lists->addWidget(files_, 1);
    auto* commands = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* b2 = new forms::Button(QStringLiteral("Button2"), QStringLiteral("Assinar arquivos selecionados"), box);
    auto* b5 = new forms::Button(QStringLiteral("Button5"), QStringLiteral("Gerar Lote dos arquivos Assinados"), box);
    auto* b61 = new forms::Button(QStringLiteral("Button61"), QStringLiteral("Assinar e Gerar Lote dos arquivos selecionados"), box);
    // Two stacked buttons stand to its left; twice their height lets this one span both.
    b61->setMinimumHeight(2 * b2->sizeHint().height());
    left->addWidget(b2);
    left->addWidget(b5);
    commands->addLayout(left);
    commands->addWidget(b61);
    commands->addStretch(1);
    progress_ = new forms::ProgressBar(QStringLiteral("ProgressBar1"), box);
    boxLayout->addLayout(lists, 1);
    boxLayout->addLayout(commands);
    boxLayout->addWidget(progress_);
    lotLayout->addWidget(box, 1);
    lotLayout->addWidget(buttonPanel(lotTab_, {{"Button14", "Limpar Campos"}}));
    // Handlers select pages by number, so the order of the addTab calls matters: a tab put in
    // before these two would shift the pages the handlers show.
    pageControl()->addTab(lotTab_, QStringLiteral("Mensagem de envio de lote eventos do eSocial (EnvioLoteEventos)"));

    // The answer tab.
    answerTab_ = new QWidget(pageControl());
    answerTab_->setObjectName(QStringLiteral("TabSheet2"));
    auto* answerLayout = new QVBoxLayout(answerTab_);
    auto* answerGridsPage = new QWidget(answerTab_);
    answerGridsPage->setObjectName(QStringLiteral("AnswerGrids"));
    shell::fillGridPage(answerGridsPage, {}, answerTabs());
    answerLayout->addWidget(answerGridsPage, 1);
    answerLayout->addWidget(buttonPanel(answerTab_, {{"Button1", "Abrir"}, {"Button4", "Limpar Campos"}}));
    pageControl()->addTab(answerTab_,
                          QStringLiteral("Retorno da Mensagem de envio de lote eventos do eSocial (RetornoEnvioLoteEventos)"));

    connect(b2, &QPushButton::clicked, this, &QuarlenForm::Button2Click);
    connect(b5, &QPushButton::clicked, this, &QuarlenForm::Button5Click);
    connect(b61, &QPushButton::clicked, this, &QuarlenForm::Button61Click);
    // buttonPanel returns only the panel, so its buttons are looked up by name. A name that
    // matches nothing gives null, and connect then prints a warning and makes no connection.
    connect(button(QStringLiteral("Button14")), &QPushButton::clicked, this, &QuarlenForm::Button14Click);
    // Button1, which opens an answer, runs Button3Click: the numbers of button and handler differ
    // here.
    connect(button(QStringLiteral("Button1")), &QPushButton::clicked, this, &QuarlenForm::Button3Click);
    connect(button(QStringLiteral("Button4")), &QPushButton::clicked, this, &QuarlenForm::Button4Click);
    // Connected before setFolder below, so that the starting folder can reach the file list too.
    connect(folders_, &forms::DirectoryListBox::directoryChanged, files_, &forms::FileListBox::setDirectory);

    setFolder(QDir::homePath());
    pageControl()->setCurrentIndex(1);
}

forms::Button* QuarlenForm::button(const QString& name) const { return findChild<forms::Button*>(name); }

void QuarlenForm::setFolder(const QString& folder) { folders_->setDirectory(folder); }

// The name is fixed, so a new lot takes the place of the last one in the same folder. If the user
// selects that file as an event, readEventFile refuses it, because its namespace is the
// envelope's.
QString QuarlenForm::lotFilePath() const { return QDir(files_->directory()).filePath(QLatin1String(kLotFileName)); }

void QuarlenForm::showError(const QString& text) {
    forms::showMessage(this, QStringLiteral("Erro"), text, forms::MessageIcon::Critical);
}

bool QuarlenForm::checkSelection(const QStringList& files, const QString& action) {
    if (files.isEmpty()) {
        forms::showMessage(this, QStringLiteral("Atenção"),
                           QStringLiteral("Nenhum arquivo do eSocial selecionado\rSelecione pelo menos um arquivo do eSocial para ") + action,
                           forms::MessageIcon::Warning);
        return false;
    }
    return true;
}

// The average covers all files selected, including those left unsigned. secsTo counts whole
// seconds, so a quick run can show 0; 7 seconds for 2 files give 3.5, written with two decimals in
// the default locale.
QString QuarlenForm::timing(const QString& title, qint64 seconds, int count) const {
    const double average = count > 0 ? static_cast<double>(seconds) / count : 0.0;
    return title + QStringLiteral("\r\nTempo Total (seg): ") + QString::number(seconds) +
           QStringLiteral("\r\nTempo Médio (seg): ") + QLocale().toString(average, 'f', 2);
}

// CheckField works on the grid itself and the value is read back afterwards, so the order of the
// two calls matters: the lot gets the checked value, not the one typed.
LotHeader QuarlenForm::cleanedHeader(bool oldLayout) {
    auto value = [this](const char* gridName, const char* key, QChar kind, int max) {
        forms::ValueListEditor* g = grid(QLatin1String(gridName));
        if (!g) return std::string();
        CheckField(*g, QLatin1String(key), kind, max);
        return g->value(QLatin1String(key)).toStdString();
    };
    LotHeader h;
    h.grupo = value("ValueListEditor76", "grupo", 'N', 1);
    h.employerTpInsc = value("ValueListEditor4", "TpInsc", 'N', 1);
    h.employerNrInsc = value("ValueListEditor4", "NrInsc", 'N', 14);
    h.senderTpInsc = value("ValueListEditor5", "TpInsc", 'N', 1);
    h.senderNrInsc = value("ValueListEditor5", "NrInsc", 'N', 14);
    // The event Id keeps its letters in the current layout; the older one takes digits only.
    h.id = value("ValueListEditor6", "Id", oldLayout ? 'N' : 'C', 100);
    return h;
}

bool QuarlenForm::checkLotSelection(const QStringList& files) {
    if (!checkSelection(files, QStringLiteral("integrar o novo lote"))) return false;
    // 50 files pass and 51 are refused, before any of them is read.
    if (files.size() > kMaxLotFiles) {
        forms::showMessage(this, QStringLiteral("Atenção"),
                           QStringLiteral("O lote não pode possuir mais de 50 notas\rRetire algumas notas e tente novamente"),
                           forms::MessageIcon::Warning);
        return false;
    }
    return true;
}

// Signs the selected files in place, one at a time. A file that is not an event is noted and the
// loop goes on, but an exception from the signer or from writing ends the run with an error box;
// files signed up to then stay signed on disk.
void QuarlenForm::Button2Click() {
    const QStringList paths = files_->selectedPaths();
    if (!checkSelection(paths, QStringLiteral("assinar"))) return;
    const QDateTime start = QDateTime::currentDateTime();
    progress_->start(static_cast<int>(paths.size()));
    QStringList notSigned;
    try {
        for (const QString& path : paths) {
            const QString name = QFileInfo(path).fileName();
            std::string why;
            // Caught inside the loop so that one bad file does not stop the others; the outer
            // handler would end the whole run.
            try {
                readEventFile(localPath(path));   // only events are signed
            } catch (const std::runtime_error& e) {
                why = e.what();
            }
            if (why.empty()) {
                const SigningLibrary::Result r = signer_(readBytes(path));
                if (r.signedOk)
                    xml::writeFileAtomically(localPath(path), r.text);
                else
                    why = r.reason.empty() ? trimmed(r.text) : trimmed(r.text) + " (" + r.reason + ")";
            }
            // A file that was not signed keeps its contents; the summary names it and says why.
            if (!why.empty()) notSigned << name + QStringLiteral(": ") + QString::fromUtf8(why);
            progress_->stepIt();
        }
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));
        return;
    }
    const qint64 seconds = start.secsTo(QDateTime::currentDateTime());
    const int count = static_cast<int>(paths.size());
    if (notSigned.isEmpty()) {
        forms::showMessage(this, QStringLiteral("Assinatura"), timing(QStringLiteral("Assinatura Concluída"), seconds, count));
        return;
    }
    const int signedCount = count - static_cast<int>(notSigned.size());
    const QString title = QStringLiteral("Assinatura não concluída: %1 de %2 arquivos assinados").arg(signedCount).arg(count);
    forms::showMessage(this, QStringLiteral("Assinatura"),
                       timing(title, seconds, count) +
                           QStringLiteral("\r\nArquivos não assinados (mantidos como estavam):\r\n") +
                           notSigned.join(QStringLiteral("\r\n")),
                       forms::MessageIcon::Warning);
}

// Packs the selected files as they stand, without calling the signer. The header comes first
// because addToLot needs its Id for events without one. The lot is written only after every file
// has passed, so a bad file leaves an earlier lot untouched.
void QuarlenForm::Button5Click() {
    const QStringList paths = files_->selectedPaths();
    if (!checkLotSelection(paths)) return;
    const QDateTime start = QDateTime::currentDateTime();
    progress_->start(static_cast<int>(paths.size()));
    try {
        const LotHeader header = cleanedHeader(false);
        std::vector<LotEvent> events;
        for (const QString& path : paths) {
            addToLot(events, readEventFile(localPath(path)), header.id);
            progress_->stepIt();
        }
        xml::writeFileAtomically(localPath(lotFilePath()), lotMessage(header, events));
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));
        return;
    }
    // Lets the lot just written appear in the list; paths was taken before, so the count in the
    // message is not affected.
    files_->refresh();
    forms::showMessage(this, QStringLiteral("Lote"),
                       timing(QStringLiteral("Geração do Lote Concluída"), start.secsTo(QDateTime::currentDateTime()),
                              static_cast<int>(paths.size())));
}

// Signs in memory: the signed texts go only into the lot and the selected files keep their
// contents, unlike in Button2Click. The first file that is not signed ends the whole run.
void QuarlenForm::Button61Click() {
    const QStringList paths = files_->selectedPaths();
    if (!checkLotSelection(paths)) return;
    const QDateTime start = QDateTime::currentDateTime();
    progress_->start(static_cast<int>(paths.size()));
    std::string lot;
    try {
        const LotHeader header = cleanedHeader(true);
        std::vector<std::string> signedTexts;
        std::vector<LotEvent> events;   // only events, each Id once
        // A pass of its own before the signing, so that a wrong file or a repeated Id shows before
        // the signer runs at all. events serves this check only; the lot is made from signedTexts.
        for (const QString& path : paths) addToLot(events, readEventFile(localPath(path)), header.id);
        for (const QString& path : paths) {
            const SigningLibrary::Result r = signer_(readBytes(path));
            if (!r.signedOk) {
                // A lot with an unsigned event would be refused: no lot is written.
                showError(QStringLiteral("O arquivo %1 não foi assinado: %2\rNenhum lote foi gerado.")
                              .arg(QFileInfo(path).fileName(), QString::fromUtf8(r.text).trimmed()));
                return;
            }
            signedTexts.push_back(r.text);
            progress_->stepIt();
        }
        lot = oldLotMessage(header, signedTexts);
        xml::writeFileAtomically(localPath(lotFilePath()), lot);
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));
        return;
    }
    files_->refresh();
    // Tested after the file is written: an oversized lot stays on disk, and the user gets this
    // warning and then the completion message. 500,000 bytes pass, 500,001 do not.
    if (oldLotTooLarge(static_cast<long long>(lot.size())))
        forms::showMessage(this, QStringLiteral("Atenção"),
                           QStringLiteral("Arquivo de lote é maior que tamanho máximo permitido\rSeu tamanho máximo é de 500KB."),
                           forms::MessageIcon::Warning);
    forms::showMessage(this, QStringLiteral("Lote"),
                       timing(QStringLiteral("Assinatura e Geração do Lote Concluída"),
                              start.secsTo(QDateTime::currentDateTime()), static_cast<int>(paths.size())));
}

void QuarlenForm::Button14Click() { resetGrids(); }

// Passes only the names of the answer grids, so the header typed on the lot tab is not part of the
// clearing.
void QuarlenForm::Button4Click() {
    clearGrids(answerGrids(), gridLookup());
    pageControl()->setCurrentIndex(2);
}

void QuarlenForm::Button3Click() {
    forms::DialogRequest req;
    req.kind = forms::DialogKind::OpenFile;
    req.title = QStringLiteral("Abrir");
    req.directory = files_->directory();
    const forms::DialogResult res = forms::dialogs().ask(this, req);
    // Cancelling leaves the form as it is, since the page change and the clearing come after this
    // test.
    if (!res.accepted() || res.value.isEmpty()) return;
    pageControl()->setCurrentIndex(0);
    try {
        // Cleared before reading, so that rows of an earlier answer do not remain if this file
        // fails to load. answer_, on the other hand, is assigned only once readAnswer has
        // returned.
        clearGrids(answerGrids(), gridLookup());
        answer_ = readAnswer(receptionAnswerModule(), localPath(res.value), answerTable(), gridLookup());
        viewer()->navigate(res.value);
        log(QStringLiteral(" - Arquivo de ") + QString::fromUtf8(kLogTitle) + QStringLiteral(" carregado com sucesso!"));
    } catch (const std::exception& e) {
        // What went wrong first, then the usual line.
        log(QStringLiteral(" - ") + QString::fromUtf8(e.what()));
        log(QStringLiteral(" - Erro ao tentar carregar arquivo de ") + QString::fromUtf8(kLogTitle) +
            QStringLiteral("! Selecione a opção \"Validar\" para mais informações"));
    } catch (...) {
        // Reached by exceptions not derived from std::exception, which offer no what() text to log
        // first.
        log(QStringLiteral(" - Erro ao tentar carregar arquivo de ") + QString::fromUtf8(kLogTitle) +
            QStringLiteral("! Selecione a opção \"Validar\" para mais informações"));
    }
}

// QApplication has to exist before any widget, the message box included. Without the library the
// program returns 1 before the form is made: the reason goes to standard error and, when there is
// a display, to a box as well.
int runQuarlen(int argc, char** argv) {
    QApplication app(argc, argv);
    forms::useBrazilianPortuguese();
    QApplication::setApplicationName(QStringLiteral("quarlen"));
    std::unique_ptr<SigningLibrary> library;
    try {
        library = std::make_unique<SigningLibrary>();
    } catch (const std::exception& e) {
        const QString why = QString::fromUtf8(e.what()) + QStringLiteral("\nO Quarlen não pode ser iniciado sem ela.");
        std::cerr << why.toStdString() << std::endl;
        if (forms::displayAvailable())
            forms::showMessage(nullptr, QStringLiteral("Quarlen"), why, forms::MessageIcon::Critical);
        return 1;
    }
    // The form's signer keeps this bare pointer. library is declared before form and so destroyed
    // after it, which keeps the pointer valid as long as the form lives.
    SigningLibrary* lib = library.get();
    QuarlenForm form([lib](const std::string& bytes) { return lib->sign(bytes); });
    form.showForm();
    return app.exec();
}

}  // namespace esocial::lottools

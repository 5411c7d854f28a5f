#include "core/shell/Shell.h"

#include "platform/forms/Dialogs.h"
#include "platform/forms/Language.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollArea>
#include <QVBoxLayout>

namespace esocial::shell {

namespace {

QString fromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

constexpr int kHintMemoHeight = 200;
constexpr int kLogMemoHeight = 93;

// Height that shows every row of a grid above other controls (at most about ten rows).
int gridHeight(forms::ValueListEditor* g, int rows) {
    const int rowHeight = g->verticalHeader()->defaultSectionSize();
    const int header = g->horizontalHeader()->sizeHint().height();
    return header + rowHeight * std::min(std::max(rows, 1), 10) + 2 * g->frameWidth() + 2;
}

forms::ValueListEditor* makeGrid(const GridDecl& decl, QWidget* parent) {
    auto* g = new forms::ValueListEditor(fromUtf8(decl.name), parent);
    for (const GridRow& r : decl.rows)
        g->appendRow(fromUtf8(r.key), fromUtf8(r.value));
    return g;
}

}  // namespace

void fillGridPage(QWidget* page, const std::vector<GridDecl>& grids, const std::vector<TabDecl>& tabs) {
    auto* layout = qobject_cast<QVBoxLayout*>(page->layout());
    if (!layout) {
        layout = new QVBoxLayout(page);
        layout->setContentsMargins(4, 4, 4, 4);
    }
    const bool gridsOnly = tabs.empty() && grids.size() == 1;
    for (const GridDecl& gd : grids) {
        forms::ValueListEditor* g = makeGrid(gd, page);
        if (!gridsOnly)
            g->setFixedHeight(gridHeight(g, static_cast<int>(gd.rows.size())));
        layout->addWidget(g);
    }
    if (!tabs.empty()) {
        // Numbered within the form, so that names are the same in every instance of it.
        const auto count = page->window()->findChildren<forms::PageControl*>().size();
        auto* pc = new forms::PageControl(QStringLiteral("PageControl%1").arg(count), page);
        int n = 0;
        for (const TabDecl& t : tabs) {
            QWidget* p = pc->addPage(QStringLiteral("%1_TabSheet%2").arg(pc->objectName()).arg(++n),
                                     fromUtf8(t.caption));
            fillGridPage(p, t.grids, t.tabs);
        }
        layout->addWidget(pc, 1);
    } else if (!gridsOnly) {
        layout->addStretch(1);
    }
}

QString logTimestamp(const QDateTime& when) { return when.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")); }

QString safeFileName(const QString& name) {
    QString out = name;
    out.replace(QLatin1Char('/'), QLatin1Char('_'));
    out.replace(QChar(u'\0'), QLatin1Char('_'));
    return out;
}

// ---------------------------------------------------------------------------------------
// ShellForm

ShellForm::ShellForm(const QString& windowCaption, const QString& sideCaption1, const QString& sideCaption2,
                     QWidget* parent)
    : forms::MainForm(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(windowCaption);
    pages_ = new forms::PageControl(QStringLiteral("PageControl25"), this);
    setCentralWidget(pages_);

    infoTab_ = new QWidget(pages_);
    infoTab_->setObjectName(QStringLiteral("TabSheet98"));
    pages_->addTab(infoTab_, QStringLiteral("Informações"));
    auto* row = new QHBoxLayout(infoTab_);
    row->setContentsMargins(0, 0, 0, 0);
    auto* column = new QVBoxLayout;
    viewer_ = new forms::DocumentViewer(QStringLiteral("WebBrowser1"), infoTab_);
    hint_ = new forms::Memo(QStringLiteral("Memo3"), infoTab_);
    hint_->setFixedHeight(kHintMemoHeight);
    QFont hf = hint_->font();
    hf.setBold(true);
    hint_->setFont(hf);
    hint_->setStyleSheet(QStringLiteral("color: blue;"));
    hint_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    hint_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    log_ = new forms::Memo(QStringLiteral("Memo1"), infoTab_);
    log_->setFixedHeight(kLogMemoHeight);
    column->addWidget(viewer_, 1);
    column->addWidget(hint_);
    column->addWidget(log_);
    side_ = new forms::SidePanel(sideCaption1, sideCaption2, infoTab_);
    row->addLayout(column, 1);
    row->addWidget(side_);
}

void ShellForm::log(const QString& message) {
    log_->appendLine(logTimestamp(QDateTime::currentDateTime()) + message);
}

forms::ValueListEditor* ShellForm::grid(const QString& name) const {
    return findChild<forms::ValueListEditor*>(name);
}

QList<forms::ValueListEditor*> ShellForm::grids() const { return findChildren<forms::ValueListEditor*>(); }

binding::GridLookup ShellForm::gridLookup() const {
    return [this](const std::string& name) { return grid(fromUtf8(name)); };
}

void ShellForm::resetGrids() {
    if (pages_->count() > 1)
        pages_->setCurrentIndex(1);
    for (forms::ValueListEditor* g : grids())
        for (int r = 0; r < g->rowCount(); ++r)
            g->setValue(g->keyAt(r), QStringLiteral("0"));
}

// ---------------------------------------------------------------------------------------
// TForm1

TForm1::TForm1(const EditorDef& def, QWidget* parent)
    : ShellForm(fromUtf8(def.settings.windowCaption.empty() ? def.settings.eventTitle : def.settings.windowCaption),
                fromUtf8(def.settings.sideCaption1), fromUtf8(def.settings.sideCaption2), parent),
      def_(def) {
    eventTab_ = buildEventTab();
    pageControl()->addTab(eventTab_, fromUtf8(def.settings.eventTabCaption));
    pageControl()->setCurrentIndex(1);
}

QWidget* TForm1::buildEventTab() {
    auto* tab = new QWidget(pageControl());
    tab->setObjectName(QStringLiteral("TabSheet86"));
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(4, 4, 4, 4);
    // The grids scroll when the screen is smaller than the form; the commands stay in view.
    auto* scroll = new QScrollArea(tab);
    scroll->setObjectName(QStringLiteral("ScrollBox1"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    fillGridPage(body, def_.topGrids, def_.tabs);
    scroll->setWidget(body);
    layout->addWidget(scroll, 1);

    auto* panel = new QWidget(tab);
    panel->setObjectName(QStringLiteral("Panel4"));
    auto* buttons = new QHBoxLayout(panel);
    struct B { const char* name; const char* caption; void (TForm1::*slot)(); };
    const B list[] = {{"Button10", "1.Novo", &TForm1::Button10Click},
                      {"Button12", "Abrir", &TForm1::Button12Click},
                      {"Button11", "2.Salvar", &TForm1::Button2Click},
                      {"Button14", "Limpar Campos", &TForm1::Button5Click}};
    for (const B& b : list) {
        auto* w = new forms::Button(QLatin1String(b.name), QLatin1String(b.caption), panel);
        connect(w, &QPushButton::clicked, this, b.slot);
        buttons->addWidget(w);
    }
    buttons->addStretch(1);
    button(QStringLiteral("Button12"))->setEnabled(def_.settings.openEnabled);
    layout->addWidget(panel);
    return tab;
}

forms::Button* TForm1::button(const QString& name) const { return findChild<forms::Button*>(name); }

QString TForm1::title() const { return fromUtf8(def_.settings.eventTitle); }

QString TForm1::proposedFileName() const {
    forms::ValueListEditor* g = grid(fromUtf8(def_.settings.saveGrid));
    const QString start = g ? g->value(fromUtf8(def_.settings.saveRow)) : QString();
    return safeFileName(start + fromUtf8(def_.settings.fileSuffix));
}

void TForm1::Button10Click() {
    try {
        if (!def_.module)
            throw binding::BindingError("no binding module");
        doc_ = binding::NewEsocialDocument(*def_.module);
        buildFailed_ = true;
        doc_->doc.setEncoding("UTF-8");
        binding::buildDocument(def_, *doc_, gridLookup());
        buildFailed_ = false;
        log(QStringLiteral(" - ") + title() + QStringLiteral(" gerada com Sucesso! Clique em \"Salvar\" para gerar o arquivo XML referente a ") +
            title() + QStringLiteral(" criada"));
    } catch (...) {
        buildFailed_ = true;
        log(QStringLiteral(" - Erro ao tentar gerar ") + title() + QStringLiteral("!"));
    }
}

void TForm1::Button2Click() {
    forms::DialogRequest req;
    req.kind = forms::DialogKind::SaveFile;
    req.title = QStringLiteral("Salvar");
    req.directory = QDir::homePath();
    req.fileName = proposedFileName();
    req.filters = {QStringLiteral("Arquivos XML (*.xml)")};
    req.defaultSuffix = QStringLiteral("xml");
    const forms::DialogResult res = forms::dialogs().ask(this, req);
    if (!res.accepted() || res.value.isEmpty())
        return;
    QString path = res.value;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".xml");
    if (QFileInfo::exists(path) &&
        !forms::askQuestion(this, QStringLiteral("Confirmar"),
                            QStringLiteral("O arquivo \"%1\" já existe. Deseja substituí-lo?").arg(path)))
        return;

    pageControl()->setCurrentIndex(0);
    try {
        // Nothing is written without a document, or from a build that failed half-way.
        if (!doc_ || buildFailed_)
            throw binding::BindingError("no complete document to save");
        doc_->doc.saveToFile(QFile::encodeName(path).toStdString());
        viewer()->navigate(path);
        log(QStringLiteral(" - Arquivo de ") + title() + QStringLiteral("(") + path + QStringLiteral(") salvo com sucesso!"));
    } catch (...) {
        log(fromUtf8(def_.settings.saveErrorText));
    }
}

void TForm1::Button12Click() {
    if (!def_.settings.openEnabled)
        return;
    forms::DialogRequest req;
    req.kind = forms::DialogKind::OpenFile;
    req.title = QStringLiteral("Abrir");
    const forms::DialogResult res = forms::dialogs().ask(this, req);
    if (!res.accepted() || res.value.isEmpty())
        return;
    const QString path = res.value;
    pageControl()->setCurrentIndex(0);
    try {
        if (!def_.module)
            throw binding::BindingError("no binding module");
        binding::EsocialDocument loaded = binding::LoadEsocialDocument(*def_.module, QFile::encodeName(path).toStdString());
        doc_ = std::move(loaded);
        buildFailed_ = false;
        binding::refillGrids(def_, *doc_, gridLookup());
        viewer()->navigate(path);
        log(QStringLiteral(" - Arquivo de ") + title() + QStringLiteral(" carregado com sucesso!"));
    } catch (...) {
        log(QStringLiteral(" - Erro ao tentar carregar arquivo de ") + title() +
            QStringLiteral("! Selecione a opção \"Validar\" para mais informações"));
    }
}

void TForm1::Button5Click() { resetGrids(); }

int runEditorProgram(int argc, char** argv, const EditorDef& def) {
    QApplication app(argc, argv);
    forms::useBrazilianPortuguese();
    if (!def.settings.program.empty())
        QApplication::setApplicationName(fromUtf8(def.settings.program));
    TForm1 form(def);
    form.showForm();
    return app.exec();
}

}  // namespace esocial::shell

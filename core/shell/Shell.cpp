/*
 * Builds the main window from an `EditorDef` and moves values between its grids, the event
 * document and an XML file. `build()` makes a new document from the grids, `Button12Click` loads
 * one from a file and refills the grids from it, and `Button2Click` writes the current one to
 * disk. They share `doc_`, `buildFailed_` and `documentGrids_`; the last is a copy of the grid
 * values by which saving tells whether the document still matches the form. Exceptions from
 * building, loading or writing end as lines in the log memo on page 0.
 */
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

#include <cerrno>
#include <cstring>
#include <functional>

namespace esocial::shell {

namespace {

// The length comes from the string itself, so an embedded NUL does not end the text early.
QString fromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

constexpr int kHintMemoHeight = 200;
constexpr int kLogMemoHeight = 93;

// Height that shows every row of a grid above other controls (at most about ten rows).
int gridHeight(forms::ValueListEditor* g, int rows) {
    // One default height stands for every row, so the result is exact only while rows keep that
    // height.
    const int rowHeight = g->verticalHeader()->defaultSectionSize();
    const int header = g->horizontalHeader()->sizeHint().height();
    // The row count is held between 1 and 10: an empty grid still gets room for one row, and a
    // grid of 25 rows gets room for ten. The frame counts twice, for top and bottom.
    return header + rowHeight * std::min(std::max(rows, 1), 10) + 2 * g->frameWidth() + 2;
}

forms::ValueListEditor* makeGrid(const GridDecl& decl, QWidget* parent) {
    auto* g = new forms::ValueListEditor(fromUtf8(decl.name), parent);
    for (const GridRow& r : decl.rows)
        g->appendRow(fromUtf8(r.key), fromUtf8(r.value));
    return g;
}

}  // namespace

// Calls itself for each tab, so tabs may nest to any depth. `page` must already have the form as
// an ancestor, because the numbering below searches the whole window.
void fillGridPage(QWidget* page, const std::vector<GridDecl>& grids, const std::vector<TabDecl>& tabs) {
    // A widget accepts only one layout, so a vertical layout already on the page is reused.
    auto* layout = qobject_cast<QVBoxLayout*>(page->layout());
    if (!layout) {
        layout = new QVBoxLayout(page);
        layout->setContentsMargins(4, 4, 4, 4);
    }
    // A single grid with no tabs beside it may grow to fill the page. In every other case the
    // grids get fixed heights, so that they do not compete with the page control for space.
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
        // The count is taken before this control exists and includes "PageControl25", so the first
        // one in an editor is "PageControl1". Its pages carry its name as prefix
        // ("PageControl1_TabSheet1"), which keeps page names apart between nested controls.
        auto* pc = new forms::PageControl(QStringLiteral("PageControl%1").arg(count), page);
        int n = 0;
        for (const TabDecl& t : tabs) {
            QWidget* p = pc->addPage(QStringLiteral("%1_TabSheet%2").arg(pc->objectName()).arg(++n),
                                     fromUtf8(t.caption));
            // `pc` is already in the form here, so a page control nested in this tab takes the
            // next number.
            fillGridPage(p, t.grids, t.tabs);
        }
        layout->addWidget(pc, 1);
    } else if (!gridsOnly) {
        // Without a page control to take the spare height, the stretch keeps the fixed-height
        // grids at the top.
        layout->addStretch(1);
    }
}

// Case matters in the format: `MM` is the month, `mm` the minutes, and `HH` counts to 23.
QString logTimestamp(const QDateTime& when) { return when.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")); }

// A "/" in a row value would otherwise be read as a folder in the proposed path, so "12/A" becomes
// "12_A". Other characters pass unchanged.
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
    // Added first, so it has index 0; the save and open commands switch to that index to show
    // their result.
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
    log_->setReadOnly(true);   // the commands write it, the user only reads it
    // The viewer takes the height that the two fixed-height memos leave.
    column->addWidget(viewer_, 1);
    column->addWidget(hint_);
    column->addWidget(log_);
    side_ = new forms::SidePanel(sideCaption1, sideCaption2, infoTab_);
    row->addLayout(column, 1);
    row->addWidget(side_);
}

// Nothing is put between time and message, so each message, including the texts from the settings,
// must bring its own separator.
void ShellForm::log(const QString& message) {
    log_->appendLine(logTimestamp(QDateTime::currentDateTime()) + message);
}

// The search goes through all levels of nested tabs. Grid names must be unique in the form, since
// only one match is returned.
forms::ValueListEditor* ShellForm::grid(const QString& name) const {
    return findChild<forms::ValueListEditor*>(name);
}

QList<forms::ValueListEditor*> ShellForm::grids() const { return findChildren<forms::ValueListEditor*>(); }

// The lookup captures `this`, so it must not be used after the form is gone. Its users have to
// expect null for an unknown name.
binding::GridLookup ShellForm::gridLookup() const {
    return [this](const std::string& name) { return grid(fromUtf8(name)); };
}

// Only the grids change; `doc_` and `documentGrids_` stay as they are. A later save in `TForm1`
// therefore sees the difference and builds again from the zeros.
void ShellForm::resetGrids() {
    // A form without an event tab has only page 0 and stays there.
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
    // `def_` is a reference, so the `EditorDef` must outlive the form. The base constructor has
    // already added page 0, which gives this tab index 1, the page opened below and by
    // `resetGrids`.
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
    // The parent is given at once because `fillGridPage` reaches the form through `body` to number
    // its page controls.
    auto* body = new QWidget(scroll);
    fillGridPage(body, def_.topGrids, def_.tabs);
    // Set only after the layout is filled, as `QScrollArea` expects; the scroll area then owns
    // `body`.
    scroll->setWidget(body);
    layout->addWidget(scroll, 1);

    auto* panel = new QWidget(tab);
    panel->setObjectName(QStringLiteral("Panel4"));
    auto* buttons = new QHBoxLayout(panel);
    struct B { const char* name; const char* caption; void (TForm1::*slot)(); };
    // Listed from left to right. Button and slot numbers do not always agree: "Button11" runs
    // `Button2Click` and "Button14" runs `Button5Click`. The captions are read as Latin-1 below,
    // so an accented caption in UTF-8 would need another conversion.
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
    // The lookup works because the panel is already inside the form. `Button12Click` tests the
    // same setting again, which covers direct calls of the slot.
    button(QStringLiteral("Button12"))->setEnabled(def_.settings.openEnabled);
    layout->addWidget(panel);
    return tab;
}

forms::Button* TForm1::button(const QString& name) const { return findChild<forms::Button*>(name); }

QString TForm1::title() const { return fromUtf8(def_.settings.eventTitle); }

// When the save grid is absent, the name consists of the suffix alone.
QString TForm1::proposedFileName() const {
    forms::ValueListEditor* g = grid(fromUtf8(def_.settings.saveGrid));
    const QString start = g ? g->value(fromUtf8(def_.settings.saveRow)) : QString();
    return safeFileName(start + fromUtf8(def_.settings.fileSuffix));
}

QString TForm1::gridPlace(const std::string& gridName) const {
    for (const GridDecl& g : def_.topGrids)
        if (g.name == gridName)
            return fromUtf8(def_.settings.eventTabCaption);
    QStringList trail;
    // A `std::function` lets the lambda call itself. `trail` works as a stack: a caption is pushed
    // before its tab is searched and removed when nothing is found there, so on success it holds
    // just the path. With the grid in B1 under B, after A was searched in vain, the trail goes A,
    // empty, B, B > B1.
    std::function<bool(const std::vector<TabDecl>&)> find = [&](const std::vector<TabDecl>& tabs) {
        for (const TabDecl& t : tabs) {
            trail.append(fromUtf8(t.caption));
            for (const GridDecl& g : t.grids)
                if (g.name == gridName)
                    return true;
            if (find(t.tabs))
                return true;
            trail.removeLast();
        }
        return false;
    };
    // A grid that the definition does not declare is reported by its own name.
    return find(def_.tabs) ? trail.join(QStringLiteral(" > ")) : fromUtf8(gridName);
}

// One flat list, compared as a whole. The grid name before each group of rows marks which grid
// they belong to.
QStringList TForm1::gridValues() const {
    QStringList out;
    for (forms::ValueListEditor* g : grids()) {
        out.append(g->objectName());
        out.append(g->strings());
    }
    return out;
}

// Catches everything itself, so callers need only the result. A missing module throws before
// `doc_` is replaced, yet the failure flag still bars saving the older document.
bool TForm1::build() {
    try {
        if (!def_.module)
            throw binding::BindingError("no binding module");
        // The previous document is dropped before the grids are read, so a failure further on
        // leaves a partly filled one in `doc_`; `buildFailed_` is what keeps it from being saved.
        doc_ = binding::NewEsocialDocument(*def_.module);
        buildFailed_ = true;
        doc_->doc.setEncoding("UTF-8");
        binding::buildDocument(def_, *doc_, gridLookup());
        buildFailed_ = false;
        // Copied after the build, so that any change the build makes to the grids does not count
        // as an edit by the user.
        documentGrids_ = gridValues();
        log(QStringLiteral(" - ") + title() + QStringLiteral(" gerada com Sucesso! Clique em \"Salvar\" para gerar o arquivo XML referente a ") +
            title() + QStringLiteral(" criada"));
        return true;
    } catch (const binding::FieldError& e) {
        buildFailed_ = true;
        documentGrids_ = gridValues();
        // The four values go into one `arg` call, which fills all places in a single pass; a "%1"
        // typed by the user is then not taken for a placeholder.
        log(QStringLiteral(" - Erro ao tentar gerar ") + title() +
            QStringLiteral("! Aba \"%1\", campo \"%2\": valor \"%3\" não aceito (%4).")
                .arg(gridPlace(e.grid()), fromUtf8(e.key()), fromUtf8(e.value()), fromUtf8(e.reason())));
    } catch (...) {
        buildFailed_ = true;
        documentGrids_ = gridValues();
        log(QStringLiteral(" - Erro ao tentar gerar ") + title() + QStringLiteral("!"));
    }
    return false;
}

void TForm1::Button10Click() { build(); }

// Path and overwrite questions come first, so cancelling leaves the document, the grids and the
// log untouched.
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
    // A name with any extension is kept: "evento" becomes "evento.xml", while "evento.txt" stays.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".xml");
    // Tested after the extension is added, so the question concerns the file that will really be
    // written.
    if (QFileInfo::exists(path) &&
        !forms::askQuestion(this, QStringLiteral("Confirmar"),
                            QStringLiteral("O arquivo \"%1\" já existe. Deseja substituí-lo?").arg(path)))
        return;

    pageControl()->setCurrentIndex(0);
    // A grid changed since the last "1.Novo" or "Abrir": build again, and save nothing when
    // that fails (the build's own log line says why). A build that failed with the grids as
    // they are has said why already, and leaves nothing to save.
    if (doc_ && documentGrids_ != gridValues() && !build()) {
        log(fromUtf8(def_.settings.saveErrorText));
        return;
    }
    try {
        // Nothing is written without a document, or from a build that failed half-way.
        if (!doc_ || buildFailed_)
            throw binding::BindingError("no complete document to save");
        // `encodeName` gives the path in the file system's own encoding, which may differ from
        // UTF-8.
        doc_->doc.saveToFile(QFile::encodeName(path).toStdString());
        // Reached only when writing did not throw, so the viewer shows the file just saved.
        viewer()->navigate(path);
        log(QStringLiteral(" - Arquivo de ") + title() + QStringLiteral("(") + path + QStringLiteral(") salvo com sucesso!"));
    } catch (...) {
        log(fromUtf8(def_.settings.saveErrorText));
    }
}

// Picks the most telling message by the exception's actual type; a type without its own branch is
// logged with its `what()` text.
void TForm1::logOpenFailure(const QString& path, const std::exception& error) {
    const QString start = QStringLiteral(" - Erro ao tentar carregar arquivo de ") + title() + QStringLiteral("! ");
    if (const auto* e = dynamic_cast<const xml::XmlFileError*>(&error)) {
        QString cause;
        switch (e->error()) {
        case ENOENT: cause = QStringLiteral("o arquivo não existe"); break;
        case EACCES:
        case EPERM: cause = QStringLiteral("sem permissão de leitura"); break;
        case EISDIR: cause = QStringLiteral("é uma pasta, não um arquivo"); break;
        // The system's text comes in the locale's encoding, hence not `fromUtf8` here.
        default: cause = QString::fromLocal8Bit(std::strerror(e->error()));
        }
        log(start + QStringLiteral("O arquivo \"%1\" não pôde ser lido: %2.").arg(path, cause));
    } else if (const auto* e = dynamic_cast<const xml::XmlParseError*>(&error)) {
        QString where;
        if (e->line() > 0)
            where = e->column() > 0 ? QStringLiteral(" (linha %1, coluna %2)").arg(e->line()).arg(e->column())
                                    : QStringLiteral(" (linha %1)").arg(e->line());
        const QString message = e->message().empty() ? QStringLiteral("erro de sintaxe") : fromUtf8(e->message());
        log(start + QStringLiteral("O arquivo \"%1\" não é um XML válido: %2%3.").arg(path, message, where));
    } else if (const auto* e = dynamic_cast<const binding::OtherDocumentError*>(&error)) {
        // `def_.module` cannot be null here: `Button12Click` checks it before any step that can
        // throw this error.
        const QString wanted = QStringLiteral("este editor abre %1 (%2)")
                                   .arg(fromUtf8(def_.module->messageTag), fromUtf8(def_.module->ns));
        const QString rootName = fromUtf8(e->root());
        // The root may carry a prefix, so "ns1:eSocial" is accepted and "MyeSocial" is not.
        const bool eSocial = rootName == QLatin1String("eSocial") || rootName.endsWith(QLatin1String(":eSocial"));
        // Same namespace means that the envelope fits and only the event is absent. The next
        // branches handle another event, an empty envelope, and a root that is not eSocial at all.
        if (eSocial && e->ns() == def_.module->ns)
            log(start + QStringLiteral("O arquivo não contém o evento %1%2.")
                            .arg(fromUtf8(def_.module->messageTag),
                                 e->firstChild().empty() ? QString()
                                                         : QStringLiteral(", e sim %1").arg(fromUtf8(e->firstChild()))));
        else if (eSocial && !e->firstChild().empty())
            log(start + QStringLiteral("O arquivo contém outro evento: %1 (%2); %3.")
                            .arg(fromUtf8(e->firstChild()), fromUtf8(e->ns()), wanted));
        else if (eSocial)
            log(start + QStringLiteral("O arquivo não contém evento algum (%1); %2.").arg(fromUtf8(e->ns()), wanted));
        else
            log(start + QStringLiteral("O arquivo não é um evento do eSocial: o elemento raiz é %1%2; %3.")
                            .arg(rootName,
                                 e->ns().empty() ? QString() : QStringLiteral(" (%1)").arg(fromUtf8(e->ns())), wanted));
    } else {
        log(start + fromUtf8(error.what()));
    }
}

void TForm1::logUnread(const std::vector<binding::UnreadElements>& unread) {
    // The loss comes only with a rebuild, which starts a new document from the grids. Saving
    // straight after opening writes the loaded document instead.
    const QString lost = QStringLiteral("ao salvar depois de \"1.Novo\" ou de alterar um campo.");
    for (const binding::UnreadElements& u : unread) {
        // `count` holds only the surplus, so the total is the sum: 3 held and 2 unread are
        // reported as 5 items, of which 2 will be lost.
        if (u.listItems)
            log(QStringLiteral(" - Atenção: o arquivo tem %1 itens de \"%2\" e o formulário guarda %3: ")
                    .arg(u.held + u.count).arg(fromUtf8(u.path)).arg(u.held) +
                (u.count == 1 ? QStringLiteral("o item a mais não será mantido ")
                              : QStringLiteral("os %1 a mais não serão mantidos ").arg(u.count)) +
                lost);
        else
            log(QStringLiteral(" - Atenção: nenhum campo lê \"%1\" (%2): ")
                    .arg(fromUtf8(u.path),
                         u.count == 1 ? QStringLiteral("1 elemento") : QStringLiteral("%1 elementos").arg(u.count)) +
                (u.count == 1 ? QStringLiteral("não será mantido ") : QStringLiteral("não serão mantidos ")) + lost);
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
        // Loaded into a local variable, so a file that fails here or in the event check leaves the
        // current document and grids as they were.
        binding::EsocialDocument loaded = binding::LoadEsocialDocument(*def_.module, QFile::encodeName(path).toStdString());
        // The root is right but the event is missing: nothing in it for the grids.
        const xml::Node message = loaded.root.node().findChild(def_.module->messageTag);
        if (message.isNull()) {
            const std::vector<xml::Node> inside = loaded.root.node().childElements();
            // Passing the module's own namespace leads `logOpenFailure` to the message that the
            // event is absent, with the first child named if there is one.
            throw binding::OtherDocumentError("no " + def_.module->messageTag, "eSocial", def_.module->ns,
                                              inside.empty() ? std::string() : inside.front().name());
        }
        doc_ = std::move(loaded);
        // Clears the mark of an earlier failed build, which would otherwise block saving the
        // opened document.
        buildFailed_ = false;
        const std::vector<binding::UnreadElements> unread = binding::refillGrids(def_, *doc_, gridLookup());
        // Copied after the refill; a copy from before it would make the next save rebuild without
        // any edit.
        documentGrids_ = gridValues();
        viewer()->navigate(path);
        log(QStringLiteral(" - Arquivo de ") + title() + QStringLiteral(" carregado com sucesso!"));
        logUnread(unread);
    } catch (const std::exception& e) {
        logOpenFailure(path, e);
    } catch (...) {
        log(QStringLiteral(" - Erro ao tentar carregar arquivo de ") + title() + QStringLiteral("!"));
    }
}

void TForm1::Button5Click() { resetGrids(); }

// `QApplication` must exist before any widget. The form is declared after it and so is destroyed
// first.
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

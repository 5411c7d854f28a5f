// The editor shell: the main form every editor and both lot tools are built on.
//
// ShellForm is the part the lot tools reuse without an event tab: the top page control
// "PageControl25" with the information tab "Informações" (document viewer, hint memo
// Memo3, log memo Memo1, side panel), the log line and "Limpar Campos".
// TForm1 is an editor's main form built from its EditorDef: the event tab with its grids
// and the commands "1.Novo", "Abrir", "2.Salvar" and "Limpar Campos".
#pragma once

#include "core/EditorDef.h"
#include "core/binding/Binding.h"
#include "platform/forms/DocumentViewer.h"
#include "platform/forms/Widgets.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace esocial::shell {

// "dd/MM/yyyy HH:mm:ss", the date-time that starts every log line.
QString logTimestamp(const QDateTime& when);

// Proposed file name of "2.Salvar": every "/" and NUL replaced by "_".
QString safeFileName(const QString& name);

// Puts the grids of `grids` on `page` (with their initial rows), then a page control holding
// `tabs`, each filled the same way. Grids take their declared names.
void fillGridPage(QWidget* page, const std::vector<GridDecl>& grids, const std::vector<TabDecl>& tabs);

class ShellForm : public forms::MainForm {
    Q_OBJECT
public:
    ShellForm(const QString& windowCaption, const QString& sideCaption1, const QString& sideCaption2,
              QWidget* parent = nullptr);

    forms::PageControl* pageControl() const { return pages_; }      // "PageControl25"
    QWidget* informationTab() const { return infoTab_; }           // "TabSheet98", page 0
    forms::DocumentViewer* viewer() const { return viewer_; }      // "WebBrowser1"
    forms::Memo* hintMemo() const { return hint_; }                // "Memo3"
    forms::Memo* logMemo() const { return log_; }                  // "Memo1"
    forms::SidePanel* sidePanel() const { return side_; }

    // Appends date-time + message (which starts with " - ") to the log memo.
    void log(const QString& message);
    QStringList logLines() const { return log_->lines(); }

    // Grids of the form by name; null when absent.
    forms::ValueListEditor* grid(const QString& name) const;
    QList<forms::ValueListEditor*> grids() const;
    binding::GridLookup gridLookup() const;

    // "Limpar Campos": shows page 1 and sets the value of every row of every grid to "0".
    void resetGrids();

private:
    forms::PageControl* pages_;
    QWidget* infoTab_;
    forms::DocumentViewer* viewer_;
    forms::Memo* hint_;
    forms::Memo* log_;
    forms::SidePanel* side_;
};

class TForm1 : public ShellForm {
    Q_OBJECT
public:
    explicit TForm1(const EditorDef& def, QWidget* parent = nullptr);

    const EditorDef& editor() const { return def_; }
    QWidget* eventTab() const { return eventTab_; }                // "TabSheet86", page 1
    forms::Button* button(const QString& name) const;              // "Button10", ...

    // The current document (EventDocument); empty until "1.Novo" or a successful "Abrir".
    const std::optional<binding::EsocialDocument>& eventDocument() const { return doc_; }
    bool lastBuildFailed() const { return buildFailed_; }
    QString proposedFileName() const;

    // The tab that holds a grid, as the captions from the event tab's page control down
    // ("Trabalhador > Nascimento"); the event tab's caption for a grid above its page control.
    QString gridPlace(const std::string& gridName) const;

public slots:
    void Button10Click();   // "1.Novo"
    void Button12Click();   // "Abrir"
    // "2.Salvar". When a grid changed since the last "1.Novo" or "Abrir", the document is
    // built again first, so the file holds what the grids show.
    void Button2Click();
    void Button5Click();    // "Limpar Campos"

private:
    QWidget* buildEventTab();
    QString title() const;
    // "1.Novo"'s work with its log line; false when the build failed.
    bool build();
    // Every row of every grid, to tell whether the grids changed.
    QStringList gridValues() const;
    void logOpenFailure(const QString& path, const std::exception& error);
    void logUnread(const std::vector<binding::UnreadElements>& unread);

    const EditorDef& def_;
    QWidget* eventTab_ = nullptr;
    std::optional<binding::EsocialDocument> doc_;
    bool buildFailed_ = false;
    // The grids as the last "1.Novo" (whether it succeeded or not) or "Abrir" left them;
    // empty before either.
    std::optional<QStringList> documentGrids_;
};

// Starts an editor program: application object, main form shown maximized, message loop.
int runEditorProgram(int argc, char** argv, const EditorDef& def);

}  // namespace esocial::shell

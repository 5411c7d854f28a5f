// Quarlen, the lot tool: signs chosen event files through the signing library, wraps them
// into a lot message, and shows a saved lot-reception answer field by field.
#pragma once

#include "core/shell/Shell.h"
#include "lottools/common/AnswerReader.h"
#include "lottools/common/LotWriter.h"
#include "lottools/common/SigningLibrary.h"
#include "platform/forms/FileLists.h"

#include <functional>
#include <optional>

namespace esocial::lottools {

class QuarlenForm : public shell::ShellForm {
    Q_OBJECT
public:
    // Signs the contents of one event file (fncAssinarXML of the signing library).
    using Signer = std::function<SigningLibrary::Result(const std::string& fileBytes)>;

    explicit QuarlenForm(Signer signer, QWidget* parent = nullptr);

    QWidget* lotTab() const { return lotTab_; }         // "TabSheet86", page 1
    QWidget* answerTab() const { return answerTab_; }   // "TabSheet2", page 2
    forms::DirectoryListBox* folderList() const { return folders_; }
    forms::FileListBox* fileList() const { return files_; }
    forms::ProgressBar* progressBar() const { return progress_; }
    forms::Button* button(const QString& name) const;
    // Shows `folder` in the folder list and its files in the file list.
    void setFolder(const QString& folder);
    QString lotFilePath() const;

    static const std::vector<AnswerRow>& answerTable();
    static std::vector<std::string> answerGrids();

public slots:
    void Button2Click();    // "Assinar arquivos selecionados"
    void Button5Click();    // "Gerar Lote dos arquivos Assinados"
    void Button61Click();   // "Assinar e Gerar Lote dos arquivos selecionados"
    void Button14Click();   // "Limpar Campos" of the lot tab
    void Button3Click();    // "Abrir" of the answer tab
    void Button4Click();    // "Limpar Campos" of the answer tab: empties the answer grids

private:
    bool checkSelection(const QStringList& files, const QString& action);
    bool checkLotSelection(const QStringList& files);   // a selection, and at most 50 files
    LotHeader cleanedHeader(bool oldLayout);
    void showError(const QString& text);
    QString timing(const QString& title, qint64 seconds, int count) const;

    Signer signer_;
    QWidget* lotTab_ = nullptr;
    QWidget* answerTab_ = nullptr;
    forms::DirectoryListBox* folders_ = nullptr;
    forms::FileListBox* files_ = nullptr;
    forms::ProgressBar* progress_ = nullptr;
    std::optional<binding::EsocialDocument> answer_;
};

// Program entry: loads libbelcora.so beside the program; without it the tool does not start.
int runQuarlen(int argc, char** argv);

}  // namespace esocial::lottools

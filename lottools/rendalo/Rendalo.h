// Rendalo, the lot-query tool: an editor whose "event" is the lot query message (one field,
// the protocol number), plus a tab that shows a saved lot-processing answer.
#pragma once

#include "core/shell/Shell.h"
#include "lottools/common/AnswerReader.h"

#include <optional>

namespace esocial::editors::rendalo {
// The query message as an editor definition.
const EditorDef& editor();
}  // namespace esocial::editors::rendalo

namespace esocial::lottools {

class RendaloForm : public shell::TForm1 {
    Q_OBJECT
public:
    explicit RendaloForm(QWidget* parent = nullptr);

    QWidget* answerTab() const { return answerTab_; }   // "TabSheet2", page 2

    static const std::vector<AnswerRow>& answerTable();
    static std::vector<std::string> answerGrids();

public slots:
    void Button3Click();   // "Abrir" of the answer tab

private:
    QWidget* answerTab_ = nullptr;
    std::optional<binding::EsocialDocument> answer_;
};

int runRendalo(int argc, char** argv);

}  // namespace esocial::lottools

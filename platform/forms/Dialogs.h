// Every dialog of the toolkit (save and open file, folder choice, password prompt, message
// box, question) goes through one interface: the current DialogProvider. Programs use the
// Qt implementation; tests install a ScriptedDialogs and answer each dialog from a script.
#pragma once

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

class QWidget;

namespace esocial::forms {

enum class DialogKind { SaveFile, OpenFile, ChooseFolder, Password, Message, Question };

enum class MessageIcon { None, Information, Warning, Critical, Question };

// Buttons of a message box or question.
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };

// The button that closed a dialog. File, folder and password dialogs answer Ok or Cancel.
enum class Answer { Ok, Cancel, Yes, No };

// Everything a dialog shows. Fields that do not apply to a kind stay empty.
struct DialogRequest {
    DialogKind kind = DialogKind::Message;
    QString title;
    QString text;              // message, question or password prompt
    QString directory;         // starting folder of a file or folder dialog
    QString fileName;          // proposed file name of a save dialog
    QStringList filters;       // "Arquivos XML (*.xml)"; empty: every file
    QString defaultSuffix;     // "xml": appended when the chosen name has no suffix
    MessageIcon icon = MessageIcon::None;
    Buttons buttons = Buttons::Ok;
};

struct DialogResult {
    Answer answer = Answer::Cancel;
    QString value;             // chosen path, folder or typed password when accepted

    bool accepted() const { return answer == Answer::Ok || answer == Answer::Yes; }
    static DialogResult ok(const QString& value = {}) { return {Answer::Ok, value}; }
    static DialogResult cancel() { return {Answer::Cancel, {}}; }
    static DialogResult button(Answer a) { return {a, {}}; }
};

class DialogProvider {
public:
    virtual ~DialogProvider();
    // Shows the dialog modally over `parent` (may be null) and returns how it was closed.
    virtual DialogResult ask(QWidget* parent, const DialogRequest& request) = 0;
};

// The provider every dialog goes through. Starts as the Qt provider.
DialogProvider& dialogs();
// Installs `provider` (null: back to the Qt provider); returns the previous one.
DialogProvider* setDialogProvider(DialogProvider* provider);

// Installs a provider for the life of the object (tests).
class ScopedDialogProvider {
public:
    explicit ScopedDialogProvider(DialogProvider& provider);
    ~ScopedDialogProvider();
    ScopedDialogProvider(const ScopedDialogProvider&) = delete;
    ScopedDialogProvider& operator=(const ScopedDialogProvider&) = delete;
private:
    DialogProvider* previous_;
};

// True when dialogs can really be shown: an application object exists and its platform
// is a real display (not "offscreen" or "minimal").
bool displayAvailable();

// The real dialogs. Without a display it shows nothing: it writes the request's text to
// standard error and answers Cancel (No for questions), so nothing ever waits for a user.
class QtDialogProvider : public DialogProvider {
public:
    DialogResult ask(QWidget* parent, const DialogRequest& request) override;
};

// Answers dialogs from a script, in order, and records every request it saw.
// A request whose kind differs from the next scripted answer, or that comes after the
// script ran out, is answered Cancel and noted in problems().
class ScriptedDialogs : public DialogProvider {
public:
    ScriptedDialogs& expect(DialogKind kind, DialogResult result);
    // Shorthands.
    ScriptedDialogs& saveAs(const QString& path) { return expect(DialogKind::SaveFile, DialogResult::ok(path)); }
    ScriptedDialogs& open(const QString& path) { return expect(DialogKind::OpenFile, DialogResult::ok(path)); }
    ScriptedDialogs& folder(const QString& path) { return expect(DialogKind::ChooseFolder, DialogResult::ok(path)); }
    ScriptedDialogs& password(const QString& text) { return expect(DialogKind::Password, DialogResult::ok(text)); }
    ScriptedDialogs& message(Answer a = Answer::Ok) { return expect(DialogKind::Message, DialogResult::button(a)); }
    ScriptedDialogs& question(Answer a) { return expect(DialogKind::Question, DialogResult::button(a)); }
    ScriptedDialogs& cancel(DialogKind kind) { return expect(kind, DialogResult::cancel()); }

    DialogResult ask(QWidget* parent, const DialogRequest& request) override;

    const std::vector<DialogRequest>& requests() const { return requests_; }
    const QStringList& problems() const { return problems_; }
    bool finished() const { return script_.empty(); }   // every scripted answer was used

private:
    struct Step { DialogKind kind; DialogResult result; };
    std::deque<Step> script_;
    std::vector<DialogRequest> requests_;
    QStringList problems_;
};

// Answers every dialog through a function (tests that decide on the request's content).
class CallbackDialogs : public DialogProvider {
public:
    using Handler = std::function<DialogResult(const DialogRequest&)>;
    explicit CallbackDialogs(Handler handler) : handler_(std::move(handler)) {}
    DialogResult ask(QWidget*, const DialogRequest& request) override { return handler_(request); }
private:
    Handler handler_;
};

const char* dialogKindName(DialogKind kind);

// Convenience calls through the current provider.
// A file or folder name when accepted, an empty string when cancelled.
QString getSaveFileName(QWidget* parent, const DialogRequest& request);   // kind set to SaveFile
QString getOpenFileName(QWidget* parent, const DialogRequest& request);   // kind set to OpenFile
QString getExistingDirectory(QWidget* parent, const QString& title, const QString& directory);
// The typed password, or false when cancelled.
bool getPassword(QWidget* parent, const QString& title, const QString& prompt, QString& password);
Answer showMessage(QWidget* parent, const QString& title, const QString& text,
                   MessageIcon icon = MessageIcon::Information, Buttons buttons = Buttons::Ok);
// Yes/No question; true for Yes.
bool askQuestion(QWidget* parent, const QString& title, const QString& text);

}  // namespace esocial::forms

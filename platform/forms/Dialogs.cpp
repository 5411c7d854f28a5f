/*
 * Turns dialog calls into DialogRequest objects, hands them to the current provider and reduces
 * the DialogResult to a path, a flag or a button. The Qt provider maps a request onto Qt's dialogs
 * and blocks until the user closes them, while the scripted provider takes its answers from a
 * queue. Both fall back on the same default answers when no real one can be had. The installed
 * provider is one shared pointer, so scoped installations must end in the reverse order of their
 * start.
 */
#include "platform/forms/Dialogs.h"

#include "platform/forms/Language.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

#include <cstdio>

namespace esocial::forms {

// Defined here so that the class's virtual table has one home.
DialogProvider::~DialogProvider() = default;

namespace {

// Created on first use, so it does not depend on the order in which static objects are
// initialized.
QtDialogProvider& qtProvider() {
    static QtDialogProvider provider;
    return provider;
}

// Null stands for the Qt provider. The pointer does not own its object, so an installed provider
// must live until it is replaced.
DialogProvider* current = nullptr;

QMessageBox::Icon toQtIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Critical: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
    }
    // Reached for MessageIcon::None, which leaves the switch by its break.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons toQtButtons(Buttons b) {
    switch (b) {
    case Buttons::Ok: return QMessageBox::Ok;
    case Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

Answer fromQtButton(int b) {
    switch (b) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    // Covers Cancel and whatever other code the box may return, so an unknown result does not
    // count as consent.
    default: return Answer::Cancel;
    }
}

// The answer given when nobody can be asked.
DialogResult unanswered(const DialogRequest& r) {
    // A notice with a single button has only one possible answer. The kind is tested as well
    // because buttons defaults to Ok, and a file or folder request with that default must end as
    // cancelled.
    if (r.kind == DialogKind::Message && r.buttons == Buttons::Ok)
        return DialogResult::button(Answer::Ok);
    // Decided by the buttons, not the kind, so a Yes/No message box is also answered No. OkCancel
    // and YesNoCancel go on to Cancel.
    if (r.buttons == Buttons::YesNo)
        return DialogResult::button(Answer::No);
    return DialogResult::cancel();
}

}  // namespace

DialogProvider& dialogs() { return current ? *current : qtProvider(); }

// The returned pointer is null if the Qt provider was in force; passing it back restores that
// state.
DialogProvider* setDialogProvider(DialogProvider* provider) {
    DialogProvider* previous = current;
    current = provider;
    return previous;
}

ScopedDialogProvider::ScopedDialogProvider(DialogProvider& provider)
    : previous_(setDialogProvider(&provider)) {}

ScopedDialogProvider::~ScopedDialogProvider() { setDialogProvider(previous_); }

bool displayAvailable() {
    // The cast fails both without an application object and with a QCoreApplication or
    // QGuiApplication, neither of which can show widgets.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

const char* dialogKindName(DialogKind kind) {
    switch (kind) {
    case DialogKind::SaveFile: return "save file";
    case DialogKind::OpenFile: return "open file";
    case DialogKind::ChooseFolder: return "choose folder";
    case DialogKind::Password: return "password";
    case DialogKind::Message: return "message";
    case DialogKind::Question: return "question";
    }
    return "?";
}

// Each branch builds its dialog on the stack and runs it modally, so the dialog is gone when the
// result is returned.
DialogResult QtDialogProvider::ask(QWidget* parent, const DialogRequest& r) {
    if (!displayAvailable()) {
        // Nothing can be shown: say what would have been asked and refuse.
        std::fprintf(stderr, "%s: %s%s%s\n", dialogKindName(r.kind), qPrintable(r.title),
                     r.text.isEmpty() ? "" : ": ", qPrintable(r.text));
        return unanswered(r);
    }
    switch (r.kind) {
    case DialogKind::SaveFile:
    case DialogKind::OpenFile: {
        QFileDialog dlg(parent, r.title, r.directory);
        useBrazilianFileList(dlg);
        dlg.setAcceptMode(r.kind == DialogKind::SaveFile ? QFileDialog::AcceptSave
                                                         : QFileDialog::AcceptOpen);
        // AnyFile lets the user type a name that does not exist yet, which saving needs;
        // ExistingFile does not accept one.
        dlg.setFileMode(r.kind == DialogKind::SaveFile ? QFileDialog::AnyFile
                                                       : QFileDialog::ExistingFile);
        // Replacing an existing file is confirmed by the caller through this interface.
        dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
        if (!r.filters.isEmpty())
            dlg.setNameFilters(r.filters);
        if (!r.defaultSuffix.isEmpty())
            dlg.setDefaultSuffix(r.defaultSuffix);
        if (!r.fileName.isEmpty())
            dlg.selectFile(r.fileName);
        // An accepted dialog with no selection is treated as cancelled, which also keeps
        // constFirst from reading an empty list.
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return DialogResult::cancel();
        return DialogResult::ok(dlg.selectedFiles().constFirst());
    }
    case DialogKind::ChooseFolder: {
        QFileDialog dlg(parent, r.title, r.directory);
        useBrazilianFileList(dlg);
        dlg.setFileMode(QFileDialog::Directory);
        dlg.setOption(QFileDialog::ShowDirsOnly, true);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return DialogResult::cancel();
        return DialogResult::ok(dlg.selectedFiles().constFirst());
    }
    case DialogKind::Password: {
        bool ok = false;
        // getText returns an empty string on cancel, so ok is what tells that apart from an
        // accepted empty password.
        QString text = QInputDialog::getText(parent, r.title, r.text, QLineEdit::Password,
                                             QString(), &ok);
        return ok ? DialogResult::ok(text) : DialogResult::cancel();
    }
    case DialogKind::Message:
    case DialogKind::Question: {
        QMessageBox box(toQtIcon(r.icon), r.title, r.text, toQtButtons(r.buttons), parent);
        return DialogResult::button(fromQtButton(box.exec()));
    }
    }
    return DialogResult::cancel();
}

// Returns the object itself so that steps can be chained in the order the dialogs are expected.
ScriptedDialogs& ScriptedDialogs::expect(DialogKind kind, DialogResult result) {
    script_.push_back({kind, std::move(result)});
    return *this;
}

DialogResult ScriptedDialogs::ask(QWidget*, const DialogRequest& request) {
    // Recorded before the checks, so requests() also holds the requests that the script could not
    // answer.
    requests_.push_back(request);
    if (script_.empty()) {
        problems_ << QStringLiteral("unexpected %1 dialog \"%2\": script is empty")
                         .arg(QLatin1String(dialogKindName(request.kind)), request.title);
        return unanswered(request);
    }
    Step step = script_.front();
    // The step is used up even when its kind does not match. With OpenFile and Message scripted, a
    // SaveFile request consumes the OpenFile step and notes a problem, and a Message request after
    // it still gets its own answer.
    script_.pop_front();
    if (step.kind != request.kind) {
        problems_ << QStringLiteral("expected a %1 dialog, got a %2 dialog \"%3\"")
                         .arg(QLatin1String(dialogKindName(step.kind)),
                              QLatin1String(dialogKindName(request.kind)), request.title);
        return unanswered(request);
    }
    return step.result;
}

QString getSaveFileName(QWidget* parent, const DialogRequest& request) {
    // Works on a copy so the kind can be forced whatever the caller left in it; the other fields
    // pass through unchanged.
    DialogRequest r = request;
    r.kind = DialogKind::SaveFile;
    DialogResult res = dialogs().ask(parent, r);
    return res.accepted() ? res.value : QString();
}

QString getOpenFileName(QWidget* parent, const DialogRequest& request) {
    DialogRequest r = request;
    r.kind = DialogKind::OpenFile;
    DialogResult res = dialogs().ask(parent, r);
    // An accepted result with an empty value looks the same to the caller as a cancelled one.
    return res.accepted() ? res.value : QString();
}

QString getExistingDirectory(QWidget* parent, const QString& title, const QString& directory) {
    DialogRequest r;
    r.kind = DialogKind::ChooseFolder;
    r.title = title;
    r.directory = directory;
    DialogResult res = dialogs().ask(parent, r);
    return res.accepted() ? res.value : QString();
}

bool getPassword(QWidget* parent, const QString& title, const QString& prompt, QString& password) {
    DialogRequest r;
    r.kind = DialogKind::Password;
    r.title = title;
    r.text = prompt;
    r.buttons = Buttons::OkCancel;
    DialogResult res = dialogs().ask(parent, r);
    // On cancel the caller's password variable is left untouched. An accepted empty password
    // returns true.
    if (!res.accepted())
        return false;
    password = res.value;
    return true;
}

Answer showMessage(QWidget* parent, const QString& title, const QString& text, MessageIcon icon,
                   Buttons buttons) {
    DialogRequest r;
    r.kind = DialogKind::Message;
    r.title = title;
    r.text = text;
    r.icon = icon;
    r.buttons = buttons;
    // The answer is passed on as it is, so with YesNoCancel the caller can tell No from Cancel.
    return dialogs().ask(parent, r).answer;
}

bool askQuestion(QWidget* parent, const QString& title, const QString& text) {
    DialogRequest r;
    r.kind = DialogKind::Question;
    r.title = title;
    r.text = text;
    r.icon = MessageIcon::Question;
    r.buttons = Buttons::YesNo;
    // Only Yes counts: a provider answering Ok gives false, although accepted() would be true for
    // it. Without a display the default answer is No, hence false.
    return dialogs().ask(parent, r).answer == Answer::Yes;
}

}  // namespace esocial::forms

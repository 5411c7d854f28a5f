#include "platform/forms/Dialogs.h"

#include <QApplication>
#include <gtest/gtest.h>

using namespace esocial::forms;

namespace {

int argc = 1;
char arg0[] = "forms-test";
char* argv[] = {arg0, nullptr};

QApplication& app() {
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

}  // namespace

TEST(Dialogs, ScriptAnswersInOrderAndRecordsRequests) {
    ScriptedDialogs script;
    script.saveAs("/tmp/x.xml").cancel(DialogKind::OpenFile).password("s3cret").question(Answer::No);
    ScopedDialogProvider scope(script);

    DialogRequest save;
    save.title = "Salvar";
    save.fileName = "abc.xml";
    EXPECT_EQ(getSaveFileName(nullptr, save), "/tmp/x.xml");
    EXPECT_EQ(getOpenFileName(nullptr, {}), "");
    QString pw;
    EXPECT_TRUE(getPassword(nullptr, "Senha", "Digite a senha", pw));
    EXPECT_EQ(pw, "s3cret");
    EXPECT_FALSE(askQuestion(nullptr, "Confirmar", "Substituir?"));

    ASSERT_EQ(script.requests().size(), 4u);
    EXPECT_EQ(script.requests()[0].kind, DialogKind::SaveFile);
    EXPECT_EQ(script.requests()[0].fileName, "abc.xml");
    EXPECT_EQ(script.requests()[3].text, "Substituir?");
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(script.problems().isEmpty());
}

TEST(Dialogs, MismatchAndExhaustedScriptAreProblemsAndRefused) {
    ScriptedDialogs script;
    script.open("/tmp/a.xml");
    ScopedDialogProvider scope(script);
    // A save dialog where an open dialog was scripted: refused.
    EXPECT_EQ(getSaveFileName(nullptr, {}), "");
    // Nothing left: a question is answered No, a message box Ok.
    EXPECT_FALSE(askQuestion(nullptr, "t", "q"));
    EXPECT_EQ(showMessage(nullptr, "t", "m"), Answer::Ok);
    EXPECT_EQ(script.problems().size(), 3);
}

TEST(Dialogs, ScopedProviderRestoresPrevious) {
    DialogProvider* before = &dialogs();
    {
        ScriptedDialogs script;
        ScopedDialogProvider scope(script);
        EXPECT_EQ(&dialogs(), &script);
    }
    EXPECT_EQ(&dialogs(), before);
}

TEST(Dialogs, QtProviderNeverBlocksOffscreen) {
    app();
    ASSERT_FALSE(displayAvailable());   // tests run with QT_QPA_PLATFORM=offscreen
    QtDialogProvider qt;
    DialogRequest r;
    r.kind = DialogKind::OpenFile;
    EXPECT_FALSE(qt.ask(nullptr, r).accepted());
    r.kind = DialogKind::Question;
    r.buttons = Buttons::YesNo;
    EXPECT_EQ(qt.ask(nullptr, r).answer, Answer::No);
}

TEST(Dialogs, CallbackProviderSeesTheRequest) {
    CallbackDialogs cb([](const DialogRequest& r) {
        return r.kind == DialogKind::ChooseFolder ? DialogResult::ok(r.directory + "/sub")
                                                  : DialogResult::cancel();
    });
    ScopedDialogProvider scope(cb);
    EXPECT_EQ(getExistingDirectory(nullptr, "Pasta", "/home"), "/home/sub");
}

/*
 * Runs the editor form of the small test event through its commands and compares the log lines,
 * the files written and the visible tab. The fixture gives every test a new form, a temporary
 * folder and a script that answers the file dialogs and questions. Answers are queued on the
 * script before the command that asks for them, and the form then builds its document from the
 * grids, saves it or loads one back. Most expectations rest on the sample values and field paths
 * set up in TestEditor.cpp, so the two files have to change together. Messages are compared as
 * whole Portuguese texts, without the time that starts a log line.
 */
#include "TestEditor.h"
#include "core/shell/Shell.h"
#include "platform/forms/Dialogs.h"
#include "tests/support/SignatureTemplate.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLayout>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace esocial;
using namespace esocial::forms;
using esocial::shell::TForm1;

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// QString, the global one. A failed comparison then prints readable text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// QApplication keeps a reference to argc and uses argv for as long as it lives, so these cannot be
// locals of app(). arg0 is an array because argv needs writable characters.
int argc = 1;
char arg0[] = "shell-test";
char* argv[] = {arg0, nullptr};
// A process may hold just one QApplication. The static pointer creates it on the first call, and
// it is not deleted, so it outlives the widgets of all tests.
void app() { static QApplication* a = new QApplication(argc, argv); (void)a; }

// Has to equal settings.eventTitle in TestEditor.cpp. It is defined before the messages below
// because they are joined from it during static initialisation, which runs from top to bottom.
const QString kTitle = QString::fromUtf8("S-9999 - Evento de Teste Início");
const QString kNovoOk = QStringLiteral(" - ") + kTitle +
                        QStringLiteral(" gerada com Sucesso! Clique em \"Salvar\" para gerar o arquivo XML referente a ") +
                        kTitle + QStringLiteral(" criada");
const QString kNovoFail = QStringLiteral(" - Erro ao tentar gerar ") + kTitle + QStringLiteral("!");
const QString kSaveFail = QStringLiteral(" - Erro ao tentar Salvar eSocial!");
const QString kOpenOk = QStringLiteral(" - Arquivo de ") + kTitle + QStringLiteral(" carregado com sucesso!");
const QString kOpenFail = QStringLiteral(" - Erro ao tentar carregar arquivo de ") + kTitle + QStringLiteral("! ");
QString saveOk(const QString& path) {
    return QStringLiteral(" - Arquivo de ") + kTitle + QStringLiteral("(") + path + QStringLiteral(") salvo com sucesso!");
}

// A file that cannot be opened reads as an empty array, without failing the test at this point.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns void because the ASSERT macros can only be used in such functions. The QFile destructor
// closes the file, so the bytes are written out before a form opens it.
void writeAll(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// A fresh form driven with scripted dialogs.
class Shell : public ::testing::Test {
protected:
    // app() comes first, since no widget can be built without a QApplication. The provider is
    // installed last, and from then on the dialogs are answered by script.
    void SetUp() override {
        app();
        ASSERT_TRUE(dir.isValid());
        form = std::make_unique<TForm1>(testeditor::editor());
        scope = std::make_unique<ScopedDialogProvider>(script);
    }
    // Problems that the script has noted fail the test here, so the tests need not ask for them
    // one by one.
    void TearDown() override { EXPECT_TRUE(script.problems().isEmpty()) << script.problems().join("\n").toStdString(); }

    // click() does nothing on a disabled button, as with a real user. Tests with a second form
    // call its ButtonNClick methods directly instead.
    void press(const char* name) { form->button(QLatin1String(name))->click(); }
    // last() may not be called on an empty list, so a form that has logged nothing gives an empty
    // string.
    QString lastLog() const { return form->logLines().isEmpty() ? QString() : form->logLines().last(); }
    // The message part of the last log line, after its date-time.
    QString lastMessage() const { return lastLog().mid(19); }
    ValueListEditor* grid(const char* name) const { return form->grid(QLatin1String(name)); }
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }

    // Members are destroyed in reverse order: the provider scope goes first, then the form, then
    // the script that the scope refers to, and the folder with its files last.
    QTemporaryDir dir;
    ScriptedDialogs script;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<ScopedDialogProvider> scope;
};

}  // namespace

TEST_F(Shell, FormLayoutNamesAndCaptions) {
    PageControl* pc = form->pageControl();
    EXPECT_EQ(pc->objectName(), "PageControl25");
    ASSERT_EQ(pc->count(), 2);
    EXPECT_EQ(pc->tabText(0), QString::fromUtf8("Informações"));
    EXPECT_EQ(pc->widget(0)->objectName(), "TabSheet98");
    EXPECT_EQ(pc->tabText(1), "Evento de teste do e-Social (evtTeste)");
    EXPECT_EQ(pc->widget(1)->objectName(), "TabSheet86");
    EXPECT_EQ(pc->currentIndex(), 1);   // the event tab at start
    EXPECT_EQ(form->viewer()->objectName(), "WebBrowser1");
    EXPECT_EQ(form->hintMemo()->objectName(), "Memo3");
    EXPECT_EQ(form->hintMemo()->height(), 200);
    EXPECT_TRUE(form->hintMemo()->toPlainText().isEmpty());
    EXPECT_EQ(form->logMemo()->objectName(), "Memo1");
    EXPECT_EQ(form->logMemo()->height(), 93);
    EXPECT_EQ(form->sidePanel()->width(), 248);
    EXPECT_EQ(form->sidePanel()->caption1()->text(), "Formatado para v.2.2.02");
    EXPECT_EQ(form->sidePanel()->caption2()->text(), "Conforme Manual - Maio de 2017");
    EXPECT_EQ(form->windowTitle(), "eSocial - Editor de teste");
    // The two arrays are matched by index. The numbers in the object names do not follow the
    // captions: "2.Salvar" is Button11 and "Abrir" is Button12.
    const char* names[] = {"Button10", "Button12", "Button11", "Button14"};
    const char* captions[] = {"1.Novo", "Abrir", "2.Salvar", "Limpar Campos"};
    for (int i = 0; i < 4; ++i) {
        Button* b = form->button(QLatin1String(names[i]));
        // Stops the test before a null button is dereferenced in the checks below.
        ASSERT_NE(b, nullptr) << names[i];
        EXPECT_EQ(b->text(), QLatin1String(captions[i]));
        EXPECT_TRUE(b->font().bold());
        EXPECT_TRUE(b->isEnabled());
    }
    // One grid stands above the inner tabs and seven are spread over them: one in "IdeEvento",
    // five in "Trabalhador" and its sub-tabs, one in "Info".
    EXPECT_EQ(form->grids().size(), 8);
    // Inner page controls are numbered within the form: the same names in every instance.
    TForm1 second(testeditor::editor());
    for (const char* name : {"PageControl1", "PageControl2"}) {
        ASSERT_NE(form->findChild<PageControl*>(name), nullptr) << name;
        ASSERT_NE(second.findChild<PageControl*>(name), nullptr) << name;
    }
    // "Nascimento" is the first sub-tab of "Trabalhador", which shows that PageControl2 is the
    // nested control.
    EXPECT_EQ(form->findChild<PageControl*>("PageControl2")->tabText(0), "Nascimento");
    EXPECT_EQ(grid("ValueListEditor4")->strings(), QStringList({"DtNascto=1980-01-31", "CodMunic=2927408"}));
    EXPECT_EQ(grid("ValueListEditor4")->columnWidth(0), 150);
}

TEST_F(Shell, OpenCanBeDisabledBySetting) {
    // This editor differs from the usual one in openEnabled alone, so whatever is different here
    // comes from that setting.
    TForm1 f(testeditor::editorWithoutOpen());
    EXPECT_FALSE(f.button("Button12")->isEnabled());
    f.Button12Click();   // a disabled command does nothing, asks nothing
    EXPECT_TRUE(script.requests().empty());
    EXPECT_TRUE(f.logLines().isEmpty());
    // Nothing the user does later enables it: a build, a save and "Limpar Campos".
    script.saveAs(path("disabled-open.xml"));
    f.Button10Click();
    // The method numbers are not those of the buttons: Button2Click is the save command that
    // "Button11" runs, and Button5Click is "Limpar Campos", which belongs to "Button14".
    f.Button2Click();
    f.Button5Click();
    // One line from the build and one from the save; clearing the fields logs nothing.
    EXPECT_EQ(f.logLines().size(), 2);
    EXPECT_FALSE(f.button("Button12")->isEnabled());
}

TEST_F(Shell, LogLinesStartWithDayMonthYearTime) {
    press("Button10");
    ASSERT_EQ(form->logLines().size(), 1);
    // Checks the shape only, because the line carries the current time. The fixed date below
    // checks the order of the parts.
    static const QRegularExpression re(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d - "));
    EXPECT_TRUE(re.match(lastLog()).hasMatch()) << lastLog().toStdString();
    // Day 7 and month 3 tell the two apart: "07/03" is day first. The text has 10 + 1 + 8 = 19
    // characters, the number that mid(19) cuts from log lines in these tests.
    EXPECT_EQ(shell::logTimestamp(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 1))), "07/03/2026 09:05:01");
}

TEST_F(Shell, NovoSalvarWritesTheDocumentAndShowsIt) {
    press("Button10");
    EXPECT_EQ(lastMessage(), kNovoOk);
    EXPECT_FALSE(form->lastBuildFailed());
    EXPECT_EQ(form->pageControl()->currentIndex(), 1);   // "1.Novo" keeps the tab

    const QString target = path("saved.xml");
    script.saveAs(target);
    press("Button11");
    // A single request means that no question about replacing a file was asked, as the target does
    // not exist yet.
    ASSERT_EQ(script.requests().size(), 1u);
    const DialogRequest& r = script.requests()[0];
    EXPECT_EQ(r.kind, DialogKind::SaveFile);
    // The value of row "Id" in ValueListEditor1, "ID1234", followed by the suffix "_evtTeste.xml"
    // from the settings.
    EXPECT_EQ(r.fileName, "ID1234_evtTeste.xml");
    EXPECT_EQ(r.directory, QDir::homePath());
    EXPECT_EQ(r.filters, QStringList({"Arquivos XML (*.xml)"}));
    EXPECT_EQ(r.defaultSuffix, "xml");
    EXPECT_EQ(lastMessage(), saveOk(target));
    // A save moves to the first tab, where the viewer shows the file just written.
    EXPECT_EQ(form->pageControl()->currentIndex(), 0);
    EXPECT_EQ(form->viewer()->currentPath(), target);
    const QByteArray saved = readAll(target);
    EXPECT_TRUE(saved.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<eSocial xmlns=\""));
    EXPECT_TRUE(saved.contains("<evtTeste Id=\"ID1234\"><ideEvento><indRetif>1</indRetif>"));
    EXPECT_FALSE(saved.contains("\n  "));   // no indentation added
    // xmllint is optional: the shell returns 0 only if it finds the tool, and without it the check
    // is passed over. The quotes keep a path with spaces in one piece.
    if (std::system("command -v xmllint >/dev/null") == 0) {
        EXPECT_EQ(std::system(("xmllint --noout '" + target.toStdString() + "'").c_str()), 0);
    }
}

TEST_F(Shell, SalvarWithoutDocumentWritesNothing) {
    const QString target = path("none.xml");
    script.saveAs(target);
    press("Button11");
    // The missing document is noticed only after the dialog has returned a name, so the request is
    // counted even though the save fails.
    EXPECT_EQ(script.requests().size(), 1u);   // the dialog is still shown
    EXPECT_EQ(lastMessage(), kSaveFail);
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(Shell, SalvarAfterAFailedNovoWritesNothing) {
    // codMunic is an Integer, so the decimal point makes the build fail partway through, at that
    // field.
    grid("ValueListEditor4")->setValue("CodMunic", "1.5");
    press("Button10");
    EXPECT_TRUE(lastMessage().startsWith(kNovoFail + QStringLiteral(" Aba "))) << lastMessage().toStdString();
    EXPECT_TRUE(form->lastBuildFailed());
    EXPECT_TRUE(form->eventDocument().has_value());   // the partial document stays current
    const QString target = path("partial.xml");
    script.saveAs(target);
    press("Button11");
    // Having a document is not enough for a save: the failed build blocks it although
    // eventDocument() holds a value.
    EXPECT_EQ(lastMessage(), kSaveFail);
    EXPECT_FALSE(QFile::exists(target));
    // A successful build afterwards can be saved again.
    grid("ValueListEditor4")->setValue("CodMunic", "15");
    press("Button10");
    script.saveAs(target);
    press("Button11");
    EXPECT_EQ(lastMessage(), saveOk(target));
}

// The build-error line names the tab, the row and the value, and nothing is saved after it.
TEST_F(Shell, BuildErrorNamesTabRowAndValue) {
    // The three values break three limits: 200 is above 127, the top of a ShortInt; "1.5" is no
    // Integer; 4294967296 is one more than the largest LongWord. The second case also shows that
    // the message quotes the value after its blank and letter were dropped: " a1.5" is reported as
    // "1.5".
    struct Case { const char* grid; const char* key; const char* typed; const char* line; } cases[] = {
        {"ValueListEditor2", "TpAmb", "200", "Aba \"IdeEvento\", campo \"TpAmb\": valor \"200\" não aceito ("},
        {"ValueListEditor4", "CodMunic", " a1.5", "Aba \"Trabalhador > Nascimento\", campo \"CodMunic\": valor \"1.5\" não aceito ("},
        {"ValueListEditor8", "Qtd", "4294967296", "Aba \"Info\", campo \"Qtd\": valor \"4294967296\" não aceito ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // A new form for each case, so that the bad value of one row cannot make the next case
        // fail. The script is shared, as the fixture has installed it for all forms.
        TForm1 f(testeditor::editor());
        f.grid(QLatin1String(c.grid))->setValue(QLatin1String(c.key), QLatin1String(c.typed));
        f.Button10Click();
        const QString line = f.logLines().last().mid(19);
        // The line is compared up to the opening bracket and then at its end, which leaves the
        // wording of the reason between them open.
        EXPECT_TRUE(line.startsWith(kNovoFail + QStringLiteral(" ") + QString::fromUtf8(c.line))) << line.toStdString();
        EXPECT_TRUE(line.endsWith(QStringLiteral(")."))) << line.toStdString();
        // Unchanged grids are not built again: the reason stands in the line above.
        script.saveAs(path("never.xml"));
        f.Button2Click();
        // One line for the failed build and one for the refused save. A second build would have
        // made it three.
        EXPECT_EQ(f.logLines().size(), 2);
        EXPECT_EQ(f.logLines().last().mid(19), kSaveFail);
        EXPECT_FALSE(QFile::exists(path("never.xml")));
    }
    // The grid above the inner tabs has no tab name of its own, so its place is the caption of the
    // event tab.
    EXPECT_EQ(form->gridPlace("ValueListEditor1"), "Evento de teste do e-Social (evtTeste)");
}

// "2.Salvar" writes what the grids show: an edit after "1.Novo" (or "Abrir") builds again
// first; a build that fails then saves nothing and says why.
TEST_F(Shell, SalvarBuildsAgainWhenAGridChanged) {
    press("Button10");
    grid("ValueListEditor7")->setValue("Email", "later@x");
    script.saveAs(path("edited.xml"));
    press("Button11");
    EXPECT_TRUE(readAll(path("edited.xml")).contains("<email>later@x</email>"));
    // First build, second build caused by the edit, then the save.
    ASSERT_EQ(form->logLines().size(), 3);
    EXPECT_EQ(form->logLines()[1].mid(19), kNovoOk);
    EXPECT_EQ(lastMessage(), saveOk(path("edited.xml")));

    // Unchanged grids: saved without building again.
    script.saveAs(path("again.xml"));
    press("Button11");
    // Only the save line is new, which proves that no build took place: a build would have logged
    // one too.
    EXPECT_EQ(form->logLines().size(), 4);
    EXPECT_EQ(readAll(path("again.xml")), readAll(path("edited.xml")));

    // An edit that cannot be built: nothing is written, the old file stays, the log says why.
    grid("ValueListEditor2")->setValue("TpAmb", "300");
    // edited.xml exists by now, so the replace question has to be answered as well. Even with Yes
    // the file must survive, since the build fails because 300 does not fit a ShortInt.
    script.saveAs(path("edited.xml")).question(Answer::Yes);
    press("Button11");
    const QStringList lines = form->logLines();
    // The four earlier lines plus the build error and the save error, in that order.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines[4].mid(19).startsWith(kNovoFail + QString::fromUtf8(" Aba \"IdeEvento\", campo \"TpAmb\": valor \"300\"")))
        << lines[4].toStdString();
    EXPECT_EQ(lines[5].mid(19), kSaveFail);
    EXPECT_TRUE(readAll(path("edited.xml")).contains("<email>later@x</email>"));

    // After "Abrir", an edit is built too.
    TForm1 other(testeditor::editor());
    // Both answers are queued at once: the open dialog takes the first and the save dialog of the
    // same form the second.
    script.open(path("again.xml")).saveAs(path("reopened.xml"));
    other.Button12Click();
    other.grid("ValueListEditor3")->setValue("NmTrab", "Ana");
    other.Button2Click();
    EXPECT_TRUE(readAll(path("reopened.xml")).contains("<nmTrab>Ana</nmTrab>"));
    EXPECT_EQ(other.logLines().last().mid(19), saveOk(path("reopened.xml")));
}

TEST_F(Shell, LogMemoIsReadOnly) {
    press("Button10");
    const QString before = form->logMemo()->toPlainText();
    EXPECT_TRUE(form->logMemo()->isReadOnly());
    // The key is sent straight to the memo, so the test depends neither on focus nor on a running
    // event loop.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(form->logMemo(), &key);
    EXPECT_EQ(form->logMemo()->toPlainText(), before);
    form->log(QStringLiteral(" - ainda escreve"));   // the commands still write it
    EXPECT_EQ(form->logLines().size(), 2);
}

TEST_F(Shell, SalvarAsksBeforeReplacingAFile) {
    const QString target = path("exists.xml");
    writeAll(target, "old");
    press("Button10");
    script.saveAs(target).question(Answer::No);
    press("Button11");
    EXPECT_EQ(readAll(target), "old");
    // Answering No is treated like a cancel: the file stays and neither success nor error is
    // logged.
    EXPECT_EQ(form->logLines().size(), 1);   // only the "1.Novo" line
    EXPECT_EQ(script.requests().back().kind, DialogKind::Question);
    EXPECT_TRUE(script.requests().back().text.contains(target));
    script.saveAs(target).question(Answer::Yes);
    press("Button11");
    EXPECT_TRUE(readAll(target).startsWith("<?xml"));
    EXPECT_EQ(lastMessage(), saveOk(target));
}

TEST_F(Shell, CancelledDialogsChangeNothing) {
    press("Button10");
    // Without these entries the dialogs would have no scripted answer. The tab has to stay at 1
    // because a finished save or open, and also a failed open, would move to 0.
    script.cancel(DialogKind::SaveFile).cancel(DialogKind::OpenFile);
    press("Button11");
    press("Button12");
    EXPECT_EQ(form->logLines().size(), 1);
    EXPECT_EQ(form->pageControl()->currentIndex(), 1);
}

TEST_F(Shell, ProposedNameReplacesSlashAndNul) {
    // Both slashes and the NUL become "_", while the dots stay: "a", "_", "..", "_", "b", "_",
    // "c". The name can then no longer lead into another folder.
    grid("ValueListEditor1")->setValue("Id", QStringLiteral("a/../b") + QChar(u'\0') + QStringLiteral("c"));
    EXPECT_EQ(form->proposedFileName(), "a_.._b_c_evtTeste.xml");
    script.cancel(DialogKind::SaveFile);
    // Nothing has been built yet, so the proposed name must come from the grid and not from a
    // document.
    press("Button11");
    EXPECT_EQ(script.requests()[0].fileName, "a_.._b_c_evtTeste.xml");
}

TEST_F(Shell, LimparCamposSetsEveryValueToZero) {
    // Starts on the first tab, as otherwise the move to the event tab would not show.
    form->pageControl()->setCurrentIndex(0);
    press("Button14");
    EXPECT_EQ(form->pageControl()->currentIndex(), 1);
    for (ValueListEditor* g : form->grids())
        for (int r = 0; r < g->rowCount(); ++r)
            EXPECT_EQ(g->valueAt(r), "0") << g->objectName().toStdString() << " " << g->keyAt(r).toStdString();
    EXPECT_EQ(form->proposedFileName(), "0_evtTeste.xml");
    EXPECT_TRUE(form->logLines().isEmpty());
    // Every field is then written with "0", both dependants included.
    press("Button10");
    EXPECT_EQ(lastMessage(), kNovoOk);
    script.saveAs(path("zero.xml"));
    press("Button11");
    const QByteArray saved = readAll(path("zero.xml"));
    EXPECT_TRUE(saved.contains("<evtTeste Id=\"0\"><ideEvento><indRetif>0</indRetif><nrRecibo>0</nrRecibo><tpAmb>0</tpAmb>"));
    // A "0" counts as a value, so both dependant grids give a full item, where the samples leave
    // their rows empty.
    EXPECT_EQ(saved.count("<dependente><tpDep>0</tpDep><nmDep>0</nmDep></dependente>"), 2);
    EXPECT_TRUE(saved.contains("<info><qtd>0</qtd><valor>0</valor><obs>0</obs></info>"));
}

TEST_F(Shell, NovoTwiceStartsAFreshDocument) {
    grid("ValueListEditor7")->setValue("Email", "first@x");
    press("Button10");
    // An empty row writes no element. If the second build went on in the first document, the old
    // email would still be in the file.
    grid("ValueListEditor7")->setValue("Email", "");
    press("Button10");
    script.saveAs(path("second.xml"));
    press("Button11");
    EXPECT_FALSE(readAll(path("second.xml")).contains("first@x"));
}

// "Abrir" replaces what the form shows: a fresh form's sample values and typed values of rows
// that the file lacks are emptied; a row that no field reads keeps its value.
TEST_F(Shell, AbrirReplacesTheFormAndRoundTrips) {
    // These rows have sample values in a new form. Emptying them gives a file that lacks both
    // elements, which lets the test see that opening it clears the samples in the other form.
    for (const char* row : {"CpfTrab", "NmTrab"})
        grid("ValueListEditor3")->setValue(row, "");
    grid("ValueListEditor5")->setValue("NmDep", QString::fromUtf8("Maria Conceição"));
    press("Button10");
    script.saveAs(path("one.xml"));
    press("Button11");
    ASSERT_FALSE(readAll(path("one.xml")).contains("<cpfTrab>"));

    TForm1 other(testeditor::editor());
    // NrRecibo and Email have fields but no element in the file, so both must be emptied. No field
    // reads "Site", so its typed text must stay.
    other.grid("ValueListEditor2")->setValue("NrRecibo", "typed");
    other.grid("ValueListEditor7")->setValue("Email", "typed@x");
    other.grid("ValueListEditor7")->setValue("Site", "typed site");
    script.open(path("one.xml"));
    other.Button12Click();
    EXPECT_EQ(other.logLines().last().mid(19), kOpenOk);
    // A single line also means that nothing in the file was reported as not held by the form.
    EXPECT_EQ(other.logLines().size(), 1);
    EXPECT_EQ(other.pageControl()->currentIndex(), 0);
    EXPECT_EQ(other.viewer()->currentPath(), path("one.xml"));
    EXPECT_EQ(other.grid("ValueListEditor1")->value("Id"), "ID1234");
    EXPECT_EQ(other.grid("ValueListEditor3")->value("CpfTrab"), "");
    EXPECT_EQ(other.grid("ValueListEditor3")->value("NmTrab"), "");
    EXPECT_EQ(other.grid("ValueListEditor4")->value("CodMunic"), "2927408");
    // "Conceição" comes back as "Conceicao": accents do not survive the way through the document.
    EXPECT_EQ(other.grid("ValueListEditor5")->value("NmDep"), "Maria Conceicao");
    EXPECT_EQ(other.grid("ValueListEditor6")->value("NmDep"), "");
    EXPECT_EQ(other.grid("ValueListEditor2")->value("NrRecibo"), "");
    EXPECT_EQ(other.grid("ValueListEditor7")->value("Email"), "");
    EXPECT_EQ(other.grid("ValueListEditor7")->value("Site"), "typed site");

    // "2.Salvar" right after "Abrir" writes the loaded document as it is.
    script.saveAs(path("two.xml"));
    other.Button2Click();
    // Compares the bytes, so a change in order, spacing or encoding would fail as well.
    EXPECT_EQ(readAll(path("two.xml")), readAll(path("one.xml")));
    // "1.Novo" from the refilled grids builds the same document.
    other.Button10Click();
    script.saveAs(path("three.xml"));
    other.Button2Click();
    EXPECT_EQ(readAll(path("three.xml")), readAll(path("one.xml")));
}

// What the form cannot hold is told on "Abrir", by path and count.
TEST_F(Shell, AbrirTellsWhatTheFormDoesNotHold) {
    // Three dependants against two grids, and two "extra" elements that no field names, give the
    // two kinds of notice.
    writeAll(path("more.xml"),
             QByteArray("<eSocial xmlns=\"") + testeditor::kNamespace +
                 "\"><evtTeste Id=\"ID9\"><trabalhador><nmTrab>A</nmTrab>"
                 "<dependente><nmDep>B</nmDep></dependente><dependente><nmDep>C</nmDep></dependente>"
                 "<dependente><nmDep>D</nmDep></dependente></trabalhador>"
                 "<info><obs>x</obs><extra>1</extra><extra>2</extra></info></evtTeste></eSocial>");
    script.open(path("more.xml"));
    press("Button12");
    const QStringList lines = form->logLines();
    // There is one notice per path and not per element: the two "extra" elements share a line that
    // gives their count.
    ASSERT_EQ(lines.size(), 3) << lines.join("\n").toStdString();
    EXPECT_EQ(lines[0].mid(19), kOpenOk);
    EXPECT_EQ(lines[1].mid(19), QString::fromUtf8(
        " - Atenção: o arquivo tem 3 itens de \"evtTeste/trabalhador/dependente\" e o formulário guarda 2: "
        "o item a mais não será mantido ao salvar depois de \"1.Novo\" ou de alterar um campo."));
    EXPECT_EQ(lines[2].mid(19), QString::fromUtf8(
        " - Atenção: nenhum campo lê \"evtTeste/info/extra\" (2 elementos): "
        "não serão mantidos ao salvar depois de \"1.Novo\" ou de alterar um campo."));
    // Items fill the grids in document order, so the second grid gets "C" and the third item, "D",
    // finds no place.
    EXPECT_EQ(grid("ValueListEditor6")->value("NmDep"), "C");
    // Saved right away, the opened document is kept whole.
    script.saveAs(path("kept.xml"));
    press("Button11");
    // No grid was edited after the opening, so the save writes the loaded document and all three
    // items stay. The notices speak of a later build.
    EXPECT_EQ(readAll(path("kept.xml")).count("<dependente>"), 3);
}

// A file that cannot be opened says why, and leaves the current document and grids as they were.
TEST_F(Shell, AbrirSaysWhatWentWrong) {
    press("Button10");
    // The document as text before the failures; every case below must leave it equal to this.
    const QString before = QString::fromStdString(form->eventDocument()->doc.saveToString());
    const QString ns = QString::fromUtf8(testeditor::kNamespace);
    // The files fail at different stages: another event's namespace, a foreign root, the right
    // root with the wrong event, broken XML and no XML at all.
    writeAll(path("other.xml"), "<eSocial xmlns=\"http://example.invalid/schema/evt/evtOutro/v1\"><evtOutro/></eSocial>");
    writeAll(path("answer.xml"), "<retorno xmlns=\"urn:teste\"><status/></retorno>");
    writeAll(path("empty-event.xml"), "<eSocial xmlns=\"" + ns.toUtf8() + "\"><evtOutro/></eSocial>");
    writeAll(path("bad.xml"), "<eSocial>\n  <evtTeste></evt></eSocial>");
    writeAll(path("text.xml"), "Id;Nome\n");
    QDir(dir.path()).mkdir("folder");
    const QString wanted = QStringLiteral("este editor abre evtTeste (") + ns + QStringLiteral(").");
    struct Case { const char* file; QString cause; } cases[] = {
        {"other.xml", QString::fromUtf8("O arquivo contém outro evento: evtOutro "
                                        "(http://example.invalid/schema/evt/evtOutro/v1); ") + wanted},
        {"answer.xml", QString::fromUtf8("O arquivo não é um evento do eSocial: o elemento raiz é retorno (urn:teste); ") + wanted},
        {"empty-event.xml", QString::fromUtf8("O arquivo não contém o evento evtTeste, e sim evtOutro.")},
        {"bad.xml", QString::fromUtf8("O arquivo \"%1\" não é um XML válido: "
                                      "Opening and ending tag mismatch: evtTeste line 2 and evt (linha 2, coluna 19).")
                        .arg(path("bad.xml"))},
        {"text.xml", QString::fromUtf8("O arquivo \"%1\" não é um XML válido: Start tag expected, '<' not found "
                                       "(linha 1, coluna 1).").arg(path("text.xml"))},
        {"missing.xml", QString::fromUtf8("O arquivo \"%1\" não pôde ser lido: o arquivo não existe.").arg(path("missing.xml"))},
        {"folder", QString::fromUtf8("O arquivo \"%1\" não pôde ser lido: é uma pasta, não um arquivo.").arg(path("folder"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Set back for each file, because a failed opening also moves to the first tab and the
        // check below would otherwise pass by itself from the second case on.
        form->pageControl()->setCurrentIndex(1);
        script.open(path(c.file));
        press("Button12");
        EXPECT_EQ(lastMessage(), kOpenFail + c.cause);
        EXPECT_FALSE(lastMessage().contains(QStringLiteral("Validar")));
        EXPECT_EQ(form->pageControl()->currentIndex(), 0);
        EXPECT_EQ(QString::fromStdString(form->eventDocument()->doc.saveToString()), before);
        EXPECT_EQ(grid("ValueListEditor1")->value("Id"), "ID1234");
    }
}

// A signed event file opens and saves back with its signature still valid.
TEST_F(Shell, SignedFileOpensAndSavesBackVerifiable) {
    // Both tools are needed for signing, so a machine without them skips the test and does not
    // fail it.
    if (std::system("command -v xmlsec1 >/dev/null && command -v openssl >/dev/null") != 0)
        GTEST_SKIP() << "xmlsec1 or openssl not installed";
    press("Button10");
    script.saveAs(path("event.xml"));
    press("Button11");
    // Put a signature template inside the root and sign it with a key made here.
    QByteArray event = readAll(path("event.xml"));
    const QByteArray tmpl = esocial::testsupport::kSignatureTemplate;
    // The template must be in place before signing, since xmlsec1 fills in the one it finds. Put
    // before the closing tag, it becomes the last child of the root.
    event.replace("</eSocial>", tmpl + "</eSocial>");
    writeAll(path("tmpl.xml"), event);
    const std::string d = dir.path().toStdString();
    ASSERT_EQ(std::system(("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=teste -keyout '" + d +
                           "/key.pem' -out '" + d + "/cert.pem' 2>/dev/null").c_str()), 0);
    ASSERT_EQ(std::system(("xmlsec1 --sign --privkey-pem '" + d + "/key.pem','" + d + "/cert.pem' --output '" + d +
                           "/signed.xml' '" + d + "/tmpl.xml' 2>/dev/null").c_str()), 0);
    // Ends inside an open quote on purpose: each use appends the file name and the closing quote.
    const std::string verify = "xmlsec1 --verify --trusted-pem '" + d + "/cert.pem' '" + d;
    // Checked before the form touches the file, so that a failure at the end can only come from
    // opening and saving.
    ASSERT_EQ(std::system((verify + "/signed.xml' >/dev/null 2>&1").c_str()), 0);

    TForm1 other(testeditor::editor());
    script.open(path("signed.xml")).saveAs(path("resaved.xml"));
    other.Button12Click();
    // The signature is kept as it is, and the log tells that a new build leaves it out.
    ASSERT_EQ(other.logLines().size(), 2);
    EXPECT_EQ(other.logLines()[0].mid(19), kOpenOk);
    EXPECT_EQ(other.logLines()[1].mid(19), QString::fromUtf8(" - Atenção: nenhum campo lê \"Signature\" (1 elemento): "
                                                             "não será mantido ao salvar depois de \"1.Novo\" ou de alterar um campo."));
    // No grid was changed, so this writes the loaded document. A new build would drop the
    // signature, as the notice above says.
    other.Button2Click();
    EXPECT_TRUE(other.logLines().last().endsWith(QStringLiteral("salvo com sucesso!")));
    EXPECT_EQ(std::system((verify + "/resaved.xml' >/dev/null 2>&1").c_str()), 0);
}

TEST_F(Shell, ShellFormWorksWithoutAnEventTab) {
    shell::ShellForm f(QStringLiteral("Lote"), QStringLiteral("a"), QStringLiteral("b"));
    EXPECT_EQ(f.pageControl()->count(), 1);
    // The form starts with the one page it makes itself, so this page gets index 1, the one that
    // resetGrids() is expected to show.
    QWidget* page = f.pageControl()->addPage(QStringLiteral("TabSheet1"), QStringLiteral("Lote"));
    // The page is the parent and so owns the grid. The form has to find it through the widget
    // tree, as it was added after construction.
    auto* g = new ValueListEditor(QStringLiteral("ValueListEditor1"), page);
    page->layout()->addWidget(g);
    g->appendRow(QStringLiteral("Protocolo"), QStringLiteral("123"));
    f.resetGrids();
    EXPECT_EQ(g->value(QStringLiteral("Protocolo")), "0");
    EXPECT_EQ(f.pageControl()->currentIndex(), 1);
    f.log(QStringLiteral(" - teste"));
    EXPECT_TRUE(f.logLines().last().endsWith(QStringLiteral(" - teste")));
    EXPECT_EQ(f.grid(QStringLiteral("ValueListEditor1")), g);
}

#include "platform/forms/DocumentViewer.h"
#include "platform/forms/FileLists.h"
#include "platform/forms/Widgets.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace esocial::forms;

namespace {
int argc = 1;
char arg0[] = "widgets-test";
char* argv[] = {arg0, nullptr};
void app() { static QApplication* a = new QApplication(argc, argv); (void)a; }
}  // namespace

TEST(ValueListEditor, LookupIgnoresCaseAndTakesFirstMatch) {
    app();
    ValueListEditor g("ValueListEditor1");
    g.appendRow("DtExped", "1");
    g.appendRow("dtexped", "2");
    g.appendRow("Uf", "BA");
    EXPECT_EQ(g.objectName(), "ValueListEditor1");
    EXPECT_EQ(g.columnWidth(0), 150);
    EXPECT_FALSE(g.horizontalHeader()->isHidden());   // the title row
    EXPECT_EQ(g.findRow("DTEXPED"), 0);
    EXPECT_EQ(g.value("dtExped"), "1");
    g.setValue("DTEXPED", "x");
    EXPECT_EQ(g.valueAt(0), "x");
    EXPECT_EQ(g.valueAt(1), "2");
    // A missing key reads as empty and changes nothing; a write adds a last row.
    EXPECT_EQ(g.value("Nada"), "");
    EXPECT_EQ(g.rowCount(), 3);
    g.setValue("Nada", "v");
    EXPECT_EQ(g.rowCount(), 4);
    EXPECT_EQ(g.strings(), QStringList({"DtExped=x", "dtexped=2", "Uf=BA", "Nada=v"}));
    // Keys cannot be edited, values can.
    EXPECT_FALSE(g.item(0, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(g.item(0, 1)->flags() & Qt::ItemIsEditable);
}

// A key longer than the column's 150 pixels widens it, so that no key is cut off; a grid
// narrower than its columns scrolls sideways.
TEST(ValueListEditor, KeyColumnFitsTheLongestKey) {
    app();
    ValueListEditor g("ValueListEditor6");
    g.appendRow("Id", "");
    EXPECT_EQ(g.columnWidth(0), 150);
    const QString longKey = "VersaoAplicativoProcessamentoLote";
    g.appendRow(longKey, "1.0");
    g.appendRow("Tipo", "");
    const QFontMetrics metrics(g.font());
    EXPECT_GT(g.columnWidth(0), metrics.horizontalAdvance(longKey));
    for (int row = 0; row < g.rowCount(); ++row)
        EXPECT_GE(g.columnWidth(0), g.sizeHintForIndex(g.model()->index(row, 0)).width()) << row;
    g.resize(g.columnWidth(0) / 2, 200);
    g.show();
    QCoreApplication::processEvents();
    EXPECT_GT(g.horizontalScrollBar()->maximum(), 0);
}

TEST(Widgets, MemoLinesButtonsAndPanel) {
    app();
    Memo m("Memo1");
    EXPECT_TRUE(m.lines().isEmpty());
    m.appendLine("a");
    m.appendLine("b");
    EXPECT_EQ(m.lines(), QStringList({"a", "b"}));
    Button b("Button10", "1.Novo");
    EXPECT_TRUE(b.font().bold());
    b.setEnabled(false);
    EXPECT_FALSE(b.isEnabled());
    SidePanel p("Formatado para v.2.2.02", "Conforme Manual - Maio de 2017");
    EXPECT_EQ(p.width(), 248);
    EXPECT_EQ(p.caption2()->text(), "Conforme Manual - Maio de 2017");
    PageControl pc("PageControl1");
    pc.addPage("TabSheet1", "Um");
    QWidget* two = pc.addPage("TabSheet2", "Dois");
    EXPECT_EQ(pc.count(), 2);
    EXPECT_EQ(pc.widget(1), two);
    pc.setActivePageIndex(1);
    EXPECT_EQ(pc.activePageIndex(), 1);
}

TEST(DocumentViewer, ShowsTreeAndTextAndNeverResolvesEntities) {
    app();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile secret(dir.filePath("secret.txt"));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("TOPSECRET");
    secret.close();
    QFile f(dir.filePath("a.xml"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file://" +
            dir.filePath("secret.txt").toUtf8() + "\">]><r a=\"1\"><b>texto</b><c>&x;</c></r>");
    f.close();
    DocumentViewer v("WebBrowser1");
    EXPECT_TRUE(v.navigate(f.fileName()));
    EXPECT_EQ(v.currentPath(), f.fileName());
    ASSERT_EQ(v.tree()->topLevelItemCount(), 1);
    QTreeWidgetItem* r = v.tree()->topLevelItem(0);
    EXPECT_EQ(r->text(0), "r");
    EXPECT_EQ(r->child(0)->text(0), "@a");
    EXPECT_EQ(r->child(1)->text(1), "texto");
    EXPECT_FALSE(v.plainText().contains("TOPSECRET"));
    for (int i = 0; i < r->childCount(); ++i)
        EXPECT_FALSE(r->child(i)->text(1).contains("TOPSECRET"));
    EXPECT_TRUE(v.textView()->isReadOnly());

    QFile latin(dir.filePath("latin.xml"));
    ASSERT_TRUE(latin.open(QIODevice::WriteOnly));
    latin.write("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>a\xe7\xe3o</r>");
    latin.close();
    EXPECT_TRUE(v.navigate(latin.fileName()));
    EXPECT_TRUE(v.plainText().contains(QString::fromUtf8("ação")));
    EXPECT_EQ(v.tree()->topLevelItem(0)->text(1), QString::fromUtf8("ação"));

    EXPECT_FALSE(v.navigate(dir.filePath("none.xml")));
    QFile bad(dir.filePath("bad.xml"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("<a><b></a>");
    bad.close();
    EXPECT_TRUE(v.navigate(bad.fileName()));
    EXPECT_FALSE(v.parseMessage().isEmpty());
}

TEST(FileLists, FoldersFilesSelectionAndProgress) {
    app();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkdir("sub");
    for (const char* n : {"b.xml", "a.xml", "c.txt"}) {
        QFile f(dir.filePath(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    DirectoryListBox folders("DirectoryListBox1");
    FileListBox files("FileListBox1");
    QObject::connect(&folders, &DirectoryListBox::directoryChanged, &files, &FileListBox::setDirectory);
    folders.setDirectory(dir.path());
    EXPECT_EQ(files.directory(), QDir(dir.path()).absolutePath());
    ASSERT_EQ(files.count(), 3);
    EXPECT_EQ(files.item(0)->text(), "a.xml");
    files.selectNames({"b.xml"});
    EXPECT_EQ(files.selectedNames(), QStringList({"b.xml"}));
    EXPECT_EQ(files.selectedPaths(), QStringList({QDir(dir.path()).filePath("b.xml")}));
    // Opening the sub-folder moves both lists.
    QList<QListWidgetItem*> sub = folders.list()->findItems("sub", Qt::MatchExactly);
    ASSERT_EQ(sub.size(), 1);
    emit folders.list()->itemActivated(sub[0]);
    EXPECT_EQ(files.directory(), QDir(dir.filePath("sub")).absolutePath());
    EXPECT_EQ(files.count(), 0);

    ProgressBar p("ProgressBar1");
    p.start(2);
    p.stepIt();
    EXPECT_EQ(p.value(), 1);
    p.stepIt();
    p.stepIt();
    EXPECT_EQ(p.value(), 2);
}

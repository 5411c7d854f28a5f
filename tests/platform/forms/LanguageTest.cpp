// Qt's own texts in Brazilian Portuguese after the start-up step, and Brazilian dates whatever
// the session's locale. A process of its own: the step changes the whole application.
#include "platform/forms/Language.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <gtest/gtest.h>

#include <thread>

using namespace esocial::forms;

namespace {

int argc = 1;
char arg0[] = "language-test";
char* argv[] = {arg0, nullptr};

class Language : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ::setenv("LANG", "en_US.UTF-8", 1);   // a session in another language
        ::setenv("LC_ALL", "en_US.UTF-8", 1);
        static QApplication* a = new QApplication(argc, argv);
        (void)a;
    }
    void SetUp() override {
        if (!QFile::exists(qtTranslationFile()))
            GTEST_SKIP() << "Qt's translation " << qtTranslationFile().toStdString()
                         << " is not installed (package qt6-translations-l10n; scripts/setup.sh installs it)";
        ASSERT_TRUE(useBrazilianPortuguese());
    }
};

std::string labelText(QWidget& parent, const char* name) {
    auto* label = parent.findChild<QLabel*>(QLatin1String(name));
    return label ? label->text().toStdString() : std::string("<no ") + name + ">";
}

std::string text(QAbstractButton* button) { return button ? button->text().toStdString() : "<no button>"; }

}  // namespace

TEST_F(Language, StandardDialogsSpeakPortuguese) {
    QFileDialog open(nullptr, QStringLiteral("Abrir"));
    open.setOption(QFileDialog::DontUseNativeDialog);
    open.setAcceptMode(QFileDialog::AcceptOpen);
    EXPECT_EQ(labelText(open, "lookInLabel"), "Procurar em:");
    EXPECT_EQ(labelText(open, "fileNameLabel"), "&Nome do arquivo:");
    EXPECT_EQ(labelText(open, "fileTypeLabel"), "Arquivos do tipo:");
    auto* box = open.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(text(box->button(QDialogButtonBox::Open)), "&Abrir");
    EXPECT_EQ(text(box->button(QDialogButtonBox::Cancel)), "Cancelar");

    QFileDialog save(nullptr, QStringLiteral("Salvar"));
    save.setOption(QFileDialog::DontUseNativeDialog);
    save.setAcceptMode(QFileDialog::AcceptSave);
    box = save.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(text(box->button(QDialogButtonBox::Save)), "&Salvar");

    QMessageBox question(QMessageBox::Question, QStringLiteral("Confirmar"), QStringLiteral("Substituir?"),
                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(text(question.button(QMessageBox::Yes)), "&Sim");
    EXPECT_EQ(text(question.button(QMessageBox::No)), "&Não");
    EXPECT_EQ(text(question.button(QMessageBox::Cancel)), "Cancelar");

    // A second call changes nothing and answers the same; another thread changes nothing.
    EXPECT_TRUE(useBrazilianPortuguese());
    bool fromOtherThread = true;
    std::thread([&] { fromOtherThread = useBrazilianPortuguese(); }).join();
    EXPECT_FALSE(fromOtherThread);
}

TEST_F(Language, DatesAreBrazilianWhateverTheSession) {
    const QDate date(2026, 12, 7);
    EXPECT_EQ(brazilianDate(date), QStringLiteral("07/12/2026"));
    EXPECT_EQ(brazilianDateTime(QDateTime(date, QTime(9, 5, 3))), QStringLiteral("07/12/2026 09:05:03"));
    EXPECT_EQ(QLocale().toString(date, QLocale::ShortFormat), QStringLiteral("07/12/2026"));
    EXPECT_EQ(QLocale().toString(1.5, 'f', 2), QStringLiteral("1,50"));
}

// The file dialog's list writes modification dates as every window does, not in the session's
// way ("12/7/26 9:05 AM"), and calls a folder a folder in Portuguese.
TEST_F(Language, FileDialogListsDatesTheBrazilianWay) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("evento.xml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.write("<eSocial/>");
    file.flush();
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2026, 12, 7), QTime(9, 5, 3)), QFileDevice::FileModificationTime));
    file.close();

    QFileDialog dialog(nullptr, QStringLiteral("Abrir"), folder.path());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    useBrazilianFileList(dialog);
    auto* files = dialog.findChild<QFileSystemModel*>();
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(files, nullptr);
    ASSERT_NE(view, nullptr);
    QModelIndex modified = files->index(path, 3);
    for (QDeadlineTimer deadline(5000); !files->lastModified(modified).isValid() && !deadline.hasExpired();) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        modified = files->index(path, 3);
    }
    ASSERT_TRUE(modified.isValid());
    auto* dates = dynamic_cast<BrazilianFileList*>(view->itemDelegate());
    ASSERT_NE(dates, nullptr);
    QStyleOptionViewItem option;
    dates->initStyleOption(&option, modified);
    EXPECT_EQ(option.text.toStdString(), "07/12/2026 09:05:03");
    EXPECT_GT(view->header()->sectionSize(3), view->fontMetrics().horizontalAdvance(option.text));
    option = {};
    dates->initStyleOption(&option, files->index(path, 0));
    EXPECT_EQ(option.text.toStdString(), "evento.xml");
    option = {};
    dates->initStyleOption(&option, files->index(folder.path(), 2));
    EXPECT_EQ(option.text.toStdString(), "Pasta");
}

// The certificate selection dialog, driven offscreen. This file is built once against each
// build of the dialog (signing and transmission) and checks what differs through the build's
// own constants.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <iterator>

#include "platform/forms/Dialogs.h"
#include "signing/library/certdialog/CertificateDialog.h"
#include "signing/library/certdialog/DefaultCertificate.h"
#include "tests/support/TestPki.h"

namespace cd = esocial::certdialog;
namespace ts = esocial::testsupport;
using esocial::forms::DialogKind;
using esocial::forms::ScriptedDialogs;

namespace {

// A constant instead of an #if, so both sides of each conditional expectation below are compiled
// in either build.
constexpr bool kTransmission = ESOCIAL_CERTDIALOG_TRANSMISSION != 0;
// The form's column widths: the narrowest each column may be.
constexpr int kColumnWidths[] = {92, 166, 162, 80, 80, 82};

// The suite is named after the build, so the two test programs never share test names.
#if ESOCIAL_CERTDIALOG_TRANSMISSION
#define CertificateDialog TransmissionCertificateDialog
#else
// Stands after the includes, so it renames only the fixture and the TEST_F suites below and leaves
// the names in the headers alone.
#define CertificateDialog SigningCertificateDialog
#endif

// Rows of the test store, in file-name order.
enum Row { kValid = 0, kNoCommonName = 1, kExpiringIn3 = 2, kExpiringIn10 = 3, kExpired = 4,
           kWithoutKey = 5 };

// Built on the first call and kept for the whole program. The dialogs from makeDialog read this
// same folder, so a test that needs other certificates creates its own store instead of adding to
// this one.
ts::TestStore& sharedStore() {
    // Removed with its folder when the test program ends.
    static const std::unique_ptr<ts::TestStore> store = [] {
        auto s = std::make_unique<ts::TestStore>();
        auto& pki = ts::TestPki::Shared();
        ts::CertificateOptions valid;
        // 107263 is 0x1A2FF; padded to whole bytes it reads 01 A2 FF, the text expected in the
        // first column.
        valid.serialDecimal = "107263";  // 01 A2 FF
        s->AddPem("0-valid.pem", pki.Issue(valid));
        ts::CertificateOptions noCn;
        // With no common name the row has to fall back to the organization, which
        // RowsShowTheStoreInOrder and ChooseWithClickAndOk both check.
        noCn.commonName = "";
        noCn.organization = "Organizacao Sem Nome Comum";
        s->AddPem("1-nocn.pem", pki.Issue(noCn));
        s->AddPem("2-expiring3.pem", pki.ExpiringSoon(3));
        s->AddPem("3-expiring10.pem", pki.ExpiringSoon(10));
        s->AddPem("4-expired.pem", pki.Expired());
        // Stored without its private key, so the last column of this row must say no.
        s->AddCertificateOnly("5-nokey.pem", pki.Signer());
        return s;
    }();
    return *store;
}

// Keeps the bytes as they are, so the tests can compare CRLF line ends. A file that can't be
// opened reads as an empty string.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CertificateDialog : public ::testing::Test {
protected:
    // Runs once before the suite's first test. The application object has to exist before a widget
    // is constructed, so it comes first.
    static void SetUpTestSuite() {
        ASSERT_TRUE(cd::ensureApplication());
        sharedStore();
    }
    void SetUp() override {
        ::setenv("XDG_CONFIG_HOME", config_.Path().c_str(), 1);
        // Stands in for a modal loop: it shows the dialog, runs the test's act_ on it
        // synchronously and returns the result the clicks left behind. If act_ does not close the
        // dialog, the result is still 0 and counts as a cancel, so a test can't hang here. The
        // lambda holds this fixture's pointer, which is why TearDown must put the previous runner
        // back.
        previousRunner_ = cd::setDialogRunner([this](cd::TfrmSelWinCert& dialog) {
            ++shown_;
            dialog.show();
            if (act_) act_(dialog);
            return dialog.result();
        });
    }
    void TearDown() override {
        cd::setDialogRunner(previousRunner_);
        ::unsetenv("XDG_CONFIG_HOME");
    }
    std::unique_ptr<cd::TfrmSelWinCert> makeDialog() {
        return std::make_unique<cd::TfrmSelWinCert>(sharedStore().Folder());
    }
    // Meant to be called from act_, once the dialog is shown and its rows are laid out.
    // visualItemRect answers in viewport coordinates, so the click goes to the viewport and not to
    // the list widget.
    static void clickRow(cd::TfrmSelWinCert& dialog, int row) {
        auto* list = dialog.lvCerificates;
        const QRect rect = list->visualItemRect(list->topLevelItem(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // A user's double-click: press, release, double-click, release.
    static void doubleClickAt(QTreeWidget* list, QPoint at) {
        QWidget* viewport = list->viewport();
        // Qt delivers the second press of a double-click as MouseButtonDblClick, so the sequence
        // has only one plain press.
        for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                          QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
            // The button state of a mouse event describes the moment after it, so a release
            // reports no button held.
            const auto buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton, buttons,
                              Qt::NoModifier);
            // Delivered synchronously. The double-click may already close the dialog, and the last
            // release still reaches the viewport because the test, not the runner, owns the dialog
            // object.
            QApplication::sendEvent(viewport, &event);
        }
    }
    static void doubleClickRow(cd::TfrmSelWinCert& dialog, int row) {
        auto* list = dialog.lvCerificates;
        doubleClickAt(list, list->visualItemRect(list->topLevelItem(row)).center());
    }
    // The messages the dialog showed while `body` ran (each answered OK).
    template <class Body>
    QStringList messagesDuring(Body body) {
        // The recorder is declared before the scope, so it outlives the scope that refers to its
        // provider.
        CallbackRecorder recorder;
        esocial::forms::ScopedDialogProvider scope(recorder.provider);
        body();
        return recorder.texts;
    }

    // Collects message texts and answers OK at once, so a message box can't block the test. The
    // provider's lambda captures this, so a recorder must stay where it was constructed and not be
    // copied or moved.
    struct CallbackRecorder {
        QStringList texts;
        esocial::forms::CallbackDialogs provider{[this](const esocial::forms::DialogRequest& r) {
            texts << r.text;
            return esocial::forms::DialogResult::button(esocial::forms::Answer::Ok);
        }};
    };

    // gtest constructs a new fixture for each test, so each one gets its own configuration folder
    // and no default certificate carries over from another test.
    ts::TempFolder config_;
    cd::DialogRunner previousRunner_;
    // What the user does in the dialog. It must be set before chooseCertificate; left empty, the
    // dialog is merely shown and ends unconfirmed.
    std::function<void(cd::TfrmSelWinCert&)> act_;
    // Counts the dialogs shown through the runner; 0 proves that a row was chosen without asking.
    int shown_ = 0;
};

TEST_F(CertificateDialog, FormLayoutAndCaptions) {
    auto dialog = makeDialog();
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("Selecione um Certificado..."));
    EXPECT_EQ(dialog->width(), kTransmission ? 700 : 781);
    ASSERT_EQ(dialog->pageControl->count(), 1);
    EXPECT_EQ(dialog->pageControl->tabText(0), QString::fromUtf8("Lista de Certificados"));

    const QStringList captions = {"Certificado ID", "Empresa Certificada", "Empresa Certificadora",
                                  kTransmission ? "Válidade De" : "Válido De", "Válido Até",
                                  "Chave Privada"};
    auto* header = dialog->lvCerificates->headerItem();
    ASSERT_EQ(dialog->lvCerificates->columnCount(), 6);
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(header->text(c), captions[c]);
        EXPECT_GE(dialog->lvCerificates->columnWidth(c), kColumnWidths[c]);  // wider when the texts need it
    }
    EXPECT_EQ(dialog->lvCerificates->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(dialog->lvCerificates->editTriggers(), QAbstractItemView::NoEditTriggers);

    // The ampersand marks the shortcut letter and is part of what text() returns.
    EXPECT_EQ(dialog->btnOK->text(), "&OK");
    EXPECT_EQ(dialog->btnCancel->text(), "&Cancelar");
    EXPECT_TRUE(dialog->btnOK->font().bold());
    EXPECT_TRUE(dialog->btnCancel->font().bold());
    EXPECT_EQ(dialog->CheckBox1->text(),
              QString::fromUtf8("Usar este certificado como padrão e não perguntar novamente"));
    EXPECT_EQ(dialog->CheckBox1->toolTip(),
              kTransmission ? dialog->CheckBox1->text()
                            : QString::fromUtf8(cd::kCheckBoxHint));
}

TEST_F(CertificateDialog, RowsShowTheStoreInOrder) {
    auto dialog = makeDialog();
    ASSERT_EQ(dialog->rowCount(), 6);
    auto* list = dialog->lvCerificates;
    EXPECT_EQ(list->topLevelItem(kValid)->text(0), "01 A2 FF");
    EXPECT_EQ(list->topLevelItem(kValid)->text(1), "Empresa Teste Assinante");
    EXPECT_FALSE(list->topLevelItem(kValid)->text(2).isEmpty());
    EXPECT_EQ(list->topLevelItem(kNoCommonName)->text(1), "Organizacao Sem Nome Comum");
    const char* yes = kTransmission ? "Yes" : "Sim";
    const char* no = kTransmission ? "No" : "Não";
    EXPECT_EQ(list->topLevelItem(kValid)->text(5), QString::fromUtf8(yes));
    EXPECT_EQ(list->topLevelItem(kWithoutKey)->text(5), QString::fromUtf8(no));
    // Validity columns: the Brazilian date whatever the session's locale, then the time unless
    // it is midnight.
    EXPECT_EQ(cd::validityText(QDateTime(QDate(2026, 1, 2), QTime(0, 0))).toStdString(), "02/01/2026");
    EXPECT_EQ(cd::validityText(QDateTime(QDate(2026, 12, 17), QTime(13, 4, 5))).toStdString(),
              "17/12/2026 13:04:05");
    // Goes from the certificate's time point through epoch seconds to a QDateTime in local time,
    // so the expected text follows the time zone of the machine running the test.
    const QDateTime end = QDateTime::fromSecsSinceEpoch(std::chrono::duration_cast<std::chrono::seconds>(
        dialog->store().At(kValid).certificate.NotAfter().time_since_epoch()).count());
    EXPECT_EQ(list->topLevelItem(kValid)->text(4).toStdString(),
              end.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")).toStdString());
}

// Nothing is cut off: a serial of many bytes, a subject that ends with the CNPJ and the dates
// with their times each fit their column; a list wider than the dialog scrolls sideways.
TEST_F(CertificateDialog, ColumnsFitTheirTexts) {
    // A separate store, because the shared one must keep its six rows.
    ts::TestStore store;
    ts::CertificateOptions company;
    company.commonName = "EMPRESA DE TESTE DE FOLHA DE PAGAMENTO LTDA:12345678000190";
    // This number takes 16 bytes, so as spaced hex pairs the serial is 47 characters long, well
    // beyond the narrowest width of its column.
    company.serialDecimal = "123456789012345678901234567890123456789";
    store.AddPem("0-company.pem", ts::TestPki::Shared().Issue(company));
    cd::TfrmSelWinCert dialog(store.Folder());
    dialog.show();
    // Lets pending layout and resize events run before the widths are read.
    QCoreApplication::processEvents();
    auto* list = dialog.lvCerificates;
    ASSERT_EQ(dialog.rowCount(), 1);
    const QFontMetrics metrics(list->font());
    for (int c = 0; c < list->columnCount(); ++c) {
        const QString text = list->topLevelItem(0)->text(c);
        SCOPED_TRACE(text.toStdString());
        EXPECT_GE(list->columnWidth(c), kColumnWidths[c]);
        // The size hint covers the cell with its padding; the next check compares with the bare
        // text width, so it still catches a cut text if the hint itself were too small.
        EXPECT_GE(list->columnWidth(c), list->sizeHintForIndex(list->model()->index(0, c)).width());
        EXPECT_GT(list->columnWidth(c), metrics.horizontalAdvance(text));
    }
    EXPECT_TRUE(list->topLevelItem(0)->text(1).endsWith("12345678000190"));
    // The long texts must not stretch the dialog. A scroll bar maximum above 0 then shows that the
    // columns together are wider than the visible area.
    EXPECT_EQ(dialog.width(), kTransmission ? 700 : 781);
    EXPECT_GT(list->horizontalScrollBar()->maximum(), 0);
}

TEST_F(CertificateDialog, ChooseWithClickAndOk) {
    act_ = [](cd::TfrmSelWinCert& d) {
        clickRow(d, kNoCommonName);
        QTest::mouseClick(d.btnOK, Qt::LeftButton);
    };
    auto dialog = makeDialog();
    QStringList messages;
    bool confirmed = false;
    // Passing -1 names no row: the choice comes from the default-certificate file if there is one,
    // otherwise from the dialog. This test has no such file, so the dialog is shown.
    messages = messagesDuring([&] { confirmed = cd::chooseCertificate(*dialog, -1); });
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(shown_, 1);
    EXPECT_EQ(dialog->chosenRow(), kNoCommonName);
    ASSERT_NE(dialog->chosenEntry(), nullptr);
    EXPECT_EQ(dialog->chosenEntry()->certificate.Subject().DisplayName(), "Organizacao Sem Nome Comum");
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    EXPECT_FALSE(std::filesystem::exists(cd::defaultCertificateFile()));  // box not ticked
}

TEST_F(CertificateDialog, CancelConfirmsNothingAndWritesNoFile) {
    act_ = [](cd::TfrmSelWinCert& d) {
        clickRow(d, kValid);
        // Ticked on purpose: the missing file below then proves that Cancel wins over the box.
        d.CheckBox1->setChecked(true);
        QTest::mouseClick(d.btnCancel, Qt::LeftButton);
    };
    auto dialog = makeDialog();
    EXPECT_FALSE(cd::chooseCertificate(*dialog, -1));
    EXPECT_FALSE(std::filesystem::exists(cd::defaultCertificateFile()));
}

TEST_F(CertificateDialog, DoubleClickOnRowClosesWithOkButNotOnEmptyArea) {
    act_ = [](cd::TfrmSelWinCert& d) {
        auto* list = d.lvCerificates;
        const QRect last = list->visualItemRect(list->topLevelItem(d.rowCount() - 1));
        // A point 40 pixels under the last row hits no item. It is tried first, while the dialog
        // is still open, and the double-click on a real row afterwards ends it.
        doubleClickAt(list, QPoint(10, last.bottom() + 40));
        EXPECT_TRUE(d.isVisible());  // nothing happened below the rows
        EXPECT_EQ(d.result(), 0);
        doubleClickRow(d, kValid);

    };
    auto dialog = makeDialog();
    EXPECT_TRUE(cd::chooseCertificate(*dialog, -1));
    EXPECT_EQ(dialog->chosenRow(), kValid);
}

TEST_F(CertificateDialog, ExpiryMessagesOnOk) {
    const QString in3 = QString::fromUtf8(
        "ATENÇÃO: O certificado selecionado expira em 3. Verifique a data de validade.");
    const QString in10 = QString::fromUtf8(
        "ATENÇÃO: O certificado selecionado expira em 10. Verifique a data de validade.");
    const QString expired = QString::fromUtf8(cd::kExpiredMessage);
    const QString dateError = QString::fromUtf8(cd::kDateCheckError);
    // 3 days left is under both limits, so both builds warn. 10 days is under the signing limit of
    // 15 but not under the transmission limit of 7, so only signing warns. With no row selected
    // there is no date to check, and the date error is shown instead.
    const struct {
        int row;  // -1: no row selected
        QStringList expected;
    } cases[] = {
        {kValid, {}},
        {kExpiringIn3, {in3}},
        {kExpiringIn10, kTransmission ? QStringList{} : QStringList{in10}},
        {kExpired, {expired}},
        {-1, {dateError}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        auto dialog = makeDialog();
        // Captures the loop variable by reference, so it is set anew on each pass and is valid
        // only during that pass.
        act_ = [&](cd::TfrmSelWinCert& d) {
            if (c.row >= 0) clickRow(d, c.row);
            QTest::mouseClick(d.btnOK, Qt::LeftButton);
        };
        bool confirmed = false;
        const QStringList shown = messagesDuring([&] { confirmed = cd::chooseCertificate(*dialog, -1); });
        EXPECT_TRUE(confirmed);  // the dialog closes with OK in every case
        EXPECT_EQ(shown, c.expected);
    }
}

TEST_F(CertificateDialog, ExpiryThresholdOfThisBuild) {
    // A fixed time, so the result does not depend on when the test runs.
    const QDateTime now(QDate(2026, 6, 1), QTime(12, 0));
    const int limit = cd::buildTraits().expiryWarningDays;
    EXPECT_EQ(limit, kTransmission ? 7 : 15);
    // The limit itself is outside the warning: in the signing build 15 days left gives no message,
    // while 14 gives one ending in "14" and the fixed sentence.
    EXPECT_TRUE(cd::expiryMessage(now.addDays(limit), now, limit).isEmpty());
    EXPECT_TRUE(cd::expiryMessage(now.addDays(limit - 1), now, limit).endsWith(
        QString::number(limit - 1) + ". Verifique a data de validade."));
    // One hour left counts as 0 whole days and still gets the warning; the expired text starts
    // only once the end has passed, here by one second.
    EXPECT_TRUE(cd::expiryMessage(now.addSecs(3600), now, limit).contains("expira em 0."));
    EXPECT_EQ(cd::expiryMessage(now.addSecs(-1), now, limit), QString::fromUtf8(cd::kExpiredMessage));
}

TEST_F(CertificateDialog, OkWithBoxTickedWritesRowAndFingerprintThenNoDialog) {
    act_ = [](cd::TfrmSelWinCert& d) {
        clickRow(d, kExpiringIn3);
        d.CheckBox1->setChecked(true);
        QTest::mouseClick(d.btnOK, Qt::LeftButton);
    };
    {
        auto dialog = makeDialog();
        messagesDuring([&] { EXPECT_TRUE(cd::chooseCertificate(*dialog, -1)); });
        // Row number, CRLF, fingerprint, CRLF. kExpiringIn3 is row 2, hence the leading "2".
        EXPECT_EQ(readFile(cd::defaultCertificateFile()),
                  "2\r\n" + cd::fingerprintOfRow(dialog->store(), kExpiringIn3) + "\r\n");
        // Masking with perms::all leaves only the permission bits; read and write for the owner
        // alone is mode 0600.
        EXPECT_EQ(std::filesystem::status(cd::defaultCertificateFile()).permissions() &
                      std::filesystem::perms::all,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
    shown_ = 0;
    // The first dialog is gone by now, so the new one can learn the choice only from the file.
    auto again = makeDialog();
    const QStringList messages = messagesDuring([&] { EXPECT_TRUE(cd::chooseCertificate(*again, -1)); });
    EXPECT_EQ(shown_, 0);
    EXPECT_EQ(again->chosenRow(), kExpiringIn3);
    EXPECT_TRUE(messages.isEmpty());  // no expiry warning without the dialog
}

TEST_F(CertificateDialog, DefaultFileFollowsTheFingerprint) {
    auto dialog = makeDialog();
    const std::string moved = cd::fingerprintOfRow(dialog->store(), kExpiringIn10);
    // A fingerprint outranks the row number: "0" with the fingerprint of row 3 gives row 3, not
    // row 0. The number alone decides only when the file has no second line. A fingerprint that no
    // certificate in the store has does not fall back to row 0 but opens the dialog.
    struct Case {
        std::string text;
        int row;      // expected row, -1: the dialog is asked (and cancelled)
        bool shown;
    } cases[] = {
        {"3\r\n", kExpiringIn10, false},                     // a file of one line: the row
        {"0\r\n" + moved + "\r\n", kExpiringIn10, false},   // the certificate moved
        {"99\r\n" + moved + "\r\n", kExpiringIn10, false},  // beyond the list, found by fingerprint
        {"0\r\n" + std::string(64, 'a') + "\r\n", -1, true},  // gone: ask
    };
    // Cancels if asked, so the last case returns false and keeps chosenRow at -1.
    act_ = [](cd::TfrmSelWinCert& d) { d.reject(); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Nothing has saved a default in this test yet, so its folder may not exist.
        std::filesystem::create_directories(cd::defaultCertificateFile().parent_path());
        ts::WriteFile(cd::defaultCertificateFile(), c.text, std::filesystem::perms::owner_all);
        shown_ = 0;
        auto d = makeDialog();
        EXPECT_EQ(cd::chooseCertificate(*d, -1), c.row >= 0);
        EXPECT_EQ(d->chosenRow(), c.row);
        EXPECT_EQ(shown_ > 0, c.shown);
    }
}

TEST_F(CertificateDialog, BadDefaultFileAndBadRowsAreErrors) {
    std::filesystem::create_directories(cd::defaultCertificateFile().parent_path());
    // "1x" must fail as a whole instead of being read as row 1. "-1" is a well-formed number, so
    // it gets past parsing and fails as a row out of range, with a different exception type. Read
    // from the file, it does not mean "ask" as the argument -1 does.
    for (const char* text : {"", "abc\r\n", "1x\r\n", "-1\r\n"}) {
        SCOPED_TRACE(text);
        ts::WriteFile(cd::defaultCertificateFile(), text, std::filesystem::perms::owner_all);
        auto d = makeDialog();
        if (std::string(text) == "-1\r\n")
            EXPECT_THROW(cd::chooseCertificate(*d, -1), std::out_of_range);
        else
            EXPECT_THROW(cd::chooseCertificate(*d, -1), cd::DefaultCertificateError);
    }
    auto d = makeDialog();
    // Rows run from 0 to 5, so 6 is the first one past the end; -2 is the first negative value
    // without a meaning of its own.
    EXPECT_THROW(cd::chooseCertificate(*d, 6), std::out_of_range);
    EXPECT_THROW(cd::chooseCertificate(*d, -2), std::out_of_range);
    // The file from the last pass still holds "-1", so this also shows that a bad default does not
    // get in the way of an explicit row.
    EXPECT_TRUE(cd::chooseCertificate(*d, kWithoutKey));  // an explicit row needs no dialog
    EXPECT_EQ(d->chosenRow(), kWithoutKey);
    // Covers the whole test: the errors above were thrown without a dialog being shown first.
    EXPECT_EQ(shown_, 0);
}

TEST_F(CertificateDialog, WithoutDisplayTheDefaultRunnerCancels) {
    // An empty runner selects the default one, which finds no display in this offscreen run,
    // reports that on stderr and counts as a cancel. TearDown restores the earlier runner as
    // usual.
    cd::setDialogRunner({});
    auto dialog = makeDialog();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(cd::chooseCertificate(*dialog, -1));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no display"), std::string::npos);
}

}  // namespace

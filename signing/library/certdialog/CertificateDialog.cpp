/*
 * Lists a store's certificates in a modal Qt dialog and settles which row a library call uses,
 * asking the user only when the row is not already known. Each constructor ends in build(), which
 * makes the widgets and fills the list so that list row n is store entry n; chosenRow_ then
 * carries the selection to the validity check, the remembered default and the caller.
 * chooseCertificate() tries knownCertificateRow() first and runs the dialog only when that yields
 * nothing. ensureApplication() has to succeed before a dialog is built, because widgets need a
 * QApplication, and libraryCallLock() supplies the mutex that keeps calls apart.
 */
#include "signing/library/certdialog/CertificateDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVariant>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <stdexcept>

#include "platform/crypto/CryptoError.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Language.h"
#include "signing/library/certdialog/DefaultCertificate.h"

namespace esocial::certdialog {
inline namespace ESOCIAL_CERTDIALOG_BUILD {

namespace {

// The narrowest each column is; wider where its texts need it.
constexpr int kColumnWidths[] = {92, 166, 162, 80, 80, 82};

// The empty case goes first because the range text computes count - 1, which would wrap around for
// an unsigned zero. With count 3, row 3 is refused and the message names rows 0 to 2.
void checkRow(int row, std::size_t count) {
    if (count == 0) throw std::out_of_range(kEmptyStoreMessage);
    if (row < 0 || static_cast<std::size_t>(row) >= count)
        throw std::out_of_range("O certificado da linha " + std::to_string(row) +
                                " não existe: o repositório de certificados tem " + std::to_string(count) +
                                (count == 1 ? " certificado (linha 0)." : " certificados (linhas 0 a " +
                                                                          std::to_string(count - 1) + ")."));
}

// Drops fractions of a second and yields local time, so the dates in the list and the midnight
// test in validityText() follow the host's time zone.
QDateTime toDateTime(std::chrono::system_clock::time_point when) {
    const auto secs =
        std::chrono::duration_cast<std::chrono::seconds>(when.time_since_epoch()).count();
    return QDateTime::fromSecsSinceEpoch(secs);
}

// Padding to two digits keeps byte boundaries visible: byte 0x0A gives "0A", not "A".
QString serialText(const esocial::crypto::Bytes& serial) {
    QStringList pairs;
    for (auto b : serial) pairs << QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    return pairs.join(QLatin1Char(' '));
}

// Holds an empty function until setDialogRunner() fills it. The reference lets that function
// replace the runner in place.
DialogRunner& currentRunner() {
    static DialogRunner runner;
    return runner;
}

// Answers before exec() when there is no display; otherwise the modal loop would wait for a user
// who cannot see the dialog, as happens on the offscreen platform.
int defaultRunner(TfrmSelWinCert& dialog) {
    if (!esocial::forms::displayAvailable()) {
        std::fprintf(stderr,
                     "certificate selection: no display to show the dialog \"%s\"; "
                     "the choice is cancelled\n",
                     kDialogCaption);
        return QDialog::Rejected;
    }
    return dialog.exec();
}

}  // namespace

const BuildTraits& buildTraits() {
#if ESOCIAL_CERTDIALOG_TRANSMISSION
    static const BuildTraits traits{700, 7, "Válidade De", "Yes", "No", true};
#else
    static const BuildTraits traits{781, 15, "Válido De", "Sim", "Não", false};
#endif
    return traits;
}

QString expiryMessage(const QDateTime& notAfter, const QDateTime& now, int warningDays) {
    // Tested before the division, which rounds toward zero: a certificate that expired an hour ago
    // gives -3600 / 86400 = 0 and would read as expiring in 0 days.
    if (now > notAfter) return QString::fromUtf8(kExpiredMessage);
    // With a limit of 15, 14 days and 23 hours left is 1292400 s, so 14 days and a warning;
    // exactly 15 days gives 15 and no warning.
    const qint64 days = now.secsTo(notAfter) / 86400;  // whole days, rounded down
    if (days < warningDays)
        return QString::fromUtf8(kExpiresInPrefix) + QString::number(days) +
               QString::fromUtf8(kExpiresInSuffix);
    return {};
}

// Midnight is judged in the zone of `when`, local time for the list's rows. A validity starting at
// 00:00 UTC therefore shows 21:00:00 of the day before on a host at UTC-3.
QString validityText(const QDateTime& when) {
    if (when.time() == QTime(0, 0)) return esocial::forms::brazilianDate(when.date());
    return esocial::forms::brazilianDateTime(when);
}

// The order of these six texts must match the header labels in build() and the widths in
// kColumnWidths.
QStringList certificateRowTexts(const esocial::crypto::CertStore::Entry& entry) {
    const auto& cert = entry.certificate;
    const auto& traits = buildTraits();
    return {serialText(cert.SerialBytes()),
            QString::fromStdString(cert.Subject().DisplayName()),
            QString::fromStdString(cert.Issuer().DisplayName()),
            validityText(toDateTime(cert.NotBefore())),
            validityText(toDateTime(cert.NotAfter())),
            QString::fromUtf8(entry.hasPrivateKey ? traits.keyYes : traits.keyNo)};
}

TfrmSelWinCert::TfrmSelWinCert(QWidget* parent) : QDialog(parent) {
    // Installed before the store is opened, so the prompt is already in place should a protected
    // entry need its password.
    installPasswordPrompt();
    store_ = std::make_unique<esocial::crypto::CertStore>(esocial::crypto::CertStore::Open());
    build();
}

TfrmSelWinCert::TfrmSelWinCert(const std::filesystem::path& storeFolder, QWidget* parent)
    : QDialog(parent) {
    installPasswordPrompt();
    store_ = std::make_unique<esocial::crypto::CertStore>(
        esocial::crypto::CertStore::Open(storeFolder));
    build();
}

TfrmSelWinCert::TfrmSelWinCert(std::unique_ptr<esocial::crypto::CertStore> store, QWidget* parent)
    : QDialog(parent), store_(std::move(store)) {
    installPasswordPrompt();
    // Refused here because build() goes on to fill the list through store_ and would dereference
    // the null pointer.
    if (!store_) throw std::invalid_argument("no certificate store for the dialog");
    build();
}

TfrmSelWinCert::~TfrmSelWinCert() = default;

// Needs store_ to be set already, since its last step reads the entries.
void TfrmSelWinCert::build() {
    const auto& traits = buildTraits();
    setWindowTitle(QString::fromUtf8(kDialogCaption));
    setModal(true);
    resize(traits.width, 300);

    auto* outer = new QVBoxLayout(this);
    pageControl = new QTabWidget(this);
    outer->addWidget(pageControl);
    auto* page = new QWidget(pageControl);
    pageControl->addTab(page, QString::fromUtf8(kPageCaption));
    auto* pageLayout = new QVBoxLayout(page);

    lvCerificates = new QTreeWidget(page);
    lvCerificates->setObjectName(QStringLiteral("lvCerificates"));
    lvCerificates->setRootIsDecorated(false);
    lvCerificates->setItemsExpandable(false);
    // lvCerificatesChange() looks at the first selected item alone, so it relies on there being at
    // most one.
    lvCerificates->setSelectionMode(QAbstractItemView::SingleSelection);
    lvCerificates->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvCerificates->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvCerificates->setHeaderLabels({QStringLiteral("Certificado ID"),
                                    QStringLiteral("Empresa Certificada"),
                                    QStringLiteral("Empresa Certificadora"),
                                    QString::fromUtf8(traits.validFromCaption),
                                    QStringLiteral("Válido Até"),
                                    QStringLiteral("Chave Privada")});
    // The 6 ties the header labels to the size of kColumnWidths; a new column needs all three
    // changed. These are starting widths, which filling the list may widen.
    for (int c = 0; c < 6; ++c) lvCerificates->setColumnWidth(c, kColumnWidths[c]);
    pageLayout->addWidget(lvCerificates, 1);

    auto* panel = new QHBoxLayout();
    CheckBox1 = new QCheckBox(QString::fromUtf8(kCheckBoxCaption), page);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setToolTip(QString::fromUtf8(traits.hintIsCaption ? kCheckBoxCaption : kCheckBoxHint));
    btnOK = new QPushButton(QStringLiteral("&OK"), page);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("&Cancelar"), page);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    for (auto* b : {btnOK, btnCancel}) {
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        // Push buttons in a QDialog are auto-default unless told otherwise; with that off, Enter
        // in the list does not press OK or Cancel.
        b->setAutoDefault(false);
    }
    panel->addWidget(CheckBox1);
    panel->addStretch(1);
    panel->addWidget(btnOK);
    panel->addWidget(btnCancel);
    pageLayout->addLayout(panel);

    // The buttons and the double-click all close through done(), so the validity check and the
    // saving of the default happen in one place.
    connect(btnOK, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(lvCerificates, &QTreeWidget::itemSelectionChanged, this,
            [this] { lvCerificatesChange(); });
    connect(lvCerificates, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        // lvCerificatesDblClick: only a double-click on a selected row closes with OK.
        if (item && item->isSelected()) done(QDialog::Accepted);
    });

    prcCarregaCertificados();
}

void TfrmSelWinCert::prcCarregaCertificados() {
    lvCerificates->clear();
    const auto& entries = store_->Entries();
    for (std::size_t row = 0; row < entries.size(); ++row) {
        auto* item = new QTreeWidgetItem(certificateRowTexts(entries[row]));
        item->setData(0, Qt::UserRole, static_cast<int>(row));
        lvCerificates->addTopLevelItem(item);
    }
    // Every serial, name and date is shown whole; a list wider than the window scrolls.
    for (int c = 0; c < lvCerificates->columnCount(); ++c) {
        // Fitting to the contents can make a column narrower than its minimum, so the minimum is
        // applied afterwards: in column 3, contents of 60 end at 80, while contents of 150 stay at
        // 150.
        lvCerificates->resizeColumnToContents(c);
        lvCerificates->setColumnWidth(c, std::max(kColumnWidths[c], lvCerificates->columnWidth(c)));
    }
    AtualizarSelecao();
}

int TfrmSelWinCert::rowCount() const { return lvCerificates->topLevelItemCount(); }

void TfrmSelWinCert::selectRow(int row) {
    checkRow(row, static_cast<std::size_t>(rowCount()));
    auto* item = lvCerificates->topLevelItem(row);
    lvCerificates->setCurrentItem(item);
    item->setSelected(true);
    // Called directly because selecting a row that is already selected emits no change signal. A
    // second call after the signal does no harm, as it reads the selection afresh.
    lvCerificatesChange();
}

// The index is in range because chosenRow_ comes from the list, which has one row per store entry.
// The pointer refers into the dialog's store and must not outlive it.
const esocial::crypto::CertStore::Entry* TfrmSelWinCert::chosenEntry() const {
    return chosenRow_ < 0 ? nullptr : &store_->At(static_cast<std::size_t>(chosenRow_));
}

void TfrmSelWinCert::lvCerificatesChange() {
    const auto selected = lvCerificates->selectedItems();
    chosenRow_ = selected.isEmpty() ? -1 : lvCerificates->indexOfTopLevelItem(selected.first());
    AtualizarSelecao();
}

// Only informs: nothing is returned, so an expired certificate does not stop done(). With no row
// chosen it reports that the date could not be checked.
void TfrmSelWinCert::checkValidity() {
    QString message;
    if (const auto* entry = chosenEntry()) {
        message = expiryMessage(toDateTime(entry->certificate.NotAfter()),
                                QDateTime::currentDateTime(), buildTraits().expiryWarningDays);
    } else {
        message = QString::fromUtf8(kDateCheckError);
    }
    if (!message.isEmpty())
        esocial::forms::showMessage(this, windowTitle(), message, esocial::forms::MessageIcon::Warning);
}

void TfrmSelWinCert::done(int result) {
    if (result == QDialog::Accepted) {
        checkValidity();
        // Remember the choice only when the user confirmed a row with the box ticked.
        if (CheckBox1->isChecked() && chosenRow_ >= 0) {
            // A failed write is shown and not passed on: the choice still holds for this call, and
            // only the remembering is lost.
            try {
                writeDefaultCertificate({chosenRow_, fingerprintOfRow(*store_, chosenRow_)});
            } catch (const std::exception& e) {
                esocial::forms::showMessage(this, windowTitle(), QString::fromUtf8(e.what()),
                                            esocial::forms::MessageIcon::Critical);
            }
        }
    }
    // Comes last because it ends the modal loop; the messages above appear while the dialog is
    // still open.
    QDialog::done(result);
}

DialogRunner setDialogRunner(DialogRunner runner) {
    DialogRunner previous = std::move(currentRunner());
    currentRunner() = std::move(runner);
    return previous;
}

int runDialog(TfrmSelWinCert& dialog) {
    const auto& runner = currentRunner();
    // An empty function tests false, so setting {} brings back defaultRunner().
    return runner ? runner(dialog) : defaultRunner(dialog);
}

std::optional<int> knownCertificateRow(const esocial::crypto::CertStore& store, int row) {
    // An empty store leaves nothing to choose: say so rather than show an empty list.
    if (store.Count() == 0) throw std::out_of_range(kEmptyStoreMessage);
    // Only -1 means "not given"; another negative row, such as -2, reaches checkRow() and throws.
    if (row != -1) {
        checkRow(row, store.Count());
        return row;
    }
    if (const auto entry = readDefaultCertificate()) {
        const int resolved = resolveDefaultRow(*entry, store);
        // Without a fingerprint the file's row is taken as it stands and must pass checkRow(): row
        // 7 in a store of 3 throws. With a fingerprint found at row 1, the result is 1 whatever
        // row was saved, and a fingerprint found nowhere gives -1 and falls through to asking.
        if (resolved != -1 || entry->fingerprint.empty()) {
            checkRow(resolved, store.Count());
            return resolved;
        }
        // The remembered certificate is no longer in the store: ask.
    }
    return std::nullopt;
}

// A known row is selected without going through done(), so no expiry message appears and no file
// is written. OK in the dialog also counts when no row is selected, so callers must test
// chosenEntry() even after true.
bool chooseCertificate(TfrmSelWinCert& dialog, int row) {
    if (const auto known = knownCertificateRow(dialog.store(), row)) {
        dialog.selectRow(*known);
        return true;
    }
    return runDialog(dialog) == QDialog::Accepted;
}

namespace {

// Both shared libraries may come here at once from different threads, and each has its own copy
// of this code: the lock on standard error is the one lock they share in the process. It is
// recursive, so writing to standard error inside stays possible. Held only for short steps.
struct StandardErrorLock {
    StandardErrorLock() { flockfile(stderr); }
    ~StandardErrorLock() { funlockfile(stderr); }
    StandardErrorLock(const StandardErrorLock&) = delete;
    StandardErrorLock& operator=(const StandardErrorLock&) = delete;
};

// Both libraries must use this same name, since it is how one finds the lock the other left on the
// application object.
constexpr const char* kCallLockProperty = "esocialLibraryCallLock";

// This library's lock. It outlives the library (a host may unload it while the application
// object still points at it), so it is never freed.
std::recursive_mutex* ownCallLock() {
    static std::recursive_mutex* lock = new std::recursive_mutex;
    return lock;
}

// Once there is an application object, it holds the one lock that both libraries use: the first
// library to see the object without one hands over its own. Called with standard error locked.
std::recursive_mutex* sharedCallLock(QCoreApplication* app) {
    // A property that was never set reads as an invalid QVariant. Reading and then setting are two
    // steps, so without the caller's lock both libraries could find nothing and each register its
    // own mutex.
    const QVariant held = app->property(kCallLockProperty);
    if (held.isValid()) return reinterpret_cast<std::recursive_mutex*>(held.value<quintptr>());
    app->setProperty(kCallLockProperty, QVariant::fromValue(reinterpret_cast<quintptr>(ownCallLock())));
    return ownCallLock();
}

}  // namespace

std::recursive_mutex& libraryCallLock() {
    // No application object is made for the lock: a call that never shows a window (signing
    // with the default certificate) leaves the host without one, as it found it.
    StandardErrorLock guard;
    if (QCoreApplication* app = QCoreApplication::instance()) return *sharedCallLock(app);
    return *ownCallLock();
}

bool ensureApplication() {
    // Held until the new object exists and carries the shared lock, so two threads entering here
    // cannot both create an application.
    StandardErrorLock guard;
    if (auto* app = QCoreApplication::instance()) {
        // A QCoreApplication or QGuiApplication also counts as an instance but cannot carry
        // widgets, hence the cast.
        if (qobject_cast<QApplication*>(app)) {
            esocial::forms::useBrazilianPortuguese();
            return true;
        }
        std::fprintf(stderr, "certificate selection: the host program runs a Qt application "
                             "without widgets; no dialog can be created\n");
        return false;
    }
    // A variable set to an empty text counts as unset.
    auto has = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const std::string chosen = platform ? platform : "";
    bool headless;
    // Only the prefix is compared, so "wayland-egl" counts as wayland. A named platform needs its
    // own display variable: "xcb" without DISPLAY is headless even if WAYLAND_DISPLAY is set,
    // while with no platform named either variable will do.
    if (chosen.rfind("xcb", 0) == 0) headless = !has("DISPLAY");
    else if (chosen.rfind("wayland", 0) == 0) headless = !has("WAYLAND_DISPLAY");
    else if (!chosen.empty()) headless = false;  // offscreen, minimal, ...: the host's choice
    else headless = !has("DISPLAY") && !has("WAYLAND_DISPLAY");

    // The application object lives as long as the process: widgets of later calls use it.
    static int argc = headless ? 3 : 1;
    static char arg0[] = "belcora", arg1[] = "-platform", arg2[] = "offscreen";
    static char* argv[] = {arg0, arg1, arg2, nullptr};
    // The calls of this library already hold its own lock: it becomes the one both share.
    sharedCallLock(new QApplication(argc, argv));
    esocial::forms::useBrazilianPortuguese();
    return true;
}

void installPasswordPrompt() {
    static std::once_flag once;
    // The flag is spent even when the host's prompt is found, so this code will not install its
    // own later if the host removes that one.
    std::call_once(once, [] {
        if (esocial::crypto::InstalledPasswordPrompt()) return;  // the host brought its own
        esocial::crypto::InstallPasswordPrompt(
            [](const esocial::crypto::PasswordRequest& request) -> std::optional<std::string> {
                QString password;
                const QString prompt = QStringLiteral("Senha do certificado %1:")
                                           .arg(QString::fromStdString(request.label));
                // Has no parent window because a password may be needed when no dialog is showing,
                // for example when the row was already known.
                if (!esocial::forms::getPassword(nullptr, QStringLiteral("Senha do certificado"),
                                                 prompt, password))
                    return std::nullopt;
                std::string text = password.toStdString();
                // Overwrites the characters of this QString once converted; the returned text
                // still holds the password.
                password.fill(QLatin1Char(' '));
                return text;
            });
    });
}

}  // inline namespace
}  // namespace esocial::certdialog

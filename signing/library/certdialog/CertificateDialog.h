// The certificate selection dialog TfrmSelWinCert and the certificate choice shared by the
// signing library (libbelcora) and the transmission library (libcastrel).
//
// One source, two builds:
//   target esocial_certdialog_signing       width 781, "Válido De", "Sim"/"Não", warns under 15 days
//   target esocial_certdialog_transmission  width 700, "Válidade De", "Yes"/"No", warns under 7 days
// Each target defines ESOCIAL_CERTDIALOG_TRANSMISSION (0 or 1) for its users; link only one.
//
// Typical use (both libraries):
//   if (!esocial::certdialog::ensureApplication()) -> cancel/error result (reason on stderr)
//   esocial::certdialog::TfrmSelWinCert dialog;            // opens the store "MY", fills the list
//   if (esocial::certdialog::chooseCertificate(dialog, row)) {   // row -1: default file or ask
//       const auto* entry = dialog.chosenEntry();          // null when no row is selected
//       ... dialog.store().PrivateKeyOf(dialog.chosenRow()) ...
//   }
// The dialog owns the store: finish with the chosen certificate before destroying the dialog.
#pragma once

#include <QDateTime>
#include <QDialog>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/crypto/CertStore.h"

class QCheckBox;
class QPushButton;
class QTabWidget;
class QTreeWidget;

#ifndef ESOCIAL_CERTDIALOG_TRANSMISSION
#error "link esocial_certdialog_signing or esocial_certdialog_transmission"
#endif

namespace esocial::certdialog {

// Distinct symbol names per build, so the two builds never stand in for each other.
#if ESOCIAL_CERTDIALOG_TRANSMISSION
#define ESOCIAL_CERTDIALOG_BUILD transmission_build
#else
#define ESOCIAL_CERTDIALOG_BUILD signing_build
#endif
inline namespace ESOCIAL_CERTDIALOG_BUILD {

// The differences between the two builds.
struct BuildTraits {
    int width;
    int expiryWarningDays;  // warn when fewer whole days than this remain
    const char* validFromCaption;
    const char* keyYes;
    const char* keyNo;
    bool hintIsCaption;  // the check box's hint repeats its caption
};
const BuildTraits& buildTraits();

inline constexpr const char* kDialogCaption = "Selecione um Certificado...";
inline constexpr const char* kPageCaption = "Lista de Certificados";
inline constexpr const char* kCheckBoxCaption =
    "Usar este certificado como padrão e não perguntar novamente";
inline constexpr const char* kCheckBoxHint =
    "Quando marcada esta opção armazena o certificado selecionado em um arquivo chamado "
    "DefCertificado.res; Basta excluir o arquivo para que o sistema volte a solicitar a "
    "seleção do certificado.";
inline constexpr const char* kExpiredMessage =
    "ATENÇÃO: O certificado selecionado expirou. Verifique a data de validade.";
inline constexpr const char* kExpiresInPrefix = "ATENÇÃO: O certificado selecionado expira em ";
inline constexpr const char* kExpiresInSuffix = ". Verifique a data de validade.";
inline constexpr const char* kEmptyStoreMessage =
    "Nenhum certificado encontrado no repositório de certificados do usuário.";
inline constexpr const char* kDateCheckError =
    "Erro ao testar data de validade do certificado selecionado.";

// The expiry message for a certificate valid until `notAfter`, seen at `now`; empty when no
// warning is due under `warningDays`.
QString expiryMessage(const QDateTime& notAfter, const QDateTime& now, int warningDays);

// Column texts of one certificate: serial "01 A2 FF", subject and issuer (common name, else
// organization), validity start and end (dd/MM/yyyy and HH:mm:ss, no time at midnight), key.
QStringList certificateRowTexts(const esocial::crypto::CertStore::Entry& entry);
QString validityText(const QDateTime& when);

class TfrmSelWinCert : public QDialog {
public:
    // FormCreate: opens the current user's store "MY" (or `storeFolder` when given) and fills
    // the list. Throws esocial::crypto::CryptoError when the store cannot be opened.
    explicit TfrmSelWinCert(QWidget* parent = nullptr);
    TfrmSelWinCert(const std::filesystem::path& storeFolder, QWidget* parent = nullptr);
    // Lists a store its user opened already (the store is not opened a second time).
    explicit TfrmSelWinCert(std::unique_ptr<esocial::crypto::CertStore> store, QWidget* parent = nullptr);
    ~TfrmSelWinCert() override;

    esocial::crypto::CertStore& store() { return *store_; }
    int rowCount() const;

    // Selects a row without showing the dialog (the selection change remembers it as usual).
    // Throws std::out_of_range for a row outside the list.
    void selectRow(int row);
    // The remembered row, -1 when none is selected.
    int chosenRow() const { return chosenRow_; }
    // The remembered row's store entry; null when none is selected.
    const esocial::crypto::CertStore::Entry* chosenEntry() const;

    // Closing with OK (FormClose): checks the validity end of the chosen row, shows the expiry
    // messages, and when CheckBox1 is ticked and a row is chosen writes the default-certificate
    // file. The dialog closes with OK in every case.
    void done(int result) override;

    // Widgets, named as the form names them.
    QTabWidget* pageControl = nullptr;
    QTreeWidget* lvCerificates = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QCheckBox* CheckBox1 = nullptr;

private:
    void build();
    void prcCarregaCertificados();
    void lvCerificatesChange();
    void AtualizarSelecao() {}  // kept empty: a place for the transmission build to react
    void checkValidity();

    std::unique_ptr<esocial::crypto::CertStore> store_;
    int chosenRow_ = -1;
};

// Shows the dialog modally and returns QDialog::Accepted or Rejected. Without a display it
// shows nothing, says so on standard error and answers Rejected. Tests replace the runner to
// drive the dialog offscreen; setDialogRunner returns the previous runner ({} = default).
using DialogRunner = std::function<int(TfrmSelWinCert&)>;
DialogRunner setDialogRunner(DialogRunner runner);
int runDialog(TfrmSelWinCert& dialog);

// The choice for a certificate row: row -1 takes the default-certificate file's row without
// showing the dialog (no expiry warnings), or shows the dialog when there is no file (or the
// file's certificate is gone); any other row is selected without the dialog. True when the
// choice is confirmed. Throws DefaultCertificateError for a bad file and std::out_of_range for
// a row outside the list, and std::out_of_range with kEmptyStoreMessage, without asking, when
// the store holds no certificate.
bool chooseCertificate(TfrmSelWinCert& dialog, int row);

// The part of chooseCertificate that needs no dialog: the row that `row` stands for in `store`
// when it is known without asking (an explicit row, or the default-certificate file's row), or
// nothing when the user must be asked. Throws as chooseCertificate does (an empty store too).
std::optional<int> knownCertificateRow(const esocial::crypto::CertStore& store, int row);

// Makes sure a QApplication exists for the library's widgets: uses the host's, or creates one
// (on the "offscreen" platform when there is no display, so nothing can be shown). False when
// the host runs a non-widget Qt application object; the reason is written to standard error.
// The application then speaks Brazilian Portuguese in Qt's own texts too.
bool ensureApplication();

// The lock that every signing and transmission call of the process holds while it runs, so that
// the library's forms and dialogs are never used by two threads at once. Each library has its
// own until an application object exists; from then on both use the one kept on that object
// (the library that made the object hands over its own). Getting the lock makes no application
// object. Recursive: a call made again from a modal dialog on the same thread goes on.
std::recursive_mutex& libraryCallLock();

// Installs, once, a password prompt for protected store entries that asks through the forms
// layer's dialogs (a cancel without display).
void installPasswordPrompt();

}  // inline namespace
}  // namespace esocial::certdialog

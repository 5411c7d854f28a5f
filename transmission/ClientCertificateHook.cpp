/*
 * Lets the user choose a client certificate and runs one request with it, or reports why there is
 * none. The choice, the key lookup and the call of `send` share one scope, because the certificate
 * and key come from the dialog's store. Refusals collect in one string, which is both shown and
 * thrown.
 */
#include "ClientCertificateHook.h"

#include "Services.h"
#include "platform/forms/Dialogs.h"
#include "signing/library/certdialog/CertificateDialog.h"

#include <QString>

#include <cstdio>
#include <exception>

namespace castrel {

void showMessage(const std::string &text, bool warning) {
    if (!esocial::certdialog::ensureApplication()) {
        std::fprintf(stderr, "Castrel: %s\n", text.c_str());
        return;
    }
    esocial::forms::showMessage(nullptr, QStringLiteral("Castrel"), QString::fromStdString(text),
                                warning ? esocial::forms::MessageIcon::Warning
                                        : esocial::forms::MessageIcon::Information);
}

void HTTPWebNodeBeforePost(const Sender &send) {
    namespace cd = esocial::certdialog;
    std::string refusal;
    bool sent = false;
    try {
        if (!cd::ensureApplication()) throw TransmissionError(kNoCertificateMessage);
        cd::installPasswordPrompt();
        cd::TfrmSelWinCert dialog;   // opens the store "MY"
        if (!cd::chooseCertificate(dialog, -1) || !dialog.chosenEntry()) {
            refusal = kNoCertificateMessage;
        } else {
            const auto *entry = dialog.chosenEntry();
            auto key = dialog.store().PrivateKeyOf(static_cast<std::size_t>(dialog.chosenRow()));
            // An entry can be chosen without a usable private key; that counts as no certificate.
            if (!key || !key->Native()) {
                refusal = kNoCertificateMessage;
            } else {
                esocial::http::ClientCertificate client;
                client.certificate = entry->certificate.Native();
                client.key = key->Native();
                // Set before the call, so that the handler below can tell an exception from `send`
                // from one raised while choosing.
                sent = true;
                send(client);   // the dialog (and with it the store) lives until the request is done
                return;
            }
        }
    } catch (const TransmissionError &) {
        throw;
    } catch (const std::exception &e) {
        // Passed on unchanged: saying that no certificate was selected would be false once the
        // request has started.
        if (sent) throw;   // a failure of the request itself, not of the choice
        refusal = std::string(e.what()) + " " + kNoCertificateMessage;
    }
    showMessage(refusal, true);
    throw TransmissionError(refusal);
}

}  // namespace castrel

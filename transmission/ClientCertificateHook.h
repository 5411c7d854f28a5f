// The client certificate of a request: chosen in the certificate dialog (transmission build) or
// taken from the default-certificate file, and handed to the HTTPS layer for one request.
#pragma once

#include "platform/http/HttpsPost.h"

#include <functional>

namespace castrel {

inline constexpr const char *kNoCertificateMessage =
    "ATENÇÃO: Nenhum certificado selecionado. O procedimento foi cancelado.";
inline constexpr const char *kTransmissionErrorMessage =
    "ATENÇÃO: Erro durante a transmissão. O procedimento foi cancelado.";

// Runs `send` with the chosen certificate and its private key, which stay alive only during
// the call. When no certificate is chosen (dialog cancelled, no display to ask, store or
// default file unusable, key missing or locked) it shows the reason in a message box (standard
// error without a display), does NOT call `send`, and throws TransmissionError with the reason.
using Sender = std::function<void(const esocial::http::ClientCertificate &)>;
void HTTPWebNodeBeforePost(const Sender &send);

// Shows a message through the forms layer's dialogs (standard error without a display).
void showMessage(const std::string &text, bool warning);

}  // namespace castrel

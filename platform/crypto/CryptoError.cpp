/*
 * Turns the calling thread's OpenSSL error queue into CryptoError exceptions, or discards it.
 */
#include "platform/crypto/CryptoError.h"

#include <openssl/err.h>

namespace esocial::crypto {

void ThrowOpenSsl(const std::string& what) {
    std::string message = what;
    // Must be read before ERR_clear_error empties the queue; 0 means nothing was queued.
    unsigned long code = ERR_get_error();
    if (code != 0) {
        char buffer[256];
        ERR_error_string_n(code, buffer, sizeof buffer);
        message += " (";
        message += buffer;
        message += ")";
    }
    ERR_clear_error();
    throw CryptoError(message);
}

void ClearOpenSslErrors() { ERR_clear_error(); }

}  // namespace esocial::crypto

// Errors of the crypto layer.
#pragma once

#include <stdexcept>
#include <string>

namespace esocial::crypto {

// Any failure of the crypto layer. The message is meant for the user and may be shown as is;
// the last OpenSSL error, when there is one, is appended in parentheses.
class CryptoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The store refused its folder or one of its files (permissions, unreadable entries).
class CertStoreError : public CryptoError {
public:
    using CryptoError::CryptoError;
};

// The user cancelled a password prompt; nothing was unlocked.
class PasswordCancelled : public CryptoError {
public:
    using CryptoError::CryptoError;
};

// The password given for a protected entry was wrong on every attempt.
class WrongPassword : public CryptoError {
public:
    using CryptoError::CryptoError;
};

// Throws CryptoError with `what`, followed by the oldest queued OpenSSL error when there is one.
// Clears the OpenSSL error queue.
[[noreturn]] void ThrowOpenSsl(const std::string& what);

// Clears the OpenSSL error queue of this thread.
void ClearOpenSslErrors();

}  // namespace esocial::crypto

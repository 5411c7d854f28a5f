// The default-certificate file "DefCertificado.res": the certificate row the user chose to use
// without being asked again, shared by the signing and the transmission libraries.
//
// It lives in $XDG_CONFIG_HOME/esocial/ (default ~/.config/esocial/). Line 1: the row index in
// decimal; line 2: the SHA-256 fingerprint of that row's certificate (lower-case hex), so that a
// store whose order changed still finds the certificate the user meant. Lines end in CR LF.
// Deleting the file makes the libraries ask again.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace esocial::crypto {
class CertStore;
}

namespace esocial::certdialog {

inline constexpr const char* kDefaultCertificateFileName = "DefCertificado.res";

// The file's first line is not a decimal integer (or the file is empty or unreadable).
class DefaultCertificateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct DefaultCertificate {
    int row = 0;
    std::string fingerprint;  // lower-case hex SHA-256; empty in a file without a second line
};

std::filesystem::path defaultCertificateFile();

// Nothing when the file does not exist. Throws DefaultCertificateError for a bad first line.
std::optional<DefaultCertificate> readDefaultCertificate();

// Writes the file whole (temporary file + rename, mode 0600). Throws std::runtime_error.
void writeDefaultCertificate(const DefaultCertificate& entry);

// The row the entry stands for in `store`: its row when it has no fingerprint or the
// certificate at that row has it; else the row of the certificate that has the fingerprint;
// -1 when no certificate has it (the user must be asked).
int resolveDefaultRow(const DefaultCertificate& entry, const esocial::crypto::CertStore& store);

// Lower-case hex SHA-256 of a store row's certificate.
std::string fingerprintOfRow(const esocial::crypto::CertStore& store, int row);

}  // namespace esocial::certdialog

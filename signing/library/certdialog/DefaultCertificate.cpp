/*
 * Keeps the remembered certificate in a small two-line file and maps that record back to a row of
 * the current store. Reading and writing share defaultCertificateFile(), so they agree on the
 * place. Reading checks only that the row is a number; resolveDefaultRow() compares the record
 * with the store, and a fingerprint outweighs the row.
 */
#include "signing/library/certdialog/DefaultCertificate.h"

#include <cstdlib>
#include <fstream>

#include "platform/crypto/CertStore.h"
#include "signing/library/common/LibraryFiles.h"

namespace esocial::certdialog {
namespace {

std::filesystem::path configHome() {
    // A relative or empty value is ignored in favour of HOME, so the file never depends on the
    // working directory.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (!home || !*home) throw std::runtime_error("HOME is not set: no folder for " +
                                                  std::string(kDefaultCertificateFileName));
    return std::filesystem::path(home) / ".config";
}

// Takes a copy, so the caller's error message can quote the line untrimmed. getline() removes only
// the LF: "3\r\n" arrives as "3\r".
bool parseRow(std::string line, int& row) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    return belcora::common::parseInt32(line, row);
}

std::string hex(const std::vector<std::uint8_t>& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (auto b : bytes) {
        // High half first: 0xA2 gives 10 and 2, so "a2".
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

}  // namespace

std::filesystem::path defaultCertificateFile() {
    return configHome() / "esocial" / kDefaultCertificateFileName;
}

std::optional<DefaultCertificate> readDefaultCertificate() {
    const auto path = defaultCertificateFile();
    std::error_code ec;
    // An error while looking also yields false, and is treated as no file.
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::string first, second;
    if (!in || !std::getline(in, first))
        throw DefaultCertificateError("'" + path.string() + "' is not a valid integer value");
    DefaultCertificate entry;
    if (!parseRow(first, entry.row))
        throw DefaultCertificateError("'" + first + "' is not a valid integer value (" +
                                      path.string() + ")");
    if (std::getline(in, second)) {
        while (!second.empty() && (second.back() == '\r' || second.back() == ' ')) second.pop_back();
        entry.fingerprint = second;
    }
    return entry;
}

void writeDefaultCertificate(const DefaultCertificate& entry) {
    const auto path = defaultCertificateFile();
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    // An existing folder sets no error, so `ec` is tested and not the return value.
    if (ec)
        throw std::runtime_error("cannot create " + path.parent_path().string() + ": " + ec.message());
    belcora::common::replaceFileContents(
        path.string(), std::to_string(entry.row) + "\r\n" + entry.fingerprint + "\r\n", 0600);
}

std::string fingerprintOfRow(const esocial::crypto::CertStore& store, int row) {
    return hex(store.At(static_cast<std::size_t>(row)).certificate.Fingerprint());
}

int resolveDefaultRow(const DefaultCertificate& entry, const esocial::crypto::CertStore& store) {
    if (entry.fingerprint.empty()) return entry.row;
    const int count = static_cast<int>(store.Count());
    // The saved row is tried first, so it wins if the same certificate is listed twice. If the
    // certificate moved from row 2 to row 0, this test fails and the scan returns 0.
    if (entry.row >= 0 && entry.row < count && fingerprintOfRow(store, entry.row) == entry.fingerprint)
        return entry.row;
    for (int row = 0; row < count; ++row)
        if (fingerprintOfRow(store, row) == entry.fingerprint) return row;
    return -1;
}

}  // namespace esocial::certdialog

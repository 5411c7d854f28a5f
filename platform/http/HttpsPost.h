// One HTTPS POST with a client certificate, over libcurl and OpenSSL.
//
// The peer certificate and the host name are always verified, the name inside the handshake
// (before the client certificate is sent); there is no way to turn that off.
// Environment:
//   ESOCIAL_CA_FILE            a PEM bundle of extra trusted CAs, added to the system ones
//   ESOCIAL_CONNECT_TIMEOUT    connect time-out in seconds (decimals allowed), default 30
//   ESOCIAL_TIMEOUT            total time-out of one request in seconds, default 300
//   (a value that is not a number of seconds above 0 and up to 86400 stops the request)
//   https_proxy / no_proxy ... proxies, read by libcurl as usual
// The private key stays in memory: it is handed to OpenSSL as a key object, never serialised.
#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <string>
#include <utility>
#include <vector>

namespace esocial::http {

// Borrowed for the duration of one request; the caller keeps ownership.
struct ClientCertificate {
    X509 *certificate = nullptr;
    EVP_PKEY *key = nullptr;
    std::vector<X509 *> chain;   // intermediate certificates sent after the leaf
};

struct PostRequest {
    std::string url;   // must be https://
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;   // name, value
    ClientCertificate client;
};

enum class Failure {
    None,         // an HTTP answer arrived (any status)
    BadRequest,   // the request itself is unusable (not https)
    ClientCertificate,   // no client certificate, or the TLS layer refused it or its key
    Setup,        // local set-up failed (CA file unreadable, libcurl refused an option)
    Connect,      // name resolution or TCP connection failed
    Tls,          // TLS handshake failed (includes an untrusted server certificate)
    TimedOut,
    Transfer,     // any other failure while sending or receiving
};

struct PostResponse {
    Failure failure = Failure::None;
    std::string error;   // readable text when failure != None
    long status = 0;     // HTTP status code
    std::string reason;  // reason phrase of the status line, e.g. "Not Found"
    std::string contentType;
    std::string body;
};

// Answers larger than this are refused (Failure::Transfer).
inline constexpr size_t kMaxResponseBytes = 64u * 1024u * 1024u;

struct Settings {
    long connectTimeoutMs = 30000;
    long totalTimeoutMs = 300000;
    std::string extraCaFile;
    size_t maxResponseBytes = kMaxResponseBytes;
    // Why a setting from the environment is unusable; a request with a problem is not sent
    // (Failure::Setup with this text).
    std::string problem;
};

// Reads the settings from the environment: defaults for absent values; an unusable value
// keeps the default and is described in `problem`.
Settings settingsFromEnvironment();

// Posts once; never throws. Redirects are not followed.
PostResponse postHttps(const PostRequest &request, const Settings &settings);
inline PostResponse postHttps(const PostRequest &request) {
    return postHttps(request, settingsFromEnvironment());
}

}  // namespace esocial::http

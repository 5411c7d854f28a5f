/*
 * Sends one HTTPS POST with a client certificate through libcurl and returns the answer or a
 * classified failure in a PostResponse. postHttps() rejects unusable input before any network use,
 * then configures a handle whose callbacks share one CallState: sslContextSetup() prepares the TLS
 * context, collectHeader() and collectBody() fill the response. A callback can hand libcurl no
 * more than a return value, so it leaves the details in CallState, and postHttps() reads them
 * there when the transfer fails. Time-outs and an additional CA file can come from the environment
 * through settingsFromEnvironment().
 */
#include "platform/http/HttpsPost.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

namespace esocial::http {
namespace {

// A time-out in seconds from the environment; an absent or empty variable keeps the default,
// a value that is not a usable number of seconds is noted in `problem` (the default stays).
long timeoutFromEnv(const char *name, long fallbackMs, std::string &problem) {
    const char *text = std::getenv(name);
    if (!text || !*text) return fallbackMs;
    char *end = nullptr;
    double seconds = std::strtod(text, &end);
    // Rejects text without a number, trailing characters as in 30s, NaN, infinity, zero, negatives
    // and more than one day. The first problem found is kept, so a second bad variable does not
    // replace it.
    if (end == text || *end != '\0' || !std::isfinite(seconds) || seconds <= 0 || seconds > 86400) {
        if (problem.empty())
            problem = std::string("o valor de ") + name + " (\"" + text +
                      "\") não é um número de segundos válido (maior que 0 e até 86400)";
        return fallbackMs;
    }
    long ms = static_cast<long>(std::llround(seconds * 1000.0));
    // libcurl reads 0 as no limit or as its own default, so a tiny value is raised to 1: 2.5
    // seconds gives 2500, while 0.0001 rounds to 0 and becomes 1.
    return ms > 0 ? ms : 1;
}

// The host part of an https URL, without brackets around an IPv6 address; empty when the URL
// cannot be parsed.
std::string hostOf(const std::string &url) {
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
    char *host = nullptr;
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK ||
        curl_url_get(parsed.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK || !host)
        return {};
    // Copied so that libcurl's string can be freed at once. Brackets are then removed because the
    // address functions take the bare form: [::1] becomes ::1.
    std::string text = host;
    curl_free(host);
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']') text = text.substr(1, text.size() - 2);
    return text;
}

// What the callbacks need during one transfer. The pointers refer to postHttps()'s arguments and
// local response, so the struct must not be used after that call.
struct CallState {
    const PostRequest *request = nullptr;
    const Settings *settings = nullptr;
    std::string sslSetupError;
    bool tooLarge = false;
    PostResponse *response = nullptr;
};

// Empties OpenSSL's per-thread error queue, oldest entry first, so a second call gives an empty
// text unless new errors have come up.
std::string opensslErrors() {
    std::string text;
    unsigned long code;
    while ((code = ERR_get_error()) != 0) {
        char buf[256];
        ERR_error_string_n(code, buf, sizeof buf);
        if (!text.empty()) text += "; ";
        text += buf;
    }
    return text;
}

// Runs once per connection, after libcurl has set up its own trust store.
CURLcode sslContextSetup(CURL *, void *sslctx, void *userdata) {
    auto *state = static_cast<CallState *>(userdata);
    auto *ctx = static_cast<SSL_CTX *>(sslctx);
    const ClientCertificate &client = state->request->client;
    // Old entries in the queue would otherwise show up in the messages that opensslErrors() builds
    // below.
    ERR_clear_error();
    // The server's name is checked while its certificate is verified, inside the handshake, so
    // a server with a certificate for another name never gets to see the client certificate.
    X509_VERIFY_PARAM *param = SSL_CTX_get0_param(ctx);
    const std::string host = hostOf(state->request->url);
    in6_addr ip6;
    in_addr ip4;
    // A certificate lists IP addresses and DNS names separately, so the host has to be registered
    // as the right kind.
    const bool isAddress = inet_pton(AF_INET, host.c_str(), &ip4) == 1 || inet_pton(AF_INET6, host.c_str(), &ip6) == 1;
    if (host.empty() || !param ||
        (isAddress ? X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str())
                   : X509_VERIFY_PARAM_set1_host(param, host.c_str(), host.size())) != 1) {
        state->sslSetupError = "não foi possível preparar a verificação do nome do servidor " + host;
        return CURLE_SSL_CACERT_BADFILE;   // reported as a set-up failure
    }
    X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    // OpenSSL takes its own references to certificate and key, and the add1 call below does so for
    // the chain, so the caller keeps ownership of what it passed in.
    if (SSL_CTX_use_certificate(ctx, client.certificate) != 1 ||
        SSL_CTX_use_PrivateKey(ctx, client.key) != 1 || SSL_CTX_check_private_key(ctx) != 1) {
        state->sslSetupError = "certificado do cliente e chave privada não combinam ou foram recusados (" +
                               opensslErrors() + ")";
        return CURLE_SSL_CERTPROBLEM;
    }
    for (X509 *extra : client.chain) {
        if (extra && SSL_CTX_add1_chain_cert(ctx, extra) != 1) {
            state->sslSetupError = "cadeia do certificado do cliente recusada (" + opensslErrors() + ")";
            return CURLE_SSL_CERTPROBLEM;
        }
    }
    // Adds to the authorities libcurl already loaded rather than replacing them.
    if (!state->settings->extraCaFile.empty()) {
        X509_STORE *store = SSL_CTX_get_cert_store(ctx);
        if (!store || X509_STORE_load_file(store, state->settings->extraCaFile.c_str()) != 1) {
            state->sslSetupError = "não foi possível ler as autoridades certificadoras de " +
                                   state->settings->extraCaFile + " (" + opensslErrors() + ")";
            return CURLE_SSL_CACERT_BADFILE;
        }
    }
    return CURLE_OK;
}

// Tests the total before appending, so the body does not exceed the limit: with a limit of 100 and
// 90 held, 10 more bytes are accepted and 11 end the transfer. tooLarge lets postHttps() tell this
// from other write errors.
size_t collectBody(char *data, size_t size, size_t count, void *userdata) {
    auto *state = static_cast<CallState *>(userdata);
    if (state->response->body.size() + size * count > state->settings->maxResponseBytes) {
        state->tooLarge = true;
        return 0;   // libcurl ends the transfer
    }
    state->response->body.append(data, size * count);
    return size * count;
}

size_t collectHeader(char *data, size_t size, size_t count, void *userdata) {
    auto *state = static_cast<CallState *>(userdata);
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    if (line.rfind("HTTP/", 0) == 0) {
        // A new status line (e.g. after "100 Continue"): keep the last one's reason phrase.
        size_t first = line.find(' ');
        size_t second = first == std::string::npos ? std::string::npos : line.find(' ', first + 1);
        // For HTTP/1.1 404 Not Found the two spaces are at 8 and 12, and the reason is Not Found.
        // HTTP/2 has no reason phrase, which leaves it empty.
        state->response->reason = second == std::string::npos ? std::string() : line.substr(second + 1);
    }
    return size * count;
}

// Gives the first verdict on a failed transfer; postHttps() replaces it when a callback recorded a
// more exact cause. Codes not listed count as a transfer failure.
Failure classify(CURLcode code) {
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return Failure::TimedOut;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
        return Failure::Connect;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
        return Failure::Tls;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return Failure::BadRequest;
    default:
        return Failure::Transfer;
    }
}

void initialiseOnce() {
    // curl_global_init() must finish before a handle is made; call_once makes concurrent first
    // requests wait for a single initialisation.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool startsWithHttps(const std::string &url) {
    if (url.size() < 8) return false;
    for (size_t i = 0; i < 8; ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != "https://"[i]) return false;
    return true;
}

}  // namespace

Settings settingsFromEnvironment() {
    Settings s;
    s.connectTimeoutMs = timeoutFromEnv("ESOCIAL_CONNECT_TIMEOUT", s.connectTimeoutMs, s.problem);
    s.totalTimeoutMs = timeoutFromEnv("ESOCIAL_TIMEOUT", s.totalTimeoutMs, s.problem);
    if (const char *ca = std::getenv("ESOCIAL_CA_FILE")) s.extraCaFile = ca;
    return s;
}

PostResponse postHttps(const PostRequest &request, const Settings &settings) {
    PostResponse response;
    if (!startsWithHttps(request.url)) {
        response.failure = Failure::BadRequest;
        response.error = "somente endereços https:// são aceitos: " + request.url;
        return response;
    }
    // An unusable time-out variable surfaces here: settingsFromEnvironment() just records it, and
    // a request with those settings is refused.
    if (!settings.problem.empty()) {
        response.failure = Failure::Setup;
        response.error = settings.problem;
        return response;
    }
    if (!request.client.certificate || !request.client.key) {
        response.failure = Failure::ClientCertificate;
        response.error = "nenhum certificado do cliente com chave privada foi fornecido";
        return response;
    }
    if (X509_check_private_key(request.client.certificate, request.client.key) != 1) {
        ERR_clear_error();
        response.failure = Failure::ClientCertificate;
        response.error = "a chave privada não pertence ao certificado do cliente";
        return response;
    }
    initialiseOnce();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        response.failure = Failure::Setup;
        response.error = "não foi possível iniciar o cliente HTTP";
        return response;
    }
    CallState state;
    state.request = &request;
    state.settings = &settings;
    state.response = &response;

    curl_slist *headers = nullptr;
    // libcurl would otherwise wait for "100 Continue" before sending a large body.
    headers = curl_slist_append(headers, "Expect:");
    for (const auto &[name, value] : request.headers)
        headers = curl_slist_append(headers, (name + ": " + value).c_str());
    // libcurl does not copy the list, so it has to live until the transfer ends; the guard also
    // frees it on the early return below.
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerGuard(headers, curl_slist_free_all);

    char errbuf[CURL_ERROR_SIZE] = {0};
    CURL *h = curl.get();
    bool ok = true;
    // Remembers a refusal while the remaining options are still set, so one test after the block
    // covers them all. The body is not copied by libcurl, which reads it from the request during
    // the transfer.
    auto set = [&](CURLcode c) { ok = ok && c == CURLE_OK; };
    set(curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf));
    set(curl_easy_setopt(h, CURLOPT_URL, request.url.c_str()));
    set(curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https"));
    // NOSIGNAL stays off: libcurl then ignores SIGPIPE during the transfer, so a server that
    // drops the connection mid-write cannot kill the host program.
    set(curl_easy_setopt(h, CURLOPT_NOSIGNAL, 0L));
    set(curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L));
    set(curl_easy_setopt(h, CURLOPT_POST, 1L));
    set(curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.data()));
    set(curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size())));
    set(curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers));
    set(curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L));
    set(curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L));
    set(curl_easy_setopt(h, CURLOPT_PROXY_SSL_VERIFYPEER, 1L));
    set(curl_easy_setopt(h, CURLOPT_PROXY_SSL_VERIFYHOST, 2L));
    // The trust store is adjusted per request; a cached one would be shared between requests.
    set(curl_easy_setopt(h, CURLOPT_CA_CACHE_TIMEOUT, 0L));
    set(curl_easy_setopt(h, CURLOPT_SSL_SESSIONID_CACHE, 0L));
    set(curl_easy_setopt(h, CURLOPT_SSL_CTX_FUNCTION, sslContextSetup));
    set(curl_easy_setopt(h, CURLOPT_SSL_CTX_DATA, &state));
    set(curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, settings.connectTimeoutMs));
    set(curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, settings.totalTimeoutMs));
    set(curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, collectBody));
    set(curl_easy_setopt(h, CURLOPT_WRITEDATA, &state));
    set(curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, collectHeader));
    set(curl_easy_setopt(h, CURLOPT_HEADERDATA, &state));
    if (!ok) {
        response.failure = Failure::Setup;
        response.error = "o cliente HTTP recusou a configuração da requisição";
        return response;
    }

    CURLcode code = curl_easy_perform(h);
    if (code != CURLE_OK) {
        response.failure = classify(code);
        // A message from sslContextSetup() explains more than libcurl's code. The code it returned
        // tells the cases apart: CURLE_SSL_CACERT_BADFILE is a set-up problem, the other a client
        // certificate problem.
        if (!state.sslSetupError.empty()) {
            response.failure = code == CURLE_SSL_CACERT_BADFILE ? Failure::Setup : Failure::ClientCertificate;
            response.error = state.sslSetupError;
        } else if (state.tooLarge) {
            response.failure = Failure::Transfer;
            response.error = "a resposta do servidor excede " + std::to_string(settings.maxResponseBytes) + " bytes";
        } else {
            response.error = errbuf[0] ? errbuf : curl_easy_strerror(code);
        }
        // Drops a partly received body so that a failed call is not taken for an answer.
        response.body.clear();
        return response;
    }
    // An HTTP error status such as 500, or a redirect, which is not followed, does not count as a
    // failure here; the caller has to look at status.
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.status);
    char *ct = nullptr;
    if (curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &ct) == CURLE_OK && ct) response.contentType = ct;
    return response;
}

}  // namespace esocial::http

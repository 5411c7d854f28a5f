/*
 * One background thread accepts TLS connections on a loopback port and takes each from handshake
 * to close before it accepts the next. For each connection it demands a client certificate, reads
 * a single HTTP request, records it, picks the scripted answer and closes. The test's own thread
 * scripts the answers and reads the recordings through one mutex, while the counters are atomics
 * that need no lock. A pipe carries the stop signal: the destructor writes to it and both places
 * where the thread can wait long, the accept loop and a hanging answer, poll it.
 */
#include "MockEsocialServer.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <memory>
#include <stdexcept>

namespace esocial::testing {
namespace {

// The parameter is unsigned char because std::tolower is undefined for negative values, which
// plain char can give for non-ASCII bytes.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Text of blanks and tabs alone gives an empty string, since no first character is found.
std::string trim(const std::string &s) {
    size_t a = s.find_first_not_of(" \t");
    size_t b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// The content goes in unescaped, so callers pass finished XML without an XML declaration of its
// own.
std::string soapEnvelope(const std::string &bodyContent) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>" +
           bodyContent + "</s:Body></s:Envelope>";
}

// Statuses outside the list come from setRaw(); 503, for example, gives the line "HTTP/1.1 503
// Status".
std::string statusText(int status) {
    switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

}  // namespace

// There is no XML declaration here because the text is nested inside the SOAP envelope, where a
// second declaration would make the message malformed.
std::string MockEsocialServer::defaultSendAnswer() {
    return "<eSocial xmlns=\"http://www.esocial.gov.br/schema/lote/eventos/envio/retornoEnvio/v1_1_0\">"
           "<retornoEnvioLoteEventos><status><cdResposta>201</cdResposta>"
           "<descResposta>Lote Recebido com Sucesso.</descResposta></status>"
           "<dadosRecepcaoLote><dhRecepcao>2026-12-17T10:00:00</dhRecepcao><versaoAplicativoRecepcao>1.0"
           "</versaoAplicativoRecepcao><protocoloEnvio>1.2.201712.0000000000000000001</protocoloEnvio>"
           "</dadosRecepcaoLote></retornoEnvioLoteEventos></eSocial>";
}

// Code 101 reports a lot that still waits for processing, so a client that polls sees no final
// result until setQueryAnswer() supplies one.
std::string MockEsocialServer::defaultQueryAnswer() {
    return "<eSocial xmlns=\"http://www.esocial.gov.br/schema/lote/eventos/envio/retornoProcessamento/v1_3_0\">"
           "<retornoProcessamentoLoteEventos><status><cdResposta>101</cdResposta>"
           "<descResposta>Lote Aguardando Processamento – ação não é necessária.</descResposta></status>"
           "</retornoProcessamentoLoteEventos></eSocial>";
}

// The pki object is held by reference and read on each connection, so it must outlive the server.
// The socket already listens when the constructor returns, so a client may connect at once and
// will wait in the queue until the thread accepts it.
MockEsocialServer::MockEsocialServer(const TestPki &pki, Identity identity)
    : pki_(pki), identity_(identity), sendAnswer_(defaultSendAnswer()), queryAnswer_(defaultQueryAnswer()) {
    ::signal(SIGPIPE, SIG_IGN);   // a client that hangs up early must not end the test program
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) throw std::runtime_error("socket failed");
    int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port, so servers in parallel tests do not collide;
    // getsockname() below then tells which one it was.
    addr.sin_port = 0;
    if (::bind(listenFd_, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 8) != 0)
        throw std::runtime_error("bind/listen on 127.0.0.1 failed");
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr *>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    if (::pipe(stopPipe_) != 0) throw std::runtime_error("pipe failed");
    // The thread starts last because run() uses the listening socket and the pipe straight away.
    thread_ = std::thread([this] { run(); });
}

// The byte is never read, so the pipe stays readable and is noticed by run() even if a hanging
// answer saw it first. The join comes before the closes because the thread still polls these
// descriptors until it ends.
MockEsocialServer::~MockEsocialServer() {
    char c = 'x';
    (void)!::write(stopPipe_[1], &c, 1);
    if (thread_.joinable()) thread_.join();
    ::close(listenFd_);
    ::close(stopPipe_[0]);
    ::close(stopPipe_[1]);
}

std::string MockEsocialServer::baseUrl() const { return "https://127.0.0.1:" + std::to_string(port_); }

// serve() copies the behaviour once the request is fully read, so a change also affects a request
// that is still arriving, but not one whose answer has been chosen.
void MockEsocialServer::setBehaviour(Behaviour b) {
    std::lock_guard lock(mutex_);
    behaviour_ = b;
}

// Switches to Raw and stores its three values under one lock, so no request can be answered with a
// mix of old and new values.
void MockEsocialServer::setRaw(int status, std::string contentType, std::string body) {
    std::lock_guard lock(mutex_);
    behaviour_ = Behaviour::Raw;
    rawStatus_ = status;
    rawContentType_ = std::move(contentType);
    rawBody_ = std::move(body);
}

// Changes the text but not the behaviour: it shows in answers while the behaviour is Answer.
void MockEsocialServer::setSendAnswer(std::string xml) {
    std::lock_guard lock(mutex_);
    sendAnswer_ = std::move(xml);
}

void MockEsocialServer::setQueryAnswer(std::string xml) {
    std::lock_guard lock(mutex_);
    queryAnswer_ = std::move(xml);
}

// Returns a copy, so a test can walk through it while the server thread appends more.
std::vector<RecordedRequest> MockEsocialServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

// Makes 1000 waits of 10 ms and then returns without telling whether it timed out. A connection
// still queued in the kernel is not counted yet, so it does not hold this up.
void MockEsocialServer::waitUntilIdle() const {
    for (int i = 0; i < 1000 && finished_.load() < connections_.load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// Connections are served in turn on this one thread, so a client left hanging also holds up those
// that connect after it.
void MockEsocialServer::run() {
    for (;;) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        // A failed poll, for example one interrupted by a signal, is simply tried again.
        if (::poll(fds, 2, -1) < 0) continue;
        // The stop signal is looked at before new connections, so clients still queued do not
        // delay the tear-down.
        if (fds[1].revents) return;
        if (fds[0].revents & POLLIN) {
            int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            // Counted before serving, with finished_ raised after the close; the gap between the
            // two is what waitUntilIdle() watches.
            ++connections_;
            serve(fd);
            ::close(fd);
            ++finished_;
        }
    }
}

// A new TLS context for each connection means no session can be resumed from an earlier one, so
// each handshake is a full one that asks for the client certificate. An early return sends no
// answer, and run() closes the socket.
void MockEsocialServer::serve(int fd) {
    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> ctx(SSL_CTX_new(TLS_server_method()), SSL_CTX_free);
    // Each bad identity breaks one client check: UnknownCa has the right address but a foreign
    // issuer, OtherHost has the right issuer but a wrong name.
    const Issued &id = identity_ == Identity::UnknownCa   ? pki_.unknownServer
                       : identity_ == Identity::OtherHost ? pki_.otherHostServer
                                                          : pki_.server;
    SSL_CTX_use_certificate(ctx.get(), id.cert.get());
    SSL_CTX_use_PrivateKey(ctx.get(), id.key.get());
    X509_STORE_add_cert(SSL_CTX_get_cert_store(ctx.get()), pki_.ca.cert.get());
    // SSL_VERIFY_PEER alone would let in a client that sends no certificate; the second flag makes
    // that handshake fail.
    SSL_CTX_set_verify(ctx.get(), SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT, nullptr);
    // Counts every client certificate that reaches the server, whether the handshake ends well
    // or not, then verifies it as usual.
    SSL_CTX_set_cert_verify_callback(
        ctx.get(),
        [](X509_STORE_CTX *store, void *self) {
            // The lambda captures nothing, as it must convert to a C function pointer, so the
            // server object arrives through the argument.
            if (X509_STORE_CTX_get0_cert(store)) ++static_cast<MockEsocialServer *>(self)->clientCertificates_;
            return X509_verify_cert(store);
        },
        this);
    std::unique_ptr<SSL, decltype(&SSL_free)> ssl(SSL_new(ctx.get()), SSL_free);
    // SSL_free() does not close a descriptor set this way; run() does that after serve() returns.
    SSL_set_fd(ssl.get(), fd);

    // Bounded waits so a misbehaving client never blocks the test's tear-down for long.
    timeval tv{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    if (SSL_accept(ssl.get()) != 1) {
        // OpenSSL's error queue belongs to the thread, which goes on to serve other connections,
        // so old entries are dropped here.
        ERR_clear_error();
        return;
    }

    RecordedRequest rec;
    // This call returns a reference of its own, hence the X509_free() below.
    if (X509 *peer = SSL_get1_peer_certificate(ssl.get())) {
        char buf[512];
        X509_NAME_oneline(X509_get_subject_name(peer), buf, sizeof buf);
        rec.clientSubject = buf;
        rec.clientSha256 = sha256Hex(peer);
        X509_free(peer);
    }

    std::string data;
    char buf[8192];
    size_t headerEnd;
    // The search covers all data so far, so a blank line split between two reads is still found.
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
        int n = SSL_read(ssl.get(), buf, sizeof buf);
        // A closed connection, an error and a timeout all end here, so an incomplete request is
        // never recorded.
        if (n <= 0) return;
        data.append(buf, static_cast<size_t>(n));
    }
    std::string head = data.substr(0, headerEnd);
    // The last read may have brought the start of the body along; those bytes are kept.
    std::string body = data.substr(headerEnd + 4);
    size_t lineEnd = head.find("\r\n");
    std::string requestLine = head.substr(0, lineEnd);
    // For "POST /a/b HTTP/1.1" the spaces are at 4 and 9, so the target is the 4 characters from
    // 5: "/a/b". With one space or none the two positions are equal and the target stays empty.
    size_t sp1 = requestLine.find(' '), sp2 = requestLine.rfind(' ');
    rec.method = requestLine.substr(0, sp1);
    rec.target = sp2 > sp1 ? requestLine.substr(sp1 + 1, sp2 - sp1 - 1) : std::string();
    size_t contentLength = 0;
    size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
    while (pos < head.size()) {
        size_t e = head.find("\r\n", pos);
        // The last header has no line end, because the head was cut just before the blank line.
        if (e == std::string::npos) e = head.size();
        std::string line = head.substr(pos, e - pos);
        pos = e + 2;
        size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        // HTTP header names ignore case, so they are compared in lower case.
        std::string name = lower(trim(line.substr(0, colon)));
        std::string value = trim(line.substr(colon + 1));
        if (name == "content-length") contentLength = std::stoul(value);
        else if (name == "content-type") rec.contentType = value;
        else if (name == "soapaction") {
            // SOAP 1.1 clients send the action in quotes, while kSendAction and kQueryAction have
            // none. The size check keeps a lone quote from counting as both ends.
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
            rec.soapAction = value;
        }
    }
    while (body.size() < contentLength) {
        int n = SSL_read(ssl.get(), buf, sizeof buf);
        if (n <= 0) return;
        body.append(buf, static_cast<size_t>(n));
    }
    rec.body = body;

    Behaviour behaviour;
    int status = 200;
    std::string contentType = "text/xml; charset=utf-8", answer;
    {
        // The request is recorded before its answer is sent, so a client that has its answer will
        // find the request in requests(). Sending happens after the lock is released, so a slow
        // client does not block the test's calls.
        std::lock_guard lock(mutex_);
        requests_.push_back(rec);
        behaviour = behaviour_;
        bool isSend = rec.soapAction == kSendAction, isQuery = rec.soapAction == kQueryAction;
        switch (behaviour) {
        case Behaviour::Answer:
            if (isSend || isQuery) {
                const char *op = isSend ? "EnviarLoteEventos" : "ConsultarLoteEventos";
                answer = soapEnvelope(std::string("<") + op + "Response xmlns=\"" +
                                      (isSend ? kSendNamespace : kQueryNamespace) + "\"><" + op + "Result>" +
                                      (isSend ? sendAnswer_ : queryAnswer_) + "</" + op + "Result></" + op +
                                      "Response>");
                break;
            }
            [[fallthrough]];   // an unknown action is a fault, as a real service would answer
        case Behaviour::SoapFault:
            status = 500;
            // After the fall-through the behaviour is still Answer, which is how the two fault
            // texts are told apart.
            answer = soapEnvelope("<s:Fault><faultcode>s:Client</faultcode><faultstring xml:lang=\"pt-BR\">" +
                                  (behaviour == Behaviour::SoapFault ? faultText() : std::string("Ação desconhecida")) +
                                  "</faultstring></s:Fault>");
            break;
        case Behaviour::Http500:
            status = 500;
            contentType = "text/plain";
            answer = "Falha interna do servidor de teste";
            break;
        case Behaviour::Http404:
            status = 404;
            contentType = "text/html";
            answer = "<html><body>Nada aqui</body></html>";
            break;
        case Behaviour::Malformed:
            answer = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><oops";
            break;
        case Behaviour::Hang:
            // The wait itself comes after the lock is released, otherwise requests() and the
            // setters would block for as long as the client hangs.
            break;
        case Behaviour::Raw:
            status = rawStatus_;
            contentType = rawContentType_;
            answer = rawBody_;
            break;
        }
    }
    if (behaviour == Behaviour::Hang) {
        // Wait until the client gives up (its socket closes) or the server stops.
        pollfd fds[2] = {{fd, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        for (;;) {
            // Gives up after 30 seconds without any event, or as soon as the destructor signals.
            if (::poll(fds, 2, 30000) <= 0 || fds[1].revents) return;
            if (fds[0].revents) {
                // Data that arrives must be read, or poll() would report it again at once and the
                // loop would spin.
                int n = SSL_read(ssl.get(), buf, sizeof buf);
                if (n <= 0) return;
            }
        }
    }
    // The length counts bytes, not characters: "Ação desconhecida" has 17 characters but adds 19
    // in UTF-8. The connection is announced as closing because serve() reads one request.
    std::string response = "HTTP/1.1 " + std::to_string(status) + " " + statusText(status) +
                           "\r\nContent-Type: " + contentType + "\r\nContent-Length: " +
                           std::to_string(answer.size()) + "\r\nConnection: close\r\n\r\n" + answer;
    SSL_write(ssl.get(), response.data(), static_cast<int>(response.size()));
    // Sends the TLS closing alert, which lets the client tell a complete answer from a cut
    // connection.
    SSL_shutdown(ssl.get());
}

}  // namespace esocial::testing

// A small HTTPS server on 127.0.0.1 standing in for the eSocial lot services in tests.
// It demands a client certificate signed by the test CA, answers the two lot operations
// (SOAP 1.1, document/literal) and records what it saw. Its behaviour can be scripted.
#pragma once

#include "TestPki.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace esocial::testing {

inline constexpr const char *kSendNamespace = "http://www.esocial.gov.br/servicos/empregador/lote/eventos/envio/v1_1_0";
inline constexpr const char *kQueryNamespace =
    "http://www.esocial.gov.br/servicos/empregador/lote/eventos/envio/consulta/retornoProcessamento/v1_1_0";
inline constexpr const char *kSendAction =
    "http://www.esocial.gov.br/servicos/empregador/lote/eventos/envio/v1_1_0/ServicoEnviarLoteEventos/EnviarLoteEventos";
inline constexpr const char *kQueryAction =
    "http://www.esocial.gov.br/servicos/empregador/lote/eventos/envio/consulta/retornoProcessamento/v1_1_0/"
    "ServicoConsultarLoteEventos/ConsultarLoteEventos";

struct RecordedRequest {
    std::string method;
    std::string target;        // path and query
    std::string soapAction;    // without surrounding quotes
    std::string contentType;
    std::string body;
    std::string clientSubject; // one-line subject of the client certificate
    std::string clientSha256;  // upper-case hex fingerprint of the client certificate
};

enum class Behaviour {
    Answer,      // the operation's answer, by SOAPAction
    SoapFault,   // HTTP 500 with a SOAP fault whose faultstring is faultText()
    Http500,     // HTTP 500 with a plain text body
    Http404,     // HTTP 404 with a plain text body
    Malformed,   // HTTP 200 whose body is not XML
    Hang,        // reads the request and never answers
    Raw,         // status and body given with setRaw()
};

class MockEsocialServer {
public:
    enum class Identity { Trusted, UnknownCa, OtherHost };   // which certificate the server shows
    explicit MockEsocialServer(const TestPki &pki, Identity identity = Identity::Trusted);
    ~MockEsocialServer();
    MockEsocialServer(const MockEsocialServer &) = delete;
    MockEsocialServer &operator=(const MockEsocialServer &) = delete;

    std::string baseUrl() const;   // "https://127.0.0.1:<port>"
    int port() const { return port_; }

    void setBehaviour(Behaviour b);
    void setRaw(int status, std::string contentType, std::string body);
    // The node placed inside the ...Result element (default: a lot answer for each operation).
    void setSendAnswer(std::string xml);
    void setQueryAnswer(std::string xml);
    static std::string faultText() { return "Lote rejeitado pelo servidor de teste"; }

    std::vector<RecordedRequest> requests() const;
    int connections() const { return connections_.load(); }   // TCP connections accepted
    // Client certificates received in handshakes, including handshakes that failed afterwards.
    int clientCertificates() const { return clientCertificates_.load(); }
    // Waits (up to 10 s) until every accepted connection has been dealt with and closed.
    void waitUntilIdle() const;

    static std::string defaultSendAnswer();
    static std::string defaultQueryAnswer();

private:
    void run();
    void serve(int fd);

    const TestPki &pki_;
    Identity identity_;
    int listenFd_ = -1;
    int port_ = 0;
    int stopPipe_[2] = {-1, -1};
    std::thread thread_;
    std::atomic<int> connections_{0};
    std::atomic<int> clientCertificates_{0};
    std::atomic<int> finished_{0};   // connections dealt with and closed

    mutable std::mutex mutex_;
    Behaviour behaviour_ = Behaviour::Answer;
    int rawStatus_ = 200;
    std::string rawContentType_, rawBody_;
    std::string sendAnswer_, queryAnswer_;
    std::vector<RecordedRequest> requests_;
};

}  // namespace esocial::testing

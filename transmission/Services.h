// The eSocial lot services: one proxy per service and environment, the SOAP 1.1 request and the
// reading of the answer.
#pragma once

#include "platform/http/HttpsPost.h"

#include <chrono>
#include <stdexcept>
#include <string>

namespace castrel {

enum class Operation { Send, Query };
enum class Environment { Production, Restricted };

// Any failure of a transmission; the message is shown to the user after the "-1" prefix.
class TransmissionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One registered service interface.
struct ServiceRegistration {
    const char *interfaceName;   // ServicoEnviarLoteEventos_Prod ...
    Operation operation;
    Environment environment;
    const char *namespaceUri;    // service namespace
    const char *soapAction;      // namespace + /Servico.../Operation
    const char *operationElement;
    const char *parameterElement;
    const char *resultElement;
    const char *path;            // endpoint path below the environment's base address
    const char *baseVariable;    // environment variable that overrides the base address
    const char *defaultBase;
};

// The registration for an operation in an environment (the four proxies).
const ServiceRegistration &service(Operation operation, Environment environment);

// Base address (override or default, without trailing "/") + path.
std::string endpoint(const ServiceRegistration &registration);

// The SOAP 1.1 envelope carrying `messageXml` (its document element and subtree) as the content
// of the parameter element. Throws TransmissionError when the text is not a well-formed XML
// document, holds a document type declaration, or uses an undeclared namespace prefix.
std::string buildEnvelope(const ServiceRegistration &registration, const std::string &messageXml);

// The HTTP request for one call (URL, body, Content-Type and SOAPAction headers), without
// client certificate.
esocial::http::PostRequest buildRequest(const ServiceRegistration &registration, const std::string &messageXml);

// The time by which the reading of an answer must be over.
using Deadline = std::chrono::steady_clock::time_point;

inline constexpr const char *kReadingTimedOut =
    "Tempo esgotado na comunicação com o servidor: a resposta não foi lida dentro do tempo total (ESOCIAL_TIMEOUT)";

// The answer text (the XML of the single node inside the result element, followed by CR LF).
// Throws TransmissionError for a transport failure, an HTTP error, a SOAP fault (the server's
// fault text), an answer that is not XML, one that declares too many namespaces (more than 64
// on one element or 256 in scope at once), a result element without exactly one node, or a
// reading not over by `deadline` (kReadingTimedOut).
std::string readAnswer(const ServiceRegistration &registration, const esocial::http::PostResponse &response,
                       Deadline deadline = Deadline::max());

}  // namespace castrel

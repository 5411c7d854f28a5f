#include "Services.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_set>
#include <vector>

namespace castrel {
namespace {

constexpr const char *kSoapEnvelopeNs = "http://schemas.xmlsoap.org/soap/envelope/";

constexpr const char *kSendNs = "http://www.esocial.gov.br/servicos/empregador/lote/eventos/envio/v1_1_0";
constexpr const char *kQueryNs =
    "http://www.esocial.gov.br/servicos/empregador/lote/eventos/envio/consulta/retornoProcessamento/v1_1_0";
constexpr const char *kSendAction =
    "http://www.esocial.gov.br/servicos/empregador/lote/eventos/envio/v1_1_0/ServicoEnviarLoteEventos/"
    "EnviarLoteEventos";
constexpr const char *kQueryAction =
    "http://www.esocial.gov.br/servicos/empregador/lote/eventos/envio/consulta/retornoProcessamento/v1_1_0/"
    "ServicoConsultarLoteEventos/ConsultarLoteEventos";
constexpr const char *kSendPath = "/servicos/empregador/enviarloteeventos/WsEnviarLoteEventos.svc";
constexpr const char *kQueryPath = "/servicos/empregador/consultarloteeventos/WsConsultarLoteEventos.svc";

constexpr const char *kProdSendBase = "https://webservices.envio.esocial.gov.br";
constexpr const char *kProdQueryBase = "https://webservices.consulta.esocial.gov.br";
constexpr const char *kRestrictedBase = "https://webservices.producaorestrita.esocial.gov.br";

const ServiceRegistration kServices[] = {
    {"ServicoEnviarLoteEventos_Prod", Operation::Send, Environment::Production, kSendNs, kSendAction,
     "EnviarLoteEventos", "loteEventos", "EnviarLoteEventosResult", kSendPath, "ESOCIAL_URL_ENVIO_PRODUCAO",
     kProdSendBase},
    {"ServicoEnviarLoteEventos_Hom", Operation::Send, Environment::Restricted, kSendNs, kSendAction,
     "EnviarLoteEventos", "loteEventos", "EnviarLoteEventosResult", kSendPath, "ESOCIAL_URL_PRODUCAO_RESTRITA",
     kRestrictedBase},
    {"ServicoConsultarLoteEventos_Prod", Operation::Query, Environment::Production, kQueryNs, kQueryAction,
     "ConsultarLoteEventos", "consulta", "ConsultarLoteEventosResult", kQueryPath,
     "ESOCIAL_URL_CONSULTA_PRODUCAO", kProdQueryBase},
    {"ServicoConsultarLoteEventos_Hom", Operation::Query, Environment::Restricted, kQueryNs, kQueryAction,
     "ConsultarLoteEventos", "consulta", "ConsultarLoteEventosResult", kQueryPath,
     "ESOCIAL_URL_PRODUCAO_RESTRITA", kRestrictedBase},
};

struct DocDeleter { void operator()(xmlDoc *d) const { xmlFreeDoc(d); } };
using DocPtr = std::unique_ptr<xmlDoc, DocDeleter>;

// Collects the first error libxml2 reports while one document is parsed, instead of letting
// it print to standard error.
struct ErrorCollector {
    std::string first;
    bool namespaceError = false;
    static void handler(void *self, xmlError *error) {
        auto *c = static_cast<ErrorCollector *>(self);
        if (!error) return;
        if (error->domain == XML_FROM_NAMESPACE) c->namespaceError = true;
        else if (error->level < XML_ERR_ERROR) return;
        if (c->first.empty() && error->message) {
            c->first = error->message;
            while (!c->first.empty() && (c->first.back() == '\n' || c->first.back() == ' ')) c->first.pop_back();
        }
    }
};

// libxml2 compares every namespace declaration of a start tag with the others of that tag, and
// looks each prefix up through every declaration in scope: work that grows with the square of
// the declarations. Real messages and answers declare a handful; these bounds keep the cost of
// reading any text in proportion to its size.
constexpr int kMaxDeclarationsPerElement = 64;
constexpr int kMaxDeclarationsInScope = 256;

// The most namespace declarations any one tag of `text` can hold: "xmlns" occurrences between
// two "<" (no "<" can stand inside a tag, so every tag lies between two of them).
int mostDeclarationsInOneTag(const std::string &text) {
    int most = 0, here = 0;
    for (size_t at = text.find_first_of("<x"); at != std::string::npos; at = text.find_first_of("<x", at + 1)) {
        if (text[at] == '<') {
            here = 0;
        } else if (text.compare(at, 5, "xmlns") == 0 && ++here > most) {
            most = here;
        }
    }
    return most;
}

struct ScopeGuard {
    xmlParserCtxtPtr ctxt = nullptr;
    startElementNsSAX2Func build = nullptr;
    Deadline deadline = Deadline::max();
    bool tooMany = false;
    bool late = false;
};
thread_local ScopeGuard *currentScopeGuard = nullptr;

// Builds the element as libxml2 does, and stops the parse when too many declarations are in scope
// or the time given to the reading is over.
void startElementWithinBounds(void *ctx, const xmlChar *localname, const xmlChar *prefix, const xmlChar *uri,
                              int nbNamespaces, const xmlChar **namespaces, int nbAttributes, int nbDefaulted,
                              const xmlChar **attributes) {
    ScopeGuard *guard = currentScopeGuard;
    if (!guard) {
        xmlSAX2StartElementNs(ctx, localname, prefix, uri, nbNamespaces, namespaces, nbAttributes, nbDefaulted,
                              attributes);
        return;
    }
    if (guard->ctxt->nsNr / 2 > kMaxDeclarationsInScope) {
        guard->tooMany = true;
        xmlStopParser(guard->ctxt);
        return;
    }
    if (guard->deadline != Deadline::max() && std::chrono::steady_clock::now() > guard->deadline) {
        guard->late = true;
        xmlStopParser(guard->ctxt);
        return;
    }
    if (guard->build)
        guard->build(ctx, localname, prefix, uri, nbNamespaces, namespaces, nbAttributes, nbDefaulted, attributes);
}

// Parses untrusted XML: no network, no DTD loading, no entity substitution; a document type
// declaration is refused altogether. Throws TransmissionError with `what` and the reason, also
// when the reading is not over by `deadline`.
DocPtr parseUntrusted(const std::string &text, const std::string &what, Deadline deadline = Deadline::max()) {
    if (text.size() > static_cast<size_t>(INT32_MAX)) throw TransmissionError(what + ": texto grande demais");
    const std::string tooManyNamespaces = what + " declara namespaces demais (mais de " +
                                          std::to_string(kMaxDeclarationsPerElement) + " em um elemento ou de " +
                                          std::to_string(kMaxDeclarationsInScope) + " ao mesmo tempo)";
    if (mostDeclarationsInOneTag(text) > kMaxDeclarationsPerElement) throw TransmissionError(tooManyNamespaces);
    ErrorCollector errors;
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) throw TransmissionError(what + ": memória insuficiente");
    ScopeGuard guard;
    guard.ctxt = ctxt;
    guard.deadline = deadline;
    if (ctxt->sax) {
        guard.build = ctxt->sax->startElementNs;
        ctxt->sax->startElementNs = startElementWithinBounds;
    }
    currentScopeGuard = &guard;
    // The host's own handler of this thread, if any, is put back afterwards.
    xmlStructuredErrorFunc previousHandler = xmlStructuredError;
    void *previousContext = xmlStructuredErrorContext;
    xmlSetStructuredErrorFunc(&errors, &ErrorCollector::handler);
    // Answers and messages up to the transport's limit are read whole: libxml2's smaller default
    // limits on one text or one look-ahead do not apply.
    const int options = XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_HUGE;
    // The texts at the library's border are UTF-8 whatever their declaration says.
    DocPtr doc(xmlCtxtReadMemory(ctxt, text.data(), static_cast<int>(text.size()), nullptr, "UTF-8", options));
    bool wellFormed = ctxt->wellFormed && ctxt->nsWellFormed;
    xmlSetStructuredErrorFunc(previousContext, previousHandler);
    currentScopeGuard = nullptr;
    xmlFreeParserCtxt(ctxt);
    if (guard.tooMany) throw TransmissionError(tooManyNamespaces);
    if (guard.late) throw TransmissionError(kReadingTimedOut);
    if (!doc || !wellFormed || errors.namespaceError) {
        throw TransmissionError(what + " não é um XML válido" + (errors.first.empty() ? "" : ": " + errors.first));
    }
    if (doc->intSubset || doc->extSubset)
        throw TransmissionError(what + " contém uma declaração de tipo de documento (DOCTYPE), que não é aceita");
    if (!xmlDocGetRootElement(doc.get())) throw TransmissionError(what + " não tem elemento raiz");
    return doc;
}

std::string dumpNode(xmlDoc *doc, xmlNode *node) {
    std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)> buf(xmlBufferCreate(), xmlBufferFree);
    if (!buf || xmlNodeDump(buf.get(), doc, node, 0, 0) < 0) throw TransmissionError("falha ao escrever XML");
    return std::string(reinterpret_cast<const char *>(xmlBufferContent(buf.get())),
                       static_cast<size_t>(xmlBufferLength(buf.get())));
}

// The namespaces that elements and attributes of the subtree use without the subtree declaring
// them, in the order of first use; in one pass over the subtree. False when the subtree holds an
// element without namespace while a default namespace must be declared above it.
bool namespacesFromAbove(xmlNode *top, std::vector<xmlNs *> &needed) {
    std::unordered_set<xmlNs *> declaredInside, seen;
    bool unqualified = false, defaultNeeded = false;
    auto use = [&](xmlNs *ns) {
        if (!ns || declaredInside.count(ns) || !seen.insert(ns).second) return;
        if (ns->prefix && std::strcmp(reinterpret_cast<const char *>(ns->prefix), "xml") == 0) return;
        if (!ns->prefix) defaultNeeded = true;
        needed.push_back(ns);
    };
    for (xmlNode *n = top; n;) {
        if (n->type == XML_ELEMENT_NODE) {
            for (xmlNs *d = n->nsDef; d; d = d->next) declaredInside.insert(d);
            if (!n->ns) unqualified = true;
            use(n->ns);
            for (xmlAttr *a = n->properties; a; a = a->next) use(a->ns);
            if (n->children) {
                n = n->children;
                continue;
            }
        }
        while (n != top && !n->next) n = n->parent;
        n = n == top ? nullptr : n->next;
    }
    return !(unqualified && defaultNeeded);
}

// The node as a standalone document element: namespaces declared above it that its subtree uses
// are declared on it. Written in place, in time proportional to the subtree.
std::string dumpStandalone(xmlDoc *doc, xmlNode *node) {
    std::vector<xmlNs *> needed;
    if (!namespacesFromAbove(node, needed)) {
        // A default namespace from above beside elements without one: the library's own
        // reconciliation sorts that out, on a copy.
        DocPtr copy(xmlNewDoc(BAD_CAST "1.0"));
        copy->encoding = xmlStrdup(BAD_CAST "UTF-8");   // keeps non-ASCII text as UTF-8, not char refs
        xmlNode *root = xmlDocCopyNode(node, copy.get(), 1);
        if (!root) throw TransmissionError("falha ao copiar a resposta");
        xmlDocSetRootElement(copy.get(), root);
        xmlReconciliateNs(copy.get(), root);
        return dumpNode(copy.get(), root);
    }
    // The declarations are added at the end of the node's own for the writing, then taken away.
    xmlNs *added = nullptr, *last = nullptr;
    for (xmlNs *ns : needed) {
        xmlNs *declaration = xmlNewNs(nullptr, ns->href, ns->prefix);
        if (!declaration) {
            xmlFreeNsList(added);
            throw TransmissionError("memória insuficiente para escrever a resposta");
        }
        (last ? last->next : added) = declaration;
        last = declaration;
    }
    xmlNs **tail = &node->nsDef;
    while (*tail) tail = &(*tail)->next;
    *tail = added;
    const xmlChar *encoding = doc->encoding;
    doc->encoding = BAD_CAST "UTF-8";   // keeps non-ASCII text as UTF-8, not char refs
    std::string text;
    try {
        text = dumpNode(doc, node);
    } catch (...) {
        doc->encoding = encoding;
        *tail = nullptr;
        xmlFreeNsList(added);
        throw;
    }
    doc->encoding = encoding;
    *tail = nullptr;
    xmlFreeNsList(added);
    return text;
}

bool isElement(xmlNode *n, const char *localName, const char *ns) {
    return n && n->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char *>(n->name), localName) == 0 &&
           (ns == nullptr ? true
                          : (n->ns && n->ns->href && std::strcmp(reinterpret_cast<const char *>(n->ns->href), ns) == 0));
}

xmlNode *firstChildElement(xmlNode *parent, const char *localName, const char *ns) {
    for (xmlNode *c = parent ? parent->children : nullptr; c; c = c->next)
        if (isElement(c, localName, ns)) return c;
    return nullptr;
}

xmlNode *findDescendant(xmlNode *parent, const char *localName) {
    for (xmlNode *c = parent ? parent->children : nullptr; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE) continue;
        if (isElement(c, localName, nullptr)) return c;
        if (xmlNode *found = findDescendant(c, localName)) return found;
    }
    return nullptr;
}

std::string textOf(xmlNode *n) {
    if (!n) return {};
    xmlChar *content = xmlNodeGetContent(n);
    std::string s = content ? reinterpret_cast<const char *>(content) : "";
    xmlFree(content);
    size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

bool isBlank(const xmlChar *text) {
    for (const xmlChar *p = text; p && *p; ++p)
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') return false;
    return true;
}

// The SOAP fault's text, when the body holds one.
bool faultMessage(xmlNode *body, std::string &message) {
    xmlNode *fault = firstChildElement(body, "Fault", kSoapEnvelopeNs);
    if (!fault) return false;
    std::string text = textOf(firstChildElement(fault, "faultstring", nullptr));
    std::string code = textOf(firstChildElement(fault, "faultcode", nullptr));
    message = !text.empty() ? text : !code.empty() ? "falha SOAP " + code : "falha SOAP sem mensagem";
    return true;
}

// A short printable extract of a plain-text error page.
std::string plainExtract(const esocial::http::PostResponse &response) {
    if (response.contentType.rfind("text/plain", 0) != 0) return {};
    std::string s;
    for (char c : response.body.substr(0, 300)) s += (c == '\r' || c == '\n' || c == '\t') ? ' ' : c;
    size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

std::string transportMessage(const esocial::http::PostResponse &r) {
    using esocial::http::Failure;
    switch (r.failure) {
    case Failure::TimedOut: return "Tempo esgotado na comunicação com o servidor: " + r.error;
    case Failure::Connect: return "Não foi possível conectar ao servidor: " + r.error;
    case Failure::Tls: return "Falha na conexão segura (TLS) com o servidor: " + r.error;
    case Failure::ClientCertificate: return "Certificado do cliente recusado: " + r.error;
    case Failure::BadRequest:
    case Failure::Setup: return "Requisição não enviada: " + r.error;
    default: return "Falha na comunicação com o servidor: " + r.error;
    }
}

}  // namespace

const ServiceRegistration &service(Operation operation, Environment environment) {
    for (const auto &s : kServices)
        if (s.operation == operation && s.environment == environment) return s;
    throw TransmissionError("serviço desconhecido");
}

std::string endpoint(const ServiceRegistration &registration) {
    std::string base = registration.defaultBase;
    if (const char *override = std::getenv(registration.baseVariable); override && *override) base = override;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + registration.path;
}

std::string buildEnvelope(const ServiceRegistration &registration, const std::string &messageXml) {
    DocPtr doc = parseUntrusted(messageXml, "A mensagem XML informada");
    // The content is the document element with its subtree; the declaration, comments and
    // processing instructions outside it do not travel.
    std::string content = dumpNode(doc.get(), xmlDocGetRootElement(doc.get()));
    // The service elements get a prefix, so a message without namespace stays without one.
    const std::string op = std::string("esv:") + registration.operationElement;
    const std::string param = std::string("esv:") + registration.parameterElement;
    return std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>") + "<soap:Envelope xmlns:soap=\"" +
           kSoapEnvelopeNs + "\"><soap:Body><" + op + " xmlns:esv=\"" + registration.namespaceUri + "\"><" + param +
           ">" + content + "</" + param + "></" + op + "></soap:Body></soap:Envelope>";
}

esocial::http::PostRequest buildRequest(const ServiceRegistration &registration, const std::string &messageXml) {
    esocial::http::PostRequest request;
    request.url = endpoint(registration);
    // Checked here too, so that a bad setting is reported before anyone is asked for a certificate.
    if (request.url.rfind("https://", 0) != 0)
        throw TransmissionError(std::string("O endereço do serviço deve começar com https:// (") +
                                registration.baseVariable + "): " + request.url);
    request.body = buildEnvelope(registration, messageXml);
    request.headers = {{"Content-Type", "text/xml; charset=utf-8"},
                       {"SOAPAction", std::string("\"") + registration.soapAction + "\""}};
    return request;
}

std::string readAnswer(const ServiceRegistration &registration, const esocial::http::PostResponse &response,
                       Deadline deadline) {
    if (response.failure != esocial::http::Failure::None) throw TransmissionError(transportMessage(response));

    const std::string httpStatus = "Erro HTTP " + std::to_string(response.status) +
                                   (response.reason.empty() ? "" : " (" + response.reason + ")");
    DocPtr doc;
    try {
        doc = parseUntrusted(response.body, "A resposta do servidor", deadline);
    } catch (const TransmissionError &e) {
        if (response.status != 200) {
            std::string extract = plainExtract(response);
            throw TransmissionError(httpStatus + (extract.empty() ? "" : ": " + extract));
        }
        throw;
    }
    xmlNode *envelope = xmlDocGetRootElement(doc.get());
    xmlNode *body = isElement(envelope, "Envelope", kSoapEnvelopeNs) ? firstChildElement(envelope, "Body", kSoapEnvelopeNs)
                                                                      : nullptr;
    std::string fault;
    if (body && faultMessage(body, fault)) throw TransmissionError(fault);
    if (response.status != 200) throw TransmissionError(httpStatus);
    if (!body) throw TransmissionError("A resposta do servidor não é um envelope SOAP 1.1");

    xmlNode *result = findDescendant(body, registration.resultElement);
    if (!result)
        throw TransmissionError(std::string("A resposta do servidor não contém o elemento ") + registration.resultElement);
    xmlNode *answer = nullptr;
    int nodes = 0;
    for (xmlNode *c = result->children; c; c = c->next) {
        if (c->type == XML_COMMENT_NODE || c->type == XML_PI_NODE) continue;
        if ((c->type == XML_TEXT_NODE) && isBlank(c->content)) continue;
        ++nodes;
        answer = c;
    }
    if (nodes != 1 || answer->type != XML_ELEMENT_NODE)
        throw TransmissionError(std::string("O elemento ") + registration.resultElement +
                                " da resposta não contém exatamente um elemento");
    std::string text = dumpStandalone(doc.get(), answer) + "\r\n";
    if (deadline != Deadline::max() && std::chrono::steady_clock::now() > deadline) throw TransmissionError(kReadingTimedOut);
    return text;
}

}  // namespace castrel

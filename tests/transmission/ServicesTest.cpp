// The service proxies: endpoints, the SOAP request and the reading of answers.
#include "Services.h"

#include "MockEsocialServer.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace castrel;
using esocial::http::Failure;
using esocial::http::PostResponse;

namespace {

TEST(CastrelServices, FourProxiesWithTheirEndpointsAndActions) {
    // endpoint() lets these variables replace the built-in base address, so one inherited from the
    // shell would make the comparisons below fail.
    for (const char *v : {"ESOCIAL_URL_ENVIO_PRODUCAO", "ESOCIAL_URL_CONSULTA_PRODUCAO", "ESOCIAL_URL_PRODUCAO_RESTRITA"})
        ::unsetenv(v);
    struct Case { Operation op; Environment env; const char *interfaceName, *url, *action; };
    const Case cases[] = {
        {Operation::Send, Environment::Production, "ServicoEnviarLoteEventos_Prod",
         "https://webservices.envio.esocial.gov.br/servicos/empregador/enviarloteeventos/WsEnviarLoteEventos.svc",
         esocial::testing::kSendAction},
        {Operation::Send, Environment::Restricted, "ServicoEnviarLoteEventos_Hom",
         "https://webservices.producaorestrita.esocial.gov.br/servicos/empregador/enviarloteeventos/WsEnviarLoteEventos.svc",
         esocial::testing::kSendAction},
        {Operation::Query, Environment::Production, "ServicoConsultarLoteEventos_Prod",
         "https://webservices.consulta.esocial.gov.br/servicos/empregador/consultarloteeventos/WsConsultarLoteEventos.svc",
         esocial::testing::kQueryAction},
        {Operation::Query, Environment::Restricted, "ServicoConsultarLoteEventos_Hom",
         "https://webservices.producaorestrita.esocial.gov.br/servicos/empregador/consultarloteeventos/"
         "WsConsultarLoteEventos.svc",
         esocial::testing::kQueryAction},
    };
    for (const Case &c : cases) {
        const ServiceRegistration &s = service(c.op, c.env);
        EXPECT_STREQ(s.interfaceName, c.interfaceName);
        // endpoint() returns a std::string, so this compares contents directly. The fields around
        // it are C strings and need EXPECT_STREQ, because EXPECT_EQ would compare their addresses.
        EXPECT_EQ(endpoint(s), c.url);
        EXPECT_STREQ(s.soapAction, c.action);
    }
    ::setenv("ESOCIAL_URL_PRODUCAO_RESTRITA", "https://127.0.0.1:8443//", 1);
    // Trailing slashes of the base are stripped before the path, which starts with its own slash,
    // is appended. The base ending in 8443// therefore gives 8443/servicos and not
    // 8443///servicos.
    EXPECT_EQ(endpoint(service(Operation::Query, Environment::Restricted)),
              "https://127.0.0.1:8443/servicos/empregador/consultarloteeventos/WsConsultarLoteEventos.svc");
    ::setenv("ESOCIAL_URL_PRODUCAO_RESTRITA", "http://127.0.0.1:8080", 1);
    EXPECT_THROW(buildRequest(service(Operation::Send, Environment::Restricted), "<a/>"), TransmissionError);
    ::unsetenv("ESOCIAL_URL_PRODUCAO_RESTRITA");
}

TEST(CastrelServices, EnvelopeCarriesTheMessageElement) {
    const auto &send = service(Operation::Send, Environment::Production);
    // Only the document element is written into the envelope, so the declaration, the line break
    // and the comment in front of lote must be gone from the body, while the accented letter stays
    // as UTF-8.
    auto request = buildRequest(send, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- c --><lote a=\"1\">á</lote>");
    EXPECT_EQ(request.body,
              "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
              "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><esv:EnviarLoteEventos "
              "xmlns:esv=\"http://www.esocial.gov.br/servicos/empregador/lote/eventos/envio/v1_1_0\"><esv:loteEventos>"
              "<lote a=\"1\">á</lote></esv:loteEventos></esv:EnviarLoteEventos></soap:Body></soap:Envelope>");
    // The order is fixed by buildRequest(): Content-Type first, SOAPAction second. The action
    // travels inside double quotes, which belong to the header's value.
    ASSERT_EQ(request.headers.size(), 2u);
    EXPECT_EQ(request.headers[1].second, std::string("\"") + esocial::testing::kSendAction + "\"");

    // Production and restricted production differ only in the endpoint.
    auto restricted = buildRequest(service(Operation::Send, Environment::Restricted), "<lote a=\"1\">á</lote>");
    // This message was given without declaration and comment, yet the bodies match, which also
    // shows that nothing outside the root element reaches the envelope.
    EXPECT_EQ(restricted.body, request.body);
    EXPECT_EQ(restricted.headers, request.headers);
    EXPECT_NE(restricted.url, request.url);

    // The message keeps its own default namespace inside the envelope. The service elements use
    // the esv prefix, so they neither take that namespace over nor impose theirs on a message that
    // has none.
    auto query = buildRequest(service(Operation::Query, Environment::Restricted), "<q xmlns=\"urn:q\"/>");
    EXPECT_NE(query.body.find("<esv:ConsultarLoteEventos xmlns:esv=\"http://www.esocial.gov.br/servicos/empregador/"
                              "lote/eventos/envio/consulta/retornoProcessamento/v1_1_0\"><esv:consulta><q xmlns=\"urn:q\"/>"
                              "</esv:consulta>"),
              std::string::npos)
        << query.body;
}

TEST(CastrelServices, UnsafeOrBrokenMessagesAreRefused) {
    const auto &send = service(Operation::Send, Environment::Production);
    // The first three are not well-formed documents. The fourth is well formed but uses an
    // undeclared prefix, which the parser reports as a namespace error and parseUntrusted() treats
    // as fatal. The last two are refused for the DOCTYPE itself, whatever it declares, and no
    // external file is loaded to find that out.
    for (const char *bad : {"", "texto", "<a>", "<a:b/>", "<!DOCTYPE a SYSTEM \"file:///etc/passwd\"><a/>",
                            "<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><a>&e;</a>"}) {
        EXPECT_THROW(buildEnvelope(send, bad), TransmissionError) << bad;
    }
}

// Builds a response that did arrive: failure is not touched, so readAnswer() goes on to the body
// and the status instead of reporting a transport error.
PostResponse answer(long status, std::string body, std::string contentType = "text/xml") {
    PostResponse r;
    r.status = status;
    // Any status other than 200 and 404 gets the reason of a 500, which is why the 503 case
    // further down expects "Internal Server Error" in its message.
    r.reason = status == 200 ? "OK" : status == 404 ? "Not Found" : "Internal Server Error";
    r.body = std::move(body);
    r.contentType = std::move(contentType);
    return r;
}

// The prefix s is bound to the SOAP 1.1 namespace here, so callers can write s:Fault in `inner`
// and have it recognised as a real fault.
std::string envelope(const std::string &inner) {
    return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>" + inner + "</s:Body></s:Envelope>";
}

TEST(CastrelServices, AnswerIsTheNodeInsideTheResult) {
    const auto &query = service(Operation::Query, Environment::Production);
    // Namespaces declared above the node travel with it; accents stay UTF-8, also in attributes.
    std::string body = envelope("<r:ConsultarLoteEventosResponse xmlns:r=\"urn:svc\" xmlns:x=\"urn:x\">"
                                "<r:ConsultarLoteEventosResult>\n  <x:eSocial d=\"ção\">situação</x:eSocial>\n"
                                "</r:ConsultarLoteEventosResult></r:ConsultarLoteEventosResponse>");
    // The declaration of x sits two levels above the node and is copied onto it because the node
    // uses it; r is not used there and is left out. The blank text around the node is skipped when
    // the children of the result are counted, and readAnswer() appends the final line break.
    EXPECT_EQ(readAnswer(query, answer(200, body)), "<x:eSocial xmlns:x=\"urn:x\" d=\"ção\">situação</x:eSocial>\r\n");
}

TEST(CastrelServices, FailuresBecomeTheServerMessage) {
    const auto &send = service(Operation::Send, Environment::Restricted);
    // A null message marks a case whose text ends with the parser's own wording; only its
    // beginning is compared.
    struct Case { PostResponse response; const char *message; };
    PostResponse timedOut;
    timedOut.failure = Failure::TimedOut;
    timedOut.error = "Operation timed out";
    // The cases follow the order of checks in readAnswer(). A transport failure comes first, then
    // parsing, then a SOAP fault, and only then the HTTP status, so a 500 with a fault reports
    // "Falha X" and not the status. Plain text that fails to parse is quoted after the status. The
    // HTML page parses as XML but is no envelope, so its status is reported alone.
    const Case cases[] = {
        {answer(500, envelope("<s:Fault><faultcode>s:Server</faultcode><faultstring>Falha X</faultstring></s:Fault>")),
         "Falha X"},
        {answer(200, envelope("<s:Fault><faultcode>s:Client</faultcode></s:Fault>")), "falha SOAP s:Client"},
        {answer(500, "erro interno\r\n", "text/plain"), "Erro HTTP 500 (Internal Server Error): erro interno"},
        {answer(404, "<html><body>x</body></html>", "text/html"), "Erro HTTP 404 (Not Found)"},
        {answer(503, envelope("<x/>")), "Erro HTTP 503 (Internal Server Error)"},
        {answer(200, "<s:Envelope"), nullptr},
        {answer(200, "<outro/>"), "A resposta do servidor não é um envelope SOAP 1.1"},
        {answer(200, envelope("<EnviarLoteEventosResponse/>")),
         "A resposta do servidor não contém o elemento EnviarLoteEventosResult"},
        {answer(200, envelope("<EnviarLoteEventosResponse><EnviarLoteEventosResult><a/><b/>"
                              "</EnviarLoteEventosResult></EnviarLoteEventosResponse>")),
         "O elemento EnviarLoteEventosResult da resposta não contém exatamente um elemento"},
        {answer(200, envelope("<EnviarLoteEventosResponse><EnviarLoteEventosResult>texto"
                              "</EnviarLoteEventosResult></EnviarLoteEventosResponse>")),
         "O elemento EnviarLoteEventosResult da resposta não contém exatamente um elemento"},
        {timedOut, "Tempo esgotado na comunicação com o servidor: Operation timed out"},
    };
    for (const Case &c : cases) {
        try {
            readAnswer(send, c.response);
            // Without this, a case that returns normally would pass unnoticed. It does not end the
            // test, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << c.response.body;
        } catch (const TransmissionError &e) {
            if (c.message) EXPECT_STREQ(e.what(), c.message);
            else EXPECT_EQ(std::string(e.what()).rfind("A resposta do servidor não é um XML válido", 0), 0u) << e.what();
        }
    }
}

// Answers near the transport's limit: a large text, many elements, and many namespace
// declarations, each element declaring its own (a reader that checks each against all of
// them takes minutes for a few megabytes).
TEST(CastrelServices, LargeAnswersAndMessagesAreReadWhole) {
    const auto &send = service(Operation::Send, Environment::Production);
    // `declarations` go on the response element, above the answer node, to test which of them are
    // carried down. The default namespace urn:svc is there in every case and must not appear in
    // the result.
    auto wrap = [](const std::string &declarations, const std::string &node) {
        return envelope("<EnviarLoteEventosResponse xmlns=\"urn:svc\"" + declarations +
                        "><EnviarLoteEventosResult>" + node + "</EnviarLoteEventosResult></EnviarLoteEventosResponse>");
    };
    // 20 MiB in one text node is beyond libxml2's default limit for a single text, so this passes
    // only while the parser runs with XML_PARSE_HUGE.
    const std::string bigText = "<eSocial xmlns=\"urn:r\"><t>" + std::string(20u * 1024 * 1024, 'a') + "</t></eSocial>";
    std::string manyElements = "<eSocial xmlns=\"urn:r\">";
    for (int i = 0; i < 400000; ++i) manyElements += "<o>" + std::to_string(i) + "</o>";
    manyElements += "</eSocial>";
    std::string manyDeclarations = "<a:eSocial xmlns:a=\"urn:r\">";
    // The elements are siblings, so each declaration goes out of scope before the next. With s,
    // the default namespace, b, c and a, only six are in scope at once, far below the limit of
    // 256, although the document holds 50000.
    for (int i = 0; i < 50000; ++i) {
        const std::string p = "p" + std::to_string(i);
        manyDeclarations += "<" + p + ":x xmlns:" + p + "=\"urn:ns:" + std::to_string(i) + "\" " + p + ":n=\"1\"><b:y/></" +
                            p + ":x>";
    }
    manyDeclarations += "</a:eSocial>";

    EXPECT_EQ(readAnswer(send, answer(200, wrap("", bigText))), bigText + "\r\n");
    // A lot message of 14 MB goes into the request whole.
    const std::string bigLot = "<eSocial xmlns=\"urn:lote\"><e>" + std::string(14u * 1024 * 1024, 'b') + "</e></eSocial>";
    EXPECT_NE(buildEnvelope(send, bigLot).find(bigLot), std::string::npos);
    EXPECT_EQ(readAnswer(send, answer(200, wrap("", manyElements))), manyElements + "\r\n");
    // Declarations above the node: those the node uses travel with it, declared on it.
    std::string expected = manyDeclarations;
    // The first '>' closes the node's start tag, and declarations brought from above are written
    // after its own, so b lands behind a. The unused c must not be there.
    expected.insert(expected.find('>'), " xmlns:b=\"urn:b\"");
    EXPECT_EQ(readAnswer(send, answer(200, wrap(" xmlns:b=\"urn:b\" xmlns:c=\"urn:c\"", manyDeclarations))),
              expected + "\r\n");
}

TEST(CastrelServices, TooManyNamespaceDeclarationsOrTooLongAreRefused) {
    // On one element, or in scope at once through nesting: answers no service gives, and that
    // would cost time growing with the square of their size.
    const auto &send = service(Operation::Send, Environment::Production);
    // More than 64 declarations in one tag are found by a scan of the text, before libxml2 gets to
    // compare them with one another.
    std::string onOne = "<eSocial xmlns=\"urn:r\"";
    for (int i = 0; i < 50000; ++i) onOne += " xmlns:p" + std::to_string(i) + "=\"urn:ns:" + std::to_string(i) + "\"";
    onOne += "/>";
    std::string nested, closing;
    // Here each tag declares a single prefix and passes that scan. The limit of 256 in scope is
    // reached only while parsing, and the start-element handler stops the parser there.
    for (int i = 0; i < 300; ++i) {
        nested += "<x xmlns:p" + std::to_string(i) + "=\"urn:" + std::to_string(i) + "\">";
        closing += "</x>";
    }
    for (const std::string &node : {onOne, "<eSocial>" + nested + closing + "</eSocial>"}) {
        try {
            readAnswer(send, answer(200, envelope("<EnviarLoteEventosResponse><EnviarLoteEventosResult>" + node +
                                                  "</EnviarLoteEventosResult></EnviarLoteEventosResponse>")));
            ADD_FAILURE() << "read";
        } catch (const TransmissionError &e) {
            // Both limits give the same message, with the figures after this beginning.
            EXPECT_EQ(std::string(e.what()).rfind("A resposta do servidor declara namespaces demais", 0), 0u) << e.what();
        }
    }
    // A handful, as real answers have, is read; but not after the time given to the reading.
    const std::string someElements = envelope("<EnviarLoteEventosResponse><EnviarLoteEventosResult><eSocial>" +
                                              std::string(100, 'x') + "<a/><b/></eSocial>"
                                              "</EnviarLoteEventosResult></EnviarLoteEventosResponse>");
    EXPECT_NO_THROW(readAnswer(send, answer(200, someElements), std::chrono::steady_clock::now() + std::chrono::hours(1)));
    try {
        // The time is already over at the first start tag, so the parse is stopped there. The
        // message must be the plain timeout text, not the one for invalid XML that a stopped parse
        // would otherwise lead to.
        readAnswer(send, answer(200, someElements), std::chrono::steady_clock::now() - std::chrono::milliseconds(1));
        ADD_FAILURE() << "read after its time";
    } catch (const TransmissionError &e) {
        EXPECT_STREQ(e.what(), kReadingTimedOut);
    }
    // Cutting before p60 leaves the levels p0 to p59, and 60 closing tags of four characters match
    // them. With the envelope's prefix that makes 61 declarations in scope, which is allowed.
    EXPECT_NO_THROW(readAnswer(send, answer(200, envelope("<EnviarLoteEventosResponse><EnviarLoteEventosResult>" +
                                                          nested.substr(0, nested.find("<x xmlns:p60=")) +
                                                          closing.substr(0, 60 * 4) +
                                                          "</EnviarLoteEventosResult></EnviarLoteEventosResponse>"))));
}

}  // namespace

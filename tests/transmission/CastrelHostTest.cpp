// libcastrel.so as a host program sees it: a C program loads it with dlopen and calls the
// exports, against mock eSocial servers on 127.0.0.1 that demand a client certificate.
#include "MockEsocialServer.h"
#include "PkiFixture.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;
using namespace esocial::testing;

namespace {

// Fixed texts of the library, compared byte for byte as UTF-8. kErr is only a prefix: the cause
// follows it directly, so a failed call reads kErr plus, for example, kNoCert, while kTipo is a
// complete answer without it.
const std::string kErr = "-1 ERRO: Exception disparada durante transmissão. Mensagem: ";
const std::string kTipo = "-3 ERRO: Valor do parâmetro iTipo desconhecido pela Castrel.dll";
const std::string kNoCert = "ATENÇÃO: Nenhum certificado selecionado. O procedimento foi cancelado.";
// UTF-8 byte order mark, expected at the start of answer files but not in text answers.
const std::string kBom = "\xEF\xBB\xBF";

// Carries an XML declaration and accented letters because the tests check that the first is
// dropped inside the envelope and that the second arrive unchanged.
const std::string kLot =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<eSocial xmlns=\"http://www.esocial.gov.br/schema/lote/eventos/envio/v1_1_1\">\n"
    "  <envioLoteEventos grupo=\"1\"><ideEmpregador><tpInsc>1</tpInsc><nrInsc>12345678</nrInsc></ideEmpregador>"
    "<eventos><evento Id=\"ID1\"><eSocial xmlns=\"http://www.esocial.gov.br/schema/evt/evtTSVInicio/v02_04_01\">"
    "<evtTSVInicio Id=\"ID1\"><nmTrab>José Conceição</nmTrab></evtTSVInicio></eSocial></evento></eventos>"
    "</envioLoteEventos>\n</eSocial>\n";
const std::string kQuery =
    "<eSocial xmlns=\"http://www.esocial.gov.br/schema/lote/eventos/envio/consulta/retornoProcessamento/v1_0_0\">"
    "<consultaLoteEventos><protocoloEnvio>1.2.201712.0000000000000000001</protocoloEnvio></consultaLoteEventos>"
    "</eSocial>";

// The settings name only a server's base address, and the library appends these paths. They tell
// send and query apart on the restricted server, which takes both.
const char *kSendPath = "/servicos/empregador/enviarloteeventos/WsEnviarLoteEventos.svc";
const char *kQueryPath = "/servicos/empregador/consultarloteeventos/WsConsultarLoteEventos.svc";

void writeText(const fs::path &p, const std::string &text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string lowerHex(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The element path of the request body, checked with XPath on a real parse.
bool bodyHas(const std::string &body, const std::string &xpath, const std::string &serviceNs) {
    xmlDocPtr doc = xmlReadMemory(body.data(), static_cast<int>(body.size()), nullptr, nullptr, XML_PARSE_NONET);
    if (!doc) return false;
    xmlXPathContextPtr ctx = xmlXPathNewContext(doc);
    // These prefixes belong to the expressions in the tests alone: the body may use others, as
    // only the namespace URIs are compared.
    xmlXPathRegisterNs(ctx, BAD_CAST "soap", BAD_CAST "http://schemas.xmlsoap.org/soap/envelope/");
    xmlXPathRegisterNs(ctx, BAD_CAST "svc", BAD_CAST serviceNs.c_str());
    xmlXPathRegisterNs(ctx, BAD_CAST "lot", BAD_CAST "http://www.esocial.gov.br/schema/lote/eventos/envio/v1_1_1");
    xmlXPathRegisterNs(ctx, BAD_CAST "qry",
                       BAD_CAST "http://www.esocial.gov.br/schema/lote/eventos/envio/consulta/retornoProcessamento/v1_0_0");
    xmlXPathObjectPtr r = xmlXPathEvalExpression(BAD_CAST xpath.c_str(), ctx);
    // Exactly one node must match, so a missing element and a repeated one both give false, as
    // does an expression that fails to evaluate.
    bool found = r && r->nodesetval && r->nodesetval->nodeNr == 1;
    xmlXPathFreeObject(r);
    xmlXPathFreeContext(ctx);
    xmlFreeDoc(doc);
    return found;
}

struct HostRun {
    int status = -1;
    std::string out, err;
};

// Each run starts a fresh host process, so runs share nothing but the files under dir_ and the
// state of the mock servers. A test sets env_, the files and the servers' behaviour first, then
// calls text, path or run, and last inspects the output, the files and the requests.
class CastrelHost : public PkiTest {
protected:
    void SetUp() override {
        fs::create_directories(dir_ / "home");
        fs::create_directories(dir_ / "config" / "esocial");
        writeText(dir_ / "lote.xml", kLot);
        writeText(dir_ / "consulta.xml", kQuery);
        // Three servers, one for each address setting, so the server that recorded a request shows
        // which setting the library used.
        prodSend_ = std::make_unique<MockEsocialServer>(*pki_);
        prodQuery_ = std::make_unique<MockEsocialServer>(*pki_);
        restricted_ = std::make_unique<MockEsocialServer>(*pki_);
        // This map is the host's whole environment: nothing of the test runner's own, such as a
        // display or a proxy, gets through. Tests change entries before a run. One base address
        // ends in a slash, so joining it with the service path is covered too.
        env_ = {
            {"PATH", "/usr/bin:/bin"},
            {"HOME", (dir_ / "home").string()},
            {"XDG_CONFIG_HOME", (dir_ / "config").string()},
            {"XDG_DATA_HOME", (dir_ / "data").string()},
            {"XDG_RUNTIME_DIR", dir_.string()},
            {"QT_QPA_PLATFORM", "offscreen"},
            {"ESOCIAL_CERT_STORE", pki_->storeFolder()},
            {"ESOCIAL_CA_FILE", pki_->caFile()},
            {"ESOCIAL_URL_ENVIO_PRODUCAO", prodSend_->baseUrl()},
            {"ESOCIAL_URL_CONSULTA_PRODUCAO", prodQuery_->baseUrl() + "/"},
            {"ESOCIAL_URL_PRODUCAO_RESTRITA", restricted_->baseUrl()},
            {"ESOCIAL_TIMEOUT", "20"},
        };
        useDefaultCertificate();
    }
    // The default-certificate file names row 0 (the test client), so no dialog is needed.
    void useDefaultCertificate() {
        writeText(dir_ / "config" / "esocial" / "DefCertificado.res",
                  "0\r\n" + lowerHex(sha256Hex(pki_->client.cert.get())) + "\r\n");
    }
    void forgetDefaultCertificate() { fs::remove(dir_ / "config" / "esocial" / "DefCertificado.res"); }

    // Starts the host with the library path and the given arguments, waits for its end and reads
    // what it printed. Output goes to files, not pipes, so the parent can wait first and read
    // afterwards without the host blocking on a full pipe. Each run overwrites the output files of
    // the one before.
    HostRun run(const std::vector<std::string> &args) {
        HostRun result;
        fs::path outFile = dir_ / "host.out", errFile = dir_ / "host.err";
        std::vector<std::string> argStore = {ESOCIAL_BIN_DIR "/castrel_host", ESOCIAL_BIN_DIR "/libcastrel.so"};
        argStore.insert(argStore.end(), args.begin(), args.end());
        std::vector<std::string> envStore;
        for (const auto &[k, v] : env_) envStore.push_back(k + "=" + v);
        // argv and envp point into argStore and envStore, so both must be complete before the
        // pointers are taken, as a growing vector moves its strings, and must stay alive until
        // execve.
        std::vector<char *> argv, envp;
        for (auto &a : argStore) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto &e : envStore) envp.push_back(e.data());
        envp.push_back(nullptr);
        // Everything that allocates is done by now: between fork and execve the child makes only
        // calls that need no allocation, since another thread may hold the allocator's lock at the
        // fork.
        pid_t pid = ::fork();
        if (pid == 0) {
            // Set in the child so the test process keeps its own limits; the limit and the ignored
            // signal both survive execve. It counts per file and covers host.out and host.err too:
            // 64 bytes have room for a code such as "-3".
            if (fileSizeLimit_ > 0) {
                // Writes beyond the limit fail with EFBIG instead of ending the program.
                std::signal(SIGXFSZ, SIG_IGN);
                struct rlimit limit = {fileSizeLimit_, fileSizeLimit_};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            int o = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            int e = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(o, 1);
            ::dup2(e, 2);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A host killed by a signal gives 128 plus its number, as in a shell: SIGSEGV, 11, gives
        // 139. A crash can thus not pass for status 0.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        result.out = readFile(outFile.string());
        result.err = readFile(errFile.string());
        return result;
    }

    HostRun text(const char *op, int tipo, int salvar, const char *file) {
        return run({op, std::to_string(tipo), std::to_string(salvar), (dir_ / file).string()});
    }
    // Here the host prints the call's return code instead of a text. The tests pin down four: 0
    // when the answer was written, -1 when the message file cannot be read, -2 for a failure whose
    // error text went to a file, -3 when no answer was written.
    HostRun path(const char *op, const fs::path &xml, const fs::path &answer, int tipo, int salvar) {
        return run({op, xml.string(), answer.string(), std::to_string(tipo), std::to_string(salvar)});
    }

    std::vector<fs::path> returnFiles() const {
        std::vector<fs::path> found;
        for (const auto &e : fs::directory_iterator(dir_ / "home"))
            if (e.path().filename().string().rfind("Retorno_esocial_", 0) == 0) found.push_back(e.path());
        return found;
    }

    // Counts connections, not requests, so a handshake that ends before a request shows up as
    // well.
    int totalConnections() const { return prodSend_->connections() + prodQuery_->connections() + restricted_->connections(); }

    std::unique_ptr<MockEsocialServer> prodSend_, prodQuery_, restricted_;
    std::map<std::string, std::string> env_;
    rlim_t fileSizeLimit_ = 0;  // for the host program's files; 0: none
};

struct Route {
    const char *op;      // host command
    int tipo;
    const char *file;
    bool send;
    int server;          // 0 production send, 1 production query, 2 restricted
};

TEST_F(CastrelHost, SendAndQueryReachTheRightServiceWithCertificate) {
    const Route routes[] = {
        {"send", 1, "lote.xml", true, 0},
        {"query", 1, "consulta.xml", false, 1},
        {"send", 2, "lote.xml", true, 2},
        {"query", 2, "consulta.xml", false, 2},
    };
    MockEsocialServer *servers[] = {prodSend_.get(), prodQuery_.get(), restricted_.get()};
    size_t seenBefore[3] = {0, 0, 0};
    for (const Route &r : routes) {
        SCOPED_TRACE(std::string(r.op) + " iTipo " + std::to_string(r.tipo));
        HostRun h = text(r.op, r.tipo, 0, r.file);
        ASSERT_EQ(h.status, 0) << h.err;
        const std::string answer = r.send ? MockEsocialServer::defaultSendAnswer() : MockEsocialServer::defaultQueryAnswer();
        EXPECT_EQ(h.out, answer + "\r\n");

        MockEsocialServer &server = *servers[r.server];
        auto seen = server.requests();
        // One more request than before means exactly one per call, neither lost nor repeated. The
        // restricted server is used by two routes, so its count goes 0, 1, 2.
        ASSERT_EQ(seen.size(), seenBefore[r.server] + 1);
        ++seenBefore[r.server];
        const RecordedRequest &req = seen.back();
        EXPECT_EQ(req.method, "POST");
        // The whole target is compared, so the query address that ends in a slash must not lead to
        // a double slash.
        EXPECT_EQ(req.target, r.send ? kSendPath : kQueryPath);
        EXPECT_EQ(req.soapAction, r.send ? kSendAction : kQueryAction);
        EXPECT_EQ(req.contentType.rfind("text/xml", 0), 0u) << req.contentType;
        EXPECT_EQ(req.clientSha256, sha256Hex(pki_->client.cert.get()));
        EXPECT_NE(req.clientSubject.find("EMPRESA TESTE LTDA"), std::string::npos);
        const std::string ns = r.send ? kSendNamespace : kQueryNamespace;
        EXPECT_TRUE(bodyHas(req.body,
                            r.send ? "/soap:Envelope/soap:Body/svc:EnviarLoteEventos/svc:loteEventos/lot:eSocial"
                                   : "/soap:Envelope/soap:Body/svc:ConsultarLoteEventos/svc:consulta/qry:eSocial",
                            ns))
            << req.body;
        // The message's own declaration does not travel inside the envelope.
        EXPECT_EQ(req.body.find("<?xml", 1), std::string::npos);
        // Only the lot has accented letters; finding their UTF-8 bytes proves they were neither
        // re-encoded nor turned into character references.
        if (r.send) {
            EXPECT_NE(req.body.find("José Conceição"), std::string::npos);
        }
    }
    EXPECT_TRUE(returnFiles().empty());
}

TEST_F(CastrelHost, FileCallsWriteTheAnswerWithByteOrderMark) {
    const fs::path answer = dir_ / "resposta.xml";
    writeText(answer, "resposta antiga");
    HostRun h = path("sendpath", dir_ / "lote.xml", answer, 2, 0);
    EXPECT_EQ(h.out, "0") << h.err;
    EXPECT_EQ(readFile(answer.string()), kBom + MockEsocialServer::defaultSendAnswer() + "\r\n");

    h = path("querypath", dir_ / "consulta.xml", answer, 1, 0);
    EXPECT_EQ(h.out, "0") << h.err;
    const std::string written = readFile(answer.string());
    EXPECT_EQ(written, kBom + MockEsocialServer::defaultQueryAnswer() + "\r\n");
    // The accented answer arrives as UTF-8 ("ação", "–").
    EXPECT_NE(written.find("a\xC3\xA7\xC3\xA3o"), std::string::npos);
    // The file's lines were sent joined with CR LF, a message the service parses the same way.
    ASSERT_EQ(prodQuery_->requests().size(), 1u);
    // One request on each server confirms that iTipo 2 sent to the restricted one and iTipo 1
    // queried production.
    EXPECT_EQ(restricted_->requests().size(), 1u);
}

TEST_F(CastrelHost, SavingTheAnswerCreatesAPrivateReturnFileInHome) {
    HostRun h = text("send", 1, 1, "lote.xml");
    EXPECT_EQ(h.out, MockEsocialServer::defaultSendAnswer() + "\r\n");
    h = text("send", 1, 1, "lote.xml");   // a second answer never overwrites the first
    auto files = returnFiles();
    // Both calls can fall within one second and so get the same time stamp; two files must exist
    // all the same.
    ASSERT_EQ(files.size(), 2u);
    for (const auto &f : files) {
        EXPECT_EQ(readFile(f.string()), MockEsocialServer::defaultSendAnswer() + "\r\n");
        struct stat st;
        ASSERT_EQ(::stat(f.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        // The prefix takes 16 characters, so the year is at 16 to 19 and the separators at 20, 23
        // and 26; six digits of time and ".xml" bring the shortest name to 37. A suffix _n only
        // makes it longer.
        const std::string name = f.filename().string();
        // Retorno_esocial_yyyy-mm-dd_hhmmss[_n].xml
        EXPECT_TRUE(name.size() >= 37 && name[20] == '-' && name[23] == '-' && name[26] == '_') << name;
    }
    // Without a display the message goes to standard error.
    EXPECT_NE(h.err.find("Arquivo de retorno salvo em " + (dir_ / "home").string()), std::string::npos) << h.err;
}

TEST_F(CastrelHost, AnswerIsReturnedEvenWhenItCannotBeSaved) {
    // A home folder that does not exist makes saving fail while sending still works, so the answer
    // must come back, with only a warning on standard error.
    env_["HOME"] = (dir_ / "nao-existe").string();
    HostRun h = text("send", 2, 1, "lote.xml");
    EXPECT_EQ(h.out, MockEsocialServer::defaultSendAnswer() + "\r\n");
    EXPECT_NE(h.err.find("Não foi possível salvar o arquivo de retorno"), std::string::npos) << h.err;
}

struct Fail {
    Behaviour behaviour;
    std::string expectedStart;
};

TEST_F(CastrelHost, ServiceFailuresGiveTheErrorText) {
    const Fail fails[] = {
        {Behaviour::SoapFault, kErr + MockEsocialServer::faultText()},
        {Behaviour::Http500, kErr + "Erro HTTP 500 (Internal Server Error): Falha interna do servidor de teste"},
        {Behaviour::Http404, kErr + "Erro HTTP 404 (Not Found)"},
        {Behaviour::Malformed, kErr + "A resposta do servidor não é um XML válido"},
        {Behaviour::Hang, kErr + "Tempo esgotado na comunicação com o servidor"},
    };
    // Each failure is tried through a text call with saving asked for and through a file call; the
    // end of the test shows that neither left a return file.
    for (const Fail &f : fails) {
        SCOPED_TRACE(f.expectedStart);
        restricted_->setBehaviour(f.behaviour);
        // A short total time-out only where the server hangs; the others must never hit it.
        env_["ESOCIAL_TIMEOUT"] = f.behaviour == Behaviour::Hang ? "1" : "60";
        HostRun h = text("send", 2, 1, "lote.xml");
        EXPECT_EQ(h.out.rfind(f.expectedStart, 0), 0u) << h.out;
        // The texts for a malformed answer and for a time-out may go on after the expected start;
        // the others must match to the last byte.
        if (f.behaviour != Behaviour::Malformed && f.behaviour != Behaviour::Hang) {
            EXPECT_EQ(h.out, f.expectedStart);
        }

        const fs::path answer = dir_ / "erro.xml";
        // The file call reports the failure as -2 and puts the text in the answer file, with no
        // byte order mark before it.
        h = path("querypath", dir_ / "consulta.xml", answer, 2, 0);
        EXPECT_EQ(h.out, "-2");
        EXPECT_EQ(readFile(answer.string()).rfind(f.expectedStart, 0), 0u);
    }
    EXPECT_TRUE(returnFiles().empty());   // nothing is saved for a failure
}

TEST_F(CastrelHost, ServerFromAnUnknownCaIsRefused) {
    MockEsocialServer stranger(*pki_, MockEsocialServer::Identity::UnknownCa);
    env_["ESOCIAL_URL_ENVIO_PRODUCAO"] = stranger.baseUrl();
    HostRun h = text("send", 1, 0, "lote.xml");
    EXPECT_EQ(h.out.rfind(kErr + "Falha na conexão segura (TLS) com o servidor", 0), 0u) << h.out;
    EXPECT_TRUE(stranger.requests().empty());
}

TEST_F(CastrelHost, UnknownTipoIsRefusedWithoutRequest) {
    for (int tipo : {0, 3, -1}) {
        EXPECT_EQ(text("send", tipo, 1, "lote.xml").out, kTipo);
        EXPECT_EQ(text("query", tipo, 0, "consulta.xml").out, kTipo);
        const fs::path answer = dir_ / "tipo.xml";
        EXPECT_EQ(path("sendpath", dir_ / "lote.xml", answer, tipo, 0).out, "-2");
        EXPECT_EQ(readFile(answer.string()), kTipo + "\r\n");
    }
    EXPECT_EQ(totalConnections(), 0);
    EXPECT_TRUE(returnFiles().empty());
}

TEST_F(CastrelHost, WithoutCertificateNothingIsSent) {
    // No default file and no display to ask: the choice is cancelled.
    forgetDefaultCertificate();
    HostRun h = text("send", 1, 1, "lote.xml");
    EXPECT_EQ(h.out, kErr + kNoCert);
    EXPECT_NE(h.err.find(kNoCert), std::string::npos) << h.err;

    // A default file whose certificate is no longer in the store asks again: cancelled too.
    writeText(dir_ / "config" / "esocial" / "DefCertificado.res", "0\r\n" + std::string(64, 'a') + "\r\n");
    // Row 0 exists, so the refusal must come from the fingerprint, which no stored certificate
    // has.
    EXPECT_EQ(text("query", 2, 0, "consulta.xml").out, kErr + kNoCert);

    // A default file that is not a row number is an error, shown, and nothing is sent.
    writeText(dir_ / "config" / "esocial" / "DefCertificado.res", "abc\r\n");
    h = text("send", 2, 0, "lote.xml");
    EXPECT_EQ(h.out.rfind(kErr, 0), 0u);
    EXPECT_NE(h.out.find(kNoCert), std::string::npos) << h.out;

    // A store the user cannot use (open to others) gives no certificate either.
    fs::path open = dir_ / "open-store";
    fs::create_directories(open);
    fs::copy_file(fs::path(pki_->storeFolder()) / "01-empresa.pem", open / "01-empresa.pem");
    ::chmod(open.c_str(), 0755);
    env_["ESOCIAL_CERT_STORE"] = open.string();
    // Puts back a valid default file, so the folder's mode is the only reason left for the
    // refusal.
    useDefaultCertificate();
    h = text("send", 1, 0, "lote.xml");
    EXPECT_EQ(h.out.rfind(kErr, 0), 0u);
    EXPECT_NE(h.out.find(kNoCert), std::string::npos) << h.out;

    // An empty store says so, in words.
    fs::path empty = dir_ / "empty-store";
    fs::create_directories(empty);
    ::chmod(empty.c_str(), 0700);
    env_["ESOCIAL_CERT_STORE"] = empty.string();
    h = text("send", 1, 0, "lote.xml");
    EXPECT_EQ(h.out.rfind(kErr + "Nenhum certificado encontrado no repositório de certificados do usuário.", 0), 0u)
        << h.out;
    EXPECT_EQ(h.out.find("List index"), std::string::npos) << h.out;

    EXPECT_EQ(totalConnections(), 0);
    EXPECT_TRUE(returnFiles().empty());
}

TEST_F(CastrelHost, UnusableTimeOutSettingIsReported) {
    for (const char *name : {"ESOCIAL_TIMEOUT", "ESOCIAL_CONNECT_TIMEOUT"}) {
        SCOPED_TRACE(name);
        env_[name] = "trinta";
        HostRun h = text("send", 1, 0, "lote.xml");
        EXPECT_EQ(h.out, kErr + "Requisição não enviada: o valor de " + name +
                             " (\"trinta\") não é um número de segundos válido (maior que 0 e até 86400)");
        // Removed, not put back to "20", so in the second round ESOCIAL_CONNECT_TIMEOUT is the
        // only unusable setting.
        env_.erase(name);
    }
    EXPECT_EQ(totalConnections(), 0);
}

TEST_F(CastrelHost, BadMessagesAreRefusedBeforeAnyRequest) {
    // Each message fails for a different reason: no content, crossed tags, a document type with an
    // entity, and a prefix never declared. The third is well-formed XML and still refused.
    const std::pair<const char *, const char *> bad[] = {
        {"vazio.xml", ""},
        {"quebrado.xml", "<eSocial><envioLoteEventos></eSocial>"},
        {"dtd.xml", "<!DOCTYPE eSocial [<!ENTITY x \"y\">]><eSocial>&x;</eSocial>"},
        {"prefixo.xml", "<a:eSocial/>"},
    };
    for (const auto &[name, content] : bad) {
        SCOPED_TRACE(name);
        writeText(dir_ / name, content);
        HostRun h = text("send", 1, 0, name);
        EXPECT_EQ(h.out.rfind(kErr + "A mensagem XML informada", 0), 0u) << h.out;
    }
    EXPECT_EQ(totalConnections(), 0);
}

TEST_F(CastrelHost, MissingMessageFileLeavesTheAnswerFileAlone) {
    const fs::path answer = dir_ / "anterior.xml";
    writeText(answer, "resposta anterior");
    // With -1 the answer file keeps its old content, so a caller must check the code before
    // reading it.
    EXPECT_EQ(path("querypath", dir_ / "nao-existe.xml", answer, 1, 0).out, "-1");
    EXPECT_EQ(path("sendpath", dir_, answer, 1, 0).out, "-1");   // a folder is no message file
    EXPECT_EQ(readFile(answer.string()), "resposta anterior");
    EXPECT_EQ(totalConnections(), 0);
}

TEST_F(CastrelHost, RestrictedQueryWithoutEsocialAnswer) {
    // Well-formed, but without the eSocial answer the library looks for; the call then ends
    // normally with an empty text, and the raw answer is kept in a return file.
    restricted_->setQueryAnswer("<retorno xmlns=\"urn:outro\"><status>sem dados</status></retorno>");
    HostRun h = text("query", 2, 0, "consulta.xml");
    EXPECT_EQ(h.status, 0);
    EXPECT_EQ(h.out, "");
    auto files = returnFiles();   // kept for the user even without bSalvar
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(readFile(files[0].string()), "<retorno xmlns=\"urn:outro\"><status>sem dados</status></retorno>\r\n");

    const fs::path answer = dir_ / "vazio.xml";
    writeText(answer, "antigo");
    // The file call tells the same case apart by -3 and does not touch the old file.
    EXPECT_EQ(path("querypath", dir_ / "consulta.xml", answer, 2, 0).out, "-3");
    EXPECT_EQ(readFile(answer.string()), "antigo");
}

TEST_F(CastrelHost, AnswerPathIsLeftAsItWasWhenNoAnswerIsWritten) {
    // The caller may name the message itself as the answer file: a call that writes no answer
    // must not take the message away.
    restricted_->setQueryAnswer("<retorno xmlns=\"urn:outro\"/>");
    const struct {
        const char *what;
        const char *op;
        std::string message;
        rlim_t limit;
    } cases[] = {
        {"empty answer", "querypath", kQuery, 0},
        {"answer that cannot be written", "sendpath", kLot, 64},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path same = dir_ / "mensagem.xml";
        writeText(same, c.message);
        // The limit applies to the host only, so the test itself can still write and read the
        // message; it is cleared afterwards so that later runs are not limited.
        fileSizeLimit_ = c.limit;
        const HostRun h = path(c.op, same, same, 2, 0);
        fileSizeLimit_ = 0;
        EXPECT_EQ(h.out, "-3") << h.err;
        EXPECT_EQ(readFile(same.string()), c.message);
    }
}

TEST_F(CastrelHost, FailedCallsNeverReplaceTheMessageNamedAsAnswer) {
    // Every way a call can fail, with the answer path naming the message file itself: the
    // message stays byte for byte, and the error text goes to a file beside it.
    std::unique_ptr<MockEsocialServer> stopped = std::make_unique<MockEsocialServer>(*pki_);
    // Stopping the server after taking its address leaves a port where nothing listens, so the
    // connection is refused.
    const std::string downUrl = stopped->baseUrl();
    stopped.reset();
    MockEsocialServer stranger(*pki_, MockEsocialServer::Identity::UnknownCa);
    MockEsocialServer otherName(*pki_, MockEsocialServer::Identity::OtherHost);
    // An empty url stands for the restricted server, which then shows the given behaviour; with
    // another address the behaviour has no effect.
    const struct {
        const char *what;
        std::string url;
        Behaviour behaviour;
        int tipo;
        std::string errorStart;
    } cases[] = {
        {"server down", downUrl, Behaviour::Answer, 2, kErr + "Não foi possível conectar ao servidor"},
        {"time-out", "", Behaviour::Hang, 2, kErr + "Tempo esgotado na comunicação com o servidor"},
        {"TLS refused", stranger.baseUrl(), Behaviour::Answer, 2, kErr + "Falha na conexão segura (TLS)"},
        {"other host name", otherName.baseUrl(), Behaviour::Answer, 2, kErr + "Falha na conexão segura (TLS)"},
        {"SOAP fault", "", Behaviour::SoapFault, 2, kErr + MockEsocialServer::faultText()},
        {"bad answer", "", Behaviour::Malformed, 2, kErr + "A resposta do servidor não é um XML válido"},
        {"HTTP error", "", Behaviour::Http500, 2, kErr + "Erro HTTP 500"},
        {"unknown iTipo", "", Behaviour::Answer, 5, kTipo},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        env_["ESOCIAL_URL_PRODUCAO_RESTRITA"] = c.url.empty() ? restricted_->baseUrl() : c.url;
        env_["ESOCIAL_TIMEOUT"] = c.behaviour == Behaviour::Hang ? "1" : "20";
        restricted_->setBehaviour(c.behaviour);
        for (const char *op : {"sendpath", "querypath"}) {
            SCOPED_TRACE(op);
            const std::string message = std::string(op) == "sendpath" ? kLot : kQuery;
            const fs::path same = dir_ / "mensagem.xml";
            const fs::path errorFile = dir_ / "mensagem.xml.erro.txt";
            writeText(same, message);
            // Removed so that an error file of the round before cannot satisfy the check.
            fs::remove(errorFile);
            // Through a second name of the same file too.
            const fs::path link = dir_ / "outro-nome.xml";
            fs::remove(link);
            // A hard link gives the same file a second path, which comparing path strings would
            // not reveal. It is made anew each round because create_hard_link fails when the name
            // exists.
            fs::create_hard_link(same, link);
            HostRun h = path(op, same, same, c.tipo, 0);
            EXPECT_EQ(h.out, "-2") << h.err;
            EXPECT_EQ(readFile(same.string()), message);
            EXPECT_EQ(readFile(errorFile.string()).rfind(c.errorStart, 0), 0u) << readFile(errorFile.string());
            EXPECT_NE(h.err.find(c.errorStart), std::string::npos) << h.err;

            // The error file is named after the answer path with .erro.txt added, so the call
            // through the link leaves outro-nome.xml.erro.txt.
            h = path(op, same, link, c.tipo, 0);
            EXPECT_EQ(h.out, "-2") << h.err;
            EXPECT_EQ(readFile(same.string()), message);
            EXPECT_EQ(readFile(link.string()), message);
            EXPECT_TRUE(fs::exists(dir_ / "outro-nome.xml.erro.txt"));
        }
    }
    // The server with a certificate for another name never saw the client's.
    otherName.waitUntilIdle();
    // Connections above zero show that the host did try; no client certificate among them shows
    // that it broke off the handshake before presenting its own.
    EXPECT_GT(otherName.connections(), 0);
    EXPECT_EQ(otherName.clientCertificates(), 0);
    restricted_->setBehaviour(Behaviour::Answer);
    env_["ESOCIAL_URL_PRODUCAO_RESTRITA"] = restricted_->baseUrl();
    // An answer still takes the answer path, the message's own included: the caller asked so.
    const fs::path same = dir_ / "mensagem.xml";
    writeText(same, kLot);
    EXPECT_EQ(path("sendpath", same, same, 2, 0).out, "0");
    EXPECT_EQ(readFile(same.string()), kBom + MockEsocialServer::defaultSendAnswer() + "\r\n");
    EXPECT_TRUE(returnFiles().empty());
}

TEST_F(CastrelHost, ManyThreadsAtOnceAreAnsweredOneByOne) {
    // Fifty threads of one host, started together, each sending, querying, sending through
    // files and signing through the signing library loaded in the same process.
    fs::create_directories(dir_ / "respostas");
    writeText(dir_ / "evento.xml",
              "<eSocial xmlns=\"http://www.esocial.gov.br/schema/evt/evtTSVInicio/v02_04_01\">"
              "<evtTSVInicio Id=\"ID1\"><nmTrab>Jos\xC3\xA9</nmTrab></evtTSVInicio></eSocial>");
    // 50 threads with 4 calls each must give 200 answers; a lost or failed one would change the
    // totals.
    const int threads = 50, calls = 4;
    // The last two arguments, the signing library and an event for it, are optional: the second
    // run leaves them out.
    HostRun h = run({"threads", std::to_string(threads), std::to_string(calls), (dir_ / "lote.xml").string(),
                     (dir_ / "consulta.xml").string(), (dir_ / "respostas").string(),
                     ESOCIAL_BIN_DIR "/libbelcora.so", (dir_ / "evento.xml").string()});
    EXPECT_EQ(h.status, 0) << h.err;
    EXPECT_EQ(h.out, "answered " + std::to_string(threads * calls) + " failed 0 bad 0") << h.err;
    EXPECT_GT(prodSend_->requests().size() + restricted_->requests().size(), 0u);
    for (const auto &e : fs::directory_iterator(dir_ / "respostas"))
        EXPECT_EQ(readFile(e.path().string()), kBom + MockEsocialServer::defaultSendAnswer() + "\r\n");

    // Failures from many threads are clean error texts too.
    restricted_->setBehaviour(Behaviour::SoapFault);
    // All three servers now fail, each in its own way, so whatever service a thread calls, the
    // result must be a failure: 20 times 3 gives 60.
    prodSend_->setBehaviour(Behaviour::Malformed);
    prodQuery_->setBehaviour(Behaviour::Http404);
    h = run({"threads", "20", "3", (dir_ / "lote.xml").string(), (dir_ / "consulta.xml").string(),
             (dir_ / "respostas").string()});
    EXPECT_EQ(h.status, 0) << h.err;
    EXPECT_EQ(h.out, "answered 0 failed 60 bad 0") << h.err;
}

TEST_F(CastrelHost, ComEntryPointsAndNullArguments) {
    // 0x80040111 is CLASS_E_CLASSNOTAVAILABLE, printed as a signed number: 2147746065 - 4294967296
    // = -2147221231.
    EXPECT_EQ(run({"com"}).out, std::to_string(static_cast<int32_t>(0x80040111u)) + " 0 0 0 null");
    HostRun h = run({"nulls"});
    EXPECT_EQ(h.status, 0) << h.err;
    // The nulls run prints its results in order: two error texts for a missing message, kTipo,
    // four codes of -3, and the class-not-available code. Status 0 shows that no null argument
    // ended the host.
    EXPECT_EQ(h.out, kErr + "nenhuma mensagem XML foi informada\n" + kErr + "nenhuma mensagem XML foi informada\n" +
                         kTipo + "\n-3 -3 -3 -3\n" + std::to_string(static_cast<int32_t>(0x80040111u)) + "\n");
    EXPECT_EQ(totalConnections(), 0);
}

TEST(CastrelLibrary, ExportsExactlyTheHeaderNames) {
    // -D with --defined-only lists the dynamic symbols that the library itself defines, leaving
    // out those it imports.
    FILE *nm = ::popen("nm -D --defined-only " ESOCIAL_BIN_DIR "/libcastrel.so", "r");
    ASSERT_NE(nm, nullptr);
    std::vector<std::string> names;
    char line[512];
    while (std::fgets(line, sizeof line, nm)) {
        std::istringstream fields(line);
        std::string address, type, name;
        // Type A marks absolute symbols, such as the names of symbol versions, which are not
        // functions.
        if (fields >> address >> type >> name && type != "A") names.push_back(name);
    }
    ASSERT_EQ(::pclose(nm), 0);
    std::sort(names.begin(), names.end());
    // The comparison is exact, so a C++ symbol that slips out fails the test as much as a missing
    // export. std::sort puts capitals first, and a new name must be entered in that order.
    EXPECT_EQ(names, (std::vector<std::string>{"DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer",
                                               "DllUnregisterServer", "fncConsultarLoteEventos", "fncConsultarLotePath",
                                               "fncEnviarLoteEventos", "fncEnviarLoteEventosPath"}));
}

TEST_F(CastrelHost, TextStaysValidUntilTheNextCall) {
    // One process makes both calls: the output holds the first text, a separator and the second
    // text, each complete.
    HostRun h = run({"twice", (dir_ / "lote.xml").string()});
    EXPECT_EQ(h.out, kTipo + "\n--\n" + MockEsocialServer::defaultSendAnswer() + "\r\n");
}

}  // namespace

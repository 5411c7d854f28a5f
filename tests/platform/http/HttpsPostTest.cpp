#include "platform/http/HttpsPost.h"

#include "MockEsocialServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace esocial::http;
using namespace esocial::testing;

namespace {

class HttpsPostTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Nothing may leave 127.0.0.1, whatever proxy the machine has.
        for (const char *v : {"http_proxy", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"}) ::unsetenv(v);
        pki_ = std::make_unique<TestPki>();
    }
    static void TearDownTestSuite() { pki_.reset(); }

    PostRequest request(const MockEsocialServer &server, const std::string &path = "/servico") const {
        PostRequest r;
        r.url = server.baseUrl() + path;
        r.body = "<x>corpo</x>";
        r.headers = {{"Content-Type", "text/xml; charset=utf-8"}, {"SOAPAction", std::string("\"") + kSendAction + "\""}};
        r.client.certificate = pki_->client.cert.get();
        r.client.key = pki_->client.key.get();
        return r;
    }
    Settings trusting(long totalMs = 20000) const {
        Settings s;
        s.connectTimeoutMs = 10000;
        s.totalTimeoutMs = totalMs;
        s.extraCaFile = pki_->caFile();
        return s;
    }
    inline static std::unique_ptr<TestPki> pki_;
};

TEST_F(HttpsPostTest, PostsWithClientCertificateAndHeaders) {
    MockEsocialServer server(*pki_);
    PostResponse r = postHttps(request(server, "/a/b.svc?wsdl"), trusting());
    ASSERT_EQ(r.failure, Failure::None) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.reason, "OK");
    EXPECT_NE(r.body.find("EnviarLoteEventosResult"), std::string::npos);
    EXPECT_EQ(r.contentType, "text/xml; charset=utf-8");
    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].target, "/a/b.svc?wsdl");
    EXPECT_EQ(seen[0].soapAction, kSendAction);
    EXPECT_EQ(seen[0].body, "<x>corpo</x>");
    EXPECT_EQ(seen[0].clientSha256, sha256Hex(pki_->client.cert.get()));
}

TEST_F(HttpsPostTest, LargeBodyArrivesWhole) {
    MockEsocialServer server(*pki_);
    PostRequest req = request(server);
    req.body = "<x>" + std::string(3 * 1024 * 1024, 'a') + "</x>";
    PostResponse r = postHttps(req, trusting());
    ASSERT_EQ(r.failure, Failure::None) << r.error;
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].body, req.body);
}

TEST_F(HttpsPostTest, HttpErrorStatusIsAnAnswerWithReason) {
    MockEsocialServer server(*pki_);
    server.setBehaviour(Behaviour::Http404);
    PostResponse r = postHttps(request(server), trusting());
    ASSERT_EQ(r.failure, Failure::None) << r.error;
    EXPECT_EQ(r.status, 404);
    EXPECT_EQ(r.reason, "Not Found");
}

TEST_F(HttpsPostTest, UntrustedServerIsRefusedBeforeAnythingIsSent) {
    // Once with a server from an unknown CA, once with the test CA not added to the trust store.
    MockEsocialServer unknown(*pki_, MockEsocialServer::Identity::UnknownCa);
    PostResponse r = postHttps(request(unknown), trusting());
    EXPECT_EQ(r.failure, Failure::Tls);
    EXPECT_FALSE(r.error.empty());
    EXPECT_TRUE(unknown.requests().empty());

    MockEsocialServer known(*pki_);
    Settings noExtraCa = trusting();
    noExtraCa.extraCaFile.clear();
    r = postHttps(request(known), noExtraCa);
    EXPECT_EQ(r.failure, Failure::Tls);
    EXPECT_TRUE(known.requests().empty());
}

TEST_F(HttpsPostTest, HostNameIsVerified) {
    // A certificate from the trusted CA, issued for another host.
    MockEsocialServer server(*pki_, MockEsocialServer::Identity::OtherHost);
    PostResponse r = postHttps(request(server), trusting());
    EXPECT_EQ(r.failure, Failure::Tls) << r.error;
    EXPECT_EQ(server.connections(), 1);
    EXPECT_TRUE(server.requests().empty());
    // The handshake stopped before the client showed its certificate.
    server.waitUntilIdle();
    EXPECT_EQ(server.clientCertificates(), 0);

    // The right server gets it, by its address or by its name.
    MockEsocialServer right(*pki_);
    for (const std::string host : {"127.0.0.1", "localhost"}) {
        PostRequest req = request(right);
        req.url = "https://" + host + ":" + std::to_string(right.port()) + "/servico";
        r = postHttps(req, trusting());
        EXPECT_EQ(r.failure, Failure::None) << host << ": " << r.error;
    }
    EXPECT_EQ(right.clientCertificates(), 2);
}

TEST_F(HttpsPostTest, UnusableTimeOutSettingStopsTheRequest) {
    MockEsocialServer server(*pki_);
    Settings s = trusting();
    s.problem = "o valor de ESOCIAL_TIMEOUT (\"x\") não é um número de segundos válido";
    PostResponse r = postHttps(request(server), s);
    EXPECT_EQ(r.failure, Failure::Setup);
    EXPECT_EQ(r.error, s.problem);
    EXPECT_EQ(server.connections(), 0);
}

TEST_F(HttpsPostTest, HangingServerTimesOut) {
    MockEsocialServer server(*pki_);
    server.setBehaviour(Behaviour::Hang);
    PostResponse r = postHttps(request(server), trusting(700));
    EXPECT_EQ(r.failure, Failure::TimedOut) << r.error;
}

TEST_F(HttpsPostTest, UnusableRequestsNeverConnect) {
    MockEsocialServer server(*pki_);
    PostRequest plain = request(server);
    plain.url = "http://127.0.0.1:" + std::to_string(server.port()) + "/";
    EXPECT_EQ(postHttps(plain, trusting()).failure, Failure::BadRequest);

    PostRequest noCert = request(server);
    noCert.client.certificate = nullptr;
    EXPECT_EQ(postHttps(noCert, trusting()).failure, Failure::ClientCertificate);

    PostRequest wrongKey = request(server);
    wrongKey.client.key = pki_->server.key.get();
    PostResponse r = postHttps(wrongKey, trusting());
    EXPECT_EQ(r.failure, Failure::ClientCertificate) << r.error;

    EXPECT_EQ(server.connections(), 0);
}

TEST_F(HttpsPostTest, UnreadableCaFileIsASetupError) {
    MockEsocialServer server(*pki_);
    Settings s = trusting();
    s.extraCaFile = pki_->folder() + "/nao-existe.pem";
    PostResponse r = postHttps(request(server), s);
    EXPECT_EQ(r.failure, Failure::Setup);
    EXPECT_NE(r.error.find("nao-existe.pem"), std::string::npos);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(HttpsPostTest, ProxyComesFromTheEnvironment) {
    MockEsocialServer server(*pki_);
    // A proxy on a closed loopback port: the request goes there and fails to connect.
    ::setenv("https_proxy", "http://127.0.0.1:1", 1);
    PostResponse r = postHttps(request(server), trusting());
    EXPECT_EQ(r.failure, Failure::Connect) << r.error;
    EXPECT_EQ(server.connections(), 0);
    // no_proxy exempts the server: the request goes straight to it.
    ::setenv("no_proxy", "127.0.0.1", 1);
    r = postHttps(request(server), trusting());
    EXPECT_EQ(r.failure, Failure::None) << r.error;
    ::unsetenv("https_proxy");
    ::unsetenv("no_proxy");
}

TEST_F(HttpsPostTest, OversizedAnswerIsRefused) {
    MockEsocialServer server(*pki_);
    server.setRaw(200, "text/xml", std::string(4097, 'x'));
    Settings s = trusting();
    s.maxResponseBytes = 4096;
    PostResponse r = postHttps(request(server), s);
    EXPECT_EQ(r.failure, Failure::Transfer);
    EXPECT_TRUE(r.body.empty());
    s.maxResponseBytes = 4097;
    EXPECT_EQ(postHttps(request(server), s).failure, Failure::None);
}

TEST(HttpsSettings, ReadFromEnvironment) {
    struct Case { const char *connect, *total, *ca; long connectMs, totalMs; const char *caOut, *problem; };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, 30000, 300000, "", ""},
        {"5", "60", "/tmp/ca.pem", 5000, 60000, "/tmp/ca.pem", ""},
        {"0.5", "1.25", nullptr, 500, 1250, "", ""},
        {"abc", "-3", nullptr, 30000, 300000, "", "ESOCIAL_CONNECT_TIMEOUT (\"abc\")"},
        {"", "0", nullptr, 30000, 300000, "", "ESOCIAL_TIMEOUT (\"0\")"},
        {"10", "30s", nullptr, 10000, 300000, "", "ESOCIAL_TIMEOUT (\"30s\")"},
    };
    for (const Case &c : cases) {
        auto put = [](const char *name, const char *v) { v ? ::setenv(name, v, 1) : ::unsetenv(name); };
        put("ESOCIAL_CONNECT_TIMEOUT", c.connect);
        put("ESOCIAL_TIMEOUT", c.total);
        put("ESOCIAL_CA_FILE", c.ca);
        Settings s = settingsFromEnvironment();
        EXPECT_EQ(s.connectTimeoutMs, c.connectMs) << (c.connect ? c.connect : "(unset)");
        EXPECT_EQ(s.totalTimeoutMs, c.totalMs) << (c.total ? c.total : "(unset)");
        EXPECT_EQ(s.extraCaFile, c.caOut);
        if (*c.problem) {
            EXPECT_NE(s.problem.find(c.problem), std::string::npos) << s.problem;
        } else {
            EXPECT_EQ(s.problem, "");
        }
    }
    for (const char *n : {"ESOCIAL_CONNECT_TIMEOUT", "ESOCIAL_TIMEOUT", "ESOCIAL_CA_FILE"}) ::unsetenv(n);
}

}  // namespace

// The signing engine beside libxml2 + the xmlsec library doing the same work in the same run:
// an enveloped RSA-SHA256 signature (canonical XML 1.0, SHA-256, the certificate in KeyInfo) of
// documents of 3 KB, 1 MB, 5 MB and 50 MB, parsing and canonicalising 5 MB alone, and 50 events
// through the signing library's text call. Keys are loaded once per side.
//
// Each measurement runs in a child process of its own, so its peak memory (the child's maximum
// resident size) belongs to that side alone. Every signed output is checked with
// `xmlsec1 --verify` when the program is on PATH.
//
//   sign_compare [--quick] [--keep DIR] [--only TEXT]
// --quick leaves out the 50 MB case; --only runs just the cases whose name holds TEXT.
#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <xmlsec/crypto.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchDocuments.h"
#include "BenchSigner.h"
#include "BcXMLDOM.h"
#include "XmlSupport.h"
#include "XmlWriter.h"
#include "belcora.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Paths {
    fs::path dir, key, cert, store;
};

// ---------------------------------------------------------------------------------------
// The peer: libxml2 + xmlsec (OpenSSL back end).

class PeerSigner {
public:
    PeerSigner(const Paths& p) {
        if (xmlSecInit() < 0 || xmlSecCryptoAppInit(nullptr) < 0 || xmlSecCryptoInit() < 0)
            throw std::runtime_error("xmlsec does not start");
        key_ = xmlSecCryptoAppKeyLoad(p.key.c_str(), xmlSecKeyDataFormatPem, nullptr, nullptr, nullptr);
        if (!key_ || xmlSecCryptoAppKeyCertLoad(key_, p.cert.c_str(), xmlSecKeyDataFormatPem) < 0)
            throw std::runtime_error("xmlsec cannot load the key");
    }
    ~PeerSigner() {
        xmlSecKeyDestroy(key_);
        xmlSecCryptoShutdown();
        xmlSecCryptoAppShutdown();
        xmlSecShutdown();
    }

    std::string sign(const std::string& bytes) {
        xmlDocPtr doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, XML_PARSE_HUGE);
        if (!doc) throw std::runtime_error("libxml2 cannot read the document");
        xmlNodePtr sig = xmlSecTmplSignatureCreate(doc, xmlSecTransformInclC14NId, xmlSecTransformRsaSha256Id, nullptr);
        xmlAddChild(xmlDocGetRootElement(doc), sig);
        xmlNodePtr ref = xmlSecTmplSignatureAddReference(sig, xmlSecTransformSha256Id, nullptr,
                                                         reinterpret_cast<const xmlChar*>(""), nullptr);
        xmlSecTmplReferenceAddTransform(ref, xmlSecTransformEnvelopedId);
        xmlSecTmplReferenceAddTransform(ref, xmlSecTransformInclC14NId);
        xmlSecTmplX509DataAddCertificate(xmlSecTmplKeyInfoAddX509Data(xmlSecTmplSignatureEnsureKeyInfo(sig, nullptr)));
        xmlSecDSigCtxPtr ctx = xmlSecDSigCtxCreate(nullptr);
        ctx->signKey = xmlSecKeyDuplicate(key_);
        const int rc = xmlSecDSigCtxSign(ctx, sig);
        xmlSecDSigCtxDestroy(ctx);
        std::string out;
        if (rc == 0) {
            xmlChar* mem = nullptr;
            int size = 0;
            xmlDocDumpMemory(doc, &mem, &size);
            out.assign(reinterpret_cast<const char*>(mem), static_cast<std::size_t>(size));
            xmlFree(mem);
        }
        xmlFreeDoc(doc);
        if (rc != 0) throw std::runtime_error("xmlsec cannot sign");
        return out;
    }

private:
    xmlSecKeyPtr key_ = nullptr;
};

// ---------------------------------------------------------------------------------------
// One measurement: a child process runs `work` `runs` times after one warm-up run and reports
// the mean time; the parent adds the child's peak resident memory.

struct Result {
    double ms = -1;      // mean milliseconds per run
    long peakKb = -1;    // child's maximum resident size
    std::string error;
};

Result measure(int runs, const std::function<std::function<void()>()>& prepare) {
    int fds[2];
    if (pipe(fds) != 0) return {-1, -1, "pipe"};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        double ms = -1;
        try {
            std::function<void()> work = prepare();
            work();  // warm-up, and what is verified afterwards
            const auto start = Clock::now();
            for (int i = 0; i < runs; ++i) work();
            ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count() / runs;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "  error: %s\n", e.what());
        }
        if (write(fds[1], &ms, sizeof ms) != static_cast<ssize_t>(sizeof ms)) _exit(2);
        _exit(ms < 0 ? 1 : 0);
    }
    close(fds[1]);
    Result r;
    if (read(fds[0], &r.ms, sizeof r.ms) != static_cast<ssize_t>(sizeof r.ms)) r.ms = -1;
    close(fds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    r.peakKb = usage.ru_maxrss;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) r.error = "failed";
    return r;
}

void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + p.string());
}

std::string verdict(const Paths& p, const fs::path& signedFile) {
    if (std::system("command -v xmlsec1 >/dev/null 2>&1") != 0) return "not checked";
    const std::string cmd = "xmlsec1 --verify --trusted-pem '" + p.cert.string() + "' '" + signedFile.string() +
                            "' >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0 ? "verified" : "DOES NOT VERIFY";
}

// ---------------------------------------------------------------------------------------
// The library's text call: the lines of the document in, the signed document out.

std::string signThroughLibrary(const std::string& bytes) {
    BelcoraStringList list{nullptr, 0};
    std::size_t start = 0;
    while (start <= bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        if (end > start || end < bytes.size()) belcora_list_add(&list, bytes.substr(start, end - start).c_str());
        start = end + 1;
    }
    BelcoraText result{nullptr, 0};
    const int32_t status = fncAssinarXMLidx(&list, 0, &result);
    std::string out = result.data ? std::string(result.data, result.length) : std::string();
    free(result.data);
    belcora_list_clear(&list);
    if (status != BELCORA_S_OK || out.rfind("-1", 0) == 0 || out.rfind("-2", 0) == 0)
        throw std::runtime_error("the signing call failed: " + out.substr(0, 60));
    return out;
}

struct Row {
    std::string name;
    Result ours, peer;
    std::string oursCheck, peerCheck;
};

void print(const std::vector<Row>& rows) {
    std::printf("\n| case | engine | libxml2 + xmlsec | ratio | peak memory engine / peer | signatures |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (const Row& r : rows) {
        const double ratio = r.ours.ms > 0 && r.peer.ms > 0 ? r.ours.ms / r.peer.ms : -1;
        std::printf("| %s | %.2f ms | %.2f ms | %.2f | %.1f / %.1f MB | %s / %s |\n", r.name.c_str(), r.ours.ms,
                    r.peer.ms, ratio, r.ours.peakKb / 1024.0, r.peer.peakKb / 1024.0,
                    r.oursCheck.empty() ? "-" : r.oursCheck.c_str(), r.peerCheck.empty() ? "-" : r.peerCheck.c_str());
    }
    std::printf("\nratio = engine time / peer time (below 1: the engine is faster); memory is each side's\n"
                "peak resident size in a process of its own, the document it starts from included.\n");
}

}  // namespace

int main(int argc, char** argv) {
    bool quick = false;
    std::string only;
    fs::path keep;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0) quick = true;
        else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) only = argv[++i];
        else if (std::strcmp(argv[i], "--keep") == 0 && i + 1 < argc) keep = argv[++i];
        else {
            std::cerr << "usage: sign_compare [--quick] [--keep DIR] [--only TEXT]\n";
            return 2;
        }
    }
    Paths p;
    char tmpl[] = "/tmp/sign-compare-XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    p.dir = keep.empty() ? fs::path(tmpl) : keep;
    fs::create_directories(p.dir);
    p.key = p.dir / "key.pem";
    p.cert = p.dir / "cert.pem";
    p.store = p.dir / "store";
    fs::create_directories(p.store);
    fs::permissions(p.store, fs::perms::owner_all, fs::perm_options::replace);
    {
        // One RSA 2048 key and self-signed certificate for both sides.
        EVP_PKEY* key = EVP_RSA_gen(2048);
        X509* cert = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Bench Signer"), -1, -1, 0);
        X509_set_issuer_name(cert, name);
        X509_sign(cert, key, EVP_sha256());
        for (const fs::path& f : {p.key, p.cert, p.store / "bench.pem"}) {
            FILE* out = std::fopen(f.c_str(), "w");
            if (!out) return 1;
            if (f != p.key) PEM_write_X509(out, cert);
            if (f != p.cert) PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
            std::fclose(out);
            fs::permissions(f, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
        }
        X509_free(cert);
        EVP_PKEY_free(key);
    }
    // The library finds its certificate in this store; nothing of the user's is touched.
    setenv("ESOCIAL_CERT_STORE", p.store.c_str(), 1);
    setenv("HOME", p.dir.c_str(), 1);

    using namespace esocial::engine;
    struct SignCase { const char* name; std::size_t bytes; int runs; };
    std::vector<SignCase> signCases = {{"sign a 3 KB event", belcora::bench::kSmallEvent, 200},
                                       {"sign 1 MB", 1 << 20, 10},
                                       {"sign 5 MB", belcora::bench::kLargeDocument, 5},
                                       {"sign 50 MB", 50u << 20, 2}};
    if (quick) signCases.resize(3);
    auto wanted = [&](const std::string& name) { return only.empty() || name.find(only) != std::string::npos; };
    std::vector<Row> rows;
    for (const SignCase& c : signCases) {
        if (!wanted(c.name)) continue;
        Row row{c.name, {}, {}, {}, {}};
        const fs::path ours = p.dir / ("engine-" + std::to_string(c.bytes) + ".xml");
        const fs::path peer = p.dir / ("peer-" + std::to_string(c.bytes) + ".xml");
        row.ours = measure(c.runs, [&] {
            auto doc = std::make_shared<std::string>(belcora::bench::makeEvent(c.bytes));
            auto signer = std::make_shared<belcora::bench::BenchSigner>(p.key.string(), p.cert.string());
            auto first = std::make_shared<bool>(true);
            return [=] {
                const std::string out = signer->sign(*doc);
                if (*first) writeFile(ours, out);
                *first = false;
            };
        });
        row.peer = measure(c.runs, [&] {
            auto doc = std::make_shared<std::string>(belcora::bench::makeEvent(c.bytes));
            auto signer = std::make_shared<PeerSigner>(p);
            auto first = std::make_shared<bool>(true);
            return [=] {
                const std::string out = signer->sign(*doc);
                if (*first) writeFile(peer, out);
                *first = false;
            };
        });
        row.oursCheck = verdict(p, ours);
        row.peerCheck = verdict(p, peer);
        rows.push_back(row);
        std::fprintf(stderr, "%s done\n", c.name);
    }

    const std::size_t five = belcora::bench::kLargeDocument;
    if (wanted("parse 5 MB")) {
        Row parse{"parse 5 MB", {}, {}, {}, {}};
        parse.ours = measure(5, [&] {
            auto doc = std::make_shared<std::string>(belcora::bench::makeEvent(five));
            return [=] {
                TBcXMLDOMDocument d;
                d.LoadFromBytes(*doc);
            };
        });
        parse.peer = measure(5, [&] {
            auto doc = std::make_shared<std::string>(belcora::bench::makeEvent(five));
            return [=] { xmlFreeDoc(xmlReadMemory(doc->data(), static_cast<int>(doc->size()), nullptr, nullptr, XML_PARSE_HUGE)); };
        });
        rows.push_back(parse);
    }

    if (wanted("canonicalise 5 MB")) {
        Row canon{"canonicalise 5 MB", {}, {}, {}, {}};
        canon.ours = measure(5, [&] {
            auto d = std::make_shared<TBcXMLDOMDocument>();
            d->LoadFromBytes(belcora::bench::makeEvent(five));
            return [=] {
                const std::string c = ToUtf8(GetXML(d->DocumentElement(), xcmCanon));
                if (c.empty()) throw std::runtime_error("no canonical text");
            };
        });
        canon.peer = measure(5, [&] {
            const std::string bytes = belcora::bench::makeEvent(five);
            std::shared_ptr<xmlDoc> d(xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, XML_PARSE_HUGE),
                                      xmlFreeDoc);
            return [=] {
                xmlChar* out = nullptr;
                const int n = xmlC14NDocDumpMemory(d.get(), nullptr, XML_C14N_1_0, nullptr, 0, &out);
                xmlFree(out);
                if (n <= 0) throw std::runtime_error("no canonical text");
            };
        });
        rows.push_back(canon);
    }

    if (wanted("50 events through the text call (per event)")) {
        Row lot{"50 events through the text call (per event)", {}, {}, {}, {}};
        const fs::path lotOurs = p.dir / "library-event.xml";
        const fs::path lotPeer = p.dir / "peer-event.xml";
        lot.ours = measure(1, [&] {
            auto doc = std::make_shared<std::string>(belcora::bench::makeEvent(belcora::bench::kSmallEvent));
            auto first = std::make_shared<bool>(true);
            return [=] {
                for (int i = 0; i < 50; ++i) {
                    const std::string out = signThroughLibrary(*doc);
                    if (*first) writeFile(lotOurs, out);
                    *first = false;
                }
            };
        });
        lot.peer = measure(1, [&] {
            auto doc = std::make_shared<std::string>(belcora::bench::makeEvent(belcora::bench::kSmallEvent));
            auto first = std::make_shared<bool>(true);
            return [=] {
                PeerSigner signer(p);  // the peer also loads its key once per lot
                for (int i = 0; i < 50; ++i) {
                    const std::string out = signer.sign(*doc);
                    if (*first) writeFile(lotPeer, out);
                    *first = false;
                }
            };
        });
        lot.ours.ms /= 50;
        lot.peer.ms /= 50;
        lot.oursCheck = verdict(p, lotOurs);
        lot.peerCheck = verdict(p, lotPeer);
        rows.push_back(lot);
    }

    print(rows);
    if (keep.empty()) fs::remove_all(p.dir);
    for (const Row& r : rows)
        if (!r.ours.error.empty() || !r.peer.error.empty() || r.oursCheck == "DOES NOT VERIFY" ||
            r.peerCheck == "DOES NOT VERIFY")
            return 1;
    return 0;
}

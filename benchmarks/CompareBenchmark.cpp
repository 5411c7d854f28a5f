// What a host pays for a signature, measured through the signing library's public calls, beside
// libxml2 + the xmlsec library doing the same work in the same run. Every case is an enveloped
// RSA-SHA256 signature (Canonical XML 1.0, SHA-256, the certificate in KeyInfo) of an eSocial
// event made at run time, of 3 KB to 200 MB, in two shapes (elements with ASCII text; attributes
// with accented text). The sides:
//   text call    fncAssinarXMLidx: the caller's lines in, the signed text out; the call opens
//                the certificate store, reads the key, signs, writes and checks what it wrote
//   file call    fncAssinarXMLPathidx: the same on a file, signed in place
//   engine       the library's signing form alone (parse, sign, write) with a key loaded once
//   peer         libxml2 + xmlsec: parse, sign, write, with a key loaded once
//   peer+check   the peer, then its own output parsed again and verified (what the calls' own
//                check of their output costs them)
//   peer+store   (3 KB only) the peer loading key and certificate from the store file for each
//                event, as the calls do
//
// Each side of a case runs in a child process of its own in every round, pinned to the same two
// processors (the two fastest at the start of the round) and with the same allocator settings,
// so its peak memory (the child's maximum resident size, the input document included) is its
// own; the sides take turns within a round and each time is the median over the rounds (each
// round's time being the median of its runs). For the calls, "held" is what the process holds
// after the call has returned and the host has freed what it got, beyond what it held before it
// made the input.
// Every signature each side makes is checked with `xmlsec1 --verify` when that program is on PATH.
//
//   sign_compare [--quick] [--rounds N] [--only TEXT] [--keep DIR]
// --quick leaves out 50 MB and 200 MB; --rounds sets the number of rounds (at least 5, the
// default); --only runs the cases whose name holds TEXT (for example "100 KB" or "accented").
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <xmlsec/crypto.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

#include <fcntl.h>
#include <malloc.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "BenchDocuments.h"
#include "BenchSigner.h"
#include "belcora.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using belcora::bench::Shape;

struct Paths {
    fs::path dir, key, cert, store;
};

// ---------------------------------------------------------------------------------------
// The peer: libxml2 + xmlsec (OpenSSL back end).

class PeerSigner {
public:
    PeerSigner(const Paths& p, bool checkOutput) : paths_(p), check_(checkOutput) {
        if (xmlSecInit() < 0 || xmlSecCryptoAppInit(nullptr) < 0 || xmlSecCryptoInit() < 0)
            throw std::runtime_error("xmlsec does not start");
        key_ = loadKey(p.key, p.cert);
    }
    ~PeerSigner() {
        xmlSecKeyDestroy(key_);
        xmlSecCryptoShutdown();
        xmlSecCryptoAppShutdown();
        xmlSecShutdown();
    }

    // With `fromStore`, key and certificate are read from the store file for this one document.
    std::string sign(const std::string& bytes, bool fromStore = false) {
        xmlSecKeyPtr key = fromStore ? loadKey(paths_.store / "bench.pem", paths_.store / "bench.pem") : nullptr;
        std::string out = signWith(bytes, key ? key : key_);
        if (key) xmlSecKeyDestroy(key);
        if (check_) verify(out);
        return out;
    }

private:
    static xmlSecKeyPtr loadKey(const fs::path& keyFile, const fs::path& certFile) {
        xmlSecKeyPtr key = xmlSecCryptoAppKeyLoad(keyFile.c_str(), xmlSecKeyDataFormatPem, nullptr, nullptr, nullptr);
        if (!key || xmlSecCryptoAppKeyCertLoad(key, certFile.c_str(), xmlSecKeyDataFormatPem) < 0)
            throw std::runtime_error("xmlsec cannot load the key");
        return key;
    }

    static std::string signWith(const std::string& bytes, xmlSecKeyPtr key) {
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
        ctx->signKey = xmlSecKeyDuplicate(key);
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

    // The output read again and its signature verified with the signing key.
    void verify(const std::string& bytes) {
        xmlDocPtr doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, XML_PARSE_HUGE);
        if (!doc) throw std::runtime_error("libxml2 cannot read the signed document");
        xmlNodePtr sig = xmlSecFindNode(xmlDocGetRootElement(doc), xmlSecNodeSignature, xmlSecDSigNs);
        xmlSecDSigCtxPtr ctx = xmlSecDSigCtxCreate(nullptr);
        ctx->signKey = xmlSecKeyDuplicate(key_);
        const bool ok = sig && xmlSecDSigCtxVerify(ctx, sig) == 0 && ctx->status == xmlSecDSigStatusSucceeded;
        xmlSecDSigCtxDestroy(ctx);
        xmlFreeDoc(doc);
        if (!ok) throw std::runtime_error("the peer's own signature does not verify");
    }

    Paths paths_;
    bool check_;
    xmlSecKeyPtr key_ = nullptr;
};

// ---------------------------------------------------------------------------------------
// One side of one round: a child process prepares, runs `work` once to warm up when asked, then
// `runs` times, and reports the median time of a run and what it held after the first run.

struct Sample {
    double ms = -1;     // median milliseconds per run
    long peakKb = -1;   // the child's maximum resident size
    long heldKb = -1;   // resident size after the first run minus before it (the calls only)
};

// The largest threshold the C library's own adjustment reaches on 64-bit systems.
constexpr int kMmapThreshold = 32 << 20;

long residentKb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// A side's work for one run: `run` is timed; `before` and `after` are not (making the input,
// freeing the output), and `after` reports the output of the first run.
struct Work {
    std::function<void()> before;
    std::function<void()> run;
    std::function<void(bool first)> after;
};

double median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The two processors that run a fixed loop fastest now. The processors of a virtual machine do
// not all run at the same speed, and which are slow changes over minutes (one at half speed for
// a while is common): every side of a round runs on the same two, picked at the start of the
// round, so that a side's time says what its code costs rather than where it ran.
cpu_set_t fastestTwo() {
    cpu_set_t allowed, two;
    CPU_ZERO(&two);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return two;
    std::vector<std::pair<double, int>> speeds;
    for (int c = 0; c < CPU_SETSIZE; ++c) {
        if (!CPU_ISSET(c, &allowed)) continue;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(c, &one);
        if (sched_setaffinity(0, sizeof one, &one) != 0) continue;
        double best = 1e9;
        for (int trial = 0; trial < 3; ++trial) {
            const auto t0 = Clock::now();
            volatile std::uint64_t sum = 0;
            for (std::uint64_t i = 0; i < 2000000; ++i) sum = sum + i * i;
            best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
        speeds.emplace_back(best, c);
    }
    sched_setaffinity(0, sizeof allowed, &allowed);
    std::sort(speeds.begin(), speeds.end());
    for (std::size_t i = 0; i < speeds.size() && i < 2; ++i) CPU_SET(speeds[i].second, &two);
    return two;
}

Sample measure(const cpu_set_t& processors, int runs, bool warm, const std::function<Work()>& prepare) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // Every side of a round runs on the same two processors (from 64 KB the calls check what
        // they write on a second thread while they write it).
        if (CPU_COUNT(&processors) > 0) sched_setaffinity(0, sizeof processors, &processors);
        // Every side starts from the same C library allocator settings: those its own thresholds
        // reach in a host that has freed large blocks before (memory freed stays with the process
        // and is reused instead of being mapped and cleared again). Left to where the parent's
        // history put them, a side's time moved by up to half between runs (libxml2's most).
        mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
        mallopt(M_TRIM_THRESHOLD, 2 * kMmapThreshold);
        Sample s;
        try {
            Work work = prepare();
            std::vector<double> times;
            for (int i = warm ? -1 : 0; i < runs; ++i) {
                const long start = residentKb();
                if (work.before) work.before();
                const auto t0 = Clock::now();
                work.run();
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                if (work.after) work.after(i == (warm ? -1 : 0));
                if (i == (warm ? -1 : 0)) s.heldKb = residentKb() - start;
                if (i >= 0) times.push_back(ms);
            }
            s.ms = median(times);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "  error: %s\n", e.what());
        }
        if (write(fds[1], &s, sizeof s) != static_cast<ssize_t>(sizeof s)) _exit(2);
        _exit(s.ms < 0 ? 1 : 0);
    }
    close(fds[1]);
    Sample s;
    if (read(fds[0], &s, sizeof s) != static_cast<ssize_t>(sizeof s)) s.ms = -1;
    close(fds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    s.peakKb = usage.ru_maxrss;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) s.ms = -1;
    return s;
}

void writeFile(const fs::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + p.string());
}

void syncToDisk(const fs::path& p) {
    const int fd = open(p.c_str(), O_RDONLY);
    const bool flushed = fd >= 0 && fsync(fd) == 0;
    if (fd >= 0) close(fd);
    if (!flushed) throw std::runtime_error("cannot flush " + p.string());
}

// Read in one piece of its own size: grown a character at a time, the string would pass through
// copies of up to twice the file's size, which would count in the peak of the side that reads it.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(fs::file_size(p)), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!in) throw std::runtime_error("cannot read " + p.string());
    return bytes;
}

std::string verdict(const Paths& p, const fs::path& signedFile) {
    if (!fs::exists(signedFile)) return "none";
    if (std::system("command -v xmlsec1 >/dev/null 2>&1") != 0) return "not checked";
    const std::string cmd = "xmlsec1 --verify --trusted-pem '" + p.cert.string() + "' '" + signedFile.string() +
                            "' >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0 ? "verified" : "DOES NOT VERIFY";
}

// The lines of a document as the text call takes them.
void fillList(BelcoraStringList& list, const std::string& bytes) {
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (belcora_list_add(&list, line.c_str()) != 0) throw std::bad_alloc();
        start = end + 1;
    }
}

// ---------------------------------------------------------------------------------------

enum Side { kText, kFile, kEngine, kPeer, kPeerCheck, kPeerStore, kSides };
const char* const kSideNames[kSides] = {"text call", "file call", "engine", "peer", "peer+check", "peer+store"};

struct Case {
    std::string name;
    std::size_t bytes;
    Shape shape;
    int runs;
    bool warm;
};

struct Outcome {
    bool measured[kSides] = {};
    double ms[kSides] = {};
    long peakKb[kSides] = {};
    long heldKb[kSides] = {};
    std::string check[kSides];
    bool failed = false;
};

std::string sizeName(std::size_t bytes) {
    if (bytes >= (1u << 20)) return std::to_string(bytes >> 20) + " MB";
    return std::to_string(bytes >> 10) + " KB";
}

}  // namespace

int main(int argc, char** argv) {
    bool quick = false;
    int rounds = 5;
    std::string only;
    fs::path keep;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0) quick = true;
        else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) only = argv[++i];
        else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) rounds = std::max(5, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--keep") == 0 && i + 1 < argc) keep = argv[++i];
        else {
            std::cerr << "usage: sign_compare [--quick] [--rounds N] [--only TEXT] [--keep DIR]\n";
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
        // One RSA 2048 key and self-signed certificate for every side; the store file holds both.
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

    struct Size { std::size_t bytes; int runs; bool warm; };
    std::vector<Size> sizes = {{3u << 10, 200, true},  {30u << 10, 60, true}, {100u << 10, 30, true},
                               {300u << 10, 12, true}, {1u << 20, 6, true},   {5u << 20, 2, true},
                               {50u << 20, 1, false},  {200u << 20, 1, false}};
    if (quick) sizes.resize(6);
    std::vector<Case> cases;
    for (Shape shape : {Shape::Ascii, Shape::Accented})
        for (const Size& s : sizes) {
            const std::string name = sizeName(s.bytes) + (shape == Shape::Ascii ? " ascii" : " accented");
            if (only.empty() || name.find(only) != std::string::npos) cases.push_back({name, s.bytes, shape, s.runs, s.warm});
        }

    std::map<std::string, Outcome> outcomes;
    for (const Case& c : cases) {
        Outcome& o = outcomes[c.name];
        const fs::path input = p.dir / "input.xml";
        writeFile(input, belcora::bench::makeEvent(c.bytes, c.shape));
        std::vector<Side> sides = {kText, kFile, kEngine, kPeer};
        if (c.bytes <= (1u << 20)) sides.push_back(kPeerCheck);
        if (c.bytes <= (3u << 10)) sides.push_back(kPeerStore);
        auto output = [&](Side side) { return p.dir / ("out-" + std::to_string(side) + ".xml"); };
        std::vector<double> times[kSides];
        for (int round = 0; round < rounds; ++round) {
            const cpu_set_t processors = fastestTwo();
            // The sides take turns; each round starts with another side.
            for (std::size_t k = 0; k < sides.size(); ++k) {
                const Side side = sides[(k + static_cast<std::size_t>(round)) % sides.size()];
                const bool record = round == 0;
                const fs::path out = output(side);
                Sample s = measure(processors, c.runs, c.warm, [&]() -> Work {
                    if (side == kText) {
                        auto list = std::make_shared<BelcoraStringList>(BelcoraStringList{nullptr, 0});
                        auto text = std::make_shared<BelcoraText>(BelcoraText{nullptr, 0});
                        return {[=] { fillList(*list, readFile(input)); },
                                [=] {
                                    if (fncAssinarXMLidx(list.get(), 0, text.get()) != BELCORA_S_OK || text->length < 64)
                                        throw std::runtime_error("the text call failed");
                                },
                                [=](bool first) {
                                    if (first && record) writeFile(out, std::string_view(text->data, text->length));
                                    std::free(text->data);
                                    *text = {nullptr, 0};
                                    belcora_list_clear(list.get());
                                }};
                    }
                    if (side == kFile) {
                        const fs::path file = p.dir / "call.xml";
                        return {[=] {
                                    fs::copy_file(input, file, fs::copy_options::overwrite_existing);
                                    // On disk before the call: its own flush then waits for its own
                                    // bytes only, not for the copy this program just made.
                                    syncToDisk(file);
                                },
                                [=] {
                                    int32_t result = 0;
                                    if (fncAssinarXMLPathidx(file.c_str(), 0, &result) != BELCORA_S_OK || result != 1)
                                        throw std::runtime_error("the file call failed");
                                },
                                [=](bool first) {
                                    if (first && record) fs::copy_file(file, out, fs::copy_options::overwrite_existing);
                                }};
                    }
                    auto doc = std::make_shared<std::string>(belcora::bench::makeEvent(c.bytes, c.shape));
                    auto signedBytes = std::make_shared<std::string>();
                    auto keepFirst = [=](bool first) {
                        if (first && record) writeFile(out, *signedBytes);
                        signedBytes->clear();
                        signedBytes->shrink_to_fit();
                    };
                    if (side == kEngine) {
                        auto signer = std::make_shared<belcora::bench::BenchSigner>(p.key.string(), p.cert.string());
                        return {nullptr, [=] { *signedBytes = signer->sign(*doc); }, keepFirst};
                    }
                    auto peer = std::make_shared<PeerSigner>(p, side == kPeerCheck);
                    const bool fromStore = side == kPeerStore;
                    return {nullptr, [=] { *signedBytes = peer->sign(*doc, fromStore); }, keepFirst};
                });
                if (s.ms < 0) o.failed = true;
                times[side].push_back(s.ms);
                o.measured[side] = true;
                o.peakKb[side] = std::max(o.peakKb[side], s.peakKb);
                o.heldKb[side] = std::max(o.heldKb[side], s.heldKb);
            }
        }
        for (Side side : sides) {
            o.ms[side] = median(times[side]);
            o.check[side] = verdict(p, output(side));
            if (o.check[side] == "DOES NOT VERIFY") o.failed = true;
            fs::remove(output(side));
        }
        std::fprintf(stderr, "%s:", c.name.c_str());
        for (Side side : sides)
            std::fprintf(stderr, " %s %.2f ms (%.1f MB)", kSideNames[side], o.ms[side], o.peakKb[side] / 1024.0);
        std::fprintf(stderr, "; held %.1f / %.1f MB\n", o.heldKb[kText] / 1024.0, o.heldKb[kFile] / 1024.0);
    }

    auto ratio = [](double a, double b) { return a > 0 && b > 0 ? a / b : -1.0; };
    std::printf("\nWhole calls beside the peer (medians over %d alternating rounds; ratio = call / peer):\n\n", rounds);
    std::printf("| case | text call | file call | engine | peer | text / peer | file / peer | engine / peer |"
                " peak MB text / file / peer | held MB text / file | signatures |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (const Case& c : cases) {
        const Outcome& o = outcomes[c.name];
        std::string checks;
        for (int s = 0; s < kSides; ++s)
            if (o.measured[s] && o.check[s] != "verified") checks += std::string(kSideNames[s]) + ": " + o.check[s] + "; ";
        std::printf("| %s | %.2f ms | %.2f ms | %.2f ms | %.2f ms | %.2f | %.2f | %.2f | %.1f / %.1f / %.1f | %.1f / %.1f | %s |\n",
                    c.name.c_str(), o.ms[kText], o.ms[kFile], o.ms[kEngine], o.ms[kPeer], ratio(o.ms[kText], o.ms[kPeer]),
                    ratio(o.ms[kFile], o.ms[kPeer]), ratio(o.ms[kEngine], o.ms[kPeer]), o.peakKb[kText] / 1024.0,
                    o.peakKb[kFile] / 1024.0, o.peakKb[kPeer] / 1024.0, o.heldKb[kText] / 1024.0, o.heldKb[kFile] / 1024.0,
                    checks.empty() ? "all verified" : checks.c_str());
    }

    std::printf("\nThe part that grows with the document (the time minus the same side's time on the 3 KB event of\n"
                "the same shape), the calls beside the peer that also checks its own output:\n\n");
    std::printf("| case | text call growth | file call growth | peer+check growth | text / peer+check | file / peer+check |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (const Case& c : cases) {
        const Outcome& o = outcomes[c.name];
        if (!o.measured[kPeerCheck] || c.bytes <= (3u << 10)) continue;
        const std::string small = sizeName(3u << 10) + (c.shape == Shape::Ascii ? " ascii" : " accented");
        auto it = outcomes.find(small);
        if (it == outcomes.end()) continue;
        const Outcome& b = it->second;
        const double text = o.ms[kText] - b.ms[kText], file = o.ms[kFile] - b.ms[kFile],
                     peer = o.ms[kPeerCheck] - b.ms[kPeerCheck];
        std::printf("| %s | %.2f ms | %.2f ms | %.2f ms | %.2f | %.2f |\n", c.name.c_str(), text, file, peer,
                    ratio(text, peer), ratio(file, peer));
    }

    std::printf("\nA 3 KB event through the text call beside the peer that loads key and certificate from the\n"
                "store file for each event:\n\n");
    std::printf("| case | text call | peer+store | ratio |\n|---|---|---|---|\n");
    for (const Case& c : cases) {
        const Outcome& o = outcomes[c.name];
        if (!o.measured[kPeerStore]) continue;
        std::printf("| %s | %.3f ms | %.3f ms | %.2f |\n", c.name.c_str(), o.ms[kText], o.ms[kPeerStore],
                    ratio(o.ms[kText], o.ms[kPeerStore]));
    }
    std::printf("\npeak: each side's maximum resident size in a process of its own, its input included; held:\n"
                "resident size after the call returned and its output was freed, beyond what the process held\n"
                "before its input was made.\n");

    if (keep.empty()) fs::remove_all(p.dir);
    for (const auto& [name, o] : outcomes)
        if (o.failed) return 1;
    return 0;
}

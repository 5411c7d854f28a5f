/*
 * Provides digests, algorithm URIs, id extraction and text conversion for XML signatures. A digest
 * code is an index into one table that ties an OpenSSL digest name to its URI, and both lookups go
 * through it. Each hash starts a context, feeds it and finishes it, whether in one call, from a
 * stream or piecewise through TBcXMLDigestSink. A failing OpenSSL digest call ends in
 * EBcXMLSecurityError, so no partial digest is returned.
 */
#include "XmlSupport.h"

#include <openssl/evp.h>

#include <memory>
#include <vector>

#include "Utf8Encode.h"
#include "XmlErrors.h"

namespace esocial::engine {
namespace {

struct DigestRow {
    const char* openssl;
    const char16_t* uri;
};

// The row number is the digest code, so code 3 means SHA256. Reordering or removing rows would
// change the meaning of existing codes; new ones belong at the end.
constexpr DigestRow kDigests[] = {
    {"MD5", u"http://www.w3.org/2001/04/xmldsig-more#md5"},
    {"SHA1", u"http://www.w3.org/2000/09/xmldsig#sha1"},
    {"SHA224", u"http://www.w3.org/2001/04/xmldsig-more#sha224"},
    {"SHA256", u"http://www.w3.org/2001/04/xmlenc#sha256"},
    {"SHA384", u"http://www.w3.org/2001/04/xmldsig-more#sha384"},
    {"SHA512", u"http://www.w3.org/2001/04/xmlenc#sha512"},
    {"RIPEMD160", u"http://www.w3.org/2001/04/xmlenc#ripemd160"},
};
constexpr std::size_t kDigestCount = sizeof(kDigests) / sizeof(kDigests[0]);

struct CtxFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
using CtxPtr = std::unique_ptr<EVP_MD_CTX, CtxFree>;

// A started digest context for a code; errors of the crypto library become security errors.
CtxPtr StartDigest(TBcXMLDigestMethod code) {
    const EVP_MD* md = DigestEvpOf(code);
    CtxPtr ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), md, nullptr) != 1)
        throw EBcXMLSecurityError(kMsgHashNotSupported);
    return ctx;
}

// Returns raw octets, not hex. The context takes no more data afterwards until it is initialised
// again.
std::string FinishDigest(EVP_MD_CTX* ctx) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_DigestFinal_ex(ctx, out, &len) != 1) throw EBcXMLSecurityError(kMsgHashNotSupported);
    return std::string(reinterpret_cast<const char*>(out), len);
}

}  // namespace

const char* DigestAlgorithmOf(TBcXMLDigestMethod code) {
    if (code >= kDigestCount) throw EBcXMLSecurityError(kMsgHashNotSupported);
    return kDigests[code].openssl;
}

// The returned pointer belongs to OpenSSL and must not be freed. A known code can still throw here
// when the library does not offer that digest.
const EVP_MD* DigestEvpOf(TBcXMLDigestMethod code) {
    const EVP_MD* md = EVP_get_digestbyname(DigestAlgorithmOf(code));
    if (md == nullptr) throw EBcXMLSecurityError(kMsgHashNotSupported);
    return md;
}

std::string HashBytes(const void* data, std::size_t length, TBcXMLDigestMethod code) {
    CtxPtr ctx = StartDigest(code);
    // Empty input skips the update, so data may be null when length is 0; the result is then the
    // digest of no octets.
    if (length > 0 && EVP_DigestUpdate(ctx.get(), data, length) != 1)
        throw EBcXMLSecurityError(kMsgHashNotSupported);
    return FinishDigest(ctx.get());
}

std::string HashBytes(std::string_view octets, TBcXMLDigestMethod code) {
    return HashBytes(octets.data(), octets.size(), code);
}

// release() hands the context to the sink, whose destructor frees it. If StartDigest throws, its
// own smart pointer has already cleaned up.
TBcXMLDigestSink::TBcXMLDigestSink(TBcXMLDigestMethod code) : code_(code), ctx_(StartDigest(code).release()) {}

TBcXMLDigestSink::~TBcXMLDigestSink() { EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(ctx_)); }

void TBcXMLDigestSink::Write(std::string_view octets) {
    if (!octets.empty() && EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(ctx_), octets.data(), octets.size()) != 1)
        throw EBcXMLSecurityError(kMsgHashNotSupported);
}

// Drops whatever was written so far and keeps the same algorithm. Needed after Finish before the
// sink can be written to again.
void TBcXMLDigestSink::Restart() {
    if (EVP_DigestInit_ex(static_cast<EVP_MD_CTX*>(ctx_), DigestEvpOf(code_), nullptr) != 1)
        throw EBcXMLSecurityError(kMsgHashNotSupported);
}

std::string TBcXMLDigestSink::Finish() { return FinishDigest(static_cast<EVP_MD_CTX*>(ctx_)); }

// A count of 0 means up to the end of the stream; otherwise at most count octets are read from the
// current position. A count of 70000 takes 65536 and then 4464. A stream that ends sooner gives
// the digest of what it had, without an error.
std::string HashStream(std::istream& stream, TBcXMLDigestMethod code, std::uint64_t count) {
    CtxPtr ctx = StartDigest(code);
    std::vector<char> buffer(65536);
    std::uint64_t left = count;
    while (stream) {
        std::size_t want = buffer.size();
        if (count != 0 && left < want) want = static_cast<std::size_t>(left);
        // Reached only with a nonzero count that is used up; stopping here leaves the octets after
        // it unread.
        if (want == 0) break;
        stream.read(buffer.data(), static_cast<std::streamsize>(want));
        std::streamsize got = stream.gcount();
        if (got <= 0) break;
        if (EVP_DigestUpdate(ctx.get(), buffer.data(), static_cast<std::size_t>(got)) != 1)
            throw EBcXMLSecurityError(kMsgHashNotSupported);
        if (count != 0) left -= static_cast<std::uint64_t>(got);
    }
    // Reaching the end of the stream is the normal way out; let the caller go on using it.
    if (stream.eof()) stream.clear(stream.rdstate() & ~(std::ios::eofbit | std::ios::failbit));
    return FinishDigest(ctx.get());
}

// Same rule for count as the overload above. A read may return less than asked without ending the
// loop, so left is reduced by what really arrived.
std::string HashStream(TBcStream& stream, TBcXMLDigestMethod code, std::uint64_t count) {
    CtxPtr ctx = StartDigest(code);
    std::vector<char> buffer(65536);
    std::uint64_t left = count;
    for (;;) {
        int64_t want = static_cast<int64_t>(buffer.size());
        if (count != 0 && left < static_cast<std::uint64_t>(want)) want = static_cast<int64_t>(left);
        if (want == 0) break;
        int64_t got = stream.Read(buffer.data(), want);
        if (got <= 0) break;
        if (EVP_DigestUpdate(ctx.get(), buffer.data(), static_cast<std::size_t>(got)) != 1)
            throw EBcXMLSecurityError(kMsgHashNotSupported);
        if (count != 0) left -= static_cast<std::uint64_t>(got);
    }
    return FinishDigest(ctx.get());
}

// An unknown code gives empty text here, whereas DigestAlgorithmOf throws for it.
std::u16string DigestMethodURI(TBcXMLDigestMethod code) {
    if (code >= kDigestCount) return {};
    return kDigests[code].uri;
}

// The comparison is exact, case included. An unknown URI throws EBcXMLError, not the security
// error used by the hashing functions.
TBcXMLDigestMethod DigestMethodFromURI(std::u16string_view uri) {
    for (std::size_t i = 0; i < kDigestCount; ++i)
        if (uri == kDigests[i].uri) return static_cast<TBcXMLDigestMethod>(i);
    throw EBcXMLError(kMsgHashNotSupported);
}

std::u16string CanonicalizationURI(TBcXMLCanonicalizationMethod method) {
    switch (method) {
        case xcmCanon:
        case xcmCanonComment:
        case xcmExclCanon:
        case xcmExclCanonComment:
        case xcmMinCanon:
            return WidenAscii(CanonicalizationMethodIdentifier(method));
        default:
            throw EBcXMLSecurityError(kMsgBadCanonicalizationMethod);
    }
}

TBcXMLCanonicalizationMethod CanonicalizationFromURI(std::u16string_view uri) {
    // With no URI given, canonical XML without comments is the default.
    if (uri.empty()) return xcmCanon;
    if (CanonicalXmlURI().Matches(uri)) return xcmCanon;
    if (CanonicalXmlWithCommentsURI().Matches(uri)) return xcmCanonComment;
    if (uri == WidenAscii(kMinimalCanonicalizationURI)) return xcmMinCanon;
    if (ExclusiveCanonicalXmlURI().Matches(uri)) return xcmExclCanon;
    if (ExclusiveCanonicalXmlWithCommentsURI().Matches(uri)) return xcmExclCanonComment;
    throw EBcXMLSecurityError(kMsgBadCanonicalizationMethod);
}

// Accepts a bare "#abc" and the form "#xpointer(id('abc'))"; both give "abc". In the second the
// text up to the first ')' is 'abc' with its quotes, which the loop removes. An empty URI gives an
// empty id, and any other that lacks the leading '#' throws.
std::u16string ExtractIdFromURI(std::u16string_view uri) {
    if (uri.empty()) return {};
    if (uri.front() != u'#') throw EBcXMLError(kMsgBadLocalUri);
    std::u16string_view rest = uri.substr(1);
    constexpr std::u16string_view kXPointer = u"xpointer(id(";
    if (rest.substr(0, kXPointer.size()) != kXPointer) return std::u16string(rest);
    std::u16string_view inner = rest.substr(kXPointer.size());
    std::size_t close = inner.find(u')');
    std::u16string_view idText = close == std::u16string_view::npos ? inner : inner.substr(0, close);
    if (idText.empty()) throw EBcXMLError("");
    std::u16string id;
    for (char16_t c : idText)
        if (c != u'\'' && c != u'"') id.push_back(c);
    return id;
}

// Octets 00 00 01 00 become 01 00, as zeros after the first other octet stay. Input made of zeros
// alone gives an empty string.
std::string StripLeadingZeroBytes(std::string_view octets) {
    std::size_t i = octets.find_first_not_of('\0');
    return i == std::string_view::npos ? std::string() : std::string(octets.substr(i));
}

// Also strips octets of value zero; the digit '0' is left alone.
std::string StripLeadingZeroText(std::string_view text) { return StripLeadingZeroBytes(text); }

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    AppendUtf8Text(out, text);
    return out;
}

void AppendUtf8Text(std::string& out, std::u16string_view text, char32_t lone) {
    if (text.empty()) return;
    // The ASCII it starts with goes across at one octet per unit; the rest, when there is any,
    // gets its exact room when it is long and the most it could need when it is short.
    const std::size_t at = out.size();
    out.resize(at + text.size());
    char* d = out.data() + at;
    const char16_t* s = text.data();
    const char16_t* end = s + text.size();
    utf8_detail::CopyAscii(d, s, end);
    // Kept as an offset because the next resize may move the buffer and leave d dangling.
    const std::size_t done = static_cast<std::size_t>(d - out.data());
    if (s == end) return;
    const std::size_t rest = static_cast<std::size_t>(end - s);
    // Short tails take the worst-case room and skip a counting pass; long ones are measured first.
    // The measuring and encoding calls must get the same lone value, or the size may not fit what
    // is written.
    out.resize(done + (rest > 1024 ? Utf8Length(s, end, lone) : rest * kUtf8PerUnit));
    d = EncodeUtf8(out.data() + done, s, end, lone);
    // Cuts off the room that was reserved but not used.
    out.resize(static_cast<std::size_t>(d - out.data()));
}

std::u16string FromUtf8(std::string_view octets) {
    std::u16string out;
    // Enough for any input: each octet yields at most one unit, and a four-octet sequence only
    // two.
    out.reserve(octets.size());
    std::size_t i = 0;
    while (i < octets.size()) {
        unsigned char b = static_cast<unsigned char>(octets[i]);
        char32_t cp = 0xFFFD;
        std::size_t len = 1;
        if (b < 0x80) {
            cp = b;
        } else {
            std::size_t need = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
            // A sequence cut off by the end of the input fails this test, so the octets behind it
            // are never read.
            if (need != 0 && i + need <= octets.size()) {
                char32_t v = b & (need == 2 ? 0x1F : need == 3 ? 0x0F : 0x07);
                bool ok = true;
                for (std::size_t k = 1; k < need; ++k) {
                    unsigned char n = static_cast<unsigned char>(octets[i + k]);
                    if ((n & 0xC0) != 0x80) { ok = false; break; }
                    // Each continuation octet adds six bits: E2 82 AC goes from 2 to 0x82 to
                    // 0x20AC, the euro sign.
                    v = (v << 6) | (n & 0x3F);
                }
                // The smallest value that needs this length, so overlong forms are refused: E0 80
                // 80 yields 0, below 0x800.
                char32_t minimum = need == 2 ? 0x80 : need == 3 ? 0x800 : 0x10000;
                if (ok && v >= minimum && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) {
                    cp = v;
                    // Only an accepted sequence moves on by its full length. Otherwise cp stays
                    // U+FFFD and len stays 1, so decoding resumes at the very next octet and E2 41
                    // gives U+FFFD and then "A".
                    len = need;
                }
            }
        }
        if (cp >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return out;
}

std::u16string WidenAscii(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    // The unsigned step prevents sign extension where char is signed: octet E9 becomes 0x00E9, not
    // 0xFFE9.
    for (char c : text) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return out;
}

std::string NarrowAscii(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    // The loss is visible and keeps the length: each unit outside ASCII becomes one '?', so a
    // surrogate pair gives two.
    for (char16_t c : text) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

}  // namespace esocial::engine

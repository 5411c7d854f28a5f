/*
 * Turns octets into single-line Base64 and back, for 8-bit and UTF-16 text alike. Every decoding
 * entry runs through one template that gathers four significant characters at a time and reports
 * bad input as false, which the DecodeBase64 forms turn into EBcXMLError. Encoding is done once in
 * 8-bit form and widened for UTF-16.
 */
#include "XmlBase64.h"

#include "XmlErrors.h"

namespace esocial::engine {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int SextetOf(char32_t c) {
    if (c >= 'A' && c <= 'Z') return static_cast<int>(c - 'A');
    if (c >= 'a' && c <= 'z') return static_cast<int>(c - 'a') + 26;
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0') + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool IsXmlSpace(char32_t c) { return c == 0x20 || c == 0x09 || c == 0x0D || c == 0x0A; }

// On false, out may already hold octets from earlier quanta, so callers must not use it.
template <typename CharT>
bool DecodeInto(std::basic_string_view<CharT> text, std::string& out) {
    out.clear();
    // Four significant characters give at most three octets, so this is never too small, and white
    // space only makes it larger than needed.
    out.reserve(text.size() / 4 * 3);
    unsigned quantum[4];
    int filled = 0;
    int padding = 0;  // "=" seen in the current quantum
    bool finished = false;  // a padded quantum closed the data
    for (CharT ch : text) {
        char32_t c = static_cast<char32_t>(static_cast<std::make_unsigned_t<CharT>>(ch));
        if (IsXmlSpace(c)) continue;
        if (finished) return false;  // anything significant after the padding
        if (c == '=') {
            // Padding may only fill the last one or two places of a quantum.
            if (filled < 2) return false;
            ++padding;
            quantum[filled++] = 0;
        } else {
            int v = SextetOf(c);
            if (v < 0 || padding > 0) return false;
            quantum[filled++] = static_cast<unsigned>(v);
        }
        if (filled == 4) {
            // "TWE=" gives 19, 22, 4 and 0, so bits is 0x4D6100; one padding drops the last octet
            // and leaves "Ma".
            unsigned bits = (quantum[0] << 18) | (quantum[1] << 12) | (quantum[2] << 6) | quantum[3];
            out.push_back(static_cast<char>((bits >> 16) & 0xFF));
            if (padding < 2) out.push_back(static_cast<char>((bits >> 8) & 0xFF));
            if (padding < 1) out.push_back(static_cast<char>(bits & 0xFF));
            if (padding > 0) finished = true;
            filled = 0;
            padding = 0;
        }
    }
    // An unfinished quantum, such as "TWE" without its "=", fails here, while empty text passes.
    return filled == 0;
}

}  // namespace

std::string EncodeBase64Octets(std::string_view octets) {
    std::string out;
    out.reserve((octets.size() + 2) / 3 * 4);
    size_t i = 0;
    // Going through unsigned char keeps octets from 0x80 up from being sign-extended over their
    // neighbours in bits.
    auto byte = [&](size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(octets[k])); };
    for (; i + 3 <= octets.size(); i += 3) {
        unsigned bits = (byte(i) << 16) | (byte(i + 1) << 8) | byte(i + 2);
        out.push_back(kAlphabet[(bits >> 18) & 63]);
        out.push_back(kAlphabet[(bits >> 12) & 63]);
        out.push_back(kAlphabet[(bits >> 6) & 63]);
        out.push_back(kAlphabet[bits & 63]);
    }
    size_t rest = octets.size() - i;
    if (rest > 0) {
        // The missing octets count as zero: "M" (0x4D) gives sextets 19 and 16, so "TQ==".
        unsigned bits = byte(i) << 16;
        if (rest == 2) bits |= byte(i + 1) << 8;
        out.push_back(kAlphabet[(bits >> 18) & 63]);
        out.push_back(kAlphabet[(bits >> 12) & 63]);
        out.push_back(rest == 2 ? kAlphabet[(bits >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

std::u16string EncodeBase64(std::string_view octets) {
    std::string ascii = EncodeBase64Octets(octets);
    return std::u16string(ascii.begin(), ascii.end());
}

bool TryDecodeBase64(std::u16string_view text, std::string& out) { return DecodeInto(text, out); }

std::string DecodeBase64(std::u16string_view text) {
    std::string out;
    if (!DecodeInto(text, out)) throw EBcXMLError(kMsgDecodeBase64Failed);
    return out;
}

std::string DecodeBase64(std::string_view text) {
    std::string out;
    if (!DecodeInto(text, out)) throw EBcXMLError(kMsgDecodeBase64Failed);
    return out;
}

}  // namespace esocial::engine

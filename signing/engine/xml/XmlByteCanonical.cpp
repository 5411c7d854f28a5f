#include "XmlByteCanonical.h"

#include "BcXMLDOM.h"
#include "Utf8Encode.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace esocial::engine {

namespace {

constexpr std::string_view kSignatureNamespace = "http://www.w3.org/2000/09/xmldsig#";
constexpr std::string_view kXmlNamespaceUri = "http://www.w3.org/XML/1998/namespace";
constexpr std::string_view kXmlnsNamespaceUri = "http://www.w3.org/2000/xmlns/";

// Bytes of character data that stand for themselves in the canonical form: printable ASCII but
// "&", "<", ">" (and "]", looked at for "]]>"), with tab and line feed.
constexpr std::array<bool, 256> kPlainText = [] {
    std::array<bool, 256> t{};
    for (int c = 0x20; c < 0x80; ++c) t[c] = c != '&' && c != '<' && c != '>' && c != ']';
    t['\t'] = t['\n'] = true;
    return t;
}();
// Bytes of an attribute value that need nothing: printable ASCII but "&", "<" and the quotes.
constexpr std::array<bool, 256> kPlainValue = [] {
    std::array<bool, 256> t{};
    for (int c = 0x20; c < 0x80; ++c) t[c] = c != '&' && c != '<' && c != '"' && c != '\'';
    return t;
}();

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-'; }

// Whether the code point is a character XML allows.
bool IsXmlChar(uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// The UTF-8 form of one code point, made in `room`.
std::string_view Utf8Of(uint32_t c, char (&room)[4]) {
    return std::string_view(room, static_cast<std::size_t>(utf8_detail::Put(room, c) - room));
}

// The length of the well-formed UTF-8 character of an XML character at `p` (a byte of 0x80 or
// more), or 0.
std::size_t Utf8Char(const unsigned char* p, std::size_t left) {
    const unsigned c = p[0];
    auto cont = [&](std::size_t i) { return i < left && (p[i] & 0xC0) == 0x80; };
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(1) || !cont(2)) return 0;
        const uint32_t cp = ((c & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
        return cp >= 0x800 && IsXmlChar(cp) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3)) return 0;
        const uint32_t cp = ((c & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
        return cp >= 0x10000 && cp <= 0x10FFFF ? 4 : 0;
    }
    return 0;
}

// A reference at `s` (just after "&"): the code point it stands for and its length up to and
// with ";", or 0 for anything but the predefined entities and character references.
std::size_t Reference(std::string_view s, uint32_t& c) {
    static constexpr std::pair<std::string_view, char> kNamed[] = {
        {"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}, {"quot;", '"'}, {"apos;", '\''}};
    for (const auto& [name, value] : kNamed)
        if (s.substr(0, name.size()) == name) {
            c = static_cast<unsigned char>(value);
            return name.size();
        }
    if (s.empty() || s[0] != '#') return 0;
    const bool hex = s.size() > 1 && s[1] == 'x';
    const std::size_t digits = hex ? 2 : 1;
    const std::size_t end = s.find(';', digits);
    uint32_t value = 0;
    if (end == std::string_view::npos || !CharReferenceDigits(s.substr(digits, end - digits), hex, value) ||
        !IsXmlChar(value))
        return 0;
    c = value;
    return end + 1;
}

struct Give {};  // thrown inside to give up: the document is not one this reads

struct Attribute {
    std::size_t name, nameLength;    // offsets in the bytes
    std::size_t value, valueLength;  // offsets in the bytes (plain) or in the decoded values
    bool plain;                      // the value as written is its canonical form
};

struct Binding {
    std::string prefix, uri;
};

struct Open {
    std::size_t name, nameLength;  // offsets in the bytes
    std::size_t bindings;          // the bindings below this element's own
};

enum class Phase { Start, Prolog, Content, Epilog, Done };

}  // namespace

struct TBcXMLByteCanonicalizer::State {
    explicit State(TBcXMLOctetSink& s) : sink(s), buffer(new char[kBuffer]) {}

    // The canonical octets go out through a buffer of their own.
    static constexpr std::size_t kBuffer = 65536;
    TBcXMLOctetSink& sink;
    std::unique_ptr<char[]> buffer;
    std::size_t used = 0;
    [[gnu::always_inline]] void Put(char c) {
        if (used == kBuffer) Flush();
        buffer[used++] = c;
    }
    [[gnu::always_inline]] void Put(std::string_view octets) {
        // Names and markup are short: they go across in two overlapping words, not a call.
        if (octets.size() >= 8 && octets.size() <= 16 && kBuffer - used >= 16) {
            std::uint64_t head, tail;
            std::memcpy(&head, octets.data(), 8);
            std::memcpy(&tail, octets.data() + octets.size() - 8, 8);
            std::memcpy(buffer.get() + used, &head, 8);
            std::memcpy(buffer.get() + used + octets.size() - 8, &tail, 8);
            used += octets.size();
            return;
        }
        PutLong(octets);
    }
    void PutLong(std::string_view octets) {
        if (kBuffer - used < octets.size()) {
            Flush();
            if (octets.size() > kBuffer) {
                sink.Write(octets);
                return;
            }
        }
        std::memcpy(buffer.get() + used, octets.data(), octets.size());
        used += octets.size();
    }
    std::string_view b;
    std::size_t pos = 0;
    bool whole = false;
    Phase phase = Phase::Start;
    std::vector<Open> open;
    std::vector<Binding> bindings;
    std::vector<Attribute> attributes, declarations;
    std::string values;
    std::size_t rootStart = 0, rootEnd = 0, rootName = 0, rootNameLength = 0;
    std::size_t signatureStart = 0, signatureEnd = 0;
    std::size_t skipDepth = 0;  // the depth of the signature while inside it, else 0
    bool signatureFound = false;

    struct Incomplete {};  // thrown inside when a token goes past the bytes received so far

    char At(std::size_t i) const {
        if (i >= b.size()) throw Incomplete{};
        return b[i];
    }
    bool Skipping() const { return skipDepth != 0; }
    void Flush() {
        if (used != 0) sink.Write(std::string_view(buffer.get(), used));
        used = 0;
    }

    // A qualified name at `i`: its end. ASCII names with at most one colon, between two parts.
    std::size_t Name(std::size_t i) const {
        if (!IsNameStart(At(i))) throw Give{};
        ++i;
        bool colon = false;
        for (;; ++i) {
            const char c = At(i);
            if (IsNameChar(c)) continue;
            if (c == ':' && !colon) {
                colon = true;
                if (!IsNameStart(At(i + 1))) throw Give{};
                continue;
            }
            if (static_cast<unsigned char>(c) >= 0x80) throw Give{};
            return i;
        }
    }
    std::size_t SkipSpace(std::size_t i) const {
        while (IsSpace(At(i))) ++i;
        return i;
    }
    std::string_view Bytes(std::size_t at, std::size_t length) const { return b.substr(at, length); }
    // The length of the character past ASCII at `i` (ending before `to`); gives up on bytes that
    // are not a well-formed UTF-8 XML character.
    std::size_t CharAt(std::size_t i, std::size_t to) const {
        const std::size_t length = Utf8Char(reinterpret_cast<const unsigned char*>(b.data()) + i, to - i);
        if (length == 0) throw Give{};
        return length;
    }
    // The code point of the reference at `i` ("&", ending before `to`), `i` moved past it; gives
    // up on anything but the predefined entities and character references.
    uint32_t ReferenceAt(std::size_t& i, std::size_t to) const {
        uint32_t cp = 0;
        const std::size_t length = Reference(b.substr(i + 1, to - i - 1), cp);
        if (length == 0) throw Give{};
        i += 1 + length;
        return cp;
    }

    // The value between the quotes at [from, to), decoded (references replaced, white space
    // characters made blanks as the parser does), appended to `values`.
    void DecodeValue(std::size_t from, std::size_t to) {
        const auto* p = reinterpret_cast<const unsigned char*>(b.data());
        std::size_t i = from;
        while (i < to) {
            const std::size_t run = i;
            while (i < to && kPlainValue[p[i]]) ++i;
            values.append(b.data() + run, i - run);
            if (i == to) break;
            const unsigned char c = p[i];
            if (c == '&') {
                char room[4];
                values.append(Utf8Of(ReferenceAt(i, to), room));
            } else if (c == '"' || c == '\'') {
                values += static_cast<char>(c);  // the other quote
                ++i;
            } else if (c == '\t' || c == '\n') {
                values += ' ';
                ++i;
            } else if (c == '\r') {
                values += ' ';
                i += i + 1 < to && p[i + 1] == '\n' ? 2 : 1;
            } else if (c >= 0x80) {
                const std::size_t length = CharAt(i, to);
                values.append(b.data() + i, length);
                i += length;
            } else {
                throw Give{};  // "<" or a control character
            }
        }
    }

    // Escapes a decoded attribute value into the output.
    void PutValue(std::string_view v) {
        std::size_t i = 0;
        while (i < v.size()) {
            const std::size_t run = i;
            while (i < v.size()) {
                const char c = v[i];
                if (c == '&' || c == '<' || c == '"' || c == '\t' || c == '\n' || c == '\r') break;
                ++i;
            }
            Put(v.substr(run, i - run));
            if (i == v.size()) break;
            switch (v[i++]) {
                case '&': Put("&amp;"); break;
                case '<': Put("&lt;"); break;
                case '"': Put("&quot;"); break;
                case '\t': Put("&#x9;"); break;
                case '\n': Put("&#xA;"); break;
                default: Put("&#xD;"); break;
            }
        }
    }

    // The namespace bound to `prefix` by the bindings below `limit` ("" for none).
    std::string_view Bound(std::string_view prefix, std::size_t limit) const {
        for (std::size_t k = limit; k-- > 0;)
            if (bindings[k].prefix == prefix) return bindings[k].uri;
        return {};
    }

    std::string_view Value(const Attribute& a) const {
        return a.plain ? b.substr(a.value, a.valueLength) : std::string_view(values).substr(a.value, a.valueLength);
    }
    void PutAttribute(const Attribute& a) {
        Put(' ');
        Put(AttributeName(a));
        Put("=\"");
        if (a.plain) Put(Value(a));
        else PutValue(Value(a));
        Put('"');
    }
    // Whether the value as written at [from, to) is its own canonical form: printable ASCII
    // without references or quotes, and characters past ASCII (which are checked).
    bool PlainValue(std::size_t from, std::size_t to) const {
        const auto* p = reinterpret_cast<const unsigned char*>(b.data());
        for (std::size_t i = from; i < to;) {
            if (p[i] >= 0x80) i += CharAt(i, to);
            else if (kPlainValue[p[i]]) ++i;
            else return false;
        }
        return true;
    }
    std::string_view AttributeName(const Attribute& a) const { return Bytes(a.name, a.nameLength); }

    void StartTag() {
        const std::size_t start = pos;
        const std::size_t nameEnd = Name(pos + 1);
        attributes.clear();
        declarations.clear();
        values.clear();
        std::size_t i = nameEnd;
        bool empty = false;
        for (;;) {
            const std::size_t after = SkipSpace(i);
            const char c = At(after);
            if (c == '>') {
                i = after + 1;
                break;
            }
            if (c == '/') {
                if (At(after + 1) != '>') throw Give{};
                i = after + 2;
                empty = true;
                break;
            }
            if (after == i) throw Give{};  // attributes stand apart from what goes before them
            const std::size_t attributeEnd = Name(after);
            std::size_t at = SkipSpace(attributeEnd);
            if (At(at) != '=') throw Give{};
            at = SkipSpace(at + 1);
            const char quote = At(at);
            if (quote != '"' && quote != '\'') throw Give{};
            const void* close = std::memchr(b.data() + at + 1, quote, b.size() - at - 1);
            if (close == nullptr) throw Incomplete{};
            const std::size_t valueEnd = static_cast<std::size_t>(static_cast<const char*>(close) - b.data());
            Attribute a{after, attributeEnd - after, at + 1, valueEnd - at - 1, PlainValue(at + 1, valueEnd)};
            if (!a.plain) {
                const std::size_t decoded = values.size();
                DecodeValue(at + 1, valueEnd);
                a.value = decoded;
                a.valueLength = values.size() - decoded;
            }
            const std::string_view name = AttributeName(a);
            if (name == "xmlns" || name.starts_with("xmlns:")) declarations.push_back(a);
            else if (name.find(':') != std::string_view::npos) throw Give{};  // prefixed attributes: the parser's
            else attributes.push_back(a);
            i = valueEnd + 1;
        }
        // Taken whole: from here on nothing is waited for.
        const std::string_view qname = Bytes(start + 1, nameEnd - start - 1);
        auto byName = [&](const Attribute& x, const Attribute& y) { return AttributeName(x) < AttributeName(y); };
        std::sort(attributes.begin(), attributes.end(), byName);
        std::sort(declarations.begin(), declarations.end(), byName);
        for (std::size_t k = 1; k < attributes.size(); ++k)
            if (AttributeName(attributes[k]) == AttributeName(attributes[k - 1])) throw Give{};
        for (std::size_t k = 1; k < declarations.size(); ++k)
            if (AttributeName(declarations[k]) == AttributeName(declarations[k - 1])) throw Give{};

        const std::size_t below = bindings.size();
        for (const Attribute& d : declarations) {
            const std::string_view name = AttributeName(d);
            const std::string_view prefix = name.size() > 5 ? name.substr(6) : std::string_view();
            const std::string_view uri = Value(d);
            if (prefix == "xml" || prefix == "xmlns" || (!prefix.empty() && uri.empty()) || uri == kXmlNamespaceUri ||
                uri == kXmlnsNamespaceUri)
                throw Give{};
            bindings.push_back({std::string(prefix), std::string(uri)});
        }
        if (const std::size_t colon = qname.find(':'); colon != std::string_view::npos) {
            const std::string_view prefix = qname.substr(0, colon);
            if (prefix == "xml" || prefix == "xmlns" || Bound(prefix, bindings.size()).empty()) throw Give{};
        }

        if (phase == Phase::Prolog) {
            phase = Phase::Content;
            rootStart = start;
            rootEnd = i;
            rootName = start + 1;
            rootNameLength = qname.size();
        } else if (open.size() == 1 && !Skipping() && qname == "Signature" &&
                   Bound("", bindings.size()) == kSignatureNamespace) {
            if (signatureFound) throw Give{};  // more than one: the parser's
            signatureFound = true;
            signatureStart = start;
            skipDepth = open.size() + 1;
        }

        if (!Skipping()) {
            Put('<');
            Put(qname);
            for (const Attribute& d : declarations) {
                const std::string_view name = AttributeName(d);
                const std::string_view prefix = name.size() > 5 ? name.substr(6) : std::string_view();
                // A declaration its parent already makes is left out; so is an empty default
                // one where no default namespace stands.
                if (Bound(prefix, below) == Value(d)) continue;
                PutAttribute(d);
            }
            for (const Attribute& a : attributes) PutAttribute(a);
            Put('>');
        }
        pos = i;
        if (empty) {
            EndElement(start + 1, qname.size(), i, below);
        } else {
            open.push_back({start + 1, qname.size(), below});
        }
    }

    // Closes the element named at [name, name + length) whose tags end at `end`.
    void EndElement(std::size_t name, std::size_t length, std::size_t end, std::size_t below) {
        if (!Skipping()) {
            Put("</");
            Put(Bytes(name, length));
            Put('>');
        }
        bindings.resize(below);
        if (Skipping() && skipDepth == open.size() + 1) {
            skipDepth = 0;
            signatureEnd = end;
        }
        if (open.empty()) phase = Phase::Epilog;
    }

    void EndTag() {
        const std::size_t nameEnd = Name(pos + 2);
        const std::size_t close = SkipSpace(nameEnd);
        if (At(close) != '>') throw Give{};
        const Open top = open.back();
        if (Bytes(pos + 2, nameEnd - pos - 2) != Bytes(top.name, top.nameLength)) throw Give{};
        open.pop_back();
        pos = close + 1;
        EndElement(top.name, top.nameLength, pos, top.bindings);
    }

    // Character data up to the next "<".
    void Text() {
        const void* lt = std::memchr(b.data() + pos, '<', b.size() - pos);
        if (lt == nullptr) throw Incomplete{};
        const std::size_t end = static_cast<std::size_t>(static_cast<const char*>(lt) - b.data());
        const auto* p = reinterpret_cast<const unsigned char*>(b.data());
        const bool put = !Skipping();
        std::size_t i = pos;
        while (i < end) {
            const std::size_t run = i;
            while (i < end && kPlainText[p[i]]) ++i;
            if (put) Put(b.substr(run, i - run));
            if (i == end) break;
            const unsigned char c = p[i];
            if (c == '&') {
                const uint32_t cp = ReferenceAt(i, end);
                if (put) {
                    if (cp == '&') Put("&amp;");
                    else if (cp == '<') Put("&lt;");
                    else if (cp == '>') Put("&gt;");
                    else if (cp == '\r') Put("&#xD;");
                    else {
                        char room[4];
                        PutLong(Utf8Of(cp, room));
                    }
                }
            } else if (c == '>') {
                if (i >= pos + 2 && p[i - 1] == ']' && p[i - 2] == ']') throw Give{};
                if (put) Put("&gt;");
                ++i;
            } else if (c == ']') {
                if (put) Put(']');
                ++i;
            } else if (c == '\r') {
                if (put) Put('\n');
                i += i + 1 < end && p[i + 1] == '\n' ? 2 : 1;
            } else if (c >= 0x80) {
                const std::size_t length = CharAt(i, end);
                if (put) Put(b.substr(i, length));
                i += length;
            } else {
                throw Give{};  // a control character
            }
        }
        pos = end;
    }

    // A comment at `pos` ("<!--"): checked, and left out of the canonical form.
    void Comment() {
        if (At(pos + 2) != '-' || At(pos + 3) != '-') throw Give{};  // a section or a declaration: the parser's
        const std::size_t from = pos + 4;
        const std::size_t dashes = b.find("--", from);
        if (dashes == std::string_view::npos) throw Incomplete{};
        if (At(dashes + 2) != '>') throw Give{};  // "--" inside a comment
        const auto* p = reinterpret_cast<const unsigned char*>(b.data());
        for (std::size_t i = from; i < dashes;) {
            const unsigned char c = p[i];
            if (c >= 0x80) {
                i += CharAt(i, dashes);
            } else {
                if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') throw Give{};
                ++i;
            }
        }
        pos = dashes + 3;
    }

    void Prolog() {
        if (phase == Phase::Start) {
            if (b.size() < 3 && !whole) throw Incomplete{};
            if (b.substr(0, 3) == "\xEF\xBB\xBF") pos = 3;
            if (b.substr(pos, 5) == "<?xml" || (b.size() - pos < 5 && std::string_view("<?xml").starts_with(b.substr(pos)) && !whole)) {
                const std::size_t end = b.find("?>", pos);
                if (end == std::string_view::npos) throw Incomplete{};
                const std::string_view declaration = b.substr(pos, end + 2 - pos);
                if (declaration != "<?xml version=\"1.0\" encoding=\"utf-8\"?>" &&
                    declaration != "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" && declaration != "<?xml version=\"1.0\"?>")
                    throw Give{};
                pos = end + 2;
            }
            phase = Phase::Prolog;
        }
        for (;;) {
            pos = SkipSpace(pos);
            const char next = At(pos + 1);
            if (At(pos) != '<' || next == '?' || next == '/') throw Give{};
            if (next != '!') break;
            Comment();
        }
        StartTag();
    }

    void Step() {
        switch (phase) {
            case Phase::Start:
            case Phase::Prolog: Prolog(); return;
            case Phase::Content:
                if (At(pos) != '<') return Text();
                if (At(pos + 1) == '/') return EndTag();
                if (b[pos + 1] == '!') return Comment();
                if (b[pos + 1] == '?') throw Give{};  // instructions: the parser's
                return StartTag();
            case Phase::Epilog:
                while (pos < b.size() && IsSpace(b[pos])) ++pos;
                if (pos == b.size()) throw Incomplete{};
                if (b[pos] != '<' || At(pos + 1) != '!') throw Give{};
                return Comment();
            case Phase::Done: return;
        }
    }
};

TBcXMLByteCanonicalizer::TBcXMLByteCanonicalizer(TBcXMLOctetSink& sink) : FState(std::make_unique<State>(sink)) {}

TBcXMLByteCanonicalizer::~TBcXMLByteCanonicalizer() = default;

TBcXMLByteCanonicalizer::TStep TBcXMLByteCanonicalizer::Feed(std::string_view bytes, bool whole) {
    State& s = *FState;
    if (s.phase == Phase::Done) return TStep::Done;
    s.b = bytes;
    s.whole = whole;
    try {
        for (;;) {
            try {
                s.Step();
            } catch (const State::Incomplete&) {
                if (!whole) return TStep::More;
                // Whole, the document ends well only after its element, with nothing cut short.
                if (s.phase != Phase::Epilog || !s.signatureFound || s.pos != bytes.size()) return TStep::GaveUp;
                s.Flush();
                s.phase = Phase::Done;
                return TStep::Done;
            }
        }
    } catch (const Give&) {
        return TStep::GaveUp;
    }
}

std::string_view TBcXMLByteCanonicalizer::RootStartTag() const {
    return FState->b.substr(FState->rootStart, FState->rootEnd - FState->rootStart);
}

std::string_view TBcXMLByteCanonicalizer::RootName() const {
    return FState->b.substr(FState->rootName, FState->rootNameLength);
}

std::string_view TBcXMLByteCanonicalizer::SignatureBytes() const {
    return FState->b.substr(FState->signatureStart, FState->signatureEnd - FState->signatureStart);
}

}  // namespace esocial::engine

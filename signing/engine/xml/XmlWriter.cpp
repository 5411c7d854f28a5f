#include "XmlWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "CharsetRegistry.h"
#include "XmlCodec.h"
#include "XmlErrors.h"
#include "XmlLimits.h"
#include "XmlNamespaceScope.h"
#include "XmlSupport.h"
#include "SpareBuffer.h"
#include "Utf8Encode.h"

namespace esocial::engine {
namespace {

constexpr std::u16string_view kXmlns = u"xmlns";
constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

std::u16string HexText(char32_t value) {
    std::u16string out;
    do {
        out.insert(out.begin(), kHexDigits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    return out;
}

void AppendCodePoint(std::u16string& out, char32_t cp) {
    if (cp >= 0x10000 && cp <= 0x10FFFF) {
        out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

// Strings compared by code point (the order of UTF-8 bytes), as canonical XML sorts.
bool CodePointLess(std::u16string_view a, std::u16string_view b) {
    auto key = [](char16_t c) -> unsigned {
        // Units U+E000..U+FFFF sort above the surrogates that encode U+10000 and up.
        if (c >= 0xD800 && c <= 0xDFFF) return c + 0x2000u;
        if (c >= 0xE000) return c - 0x800u;
        return c;
    };
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return key(a[i]) < key(b[i]);
    return a.size() < b.size();
}

bool IsDeclaration(const TBcXMLDOMAttr* a) { return a->Prefix() == kXmlns; }

// Equal texts, compared a block at a time (names and URIs are compared for every element).
bool SameText(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && (a.data() == b.data() || std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0);
}

// Whether `prefix` is bound to `uri` in `scope` (as scope.Lookup(prefix) == uri, without a copy).
bool BoundTo(const TBcXMLNamespaceScope& scope, const std::u16string& prefix, const std::u16string& uri) {
    if (const std::u16string* bound = scope.Find(prefix)) return SameText(*bound, uri);
    if (prefix == u"xml") return SameText(kXMLNamespace, uri);
    return uri.empty();
}

// The canonical order of attributes: namespace declarations by declared prefix (the default one
// first), then the others by namespace URI (none first) and local name.
bool CanonicalAttrLess(const TBcXMLDOMAttr* a, const TBcXMLDOMAttr* b) {
    bool da = IsDeclaration(a), db = IsDeclaration(b);
    if (da != db) return da;
    if (!da && a->NamespaceURI() != b->NamespaceURI()) return CodePointLess(a->NamespaceURI(), b->NamespaceURI());
    if (a->LocalName() != b->LocalName()) return CodePointLess(a->LocalName(), b->LocalName());
    return CodePointLess(a->Prefix(), b->Prefix());
}

// Name written for an attribute: "prefix:local" when both are present, else them joined.
std::u16string AttributeName(const TBcXMLDOMAttr* a) {
    if (!a->Prefix().empty() && !a->LocalName().empty()) return a->Prefix() + u":" + a->LocalName();
    return a->Prefix() + a->LocalName();
}

// The reference text of an entity reference node (the name for nodes made without a value).
std::u16string ReferenceText(const TBcXMLDOMNode* n) {
    std::u16string v = n->GetNodeValue();
    return v.empty() ? n->NodeName() : v;
}

bool WritesComments(TBcXMLCanonicalizationMethod mode) { return mode != xcmCanon && mode != xcmExclCanon; }

// A block a finished output left on this thread, for the next one (see Utf8Output).
std::string& SpareBlock() {
    thread_local std::string spare;
    return spare;
}

// UTF-8 made as the writer goes, with no UTF-16 text in between: either into a block of the
// output's own, handed on each time it fills, or straight into the string the octets end up in.
// A surrogate pair cut between two writes is joined; a unit without its partner is written as
// `lone`. The block is the one the last output of the thread left, and goes to the next.
class Utf8Output : public TBcXMLOutput {
public:
    ~Utf8Output() override {
        if (direct_) bytes_->resize(used_);
        KeepSpare(block_, SpareBlock(), kSpareBlock);
    }
    bool CanEncode(char32_t cp) const override { return cp <= 0x10FFFF; }
    void Write(std::u16string_view text) override { Append(text); }
    void Append(std::u16string_view text) {
        if (text.empty()) return;
        if (pending_ != 0) {
            const char16_t pair[2] = {pending_, text[0]};
            pending_ = 0;
            const bool joined = IsLowSurrogate(text[0]);
            Encode(std::u16string_view(pair, joined ? 2 : 1));
            if (joined) text.remove_prefix(1);
            if (text.empty()) return;
        }
        if (IsHighSurrogate(text.back())) {
            pending_ = text.back();
            text.remove_suffix(1);
        }
        // A long text goes in slices, so that a block stays near its size.
        while (text.size() > kSlice) {
            std::size_t n = kSlice;
            if (IsHighSurrogate(text[n - 1])) --n;
            Encode(text.substr(0, n));
            text.remove_prefix(n);
        }
        Encode(text);
    }
    void Append(char16_t unit) {
        if (pending_ != 0 || unit >= 0x80) {
            Append(std::u16string_view(&unit, 1));
            return;
        }
        *Room(1) = static_cast<char>(unit);
        ++used_;
        if (!direct_ && used_ >= kBlock) Emit();
    }
    // Octets ready in UTF-8 (markup of the writer's own).
    void AppendOctets(std::string_view octets) {
        if (pending_ != 0) {
            Encode(std::u16string_view(&pending_, 1));
            pending_ = 0;
        }
        AppendBytes(octets);
        if (!direct_ && used_ >= kBlock) Emit();
    }
    void Flush() override {
        if (pending_ != 0) Encode(std::u16string_view(&pending_, 1));
        pending_ = 0;
        Emit();
    }

protected:
    // `direct`: the string the octets are appended to in place (what it holds stays in front);
    // none: they go to Deliver a block at a time.
    Utf8Output(char32_t lone, std::string* direct)
        : bytes_(direct != nullptr ? direct : &block_), used_(bytes_->size()), direct_(direct != nullptr),
          lone_(lone) {
        TakeSpare(block_, SpareBlock());
        // Room for a full block and the slice that fills it, taken at once: grown from nothing,
        // a block would leave a trail of smaller freed copies behind.
        if (!direct_ && block_.capacity() < kBlockRoom) block_.reserve(kBlockRoom);
    }
    // A full block (block mode only).
    virtual void Deliver(std::string_view bytes) = 0;
    // The direct string holds exactly what was written (direct mode only).
    virtual void Settled() {}
    void AppendBytes(std::string_view bytes) {
        char* d = Room(bytes.size());
        const char* s = bytes.data();
        const std::size_t n = bytes.size();
        // Tags and entities are short: they go across in two overlapping words, not a call.
        if (n >= 8 && n <= 16) {
            std::uint64_t head, tail;
            std::memcpy(&head, s, 8);
            std::memcpy(&tail, s + n - 8, 8);
            std::memcpy(d, &head, 8);
            std::memcpy(d + n - 8, &tail, 8);
        } else if (n >= 4 && n < 8) {
            std::uint32_t head, tail;
            std::memcpy(&head, s, 4);
            std::memcpy(&tail, s + n - 4, 4);
            std::memcpy(d, &head, 4);
            std::memcpy(d + n - 4, &tail, 4);
        } else if (n < 4) {
            for (std::size_t i = 0; i < n; ++i) d[i] = s[i];
        } else {
            std::memcpy(d, s, n);
        }
        used_ += n;
    }

private:
    static constexpr std::size_t kBlock = 16384;
    static constexpr std::size_t kSpareBlock = 4 * kBlock;
    static constexpr std::size_t kSlice = 4096;
    static constexpr std::size_t kStep = 16384;
    static constexpr std::size_t kBlockRoom = kBlock + kSlice * kUtf8PerUnit;

    // Room for `n` octets at the end of what is written. The string's storage grows by
    // doubling, but its size only a step at a time beyond what is asked for, so that memory
    // nothing is written to is never touched; the octets beyond what is written are cut off when
    // the output settles.
    char* Room(std::size_t n) {
        if (bytes_->size() - used_ < n) [[unlikely]]
            Grow(n);
        return bytes_->data() + used_;
    }
    [[gnu::noinline]] void Grow(std::size_t n) {
        const std::size_t need = used_ + n;
        if (need > bytes_->capacity()) {
            bytes_->resize(used_);  // only what is written is carried over
            bytes_->reserve(std::max(need, bytes_->capacity() * 2));
        }
        bytes_->resize(std::min(bytes_->capacity(), need + kStep));
    }
    void Encode(std::u16string_view text) {
        char* d = Room(text.size() * kUtf8PerUnit);
        used_ += static_cast<std::size_t>(EncodeUtf8(d, text.data(), text.data() + text.size(), lone_) - d);
        if (!direct_ && used_ >= kBlock) Emit();
    }
    void Emit() {
        if (direct_) {
            // The string is the caller's again: later writes go a block at a time through the
            // stream or sink, wherever it then stands.
            bytes_->resize(used_);
            bytes_ = &block_;
            used_ = 0;
            direct_ = false;
            Settled();
            return;
        }
        if (used_ == 0) return;
        Deliver(std::string_view(bytes_->data(), used_));
        used_ = 0;
    }

    std::string block_;
    std::string* bytes_;
    std::size_t used_;
    bool direct_;
    char16_t pending_ = 0;
    char32_t lone_;
};

// UTF-8 straight into a stream: the bytes the UTF-8 codec would write (its byte-order mark when
// asked for, "?" for a unit without its surrogate partner). A memory stream standing at its end
// is written in place, with no block in between, up to the first flush.
class Utf8StreamOutput : public Utf8Output {
public:
    explicit Utf8StreamOutput(TBcStream& stream) : Utf8Output(U'?', InPlace(stream)), stream_(stream) {}
    ~Utf8StreamOutput() override {
        try {
            Flush();
        } catch (...) {
            // Errors surface through Flush() on the normal path.
        }
    }
    std::u16string EncodingName() const override {
        static const std::u16string name = FromUtf8(CreateCodecForEncoding("utf-8")->GetEncodingName());
        return name;
    }
    void WriteStart(bool byteOrderMark) override {
        if (byteOrderMark) AppendBytes("\xEF\xBB\xBF");
    }

private:
    static std::string* InPlace(TBcStream& stream) {
        if (typeid(stream) != typeid(TBcMemoryStream)) return nullptr;
        auto& memory = static_cast<TBcMemoryStream&>(stream);
        return memory.GetPosition() == memory.GetSize() ? &memory.Data() : nullptr;
    }
    void Deliver(std::string_view bytes) override {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const int64_t n = stream_.Write(bytes.data() + done, static_cast<int64_t>(bytes.size() - done));
            if (n <= 0) throw EBcXMLError("Cannot write the output stream");
            done += static_cast<std::size_t>(n);
        }
    }
    void Settled() override { stream_.Seek(0, TSeekOrigin::soEnd); }
    TBcStream& stream_;
};

// UTF-8 handed to an octet sink a block at a time, as ToUtf8 would make it (U+FFFD for a lone unit);
// a collecting sink gets it written in place.
class Utf8SinkOutput : public Utf8Output {
public:
    explicit Utf8SinkOutput(TBcXMLOctetSink& sink)
        : Utf8Output(0xFFFD, typeid(sink) == typeid(TBcXMLStringSink) ? &static_cast<TBcXMLStringSink&>(sink).Data()
                                                                      : nullptr),
          sink_(sink) {}
    std::u16string EncodingName() const override { return u"utf-8"; }

private:
    void Deliver(std::string_view bytes) override { sink_.Write(bytes); }
    TBcXMLOctetSink& sink_;
};

// Raised inside an in-place canonical write that cannot promise the copying path's output.
struct NotInPlace {};

class Writer {
public:
    Writer(TBcXMLOutput& out, TBcXMLCanonicalizationMethod mode, const TBcXMLDOMNode* node)
        : out_(out), utf8_(dynamic_cast<Utf8Output*>(&out)),
          text_(typeid(out) == typeid(TBcXMLStringOutput) ? &static_cast<TBcXMLStringOutput&>(out).Text() : &buf_),
          mode_(mode), canonical_(IsCanonicalMode(mode)),
          comments_(WritesComments(mode)),
          everything_(dynamic_cast<TBcXMLStringOutput*>(&out) != nullptr || utf8_ != nullptr),
          budget_(node->OwnerDocument() != nullptr ? node->OwnerDocument()->EntityExpansionBudget()
                                                   : kEntityExpansionFixedBudget) {
        // A string target starts with room for a block of units: grown from nothing through
        // small steps it leaves the allocator fragments that keep more memory resident.
        if (text_ != &buf_ && text_->capacity() < 16384) text_->reserve(16384);
    }

    void Finish() {
        Flush();
        out_.Flush();
    }

    // `handOver` runs once, when the writer reaches `child` of `element`, or the end of the
    // element's content when `child` is none (see SaveToStream).
    void HandOverBefore(TBcXMLDOMElement* element, TBcXMLDOMNode* child, std::function<void()> handOver) {
        handOverAt_ = element;
        handOverBefore_ = child;
        handOver_ = std::move(handOver);
    }

    // Writes `root` canonically where it stands, as the copying path writes a copy of it that
    // carries the declarations and xml:lang in scope: `carried` are those (free attributes),
    // `skip` is an element below left out with its subtree. Throws NotInPlace when an element
    // holds what only a copy's namespace reconciliation would settle.
    void InPlace(TBcXMLDOMElement* root, std::vector<std::unique_ptr<TBcXMLDOMAttr>> carried, TBcXMLDOMElement* skip) {
        inPlaceRoot_ = root;
        carried_ = std::move(carried);
        skip_ = skip;
        ElementTree(root);
    }

    // The canonical form of a document element written while the parser reads it: StreamBegin
    // when its start tag is read, then StreamOpen and StreamClose for the elements below it, Node
    // for every other node once it is whole, and StreamEnd once the document element is whole.
    // The output is the one InPlace gives for the element read whole (carrying nothing: its
    // parent is the document).
    void StreamBegin(TBcXMLDOMElement* root) {
        inPlaceRoot_ = root;
        streaming_ = true;
        streamBase_ = scope_.Depth();
        scope_.EnterAncestry(root->ParentNode());
        bindings_ = ++bindingsMade_;
        StartTag(root);
    }
    void StreamOpen(TBcXMLDOMElement* e) {
        if (open_.size() >= kMaxElementDepth) throw EBcXMLError("Elements nested too deeply to be written");
        StartTag(e);
    }
    void StreamClose(TBcXMLDOMElement* e) { EndTag(e); }
    void StreamEnd(TBcXMLDOMElement* root) {
        EndTag(root);
        while (scope_.Depth() > streamBase_) scope_.Leave();
        bindings_ = ++bindingsMade_;
        open_.clear();
        streaming_ = false;
    }

    // Text an element keeps in place, written as the text node it stands for.
    void InPlaceText(std::u16string_view text) { Text(text, false, u'"'); }

    void Node(TBcXMLDOMNode* n) {
        switch (n->NodeType()) {
            case ntDocument: Document(static_cast<TBcXMLDOMDocument*>(n)); break;
            case ntElement: {
                auto* e = static_cast<TBcXMLDOMElement*>(n);
                // In the exclusive forms an element is written through its exclusive copy (a whole
                // document too), unless it is that copy already.
                if ((mode_ == xcmExclCanon || mode_ == xcmExclCanonComment) && !e->ExclusiveCopy())
                    Raw(GetXMLExclusive(e, mode_, u""));
                else
                    ElementTree(e);
                break;
            }
            case ntAttribute: Attribute(static_cast<TBcXMLDOMAttr*>(n)); break;
            case ntText: Text(CharacterData(n), InAttribute(n), u'"'); break;
            case ntCDATASection: CData(CharacterData(n), InAttribute(n)); break;
            case ntComment: Comment(CharacterData(n)); break;
            case ntProcessingInstruction: Instruction(InstructionText(n)); break;
            case ntEntityReference: Reference(n, InAttribute(n), u'"'); break;
            default: break;  // a document type goes out with its document (plain modes only)
        }
    }

private:
    // What stands between "<?" and "?>": the parser keeps target and data together in the value
    // (its instructions carry the target " "); an instruction made through the tree has its
    // target apart, and it is written in front of the data.
    static std::u16string InstructionText(const TBcXMLDOMNode* n) {
        const std::u16string& target = n->LocalName();
        std::u16string data = n->GetNodeValue();
        if (target.empty() || target == u" ") return data;
        return data.empty() ? target : target + u" " + data;
    }

    // The text of a text, section or comment node, read where it is held.
    static std::u16string_view CharacterData(const TBcXMLDOMNode* n) {
        return static_cast<const TBcXMLDOMCharacterData*>(n)->Data();
    }

    static bool InAttribute(const TBcXMLDOMNode* n) {
        return n->ParentNode() != nullptr && n->ParentNode()->NodeType() == ntAttribute;
    }

    void Flush() {
        if (buf_.empty()) return;
        out_.Write(buf_);
        buf_.clear();
    }
    // A UTF-8 target takes the text as it comes; a string target has it appended in place; any
    // other gets it a buffer at a time.
    void Put(std::u16string_view s) {
        if (utf8_ != nullptr) return utf8_->Append(s);
        text_->append(s);
        if (text_ == &buf_ && buf_.size() >= 16384) Flush();
    }
    // Markup of the writer's own (ASCII).
    void Put(std::string_view ascii) {
        if (utf8_ != nullptr) return utf8_->AppendOctets(ascii);
        const std::size_t at = text_->size();
        text_->resize(at + ascii.size());
        std::copy(ascii.begin(), ascii.end(), text_->begin() + static_cast<std::ptrdiff_t>(at));
        if (text_ == &buf_ && buf_.size() >= 16384) Flush();
    }
    void Put(char16_t c) {
        if (utf8_ != nullptr) return utf8_->Append(c);
        text_->push_back(c);
        if (text_ == &buf_ && buf_.size() >= 16384) Flush();
    }

    // One code point of character data: as itself when the output can hold it, else as a
    // character reference.
    void Char(char32_t cp) {
        if (everything_ || out_.CanEncode(cp)) {
            if (cp >= 0x10000 && cp <= 0x10FFFF) {
                Put(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
                Put(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
            } else {
                Put(static_cast<char16_t>(cp));
            }
        } else {
            CharacterRef(cp);
        }
    }
    void CharacterRef(char32_t cp) {
        Put("&#x");
        Put(HexText(cp));
        Put(u';');
    }

    // Walks a UTF-16 text by code point (a lone surrogate stands for itself).
    template <typename F>
    static void ForEachCodePoint(std::u16string_view s, F f) {
        for (std::size_t i = 0; i < s.size(); ++i) {
            char32_t c = s[i];
            if (IsHighSurrogate(c) && i + 1 < s.size() && IsLowSurrogate(s[i + 1])) {
                c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
                ++i;
            }
            f(c);
        }
    }

    // Markup and names: every character must be representable.
    void Markup(std::u16string_view s) {
        if (!everything_)
            ForEachCodePoint(s, [&](char32_t c) {
                if (!out_.CanEncode(c)) throw EBcXMLEncodingError("Character cannot be written in the target encoding");
            });
        Put(s);
    }

    // Unescaped character content (comments, instructions).
    void Raw(std::u16string_view s) {
        if (everything_) Put(s);
        else ForEachCodePoint(s, [&](char32_t c) { Char(c); });
    }

    // A unit that every mode writes as itself into an output that holds every character.
    static bool PlainUnit(char16_t c) { return c >= 0x80 || kPlainAscii[c]; }
    static constexpr std::array<bool, 0x80> kPlainAscii = [] {
        std::array<bool, 0x80> plain{};
        for (char16_t c = 0x20; c < 0x80; ++c)
            plain[c] = c != u'&' && c != u'<' && c != u'>' && c != u'"' && c != u'\'';
        return plain;
    }();

    // The number of units from `i` on that PlainUnit lets through.
    static std::size_t PlainRunEnd(std::u16string_view s, std::size_t i) {
#if defined(__SSE2__)
        const __m128i controls = _mm_set1_epi16(static_cast<short>(0xFFE0));
        const __m128i zero = _mm_setzero_si128();
        for (; i + 8 <= s.size(); i += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i));
            __m128i stop = _mm_cmpeq_epi16(_mm_and_si128(v, controls), zero);
            for (char16_t c : {u'&', u'<', u'>', u'"', u'\''})
                stop = _mm_or_si128(stop, _mm_cmpeq_epi16(v, _mm_set1_epi16(static_cast<short>(c))));
            if (const int mask = _mm_movemask_epi8(stop); mask != 0)
                return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask))) / 2;
        }
#endif
        while (i < s.size() && PlainUnit(s[i])) ++i;
        return i;
    }

    void Text(std::u16string_view s, bool inAttr, char16_t quote) {
        if (everything_) {
            // Runs that need no escaping go across whole; the units between them are markup
            // characters or controls, never surrogates.
            std::size_t i = 0;
            while (i < s.size()) {
                const std::size_t run = PlainRunEnd(s, i);
                if (run > i) Put(s.substr(i, run - i));
                if (run == s.size()) break;
                TextChar(s[run], inAttr, quote);
                i = run + 1;
            }
            return;
        }
        ForEachCodePoint(s, [&](char32_t c) { TextChar(c, inAttr, quote); });
    }

    void TextChar(char32_t c, bool inAttr, char16_t quote) {
        if (canonical_) {
            switch (c) {
                case u'\n': inAttr ? Put("&#xA;") : Put(u'\n'); return;
                case u'\t': inAttr ? Put("&#x9;") : Put(u'\t'); return;
                case u'"': inAttr ? Put("&quot;") : Put(u'"'); return;
                case u'&': Put("&amp;"); return;
                case u'<': Put("&lt;"); return;
                case u'>': inAttr ? Put(u'>') : Put("&gt;"); return;
                default:
                    c < 0x20 ? CharacterRef(c) : Char(c);
                    return;
            }
        }
        if (c == u'&') Put("&amp;");
        else if (c == u'<') Put("&lt;");
        else if (!inAttr && c == u'>') Put("&gt;");
        else if (inAttr && c == quote) Put(quote == u'\'' ? "&apos;" : "&quot;");
        else Char(c);
    }

    void Document(TBcXMLDOMDocument* d) {
        Flush();
        // The canonical form of a document is UTF-8 without byte-order mark or declaration; the
        // nodes around the document element are set apart from it by line feeds.
        out_.WriteStart(!canonical_);
        if (canonical_) {
            CanonicalTopLevel(d);
            return;
        }
        if (!d->Version().empty()) {
            Markup(u"<?xml version=\"");
            Markup(d->Version());
            Markup(u"\"");
            std::u16string encoding = out_.EncodingName();
            if (!encoding.empty()) {
                Markup(u" encoding=\"");
                Markup(encoding);
                Markup(u"\"");
            }
            if (d->Standalone() == 0) Markup(u" standalone=\"no\"");
            if (d->Standalone() == 1) Markup(u" standalone=\"yes\"");
            Markup(u"?>");
        }
        for (TBcXMLDOMNode* c = d->FirstChild(); c; c = c->NextSibling()) {
            if (c == d->DocumentElement() && d->DocumentType() != nullptr) DocumentType(*d->DocumentType());
            Node(c);
        }
    }

    void CanonicalTopLevel(TBcXMLDOMDocument* d) {
        bool afterRoot = false;
        for (TBcXMLDOMNode* c = d->FirstChild(); c; c = c->NextSibling()) {
            if (c == d->DocumentElement()) {
                // The element's own canonical form: exclusive modes drop what it does not use.
                Markup(GetXML(static_cast<TBcXMLDOMElement*>(c), mode_, nullptr));
                afterRoot = true;
                continue;
            }
            const int type = c->NodeType();
            if (type != ntProcessingInstruction && !(type == ntComment && comments_)) continue;
            if (afterRoot) Put(u'\n');
            Node(c);
            if (!afterRoot) Put(u'\n');
        }
    }

    // A quoted literal of the internal subset: what would end it or start a reference is written
    // as a character reference (or the predefined entity in an attribute default). An entity value
    // keeps the references to other entities it holds ("&name;") as references.
    void Literal(std::u16string_view value, bool entityValue) {
        std::size_t start = 0;
        for (std::size_t i = 0; entityValue && i < value.size(); ++i) {
            std::size_t length = value[i] == u'&' ? EntityReferenceLength(value.substr(i)) : 0;
            if (length == 0) continue;
            LiteralRun(value.substr(start, i - start), true);
            Markup(value.substr(i, length));
            i += length - 1;
            start = i + 1;
        }
        LiteralRun(value.substr(start), entityValue);
    }
    void LiteralRun(std::u16string_view value, bool entityValue) {
        ForEachCodePoint(value, [&](char32_t c) {
            if (c == u'"') Put(entityValue ? "&#34;" : "&quot;");
            else if (c == u'&') Put(entityValue ? "&#38;" : "&amp;");
            else if (c == u'%' && entityValue) Put("&#37;");
            else if (c == u'<' && !entityValue) Put("&lt;");
            // Read back, a literal carriage return becomes a line feed, and an attribute default
            // turns white space into blanks: such characters go out as references.
            else if (c == u'\r' || (!entityValue && (c == u'\t' || c == u'\n'))) CharacterRef(c);
            else Char(c);
        });
    }
    // The length of the "&name;" a text starts with, or 0.
    static std::size_t EntityReferenceLength(std::u16string_view s) {
        std::size_t semi = s.find(u';');
        if (semi == std::u16string_view::npos || semi < 2 || s[1] == u'#') return 0;
        std::u16string_view name = s.substr(1, semi - 1);
        bool plain = std::none_of(name.begin(), name.end(), [](char16_t c) {
            return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'&' || c == u'"' || c == u'%' ||
                   c == u'<' || c == u'\'';
        });
        return plain ? semi + 1 : 0;
    }

    // Plain output keeps the document type, so that the references to its entities and its
    // attribute defaults still mean what they meant: the name, the external identifier and an
    // internal subset with the entity declarations and attribute defaults the tree holds.
    void DocumentType(const TBcXMLDOMDocumentType& t) {
        Markup(u"<!DOCTYPE ");
        Markup(t.Name());
        if (!t.PublicId().empty()) {
            Markup(u" PUBLIC \"" + t.PublicId() + u"\" \"" + t.SystemId() + u"\"");
        } else if (!t.SystemId().empty()) {
            Markup(u" SYSTEM \"" + t.SystemId() + u"\"");
        }
        // References to entities nothing here declares read back only where the document type
        // may hold declarations that are not read: without an outside subset, an empty
        // parameter entity referred to says so.
        const bool unread = t.UndeclaredReferences() && t.SystemId().empty();
        if (!t.Entities().empty() || !t.AttributeDefaults().empty() || unread) {
            Markup(u" [");
            if (unread) Markup(u"<!ENTITY % unread \"\">%unread;");
            for (const tRandomData& e : t.Entities()) {
                Markup(u"<!ENTITY " + e.Name + u" \"");
                Literal(e.Value, true);
                Markup(u"\">");
            }
            for (const tRandomData2& a : t.AttributeDefaults()) {
                Markup(u"<!ATTLIST " + a.ElementName + u" " + a.AttributeName + u" CDATA \"");
                Literal(a.Value, false);
                Markup(u"\">");
            }
            Markup(u"]");
        }
        Markup(u">");
    }

    // An element with its subtree, without recursion: the open elements are the scope's levels,
    // so a deep tree costs heap, not stack. The bindings in force where the element stands are
    // loaded first, so namespace completion and the canonical omission of declarations see them.
    void ElementTree(TBcXMLDOMElement* root) {
        const std::size_t base = scope_.Depth();
        scope_.EnterAncestry(root->ParentNode());
        bindings_ = ++bindingsMade_;
        TBcXMLDOMNode* n = root;
        while (n != nullptr) {
            if (n == handOverBefore_) {
                // What the hand-over puts before `n` is written first.
                TBcXMLDOMNode* const written = n->PreviousSibling();
                TBcXMLDOMNode* const parent = n->ParentNode();
                HandOver();
                n = written != nullptr ? written->NextSibling() : parent->FirstChild();
                if (n == nullptr) throw EBcXMLError("The node to be written next was taken out of the document");
            }
            if (n == skip_ && n != root) {
                // Left out as if removed; its namespaces are completed as a copy would have them.
                CompleteSubtreeNamespaces(skip_);
            } else if (n->NodeType() == ntElement) {
                if (open_.size() >= kMaxElementDepth)
                    throw EBcXMLError("Elements nested too deeply to be written");
                auto* e = static_cast<TBcXMLDOMElement*>(n);
                if (e == handOverAt_) {
                    // Holding no child to write after, it hands over before its start tag.
                    std::u16string_view text;
                    if (e->TextInPlace(text) || e->FirstChildNode() == nullptr) HandOver();
                }
                if (StartTag(e)) {
                    std::u16string_view text;
                    if (!e->TextInPlace(text)) {
                        n = e->FirstChild();
                        continue;
                    }
                    // Its one child, a text the parser kept in the element: written as that node.
                    Text(text, false, u'"');
                    EndTag(e);
                }
            } else {
                Node(n);
            }
            // `n` is written: close the elements it ends, up to one with a later sibling.
            while (n != root && n->NextSibling() == nullptr) {
                if (n->ParentNode() == handOverAt_ && handOverBefore_ == nullptr) {
                    HandOver();
                    if (n->NextSibling() != nullptr) break;  // what it appended is written next
                }
                n = n->ParentNode();
                EndTag(static_cast<TBcXMLDOMElement*>(n));
            }
            n = n == root ? nullptr : n->NextSibling();
        }
        while (scope_.Depth() > base) scope_.Leave();
        bindings_ = ++bindingsMade_;
        open_.clear();
    }

    // Everything written so far goes to the output, then the hand-over runs (once).
    void HandOver() {
        handOverAt_ = nullptr;
        handOverBefore_ = nullptr;
        const std::function<void()> run = std::move(handOver_);
        Finish();
        run();
    }

    // An element's name as NodeName gives it, written without building it.
    void QualifiedName(const TBcXMLDOMElement* e) {
        if (!e->Prefix().empty()) {
            Markup(e->Prefix());
            Put(u':');
        }
        Markup(e->LocalName());
    }

    void EndTag(TBcXMLDOMElement* e) {
        const NameTags* tags = nullptr;
        if (TakesTags()) {
            tags = open_.back().tags;
            if (tags == nullptr || tags->local != &e->LocalName() || tags->prefix != &e->Prefix()) tags = Tags(e);
        }
        if (!PutTag(tags, true)) {
            Put("</");
            QualifiedName(e);
            Put(u'>');
        }
        LeaveScope();
    }

    void LeaveScope() {
        if (open_.back().entered) scope_.Leave();
        bindings_ = open_.back().bindings;
        open_.pop_back();
    }

    // An element name's start and end tags, ready as written: elements mostly repeat a few names,
    // and the document keeps one copy of each name, so they are found by where the name is (an
    // open-addressed table, doubled when half full; past kMaxTags names the rest are written
    // as they come).
    struct NameTags {
        const std::u16string* prefix = nullptr;
        const std::u16string* local = nullptr;
        bool usable = false;  // in UTF-8: no surrogate in the name (one could pair with a unit written before)
        // Made for the writer's target only: in UTF-8 for a UTF-8 target, else as UTF-16.
        std::string open;     // "<" and the name, in UTF-8
        std::string close;    // "</", the name and ">", in UTF-8
        std::string attr;     // " ", the name and "=", in UTF-8 (the name as an attribute's)
        std::u16string open16;
        std::u16string close16;
        std::u16string attr16;
    };
    // Whether ready tags can be written: a UTF-8 target, or a string that holds every character.
    bool TakesTags() const { return utf8_ != nullptr || text_ != &buf_; }
    // Writes a ready tag; false when the writer spells the tag out itself.
    bool PutTag(const NameTags* tags, bool close) {
        if (tags == nullptr) return false;
        if (utf8_ == nullptr) {
            text_->append(close ? tags->close16 : tags->open16);
        } else {
            if (!tags->usable) return false;
            utf8_->AppendOctets(close ? tags->close : tags->open);
        }
        return true;
    }
    static constexpr std::size_t kMaxTags = 4096;
    static std::size_t Slot(const std::u16string* prefix, const std::u16string* local, std::size_t mask) {
        const std::uint64_t key = reinterpret_cast<std::uintptr_t>(local) * 31 + reinterpret_cast<std::uintptr_t>(prefix);
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    }
    const NameTags* Tags(const TBcXMLDOMElement* e) { return Tags(&e->Prefix(), &e->LocalName()); }
    // The tags of a name by its parts, the document's copies (made the first time it is asked for).
    const NameTags* Tags(const std::u16string* prefix, const std::u16string* local) {
        if (tagSlots_.empty()) tagSlots_.assign(64, TagSlot{});
        const std::size_t mask = tagSlots_.size() - 1;
        for (std::size_t i = Slot(prefix, local, mask);; i = (i + 1) & mask) {
            const TagSlot& slot = tagSlots_[i];
            if (slot.tags == nullptr) break;
            if (slot.local == local && slot.prefix == prefix) return slot.tags;
        }
        if (tags_.size() >= kMaxTags) return nullptr;
        NameTags& t = *tags_.emplace_back(std::make_unique<NameTags>());
        t.prefix = prefix;
        t.local = local;
        auto surrogate = [](char16_t c) { return c >= 0xD800 && c <= 0xDFFF; };
        t.usable = std::none_of(prefix->begin(), prefix->end(), surrogate) &&
                   std::none_of(local->begin(), local->end(), surrogate);
        const std::u16string name = prefix->empty() ? *local : *prefix + u":" + *local;
        std::u16string open = u"<" + name, close = u"</" + name + u">", attr = u" " + name + u"=";
        if (utf8_ != nullptr) {
            t.open = ToUtf8(open);
            t.close = ToUtf8(close);
            t.attr = ToUtf8(attr);
        } else {
            t.open16 = std::move(open);
            t.close16 = std::move(close);
            t.attr16 = std::move(attr);
        }
        if (2 * tags_.size() > tagSlots_.size()) {
            tagSlots_.assign(tagSlots_.size() * 2, TagSlot{});
            for (const auto& placed : tags_) Place(placed.get());
        } else {
            Place(&t);
        }
        return &t;
    }
    void Place(const NameTags* t) {
        const std::size_t mask = tagSlots_.size() - 1;
        std::size_t i = Slot(t->prefix, t->local, mask);
        while (tagSlots_[i].tags != nullptr) i = (i + 1) & mask;
        tagSlots_[i] = {t->prefix, t->local, t};
    }

    // Whether the element's prefix is bound to its namespace where it stands (so that neither
    // namespace completion nor the in-place check has anything to do for its name). Elements
    // mostly share one name's prefix and namespace under the same bindings: that answer is kept.
    bool NameBound(const TBcXMLDOMElement* e) {
        const std::u16string* prefix = &e->Prefix();
        const std::u16string* uri = &e->NamespaceURI();
        if (boundPrefix_ == prefix && boundUri_ == uri && boundUnder_ == bindings_) return true;
        if (!BoundTo(scope_, *prefix, *uri)) return false;
        boundPrefix_ = prefix;
        boundUri_ = uri;
        boundUnder_ = bindings_;
        return true;
    }

    // Writes the start tag and opens the element's scope level; true when its children follow
    // (else the element is written whole and its level closed).
    bool StartTag(TBcXMLDOMElement* e) {
        TBcXMLDOMNamedNodeMap* map = e->Attributes();
        const int count = map->Count();
        // An element without attributes whose name is bound where it stands changes no binding
        // and has nothing to complete or check: it opens no scope level.
        const bool enter = count > 0 || e == inPlaceRoot_ || e->ExclusiveCopy() || !NameBound(e);
        open_.push_back({bindings_, enter, nullptr});
        if (enter) {
            scope_.Enter(e);
            // Attributes whose prefixes need no look-up (none, or "xmlns"); a declaration among
            // them changes the bindings.
            bool plain = true;
            for (int i = 0; i < count; ++i) {
                const TBcXMLDOMAttr* a = map->Item(i);
                const std::u16string& p = a->Prefix();
                if (p == kXmlns || (p.empty() && a->LocalName().starts_with(u"xmlns:"))) bindings_ = ++bindingsMade_;
                else if (!p.empty()) plain = false;
            }
            if (!e->ExclusiveCopy() && !(plain && NameBound(e))) {
                CompleteNamespaces(e, scope_);
                bindings_ = ++bindingsMade_;
            }
            if (inPlaceRoot_ != nullptr && (e == inPlaceRoot_ || e->ExclusiveCopy() || !plain || !NameBound(e)))
                CheckInPlace(e);
        }
        // The name as it stands now that completion is done.
        const NameTags* tags = TakesTags() ? Tags(e) : nullptr;
        open_.back().tags = tags;
        if (!PutTag(tags, false)) {
            Put(u'<');
            QualifiedName(e);
        }
        if (!canonical_) {
            for (int i = 0; i < map->Count(); ++i) Attribute(map->Item(i), true);
            if (!e->HasChildNodes()) {
                Put("/>");
                LeaveScope();
                return false;
            }
        } else if (map->Count() > 0 || e == inPlaceRoot_ || HasAttributeDefaults(e)) {
            std::vector<TBcXMLDOMAttr*>& attrs = attrs_;  // one list for every start tag
            attrs.clear();
            for (int i = 0; i < map->Count(); ++i) attrs.push_back(map->Item(i));
            if (e == inPlaceRoot_)
                for (const auto& a : carried_) attrs.push_back(a.get());
            // Attribute defaults of the internal subset appear in the canonical form.
            std::vector<std::unique_ptr<TBcXMLDOMAttr>> defaults;
            TBcXMLDOMDocument* doc = e->OwnerDocument();
            if (doc != nullptr && doc->DocumentType() != nullptr) {
                // A declaration names its element and attribute by their qualified names. Namespace
                // declarations given by default are in the tree already (the parser binds them),
                // or were left out of it on purpose (an exclusive copy).
                const std::u16string elementName = e->NodeName();
                for (const tRandomData2& def : doc->DocumentType()->AttributeDefaults()) {
                    if (def.ElementName != elementName || IsDeclarationName(def.AttributeName) ||
                        HasWrittenAttribute(e, def.AttributeName))
                        continue;
                    bool already = std::any_of(defaults.begin(), defaults.end(), [&](const auto& a) {
                        return AttributeName(a.get()) == def.AttributeName;
                    });
                    if (already) continue;
                    std::unique_ptr<TBcXMLDOMAttr> a = DefaultAttribute(doc, def.AttributeName);
                    CountExpansion(def.Value.size());
                    a->SetNodeValue(def.Value);
                    a->SetDefault(true);
                    attrs.push_back(a.get());
                    defaults.push_back(std::move(a));
                }
            }
            std::sort(attrs.begin(), attrs.end(), CanonicalAttrLess);
            for (TBcXMLDOMAttr* a : attrs) {
                // The xml prefix is bound by definition: its declaration is never written.
                if (IsDeclaration(a) && (a->LocalName() == u"xml" || Superfluous(e, a))) continue;
                Attribute(a, true);
            }
        }
        Put(u'>');
        // Read as it is written, an element may still receive children: it stays open.
        if (streaming_ || e->HasChildNodes()) return true;
        EndTag(e);
        return false;
    }

    static bool HasAttributeDefaults(const TBcXMLDOMElement* e) {
        const TBcXMLDOMDocument* doc = e->OwnerDocument();
        return doc != nullptr && doc->DocumentType() != nullptr && !doc->DocumentType()->AttributeDefaults().empty();
    }

    // A declaration is left out when the nearest ancestor holding the same declared name gives it
    // the same value; with no such ancestor, only an empty one outside exclusive copies is.
    bool Superfluous(const TBcXMLDOMElement* e, const TBcXMLDOMAttr* d) const {
        std::u16string value = d->GetNodeValue();
        // Written in place, the top element stands for a copy with nothing around it.
        if (e == inPlaceRoot_) return value.empty() && !e->ExclusiveCopy();
        if (const std::u16string* outer = scope_.FindOutside(d->LocalName())) return *outer == value;
        return value.empty() && !e->ExclusiveCopy();
    }

    // Whether `e` (or what is carried onto it) has an attribute written with the name `qname`
    // ("xmlns" for the default declaration).
    bool HasWrittenAttribute(const TBcXMLDOMElement* e, const std::u16string& qname) const {
        auto same = [&](const TBcXMLDOMAttr* a) { return AttributeName(a) == qname; };
        TBcXMLDOMNamedNodeMap* map = e->Attributes();
        for (int i = 0; i < map->Count(); ++i)
            if (same(map->Item(i))) return true;
        if (e != inPlaceRoot_) return false;
        return std::any_of(carried_.begin(), carried_.end(), [&](const auto& a) { return same(a.get()); });
    }

    static bool IsDeclarationName(const std::u16string& qname) {
        return qname == kXmlns || qname.starts_with(u"xmlns:");
    }

    // An attribute default (not a namespace declaration) named as the parser names attributes: a
    // prefixed one takes the namespace bound to its prefix where the element stands.
    std::unique_ptr<TBcXMLDOMAttr> DefaultAttribute(TBcXMLDOMDocument* doc, const std::u16string& qname) const {
        std::unique_ptr<TBcXMLDOMAttr> a = doc->CreateAttribute(qname);
        const std::size_t colon = qname.find(u':');
        if (colon != std::u16string::npos) {
            const std::u16string prefix = qname.substr(0, colon);
            a->SetPrefix(prefix);
            a->SetLocalName(qname.substr(colon + 1));
            if (const std::u16string* uri = scope_.Find(prefix)) a->SetNamespaceURI(*uri);
            else if (prefix == u"xml") a->SetNamespaceURI(std::u16string(kXMLNamespace));
        }
        return a;
    }

    // A copy's namespace reconciliation leaves an element alone when its name and the prefixed
    // names of its attributes are bound to their URIs where it stands (what completion makes
    // true in a consistent tree); anything else is left to the copying path.
    void CheckInPlace(const TBcXMLDOMElement* e) const {
        if (e->ExclusiveCopy()) throw NotInPlace{};
        if (!e->NamespaceURI().empty() && !BoundTo(scope_, e->Prefix(), e->NamespaceURI())) throw NotInPlace{};
        auto check = [&](const TBcXMLDOMAttr* a) {
            if (a->Prefix().empty() || a->Prefix() == kXmlns) return;
            if (!BoundTo(scope_, a->Prefix(), a->NamespaceURI())) throw NotInPlace{};
        };
        TBcXMLDOMNamedNodeMap* map = e->Attributes();
        for (int i = 0; i < map->Count(); ++i) check(map->Item(i));
        if (e == inPlaceRoot_)
            for (const auto& a : carried_) check(a.get());
    }

    // Characters that entity references (and attribute defaults) put into a canonical form count
    // against the document's budget, so that a small tree cannot be written out as a huge one.
    void CountExpansion(std::size_t units) {
        expanded_ += units;
        if (expanded_ > budget_) throw EBcXMLError("Entity references expand beyond the limit for this document");
    }

    // An attribute; `lead`: with the blank that sets it apart from what stands before it in a tag.
    void Attribute(TBcXMLDOMAttr* a, bool lead = false) {
        char16_t quote = canonical_ ? u'"' : a->QuoteChar();
        if (quote != u'"' && quote != u'\'') quote = u'"';
        // Attributes repeat a few names, as elements do: " name=" is kept ready with the tags.
        const NameTags* tags =
            lead && TakesTags() && !a->LocalName().empty() ? Tags(&a->Prefix(), &a->LocalName()) : nullptr;
        if (tags == nullptr || (utf8_ != nullptr && !tags->usable)) {
            if (lead) Put(u' ');
            Markup(AttributeName(a));
            Put(u'=');
        } else if (utf8_ != nullptr) {
            utf8_->AppendOctets(tags->attr);
        } else {
            text_->append(tags->attr16);
        }
        Put(quote);
        if (std::u16string_view plain; a->PlainValue(plain)) {
            Text(plain, true, quote);
            Put(quote);
            return;
        }
        for (TBcXMLDOMNode* c = a->FirstChild(); c; c = c->NextSibling()) {
            if (c->NodeType() == ntEntityReference) Reference(c, true, quote);
            else if (c->NodeType() == ntText) Text(CharacterData(c), true, quote);
            else Text(c->GetNodeValue(), true, quote);
        }
        Put(quote);
    }

    void CData(std::u16string_view s, bool inAttr) {
        if (canonical_) {
            Text(s, inAttr, u'"');
            return;
        }
        // "]]>" cannot stand inside a section: it is split over two sections.
        // The brackets just written are counted here, not looked up in the buffer, which may have
        // gone out between them and the ">".
        Put("<![CDATA[");
        std::size_t brackets = 0;
        ForEachCodePoint(s, [&](char32_t c) {
            if (c == u'>' && brackets >= 2) {
                Put("]]><![CDATA[>");
                brackets = 0;
            } else if (everything_ || out_.CanEncode(c)) {
                Char(c);
                brackets = c == u']' ? brackets + 1 : 0;
            } else {
                Put("]]>");
                Char(c);
                Put("<![CDATA[");
                brackets = 0;
            }
        });
        Put("]]>");
    }

    void Comment(std::u16string_view s) {
        if (!comments_) return;
        // "--" cannot stand inside a comment, nor "-" at its end.
        if (s.find(u"--") == std::u16string_view::npos && (s.empty() || s.back() != u'-')) {
            Put("<!--");
            Raw(s);
            Put("-->");
            return;
        }
        std::u16string safe;
        safe.reserve(s.size());
        for (char16_t c : s) {
            if (c == u'-' && !safe.empty() && safe.back() == u'-') safe.push_back(u' ');
            safe.push_back(c);
        }
        if (!safe.empty() && safe.back() == u'-') safe.push_back(u' ');
        Put("<!--");
        Raw(safe);
        Put("-->");
    }

    void Instruction(const std::u16string& s) {
        Put("<?");
        if (canonical_) {
            // Canonical form: the target, then one blank and the data when there is data.
            auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
            std::size_t t = 0;
            while (t < s.size() && !blank(s[t])) ++t;
            std::size_t d = t;
            while (d < s.size() && blank(s[d])) ++d;
            Raw(std::u16string_view(s).substr(0, t));
            if (d < s.size()) {
                Put(u' ');
                Raw(std::u16string_view(s).substr(d));
            }
        } else {
            Raw(s);
        }
        Put("?>");
    }

    void Reference(TBcXMLDOMNode* n, bool inAttr, char16_t quote) {
        std::u16string text = ReferenceText(n);
        std::uint32_t cp = 0;
        const bool isChar = CharReferenceValue(text, cp);
        if (!canonical_) {
            Put(u'&');
            if (isChar && text[0] == u'$') {
                Put("#x");
                Put(std::u16string_view(text).substr(1));
            } else if (isChar) {
                Put(u'#');
                Put(text);
            } else {
                Markup(text);
            }
            Put(u';');
            return;
        }
        if (isChar) {
            std::u16string ch;
            AppendCodePoint(ch, cp);
            Text(ch, inAttr, quote);
        } else if (text == u"apos") {
            Put(u'\'');
        } else if (text == u"amp") {
            Put("&amp;");
        } else if (text == u"lt") {
            Put("&lt;");
        } else if (text == u"quot") {
            inAttr ? Put("&quot;") : Put(u'"');
        } else if (text == u"gt") {
            inAttr ? Put(u'>') : Put("&gt;");
        } else {
            // A declared entity stands for its replacement text with its own references expanded
            // (and, inside an attribute, its white space made blanks), escaped like any other text.
            // A name nothing declares has no text to give; in a document read with references
            // to entities declared where the reader did not look, that text is unknown, and
            // so is what the canonical form would stand for.
            TBcXMLDOMDocument* doc = n->OwnerDocument();
            if (doc == nullptr || doc->DocumentType() == nullptr || doc->DocumentType()->FindEntity(text) == nullptr) {
                if (doc != nullptr && doc->DocumentType() != nullptr && doc->DocumentType()->UndeclaredReferences())
                    throw EBcXMLError("Entity [" + ToUtf8(text) +
                                      "] is not declared in the document: its replacement text is unknown, "
                                      "so the document has no canonical form");
                return;
            }
            std::u16string resolved = n->GetNodeValue() == text
                                          ? static_cast<const TBcXMLDOMEntityReference*>(n)->ResolvedText(inAttr)
                                          : doc->CreateEntityReference(text)->ResolvedText(inAttr);
            CountExpansion(resolved.size());
            Text(resolved, inAttr, quote);
        }
    }

    TBcXMLOutput& out_;
    Utf8Output* utf8_;      // the target when it takes UTF-8 as the writer goes
    std::u16string* text_;  // else where UTF-16 goes: the target's own string, or buf_
    TBcXMLCanonicalizationMethod mode_;
    bool canonical_;
    bool comments_;
    bool everything_;  // the output holds every character (a string target)
    std::u16string buf_;
    TBcXMLNamespaceScope scope_;
    std::uint64_t budget_;
    std::uint64_t expanded_ = 0;
    TBcXMLDOMElement* inPlaceRoot_ = nullptr;
    TBcXMLDOMElement* handOverAt_ = nullptr;  // see HandOverBefore
    TBcXMLDOMNode* handOverBefore_ = nullptr;
    std::function<void()> handOver_;
    bool streaming_ = false;       // between StreamBegin and StreamEnd
    std::size_t streamBase_ = 0;   // the scope's depth before StreamBegin
    std::vector<std::unique_ptr<TBcXMLDOMAttr>> carried_;
    TBcXMLDOMElement* skip_ = nullptr;
    std::vector<TBcXMLDOMAttr*> attrs_;
    // The bindings in force are numbered: a new number whenever an element declares or has
    // declarations completed; an element's end brings back the number of its parent.
    std::uint64_t bindings_ = 0;
    std::uint64_t bindingsMade_ = 0;
    // The open elements: the bindings around each, and whether it opened a scope level.
    struct Open {
        std::uint64_t bindings;
        bool entered;
        const NameTags* tags;  // its name's tags, when kept
    };
    std::vector<Open> open_;
    std::vector<std::unique_ptr<NameTags>> tags_;
    struct TagSlot {
        const std::u16string* prefix = nullptr;
        const std::u16string* local = nullptr;
        const NameTags* tags = nullptr;
    };
    std::vector<TagSlot> tagSlots_;
    // The last name found bound, and under which bindings.
    const std::u16string* boundPrefix_ = nullptr;
    const std::u16string* boundUri_ = nullptr;
    std::uint64_t boundUnder_ = 0;
};

// Adds an attribute without the side effects of SetAttributeNS (no reconciliation, no change of
// the element's namespace), for the declarations the canonical writer copies onto its copies.
void AddAttributeQuietly(TBcXMLDOMElement* e, const std::u16string& uri, const std::u16string& prefix,
                         const std::u16string& localName, const std::u16string& value) {
    std::unique_ptr<TBcXMLDOMAttr> a = e->OwnerDocument()->CreateAttributeNS(uri, u"a");
    a->SetPrefix(prefix);
    a->SetLocalName(localName);
    a->SetNodeValue(value);
    std::unique_ptr<TBcXMLDOMAttr> replaced = e->Attributes()->SetNamedItemNS(std::move(a));
}


std::u16string WriteToString(TBcXMLDOMNode* node, TBcXMLCanonicalizationMethod mode) {
    TBcXMLStringOutput out;
    WriteNode(node, mode, out);
    return out.TakeText();
}

std::unique_ptr<TBcXMLDOMElement> CloneElement(const TBcXMLDOMElement* e) {
    std::unique_ptr<TBcXMLDOMNode> copy = e->CloneNode(true);
    return std::unique_ptr<TBcXMLDOMElement>(static_cast<TBcXMLDOMElement*>(copy.release()));
}

bool IsXmlBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// The prefixes of an InclusiveNamespaces list, "#default" standing for the empty prefix.
std::vector<std::u16string> ParsePrefixList(std::u16string_view list) {
    std::vector<std::u16string> out;
    std::size_t i = 0;
    while (i < list.size()) {
        while (i < list.size() && IsXmlBlank(list[i])) ++i;
        std::size_t start = i;
        while (i < list.size() && !IsXmlBlank(list[i])) ++i;
        if (i == start) break;
        std::u16string p(list.substr(start, i - start));
        if (p == u"#default") p.clear();
        if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(std::move(p));
    }
    return out;
}

bool Listed(const std::vector<std::u16string>& list, const std::u16string& prefix) {
    return std::find(list.begin(), list.end(), prefix) != list.end();
}

void DropUnlistedDeclarations(TBcXMLDOMElement* root, const std::vector<std::u16string>& list) {
    WalkElements(root, [&](TBcXMLDOMElement* e) {
        e->Attributes()->RemoveIf(
            [&](const TBcXMLDOMAttr* a) { return IsDeclaration(a) && !Listed(list, a->LocalName()); });
    });
}

// The prefixes that attribute defaults of the internal subset bring onto the elements of `copy`
// (a prefixed default that an element does not write), each with the namespace bound to it where
// the element stands, as the parser binds such an attribute: in the copy while it still holds
// its declarations, else above `original`, the element it was copied from.
using DefaultPrefixes = std::unordered_map<const TBcXMLDOMElement*, std::vector<std::pair<std::u16string, std::u16string>>>;
DefaultPrefixes PrefixesOfDefaults(TBcXMLDOMElement* copy, const TBcXMLDOMElement* original) {
    DefaultPrefixes found;
    const TBcXMLDOMDocument* doc = copy->OwnerDocument();
    if (doc == nullptr || doc->DocumentType() == nullptr || doc->DocumentType()->AttributeDefaults().empty())
        return found;
    TBcXMLNamespaceScope scope;
    ForEachElementInScope(copy, scope, [&](TBcXMLDOMElement* e, TBcXMLNamespaceScope& s) {
        const std::u16string name = e->NodeName();
        for (const tRandomData2& def : doc->DocumentType()->AttributeDefaults()) {
            const std::size_t colon = def.AttributeName.find(u':');
            if (def.ElementName != name || colon == std::u16string::npos || e->HasAttribute(def.AttributeName)) continue;
            const std::u16string prefix = def.AttributeName.substr(0, colon);
            if (prefix == u"xml" || prefix == kXmlns) continue;
            const std::u16string* bound = s.Find(prefix);
            found[e].emplace_back(prefix, bound != nullptr ? *bound : original->LookupNamespaceURI(prefix));
        }
        return true;
    });
    return found;
}

// Marks an exclusive copy and declares, on the outermost element that uses it, every prefix
// whose binding in the copy differs from the one its user needs (`defaults`: the prefixes that
// attribute defaults use, which are written with the element). The copy stands alone, so only
// its own declarations are in scope.
void PrepareExclusiveCopy(TBcXMLDOMElement* root, const DefaultPrefixes& defaults) {
    TBcXMLNamespaceScope scope;
    ForEachElementInScope(root, scope, [&](TBcXMLDOMElement* e, TBcXMLNamespaceScope& s) {
        e->SetExclusiveCopy(true);
        e->SetReconciliationSuppressed(true);
        auto declare = [&](const std::u16string& p, const std::u16string& uri) {
            e->SetAttributeNS(u"", u"xmlns:" + p, uri);
            s.Declare(p, uri);
        };
        if (e->Prefix() != u"xml" && s.Lookup(e->Prefix()) != e->NamespaceURI()) declare(e->Prefix(), e->NamespaceURI());
        TBcXMLDOMNamedNodeMap* map = e->Attributes();
        for (int i = 0; i < map->Count(); ++i) {
            TBcXMLDOMAttr* a = map->Item(i);
            const std::u16string p = a->Prefix();
            if (p.empty() || p == kXmlns || p == u"xml") continue;
            if (s.Lookup(p) != a->NamespaceURI()) declare(p, a->NamespaceURI());
        }
        if (auto it = defaults.find(e); it != defaults.end())
            for (const auto& [p, uri] : it->second)
                if (!uri.empty() && s.Lookup(p) != uri) declare(p, uri);
        return true;
    });
}


// A free copy of an ancestor's attribute that a subtree written alone carries on its top element
// (a namespace declaration or xml:lang whose name `present` does not hold yet), or none.
std::unique_ptr<TBcXMLDOMAttr> CarriedCopy(const TBcXMLDOMAttr* attr, std::unordered_set<std::u16string>& present) {
    bool carried = IsDeclaration(attr) || (attr->Prefix() == u"xml" && attr->LocalName() == u"lang");
    if (!carried || !present.insert(attr->NodeName()).second) return nullptr;
    std::unique_ptr<TBcXMLDOMAttr> added = attr->OwnerDocument()->CreateAttributeNS(attr->NamespaceURI(), u"a");
    added->SetPrefix(attr->Prefix());
    added->SetLocalName(attr->LocalName());
    added->SetNodeValue(attr->GetNodeValue());
    return added;
}

// True when CompleteNamespaces would declare something on `e` (`scope`: its bindings, its own
// declarations entered).
bool WouldComplete(const TBcXMLDOMElement* e, const TBcXMLNamespaceScope& scope) {
    const std::u16string& prefix = e->Prefix();
    if (prefix != u"xml" && prefix != kXmlns && !BoundTo(scope, prefix, e->NamespaceURI())) return true;
    TBcXMLDOMNamedNodeMap* map = e->Attributes();
    for (int i = 0; i < map->Count(); ++i) {
        const TBcXMLDOMAttr* a = map->Item(i);
        const std::u16string& p = a->Prefix();
        if (p.empty() || p == kXmlns || p == u"xml") continue;
        if (!BoundTo(scope, p, a->NamespaceURI()) && !e->HasAttribute(u"xmlns:" + p)) return true;
    }
    return false;
}

// The inclusive canonical form of `e` (and its subtree but `skip`) written where it stands, with
// the output the copying path of GetXML gives. False, with part of it written perhaps, when the
// tree holds something only that path handles: declarations made as plain "xmlns:p" attributes
// or missing declarations above the element, an exclusive copy, names that reconciliation would
// change.
bool WriteInPlace(TBcXMLDOMElement* e, TBcXMLCanonicalizationMethod mode, TBcXMLDOMElement* skip,
                  TBcXMLOutput& out) {
    if (mode != xcmCanon && mode != xcmCanonComment) return false;
    if (e->ExclusiveCopy()) return false;
    std::vector<TBcXMLDOMElement*> ancestors;  // nearest first
    for (TBcXMLDOMNode* p = e->ParentNode(); p != nullptr && p->NodeType() == ntElement; p = p->ParentNode())
        ancestors.push_back(static_cast<TBcXMLDOMElement*>(p));
    TBcXMLNamespaceScope scope;
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
        scope.Enter(*it);
        if (WouldComplete(*it, scope)) return false;
        TBcXMLDOMNamedNodeMap* map = (*it)->Attributes();
        for (int i = 0; i < map->Count(); ++i) {
            std::u16string declared;
            const TBcXMLDOMAttr* a = map->Item(i);
            if (!IsDeclaration(a) && TBcXMLNamespaceScope::DeclaredPrefix(a, declared)) return false;
        }
    }
    // The declarations and xml:lang in scope from above, nearest first, that the element does not
    // hold itself: a copy would carry them on its top element.
    std::unordered_set<std::u16string> present;
    for (int i = 0; i < e->Attributes()->Count(); ++i) present.insert(e->Attributes()->Item(i)->NodeName());
    std::vector<std::unique_ptr<TBcXMLDOMAttr>> carried;
    for (TBcXMLDOMElement* a : ancestors) {
        TBcXMLDOMNamedNodeMap* map = a->Attributes();
        for (int i = 0; i < map->Count(); ++i) {
            if (std::unique_ptr<TBcXMLDOMAttr> added = CarriedCopy(map->Item(i), present))
                carried.push_back(std::move(added));
        }
    }
    try {
        Writer w(out, mode, e);
        w.InPlace(e, std::move(carried), skip != nullptr && e->IsAncestorOf(skip) ? skip : nullptr);
        w.Finish();
    } catch (const NotInPlace&) {
        return false;
    }
    return true;
}

}  // namespace

bool WriteCanonicalInPlace(TBcXMLDOMElement* element, TBcXMLCanonicalizationMethod mode, TBcXMLDOMElement* skip,
                           TBcXMLOctetSink& sink) {
    if (element == nullptr || element == skip) return false;
    {
        // The output settles what it wrote into the sink before the sink may start over.
        Utf8SinkOutput out(sink);
        if (WriteInPlace(element, mode, skip, out)) return true;
    }
    sink.Restart();
    return false;
}

struct TBcXMLCanonicalReader::State {
    State(TBcXMLOctetSink& s, Keep k) : sink(s), keep(std::move(k)) {}
    TBcXMLOctetSink& sink;
    Keep keep;
    std::unique_ptr<Utf8SinkOutput> out;
    std::unique_ptr<Writer> writer;
    TBcXMLDOMElement* root = nullptr;
    bool rootDone = false;
    TBcXMLDOMElement* skipping = nullptr;   // the kept child being read
    std::vector<TBcXMLDOMElement*> kept;    // kept children of the document element (few)

    bool IsKept(const TBcXMLDOMNode* n) const {
        return n->ParentNode() == root && std::find(kept.begin(), kept.end(), n) != kept.end();
    }
    // Writes the children of `parent` before `stop` (all of them for none) that are not elements:
    // the elements have been written (and taken out) as they ended, or are kept.
    void WriteLeaves(TBcXMLDOMNode* parent, const TBcXMLDOMNode* stop) {
        if (std::u16string_view text; parent->TextInPlace(text)) {
            writer->InPlaceText(text);
            return;
        }
        for (TBcXMLDOMNode* c = parent->FirstChild(); c != nullptr && c != stop; c = c->NextSibling())
            if (c->NodeType() != ntElement) writer->Node(c);
    }
    // Takes out of `parent` what has been written: every child up to `last`, but the kept ones.
    void Drop(TBcXMLDOMNode* parent, TBcXMLDOMNode* last) {
        for (TBcXMLDOMNode* c = parent->FirstChild(); c != nullptr;) {
            TBcXMLDOMNode* next = c->NextSibling();
            const bool end = c == last;
            if (!IsKept(c)) parent->RemoveChild(c);
            if (end) break;
            c = next;
        }
    }
    // Starts or opens an element as the writer does, or says why it cannot.
    template <class Step>
    void Write(Step step) {
        try {
            step();
        } catch (const NotInPlace&) {
            throw EBcXMLError("The document cannot be written in canonical form as it is read");
        }
    }
};

TBcXMLCanonicalReader::TBcXMLCanonicalReader(TBcXMLOctetSink& sink, Keep keep)
    : FState(std::make_unique<State>(sink, std::move(keep))) {}

TBcXMLCanonicalReader::~TBcXMLCanonicalReader() = default;

void TBcXMLCanonicalReader::ElementStarted(TBcXMLDOMElement* e) {
    State& s = *FState;
    if (s.skipping != nullptr) return;
    TBcXMLDOMNode* parent = e->ParentNode();
    if (s.root == nullptr) {
        if (parent == nullptr || parent->NodeType() != ntDocument)
            throw EBcXMLError("The canonical form is read from a whole document only");
        s.root = e;
        s.sink.Write(CanonicalInstructions(e, false));
        s.out = std::make_unique<Utf8SinkOutput>(s.sink);
        s.writer = std::make_unique<Writer>(*s.out, xcmCanon, e);
        s.Write([&] { s.writer->StreamBegin(e); });
        return;
    }
    s.WriteLeaves(parent, e);
    if (parent == s.root && s.keep && s.keep(e)) {
        s.kept.push_back(e);
        s.skipping = e;
        return;
    }
    s.Write([&] { s.writer->StreamOpen(e); });
}

void TBcXMLCanonicalReader::ElementEnded(TBcXMLDOMElement* e) {
    State& s = *FState;
    if (s.skipping != nullptr) {
        if (e != s.skipping) return;
        s.skipping = nullptr;
        // Left out as if removed: its namespaces are completed as a copy would have them.
        CompleteSubtreeNamespaces(e);
        s.Drop(e->ParentNode(), e);
        return;
    }
    s.WriteLeaves(e, nullptr);
    if (e == s.root) {
        s.writer->StreamEnd(e);
        s.writer->Finish();
        s.writer.reset();
        s.out.reset();
        s.rootDone = true;
        // What stays below the document element: the kept children only.
        s.Drop(e, nullptr);
        return;
    }
    s.writer->StreamClose(e);
    s.Drop(e->ParentNode(), e);
}

void TBcXMLCanonicalReader::Finish(TBcXMLDOMDocument* document) {
    State& s = *FState;
    if (!s.rootDone || s.root == nullptr || s.root->ParentNode() != document)
        throw EBcXMLError("The document was not read whole");
    s.sink.Write(CanonicalInstructions(s.root, true));
}

std::string CanonicalInstructions(const TBcXMLDOMNode* element, bool after) {
    std::string octets;
    const TBcXMLDOMNode* document = element->ParentNode();
    if (document == nullptr || document->NodeType() != ntDocument) return octets;
    bool past = false;
    for (TBcXMLDOMNode* c = document->FirstChild(); c != nullptr; c = c->NextSibling()) {
        if (c == element) {
            past = true;
        } else if (c->NodeType() == ntProcessingInstruction && past == after) {
            if (after) octets += '\n';
            octets += ToUtf8(GetXML(c, xcmCanon));
            if (!after) octets += '\n';
        }
    }
    return octets;
}

std::string CanonicalUtf8(TBcXMLDOMElement* element, TBcXMLCanonicalizationMethod mode, TBcXMLDOMElement* context) {
    if (element == nullptr) return {};
    if (context == nullptr || context == element->ParentNode()) {
        TBcXMLStringSink sink;
        if (WriteCanonicalInPlace(element, mode, nullptr, sink)) return std::move(sink.Data());
    }
    return ToUtf8(GetXML(element, mode, context));
}

bool IsCanonicalMode(TBcXMLCanonicalizationMethod mode) {
    return mode == xcmCanon || mode == xcmCanonComment || mode == xcmExclCanon || mode == xcmExclCanonComment;
}

void CompleteNamespaces(TBcXMLDOMElement* e) {
    TBcXMLNamespaceScope scope;
    scope.EnterAncestry(e);
    CompleteNamespaces(e, scope);
}

void CompleteSubtreeNamespaces(TBcXMLDOMElement* root) {
    TBcXMLNamespaceScope scope;
    scope.EnterAncestry(root->ParentNode());
    ForEachElementInScope(root, scope, [](TBcXMLDOMElement* e, TBcXMLNamespaceScope& s) {
        CompleteNamespaces(e, s);
        return true;
    });
}

void CompleteNamespaces(TBcXMLDOMElement* e, TBcXMLNamespaceScope& scope) {
    // Names are copied only when a declaration is added (adding one may change them).
    if (e->Prefix() != u"xml" && e->Prefix() != kXmlns && !BoundTo(scope, e->Prefix(), e->NamespaceURI())) {
        const std::u16string prefix = e->Prefix();
        const std::u16string uri = e->NamespaceURI();
        e->SetAttributeNS(u"", u"xmlns:" + prefix, uri);
        scope.Declare(prefix, uri);
    }
    TBcXMLDOMNamedNodeMap* map = e->Attributes();
    for (int i = 0; i < map->Count(); ++i) {
        TBcXMLDOMAttr* a = map->Item(i);
        if (a->Prefix().empty() || a->Prefix() == kXmlns || a->Prefix() == u"xml") continue;
        if (BoundTo(scope, a->Prefix(), a->NamespaceURI())) continue;
        const std::u16string p = a->Prefix();
        const std::u16string attrUri = a->NamespaceURI();
        if (!e->HasAttribute(u"xmlns:" + p)) {
            e->SetAttributeNS(u"", u"xmlns:" + p, attrUri);
            scope.Declare(p, attrUri);
        }
    }
}

void WriteNode(TBcXMLDOMNode* node, TBcXMLCanonicalizationMethod mode, TBcXMLOutput& output) {
    if (node == nullptr) return;
    Writer w(output, mode, node);
    w.Node(node);
    w.Finish();
}

std::u16string GetXML(TBcXMLDOMNode* node, TBcXMLCanonicalizationMethod mode) {
    if (node != nullptr && node->NodeType() == ntElement)
        return GetXML(static_cast<TBcXMLDOMElement*>(node), mode, nullptr);
    if (node == nullptr) return {};
    return WriteToString(node, mode);
}

std::u16string GetXML(TBcXMLDOMElement* e, TBcXMLCanonicalizationMethod mode, TBcXMLDOMElement* context) {
    if (e == nullptr) return {};
    if (mode == xcmExclCanon || mode == xcmExclCanonComment) return GetXMLExclusive(e, mode, u"");
    if (context == nullptr || context == e->ParentNode()) {
        TBcXMLStringOutput out;
        if (WriteInPlace(e, mode, nullptr, out)) return out.TakeText();
    }
    if (!e->ExclusiveCopy()) CompleteSubtreeNamespaces(e);
    if (!IsCanonicalMode(mode) || e->ExclusiveCopy()) return WriteToString(e, mode);

    std::unique_ptr<TBcXMLDOMElement> copy = CloneElement(e);
    // Bring in the namespace declarations and xml:lang in scope from the ancestors, nearest first.
    // The copy's own namespaces are reconciled afterwards, once those declarations are present, so
    // that an element keeps the prefix it has in its place.
    // The names already on the copy are kept in a set, so that many declarations above cost
    // linear time.
    std::unordered_set<std::u16string> present;
    for (int i = 0; i < copy->Attributes()->Count(); ++i) present.insert(copy->Attributes()->Item(i)->NodeName());
    TBcXMLDOMNode* start = context != nullptr ? static_cast<TBcXMLDOMNode*>(context) : e->ParentNode();
    for (TBcXMLDOMNode* p = start; p != nullptr && p->NodeType() == ntElement; p = p->ParentNode()) {
        auto* a = static_cast<TBcXMLDOMElement*>(p);
        CompleteNamespaces(a);
        TBcXMLDOMNamedNodeMap* map = a->Attributes();
        for (int i = 0; i < map->Count(); ++i) {
            if (std::unique_ptr<TBcXMLDOMAttr> added = CarriedCopy(map->Item(i), present))
                copy->Attributes()->AppendNew(std::move(added));
        }
    }
    copy->ReconcileNamespaces();
    CompleteSubtreeNamespaces(copy.get());
    return WriteToString(copy.get(), mode);
}

std::u16string GetXMLExclusive(TBcXMLDOMElement* e, TBcXMLCanonicalizationMethod mode,
                               const std::u16string& prefixList) {
    if (e == nullptr) return {};
    if (mode != xcmExclCanon && mode != xcmExclCanonComment) return GetXML(e, mode, nullptr);
    std::vector<std::u16string> list = ParsePrefixList(prefixList);
    std::unique_ptr<TBcXMLDOMElement> copy = CloneElement(e);
    const DefaultPrefixes defaults = PrefixesOfDefaults(copy.get(), e);
    DropUnlistedDeclarations(copy.get(), list);
    // Listed prefixes in scope where the element stands are rendered on the copy's top element,
    // as inclusive canonicalization would.
    for (const std::u16string& p : list) {
        if (p == u"xml" || p == kXmlns || copy->HasAttribute(u"xmlns:" + p)) continue;
        std::u16string uri = e->LookupNamespaceURI(p);
        if (!uri.empty()) AddAttributeQuietly(copy.get(), u"", std::u16string(kXmlns), p, uri);
    }
    PrepareExclusiveCopy(copy.get(), defaults);
    return WriteToString(copy.get(), mode == xcmExclCanon ? xcmCanon : xcmCanonComment);
}

// ---- targets ----------------------------------------------------------------------------

namespace {

// A stream target: the text layer's codec for the encoding writes into the caller's stream.
// Characters the encoding cannot hold are found beforehand with a probe of the same character
// set, so that the writer can put character references in their place.
class CodecStreamOutput : public TBcXMLOutput {
public:
    CodecStreamOutput(TBcStream& stream, const std::string& name, bool unicode)
        : codec_(CreateCodecForEncoding(name)), unicode_(unicode) {
        codec_->SetStream(&stream);
        name_ = FromUtf8(codec_->GetEncodingName());
        if (!unicode_) {
            probe_ = CreateCharsetByName(name);
            decoder_ = CreateCharsetByName(name);
            probe_->SetBuffer(&probeBuffer_);
            decoder_->SetBuffer(&decodeBuffer_);
            asciiSafe_ = CanEncode(u'<') && CanEncode(u'a');
        }
    }
    ~CodecStreamOutput() override {
        try {
            codec_->Flush();
        } catch (...) {
            // Errors surface through Flush() on the normal path.
        }
    }
    std::u16string EncodingName() const override { return name_; }
    // A character counts as representable only when its bytes read back as the same character:
    // sets that write a best-fit look-alike (an "L" for U+0141) do not hold it.
    bool CanEncode(char32_t cp) const override {
        if (cp > 0x10FFFF) return false;
        if (unicode_ || (cp < 0x80 && asciiSafe_)) return true;
        auto known = cache_.find(cp);
        if (known != cache_.end()) return known->second;
        bool ok = false;
        probeBuffer_.Clear();
        probe_->ResetState();
        // The probe closes what it wrote (a UTF-7 run), so that its bytes stand alone.
        if (probe_->ConvertFromUCS(cp) >= 0 && probe_->WriteFinish() >= 0 && probeBuffer_.Size() > 0) {
            TBcMemoryStream bytes(std::string(reinterpret_cast<const char*>(probeBuffer_.Data()),
                                              static_cast<std::size_t>(probeBuffer_.Size())));
            decodeBuffer_.Clear();
            decoder_->ResetState();
            TPlCodePoint back = 0;
            ok = decoder_->ConvertToUCS(bytes, back) > 0;
            // A set that reads UTF-16 units (UTF-7) gives a character above U+FFFF in two.
            TPlCodePoint low = 0;
            if (ok && back >= 0xD800 && back <= 0xDBFF && decoder_->ConvertToUCS(bytes, low) > 0 &&
                IsLowSurrogate(low))
                back = 0x10000 + ((back - 0xD800) << 10) + (low - 0xDC00);
            ok = ok && back == cp;
        }
        probeBuffer_.Clear();
        cache_[cp] = ok;
        return ok;
    }
    void WriteStart(bool byteOrderMark) override {
        codec_->SetWriteBOM(byteOrderMark);
        codec_->WriteStart();
    }
    void Write(std::u16string_view text) override { codec_->WriteString(text); }
    void Flush() override { codec_->Flush(); }

private:
    TBcXMLCodecPtr codec_;
    bool unicode_;
    std::u16string name_;
    mutable TPlConvBuffer probeBuffer_;
    mutable TPlConvBuffer decodeBuffer_;
    IPlCharsetPtr probe_;
    IPlCharsetPtr decoder_;
    mutable std::unordered_map<char32_t, bool> cache_;
    bool asciiSafe_ = false;
};

std::u16string LowerAscii(std::u16string s) {
    for (char16_t& c : s)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    return s;
}

}  // namespace

std::unique_ptr<TBcXMLOutput> CreateStreamOutput(TBcStream& stream, const std::u16string& encodingName) {
    std::u16string name = encodingName.empty() ? std::u16string(u"utf-8") : LowerAscii(encodingName);
    bool unicode = name == u"utf-8" || name == u"utf8" || name == u"utf-16" || name == u"utf-16le" ||
                   name == u"utf16" || name == u"utf16le" || name == u"utf-16be" || name == u"utf16be";
    if (name == u"utf-8" || name == u"utf8") return std::make_unique<Utf8StreamOutput>(stream);
    return std::make_unique<CodecStreamOutput>(stream, ToUtf8(name), unicode);
}

void SaveToStream(TBcXMLDOMDocument* document, TBcStream& stream, TBcXMLCanonicalizationMethod mode,
                  const std::u16string& encodingName) {
    std::unique_ptr<TBcXMLOutput> out = CreateStreamOutput(stream, encodingName);
    WriteNode(document, mode, *out);
}

void SaveToStream(TBcXMLDOMDocument* document, TBcStream& stream, TBcXMLCanonicalizationMethod mode,
                  const std::u16string& encodingName, TBcXMLDOMNode* before, std::function<void()> handOver) {
    if (IsCanonicalMode(mode)) throw EBcXMLError("A canonical form is written in one piece");
    TBcXMLDOMElement* element = document->DocumentElement();
    if (element == nullptr) throw EBcXMLError("The document has no element to write");
    if (before != nullptr && before->ParentNode() != element)
        throw EBcXMLError("The write can stop only before a child of the document element");
    std::unique_ptr<TBcXMLOutput> out = CreateStreamOutput(stream, encodingName);
    Writer w(*out, mode, document);
    w.HandOverBefore(element, before, std::move(handOver));
    w.Node(document);
    w.Finish();
}

std::string SaveToBytes(TBcXMLDOMDocument* document, TBcXMLCanonicalizationMethod mode,
                        const std::u16string& encodingName) {
    TBcMemoryStream memory;
    SaveToStream(document, memory, mode, encodingName);
    return std::move(memory.Data());
}

void SaveToFile(TBcXMLDOMDocument* document, const std::string& fileName, TBcXMLCanonicalizationMethod mode) {
    const std::string bytes = SaveToBytes(document, mode);

    std::string temp = fileName + ".XXXXXX";
    std::vector<char> pattern(temp.begin(), temp.end());
    pattern.push_back('\0');
    int fd = mkstemp(pattern.data());
    if (fd < 0) throw EBcXMLError("Cannot create file " + fileName + ": " + std::strerror(errno));
    temp.assign(pattern.data());
    // A replaced file keeps its permissions; a new one gets the usual ones for the user.
    struct stat st {};
    mode_t perms;
    if (stat(fileName.c_str(), &st) == 0) {
        perms = st.st_mode & 07777;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        perms = 0666 & ~mask;
    }
    bool ok = fchmod(fd, perms) == 0;
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    int error = errno;
    ok = ok && fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (ok && std::rename(temp.c_str(), fileName.c_str()) == 0) return;
    if (error == 0) error = errno;
    std::remove(temp.c_str());
    throw EBcXMLError("Cannot write file " + fileName + ": " + std::strerror(error));
}

}  // namespace esocial::engine

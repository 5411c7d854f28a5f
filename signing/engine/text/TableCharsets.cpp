/*
 * Converts between single bytes and code points by table lookup, and supplies the factories that
 * create the built-in character sets. A byte inside a table's page is looked up in Values; a byte
 * outside it stands for itself up to DirectLimit. The other direction needs an inverted table,
 * which BuildReverse makes once and which instances sharing the conversion table then read without
 * a lock. An atomic flag tells them when it is ready, while CharsetTableLock serialises building
 * and releasing it.
 */
#include "TableCharsets.h"

#include "UnicodeCharsets.h"

namespace esocial::engine {

namespace {

#include "CharsetTables.inc"

// A first byte of 1 with a last byte of 0 makes an empty page, so InPage is false for every value
// and the code below never reads the null Values pointer.
TPlConversionTable kAsciiTable{0x7F, 1, 0, nullptr, true};
TPlConversionTable kLatin1Table{0xFF, 1, 0, nullptr, true};

// US-ASCII also answers to "iso-ir-6" (the ISO registration of ASCII).
const TPlTableCharsetDef kAsciiDef{
    "TPlASCII",
    "us-ascii,ansi_x3.4-1968,ansi_x3.4-1986,iso_646.irv:1991,ascii,iso646-us,us,ibm367,cp367,csascii,iso-ir-6,20127",
    "US-ASCII (7 bit)", "United States", &kAsciiTable};
const TPlTableCharsetDef kLatin1Def{
    "TPlISO_8859_1",
    "iso-8859-1,cp819,ibm819,iso_8859-1,iso_8859-1:1987,iso8859-1,iso-ir-100,latin1,l1,csisolatin1,x-ansi,28591",
    "Western European (ISO-8859-1)", "Western European", &kLatin1Table};

template <typename T>
class BuiltinClass final : public TPlCharsetClass {
public:
    explicit BuiltinClass(const char* name) : name_(name) {}
    const char* ClassName() const override { return name_; }
    IPlCharsetPtr Create() const override { return std::make_unique<T>(); }
    std::unique_ptr<TPlCharset> CreateForListing(bool) const override { return std::make_unique<T>(); }

private:
    const char* name_;
};

class TableClass final : public TPlCharsetClass {
public:
    explicit TableClass(const TPlTableCharsetDef& def) : def_(def) {}
    const char* ClassName() const override { return def_.ClassName; }
    IPlCharsetPtr Create() const override { return std::make_unique<TPlTableCharset>(def_); }
    std::unique_ptr<TPlCharset> CreateForListing(bool withTable) const override {
        // The last argument suppresses BuildReverse, so listing the sets does not pay for their
        // reverse tables.
        return std::make_unique<TPlTableCharset>(def_, withTable, false);
    }
    void ReleaseClassData() const override { TPlTableCharset::ReleaseReverse(*def_.Table); }

private:
    const TPlTableCharsetDef& def_;
};

}  // namespace

std::mutex& CharsetTableLock() {
    static std::mutex lock;
    return lock;
}

TPlTableCharset::TPlTableCharset(const TPlTableCharsetDef& def, bool withTable, bool buildReverse, int shift)
    : TPlCharset(shift), def_(def) {
    // Without a table the instance still answers its names and descriptions, but CanConvert and
    // both conversions report failure.
    if (!withTable) return;
    table_ = def.Table;
    if (buildReverse && table_->FirstByte <= table_->LastByte) BuildReverse(*table_);
}

bool TPlTableCharset::InPage(uint32_t value) const {
    // Callers must have tested table_ for null. Widening to 64 bits keeps a large unsigned value
    // from turning negative when compared with the int bounds.
    return static_cast<int64_t>(value) >= table_->FirstByte && static_cast<int64_t>(value) <= table_->LastByte;
}

bool TPlTableCharset::CanConvert(TPlCodePoint cp) {
    if (table_ == nullptr) return false;
    if (cp == 0) return true;  // always written as one byte
    // A code that stands for itself must still fit in a byte once shifted: with a shift of 128,
    // code 127 gives 255 and passes, while 128 gives 256 and is refused.
    if (static_cast<int64_t>(cp) <= table_->DirectLimit && !InPage(cp))
        return static_cast<int64_t>(cp) + shift_ >= 0 && static_cast<int64_t>(cp) + shift_ <= 255;
    // The acquire load pairs with the release store in BuildReverse, so a true flag guarantees
    // that the vector's contents are visible.
    if (!table_->ReverseBuilt.load(std::memory_order_acquire)) return false;
    return cp < table_->Reverse.size() && table_->Reverse[cp] != 0;
}

int TPlTableCharset::ConvertFromUCS(TPlCodePoint cp) {
    if (table_ == nullptr) return -1;
    // Zero must be handled before the lookup, because a 0 in Reverse means that there is no
    // mapping.
    if (cp == 0 || (static_cast<int64_t>(cp) <= table_->DirectLimit && !InPage(cp))) {
        buffer_->PutByte(static_cast<uint8_t>(cp + shift_));
        return 1;
    }
    if (!table_->ReverseBuilt.load(std::memory_order_acquire) || cp >= table_->Reverse.size()) return -1;
    const uint8_t b = table_->Reverse[cp];
    if (b == 0) return -1;
    buffer_->PutByte(static_cast<uint8_t>(b + shift_));
    return 1;
}

int TPlTableCharset::ConvertToUCS(TBcStream& stream, TPlCodePoint& cp) {
    cp = kNoCharacter;
    failedAtEnd_ = false;
    bool ok = false;
    const uint8_t raw = buffer_->GetByte(stream, ok);
    if (!ok) {
        failedAtEnd_ = true;
        return 0;
    }
    const int value = raw - shift_;
    if (table_ != nullptr && value >= 0) {
        if (InPage(static_cast<uint32_t>(value)))
            cp = table_->Values[value - table_->FirstByte];
        else if (value <= table_->DirectLimit)
            cp = static_cast<TPlCodePoint>(value);
    }
    // Undefined page entries arrive here as well as bytes beyond DirectLimit. The byte goes back
    // to the buffer, and failedAtEnd_ stays false to tell a bad byte from the end of the stream.
    if (cp == kNoCharacter) {
        buffer_->UngetBytes(1);
        return 0;
    }
    return 1;
}

const std::vector<std::pair<uint32_t, uint8_t>>& TPlTableCharset::AsciiBestFitPairs() {
    static const std::vector<std::pair<uint32_t, uint8_t>> pairs = [] {
        std::vector<std::pair<uint32_t, uint8_t>> v;
        for (const auto& p : kAsciiBestFit) v.emplace_back(p[0], static_cast<uint8_t>(p[1]));
        return v;
    }();
    return pairs;
}

void TPlTableCharset::BuildReverse(const TPlConversionTable& table) {
    if (table.ReverseBuilt.load(std::memory_order_acquire)) return;
    std::lock_guard<std::mutex> guard(CharsetTableLock());
    if (table.ReverseBuilt.load(std::memory_order_relaxed)) return;  // built while we waited
    // One slot for each possible code point, so filling needs no growth; the vector is cut down
    // afterwards. If the largest mapped code point is U+20AC, 8365 bytes remain.
    std::vector<uint8_t> work(0x110000, 0);
    uint32_t largest = 0;
    auto inPage = [&](int v) { return v >= table.FirstByte && v <= table.LastByte; };
    for (int c = 0; c <= table.DirectLimit && c <= 0xFF; ++c) {
        if (!inPage(c)) {
            work[static_cast<size_t>(c)] = static_cast<uint8_t>(c);
            largest = std::max<uint32_t>(largest, static_cast<uint32_t>(c));
        }
    }
    for (int b = table.FirstByte; b <= table.LastByte; ++b) {
        const uint32_t cp = table.Values[b - table.FirstByte];
        if (cp == kNoCharacter) continue;
        work[cp] = static_cast<uint8_t>(b);  // a later byte replaces an earlier one
        largest = std::max(largest, cp);
    }
    if (table.AsciiBestFit) {
        for (const auto& [cp, b] : AsciiBestFitPairs()) {
            // A best-fit pair fills just an empty slot above DirectLimit, so an exact mapping from
            // the page wins over an approximation.
            if (work[cp] == 0 && static_cast<int64_t>(cp) > table.DirectLimit) {
                work[cp] = b;
                largest = std::max(largest, cp);
            }
        }
    }
    work.resize(largest + 1);
    work.shrink_to_fit();
    table.Reverse = std::move(work);
    // Stored last, because a reader that sees true must find the finished vector.
    table.ReverseBuilt.store(true, std::memory_order_release);
}

void TPlTableCharset::ReleaseReverse(const TPlConversionTable& table) {
    std::lock_guard<std::mutex> guard(CharsetTableLock());
    // Existing instances do not rebuild the table. Until BuildReverse runs again, they write just
    // zero and the codes up to DirectLimit outside the page.
    table.ReverseBuilt.store(false, std::memory_order_release);
    table.Reverse.clear();
    table.Reverse.shrink_to_fit();
}

TPlASCII::TPlASCII(int shift) : TPlTableCharset(kAsciiDef, true, true, shift) {}
TPlISO_8859_1::TPlISO_8859_1(int shift) : TPlTableCharset(kLatin1Def, true, true, shift) {}

const std::vector<const TPlTableCharsetDef*>& TableCharsetDefs() {
    static const std::vector<const TPlTableCharsetDef*> defs = [] {
        std::vector<const TPlTableCharsetDef*> v{&kAsciiDef, &kLatin1Def};
        for (const TPlTableCharsetDef& d : kGeneratedDefs) v.push_back(&d);
        return v;
    }();
    return defs;
}

const std::vector<const TPlCharsetClass*>& BuiltinCharsetClasses() {
    // Owns the factories until the program ends. The second list holds plain pointers into this
    // one, so callers must not delete them.
    static const std::vector<std::unique_ptr<TPlCharsetClass>> owned = [] {
        std::vector<std::unique_ptr<TPlCharsetClass>> v;
        v.push_back(std::make_unique<BuiltinClass<TPlUTF32>>("TPlUTF32"));
        v.push_back(std::make_unique<BuiltinClass<TPlUTF32BE>>("TPlUTF32BE"));
        v.push_back(std::make_unique<BuiltinClass<TPlUTF16>>("TPlUTF16"));
        v.push_back(std::make_unique<BuiltinClass<TPlUTF16BE>>("TPlUTF16BE"));
        v.push_back(std::make_unique<BuiltinClass<TPlUTF8>>("TPlUTF8"));
        v.push_back(std::make_unique<BuiltinClass<TPlUTF7>>("TPlUTF7"));
        for (const TPlTableCharsetDef* d : TableCharsetDefs()) v.push_back(std::make_unique<TableClass>(*d));
        return v;
    }();
    static const std::vector<const TPlCharsetClass*> classes = [] {
        std::vector<const TPlCharsetClass*> v;
        for (const auto& c : owned) v.push_back(c.get());
        return v;
    }();
    return classes;
}

}  // namespace esocial::engine

// The table-driven 8-bit character sets: US-ASCII, ISO-8859-1 and the published code pages.
//
// Every table set has at most one page of bytes [FirstByte, LastByte] with their code points;
// bytes up to DirectLimit outside the page are their own code points.  The reverse mapping
// (code point -> byte) is class data, built once on first use under a lock, and includes the
// best-fit pairs (e.g. U+0100 -> "A") for sets derived from US-ASCII.
#pragma once

#include "Charset.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace esocial::engine {

// The lock that guards the lazily built reverse tables.
std::mutex& CharsetTableLock();

struct TPlConversionTable {
    TPlConversionTable(int directLimit, int firstByte, int lastByte, const uint16_t* values, bool asciiBestFit)
        : DirectLimit(directLimit), FirstByte(firstByte), LastByte(lastByte), Values(values),
          AsciiBestFit(asciiBestFit) {}

    int DirectLimit;          // codes up to here map to themselves (outside the page)
    int FirstByte;            // the page; FirstByte > LastByte: no page
    int LastByte;
    const uint16_t* Values;   // LastByte - FirstByte + 1 code points; 0xFFFD = undefined
    bool AsciiBestFit;        // the US-ASCII best-fit pairs apply

    // Reverse table, built lazily: one byte per code point below ReverseCount (0 = none).
    mutable std::atomic<bool> ReverseBuilt{false};
    mutable std::vector<uint8_t> Reverse;
};

struct TPlTableCharsetDef {
    const char* ClassName;
    const char* Names;
    const char* Description;
    const char* Category;
    TPlConversionTable* Table;
};

class TPlTableCharset : public TPlCharset {
public:
    // withTable false: a listing instance that takes no table.
    explicit TPlTableCharset(const TPlTableCharsetDef& def, bool withTable = true, bool buildReverse = true,
                             int shift = 0);

    std::string GetNameList() override { return def_.Names; }
    std::string GetDescription() override { return def_.Description; }
    std::string GetCategory() override { return def_.Category; }
    bool CanConvert(TPlCodePoint cp) override;
    int ConvertFromUCS(TPlCodePoint cp) override;
    int ConvertToUCS(TBcStream& stream, TPlCodePoint& cp) override;
    bool FailedAtEndOfStream() override { return failedAtEnd_; }
    const char* ClassName() const override { return def_.ClassName; }

    static void BuildReverse(const TPlConversionTable& table);
    static void ReleaseReverse(const TPlConversionTable& table);
    // The best-fit pairs of US-ASCII (code point, byte), in code-point order.
    static const std::vector<std::pair<uint32_t, uint8_t>>& AsciiBestFitPairs();

private:
    bool InPage(uint32_t value) const;
    const TPlTableCharsetDef& def_;
    const TPlConversionTable* table_ = nullptr;
    bool failedAtEnd_ = false;
};

class TPlASCII : public TPlTableCharset {
public:
    explicit TPlASCII(int shift = 0);
};

class TPlISO_8859_1 : public TPlTableCharset {
public:
    explicit TPlISO_8859_1(int shift = 0);
};

// The definitions of every table set, US-ASCII and ISO-8859-1 first, then the code pages in
// registration order.
const std::vector<const TPlTableCharsetDef*>& TableCharsetDefs();

// The class objects of every built-in set, in registration order.
const std::vector<const TPlCharsetClass*>& BuiltinCharsetClasses();

}  // namespace esocial::engine

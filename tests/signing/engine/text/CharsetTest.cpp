/*
 * Checks single-byte table character sets, the Unicode encodings, and the buffer and streams used
 * beside them. The table tests walk one list of set names and compare byte decoding with glibc's
 * iconv, then write each decoded character back; a table of samples adds best-fit writes that do
 * not reverse. Two small decoders return a code point or -1 in the same form, so their results
 * compare directly. The remaining tests feed short hand-made byte strings and check consumed
 * counts, positions and block sizes as well as the characters. Tests build their own converters
 * and streams, so none depends on the order in which they run.
 */
#include "TableCharsets.h"
#include "TestHelpers.h"
#include "UnicodeCharsets.h"

#include <gtest/gtest.h>

#include <iconv.h>
#include <thread>

using namespace textlayer_test;

namespace {

// glibc's own converter for a set, as an independent reference: the code point of one byte, or
// -1 when the byte is undefined.
long IconvDecodeByte(const char* iconvName, uint8_t byte) {
    // UTF-32LE is named with its byte order so that iconv writes no byte order mark, which would
    // add four bytes to the count below. A converter glibc lacks gives -2, kept apart from -1 for
    // an undefined byte.
    iconv_t cd = iconv_open("UTF-32LE", iconvName);
    if (cd == reinterpret_cast<iconv_t>(-1)) return -2;
    char in[1] = {static_cast<char>(byte)};
    uint8_t out[16] = {};
    char* inp = in;
    char* outp = reinterpret_cast<char*>(out);
    size_t inLeft = 1, outLeft = sizeof(out);
    const size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    iconv(cd, nullptr, nullptr, &outp, &outLeft);  // flush a set that waits for combining marks
    iconv_close(cd);
    // Exactly four output bytes mean exactly one code point. A conversion error, no output or more
    // than one character all count as undefined.
    if (r == static_cast<size_t>(-1) || sizeof(out) - outLeft != 4) return -1;
    // The lowest byte comes first: AC 20 00 00 becomes 0xAC | 0x20 << 8 = 0x20AC.
    return out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<long>(out[3]) << 24);
}

// Decodes a one-byte string and looks only at the first read. A consumed count other than 1
// becomes -1, the value IconvDecodeByte gives for an undefined byte.
long OurDecodeByte(IPlCharset& set, uint8_t byte) {
    const std::vector<Read> r = SetReads(set, std::string(1, static_cast<char>(byte)));
    return r.front().consumed == 1 ? static_cast<long>(r.front().cp) : -1;
}

// Pairs a set with its reference. A null iconv name takes the set out of the glibc comparison
// only; the round-trip test still runs it.
struct SetSource {
    const char* name;   // our name
    const char* iconv;  // glibc's name for the same published mapping (nullptr: none)
};

// A new table set needs a row here, because EverySetIsCovered compares the row count with the
// registered definitions. Two rows may share a reference, as iso-8859-8 and iso-8859-8-i do.
const SetSource kSources[] = {
    {"us-ascii", "ANSI_X3.4-1968"}, {"iso-8859-1", "ISO-8859-1"}, {"x-mac-hebrew", nullptr},
    {"viscii", "VISCII"}, {"armscii-8", "ARMSCII-8"}, {"geostd8", "GEORGIAN-PS"},
    {"georgian-academy", "GEORGIAN-ACADEMY"}, {"koi8-t", "KOI8-T"}, {"koi8-u", "KOI8-U"}, {"koi8-r", "KOI8-R"},
    {"windows-874", "WINDOWS-874"}, {"dos-869", "IBM869"}, {"dos-866", "IBM866"}, {"dos-862", "IBM862"},
    {"ibm861", "IBM861"}, {"ibm857", "IBM857"}, {"ibm852", "IBM852"}, {"ibm850", "IBM850"}, {"ibm775", "CP775"},
    {"cp737", "CP737"}, {"cp500", "IBM500"}, {"IBM437", "IBM437"}, {"windows-1258", "CP1258"},
    {"windows-1257", "CP1257"}, {"windows-1256", "CP1256"}, {"windows-1255", "CP1255"}, {"windows-1254", "CP1254"},
    {"windows-1253", "CP1253"}, {"windows-1252", "CP1252"}, {"windows-1251", "CP1251"}, {"windows-1250", "CP1250"},
    {"iso-8859-16", "ISO-8859-16"}, {"iso-8859-15", "ISO-8859-15"}, {"iso-8859-14", "ISO-8859-14"},
    {"iso-8859-13", "ISO-8859-13"}, {"iso-8859-10", "ISO-8859-10"}, {"iso-8859-9", "ISO-8859-9"},
    {"iso-8859-8", "ISO-8859-8"}, {"iso-8859-8-i", "ISO-8859-8"}, {"iso-8859-7", "ISO-8859-7"},
    {"iso-8859-6", "ISO-8859-6"}, {"iso-8859-5", "ISO-8859-5"}, {"iso-8859-4", "ISO-8859-4"},
    {"iso-8859-3", "ISO-8859-3"}, {"iso-8859-2", "ISO-8859-2"},
};

}  // namespace

TEST(TableCharsets, EverySetIsCovered) {
    // The count catches a surplus row, while the loop below catches a definition that no row
    // names.
    EXPECT_EQ(TableCharsetDefs().size(), std::size(kSources));
    for (const TPlTableCharsetDef* def : TableCharsetDefs()) {
        const std::string canonical = SplitCommaText(def->Names).front();
        bool found = false;
        // Row names go through the canonical lookup first, so a row may use an alias of the set
        // instead of the first name in its definition.
        for (const SetSource& s : kSources) found = found || GetCanonicalCharsetName(s.name) == canonical;
        EXPECT_TRUE(found) << canonical;
    }
}

TEST(TableCharsets, BytesDecodeAsGlibcDecodesThem) {
    for (const SetSource& s : kSources) {
        if (s.iconv == nullptr) continue;
        IPlCharsetPtr set = TryCreateCharsetByName(s.name);
        ASSERT_NE(set, nullptr) << s.name;
        // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would
        // never end.
        for (int b = 0; b < 256; ++b) {
            const long reference = IconvDecodeByte(s.iconv, static_cast<uint8_t>(b));
            // Stops the test when glibc has no such converter, before -2 can be reported as a
            // wrong character.
            ASSERT_NE(reference, -2) << s.iconv;
            EXPECT_EQ(OurDecodeByte(*set, static_cast<uint8_t>(b)), reference) << s.name << " byte " << b;
        }
    }
}

TEST(TableCharsets, EveryCharacterRoundTrips) {
    for (const SetSource& s : kSources) {
        IPlCharsetPtr set = TryCreateCharsetByName(s.name);
        ASSERT_NE(set, nullptr) << s.name;
        for (int b = 0; b < 256; ++b) {
            const long cp = OurDecodeByte(*set, static_cast<uint8_t>(b));
            // Undefined bytes have no character to write back.
            if (cp < 0) continue;
            EXPECT_TRUE(set->CanConvert(static_cast<TPlCodePoint>(cp))) << s.name << " U+" << std::hex << cp;
            const std::string back = SetWrites(*set, static_cast<TPlCodePoint>(cp));
            // This has to be an ASSERT: back[0] below is meaningful only when one byte was
            // written.
            ASSERT_EQ(back.size(), 1u) << s.name << " U+" << std::hex << cp;
            // Where two bytes stand for one character either may come back; it must read the same.
            EXPECT_EQ(OurDecodeByte(*set, static_cast<uint8_t>(back[0])), cp) << s.name << " byte " << b;
        }
    }
}

TEST(TableCharsets, SampleCharactersAndBestFit) {
    // One expected write, with an optional read back. With byte -1 the readsBack field is not
    // looked at.
    struct Sample {
        const char* set;
        int byte;         // -1: the character cannot be written
        TPlCodePoint cp;
        bool readsBack;   // false: a best-fit (write-only) pair
    };
    // The row {"koi8-r", 'e', 0x00E9, false} says that U+00E9 is written as a plain "e". Reading
    // that byte gives U+0065, not U+00E9, so such a row must not ask for the read back.
    const Sample samples[] = {
        {"x-mac-hebrew", 0x80, 0x00C4, true}, {"x-mac-hebrew", 0xE0, 0x05D0, true}, {"x-mac-hebrew", 0x81, 0xFB1F, true},
        {"viscii", 0x02, 0x1EB2, true}, {"viscii", 0xC0, 0x00C0, true}, {"viscii", -1, 0x0100, false},
        {"armscii-8", 0xB2, 0x0531, true}, {"geostd8", 0xC0, 0x10D0, true}, {"georgian-academy", 0xC0, 0x10D0, true},
        {"koi8-t", 0xC1, 0x0430, true}, {"koi8-u", 0xA4, 0x0454, true}, {"koi8-r", 0xC1, 0x0430, true},
        {"koi8-r", 'e', 0x00E9, false}, {"windows-874", 0xA1, 0x0E01, true}, {"windows-874", 0x80, 0x20AC, true},
        {"dos-869", 0x86, 0x0386, true}, {"dos-866", 0x80, 0x0410, true}, {"dos-866", 'A', 0xFF21, false},
        {"dos-862", 0x80, 0x05D0, true}, {"ibm861", 0x8B, 0x00D0, true}, {"ibm857", 0x8D, 0x0131, true},
        {"ibm852", 0x85, 0x016F, true}, {"ibm850", 0x9B, 0x00F8, true}, {"ibm775", 0x80, 0x0106, true},
        {"cp737", 0x80, 0x0391, true}, {"cp500", 0xC1, 'A', true}, {"cp500", 0x40, ' ', true},
        {"cp500", -1, 0xFF21, false}, {"IBM437", 0x82, 0x00E9, true}, {"IBM437", 'T', 0x2122, false},
        {"windows-1258", 0xC3, 0x0102, true}, {"windows-1257", 0xC0, 0x0104, true}, {"windows-1256", 0xC7, 0x0627, true},
        {"windows-1255", 0xE0, 0x05D0, true}, {"windows-1254", 0xD0, 0x011E, true}, {"windows-1253", 0xC1, 0x0391, true},
        {"windows-1252", 0x80, 0x20AC, true}, {"windows-1252", 'A', 0x0100, false}, {"windows-1252", -1, 0x4E00, false},
        {"windows-1252", ' ', 0x2003, false}, {"iso-8859-5", '"', 0x201C, false},
        {"windows-1251", 0xC0, 0x0410, true}, {"windows-1250", 0x8A, 0x0160, true},
        {"iso-8859-16", 0xAA, 0x0218, true}, {"iso-8859-15", 0xA4, 0x20AC, true}, {"iso-8859-14", 0xA1, 0x1E02, true},
        {"iso-8859-13", 0xA1, 0x201D, true}, {"iso-8859-10", 0xA1, 0x0104, true}, {"iso-8859-9", 0xD0, 0x011E, true},
        {"iso-8859-8", 0xE0, 0x05D0, true}, {"iso-8859-8-i", 0xE0, 0x05D0, true}, {"iso-8859-7", 0xC1, 0x0391, true},
        {"iso-8859-6", 0xC7, 0x0627, true}, {"iso-8859-5", 0xB0, 0x0410, true}, {"iso-8859-5", 'T', 0x2122, false},
        {"iso-8859-4", 0xA1, 0x0104, true}, {"iso-8859-3", 0xA1, 0x0126, true}, {"iso-8859-2", 0xA1, 0x0104, true},
        {"iso-8859-2", 'c', 0x0109, false}, {"iso-8859-2", 0xE7, 0x00E7, true},
        {"us-ascii", 0x7F, 0x7F, true}, {"us-ascii", -1, 0x00E9, false}, {"us-ascii", -1, 0x00A0, false},
        {"iso-8859-1", 0xFF, 0xFF, true}, {"iso-8859-1", -1, 0x0100, false},
    };
    for (const Sample& s : samples) {
        IPlCharsetPtr set = TryCreateCharsetByName(s.set);
        ASSERT_NE(set, nullptr) << s.set;
        const std::string written = SetWrites(*set, s.cp);
        // An unwritable character must give an empty string and also be refused by CanConvert, so
        // the two answers agree.
        if (s.byte < 0) {
            EXPECT_EQ(written, "") << s.set << " U+" << std::hex << s.cp;
            EXPECT_FALSE(set->CanConvert(s.cp)) << s.set << " U+" << std::hex << s.cp;
            continue;
        }
        EXPECT_EQ(written, std::string(1, static_cast<char>(s.byte))) << s.set << " U+" << std::hex << s.cp;
        if (s.readsBack) {
            EXPECT_EQ(OurDecodeByte(*set, static_cast<uint8_t>(s.byte)), static_cast<long>(s.cp)) << s.set;
        }
    }
    // Undefined bytes give no character.
    for (auto [set, byte] : {std::pair{"windows-1252", 0x81}, {"us-ascii", 0x80}, {"iso-8859-6", 0xA1}})
        EXPECT_EQ(OurDecodeByte(*CreateCharsetByName(set), static_cast<uint8_t>(byte)), -1) << set;
}

TEST(TableCharsets, BestFitPairsOfAscii) {
    const auto& pairs = TPlTableCharset::AsciiBestFitPairs();
    // A lower bound, so adding pairs does not break the test. The loop then holds each pair to a
    // source outside ASCII and a target among the printable ASCII characters.
    EXPECT_GE(pairs.size(), 371u);
    for (const auto& [cp, byte] : pairs) {
        EXPECT_GT(cp, 0x7Fu);
        EXPECT_GE(byte, 0x20);
        EXPECT_LE(byte, 0x7E);
    }
    // Fullwidth forms map to their ASCII shapes, except the fullwidth question mark.
    IPlCharsetPtr koi8 = CreateCharsetByName("koi8-r");
    // The fullwidth block lies 0xFEE0 above ASCII: U+FF21 - 0xFEE0 = 0x41, "A". The range U+FF01
    // to U+FF5E therefore covers 0x21 to 0x7E.
    for (TPlCodePoint cp = 0xFF01; cp <= 0xFF5E; ++cp) {
        const std::string w = SetWrites(*koi8, cp);
        EXPECT_EQ(w, cp == 0xFF1F ? std::string() : std::string(1, static_cast<char>(cp - 0xFEE0)));
    }
    IPlCharsetPtr cp866 = CreateCharsetByName("cp866");
    // Six accented forms of capital A, U+00C0 to U+00C5, fall back to the bare letter in this set.
    for (TPlCodePoint cp = 0x00C0; cp <= 0x00C5; ++cp) EXPECT_EQ(SetWrites(*cp866, cp), "A");
    EXPECT_EQ(SetWrites(*cp866, 0x00A9), "C");
    EXPECT_EQ(SetWrites(*cp866, 0x00AB), "<");
    EXPECT_EQ(SetWrites(*cp866, 0x2026), ".");
    EXPECT_EQ(SetWrites(*cp866, 0x2039), "<");
    EXPECT_EQ(SetWrites(*cp866, 0x00E7), "c");
}

TEST(TableCharsets, ShiftedSetsAndReverseTablesUnderThreads) {
    // The constructor argument is added on writing and taken off on reading: "A" is 0x41, goes out
    // as 0x42, "B", and comes back as "A".
    TPlASCII shifted(1);
    EXPECT_EQ(SetWrites(shifted, 'A'), "B");
    const std::vector<Read> r = SetReads(shifted, "B");
    EXPECT_EQ(r.front().cp, static_cast<TPlCodePoint>('A'));

    const TPlTableCharsetDef* def = nullptr;
    for (const TPlTableCharsetDef* d : TableCharsetDefs())
        if (std::string(d->ClassName) == "TPlCP1251") def = d;
    ASSERT_NE(def, nullptr);
    // Earlier tests may already have written through this table. Releasing its reverse table first
    // makes the threads below start without one.
    TPlTableCharset::ReleaseReverse(*def->Table);
    std::vector<std::thread> threads;
    // The vector has its full size before a thread starts and each thread writes only its own
    // element, so no lock is needed. The index is captured by value because the loop goes on
    // changing i.
    std::vector<std::string> results(8);
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] {
            TPlTableCharset set(*def);
            results[static_cast<size_t>(i)] = SetWrites(set, 0x0410);
        });
    // The results may be read only after all the threads have been joined.
    for (std::thread& t : threads) t.join();
    for (const std::string& s : results) EXPECT_EQ(s, std::string(1, static_cast<char>(0xC0)));
}

TEST(UnicodeCharsets, Utf8Set) {
    TPlUTF8 set;
    EXPECT_EQ(SetReads(set, Bytes({0xC3, 0xA9})).front().cp, 0xE9u);
    // 0xA9 is a continuation byte and cannot begin a sequence, so nothing is consumed and
    // kNoCharacter is returned.
    const Read lone = SetReads(set, Bytes({0xA9})).front();
    EXPECT_EQ(lone.consumed, 0);
    EXPECT_EQ(lone.cp, kNoCharacter);
    // This set hands the byte order mark on as the character U+FEFF, while the UTF-16 and UTF-32
    // sets below swallow theirs and report kNothing.
    const Read bom = SetReads(set, Bytes({0xEF, 0xBB, 0xBF})).front();
    EXPECT_EQ(bom.consumed, 3);
    EXPECT_EQ(bom.cp, 0xFEFFu);
    // Boundary cases: U+10000 is the first character that needs four bytes and U+07FF the last
    // that fits in two. Surrogates and values above U+10FFFF write nothing.
    EXPECT_EQ(SetWrites(set, 0x10000), Bytes({0xF0, 0x90, 0x80, 0x80}));
    EXPECT_EQ(SetWrites(set, 0x7FF), Bytes({0xDF, 0xBF}));
    EXPECT_EQ(SetWrites(set, 0xD800), "");
    EXPECT_EQ(SetWrites(set, 0x110000), "");
}

TEST(UnicodeCharsets, Utf16AndUtf32Sets) {
    TPlUTF16 le;
    // The opening mark takes a read of its own, with two bytes consumed and no character, so the
    // text starts at r[1].
    std::vector<Read> r = SetReads(le, Bytes({0xFF, 0xFE, 0x41, 0x00}));
    EXPECT_EQ(r[0].cp, kNothing);
    EXPECT_EQ(r[0].consumed, 2);
    EXPECT_EQ(r[1].cp, 0x41u);
    TPlUTF16 switched;
    // The reversed mark switches this object to big-endian, which is why 00 41 then reads as
    // U+0041 and not U+4100.
    r = SetReads(switched, Bytes({0xFE, 0xFF, 0x00, 0x41}));
    EXPECT_EQ(r[1].cp, 0x41u);
    EXPECT_TRUE(switched.ByteOrderBigEndian());
    TPlUTF16 pair;
    // The little-endian units are D83D and DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Both
    // units are consumed in one read.
    r = SetReads(pair, Bytes({0x3D, 0xD8, 0x00, 0xDE}));
    EXPECT_EQ(r[0].cp, 0x1F600u);
    EXPECT_EQ(r[0].consumed, 4);
    // A mark later in the text is a character, not a switch of byte order.
    TPlUTF16 later;
    // In little-endian order FE FF is the unit 0xFFFE. The "b" after it shows that the byte order
    // has not changed.
    r = SetReads(later, Bytes({'a', 0, 0xFE, 0xFF, 'b', 0}));
    EXPECT_EQ(r[1].cp, 0xFFFEu);
    EXPECT_EQ(r[2].cp, static_cast<TPlCodePoint>('b'));
    // Unpaired surrogates and a cut unit give no character.
    for (const std::string& bad : {Bytes({0x00, 0xDC, 'a', 0}), Bytes({0x3D, 0xD8, 'a', 0}), Bytes({0x3D, 0xD8}), Bytes({'a'})}) {
        // A fresh set for each input keeps state from one bad string out of the next. The inputs
        // are a low surrogate alone, a high one before a letter, a high one at the end, and half a
        // unit.
        TPlUTF16 s;
        EXPECT_EQ(SetReads(s, bad).front().consumed, 0);
    }
    TPlUTF16BE be;
    EXPECT_EQ(SetWrites(be, 0x1F600), Bytes({0xD8, 0x3D, 0xDE, 0x00}));

    TPlUTF32 u32;
    // The mark 00 00 FE FF selects big-endian, so the next four bytes read as 0x41.
    r = SetReads(u32, Bytes({0x00, 0x00, 0xFE, 0xFF, 0, 0, 0, 0x41}));
    EXPECT_EQ(r[0].cp, kNothing);
    EXPECT_EQ(r[1].cp, 0x41u);
    TPlUTF32 tooBig;
    // Without a mark the bytes are taken as little-endian, giving 0x110000, the first value beyond
    // the Unicode range.
    EXPECT_EQ(SetReads(tooBig, Bytes({0, 0, 0x11, 0})).front().consumed, 0);
    TPlUTF32BE be32;
    EXPECT_EQ(SetWrites(be32, 0x1F600), Bytes({0, 0x01, 0xF6, 0x00}));
    EXPECT_EQ(SetWrites(be32, 0x110000), "");
}

TEST(UnicodeCharsets, Utf7) {
    // A, U+2262, U+0391 and a full stop: the run is closed by "-" before the full stop.
    EXPECT_EQ(EncodeAll(u"A\u2262\u0391.", "utf-7"), "A+ImIDkQ-.");
    // A literal plus sign would open a run, so it is written as "+-".
    EXPECT_EQ(EncodeAll(u"1+1", "utf-7"), "1+-1");
    EXPECT_EQ(EncodeAll(u"\u65e5\u672c", "utf-7"), "+ZeVnLA-");  // closed at the end by Flush
    EXPECT_EQ(DecodeAll("A+ImIDkQ-.", "utf-7"), u"A\u2262\u0391.");
    EXPECT_EQ(DecodeAll("+-", "utf-7"), u"+");
    // A run that ends before any base64 character gives nothing, and the character that ended it
    // is kept.
    EXPECT_EQ(DecodeAll("+!", "utf-7"), u"!");
    // Of the two hyphens after "Jjo" the first closes the run and is dropped; the second is text.
    EXPECT_EQ(DecodeAll("Hi Mom -+Jjo--!", "utf-7"), u"Hi Mom -\u263a-!");
    // Characters above U+FFFF travel as a surrogate pair and come back whole.
    EXPECT_EQ(DecodeAll(EncodeAll(u"x\U0001F600y", "utf-7"), "utf-7"), u"x\U0001F600y");
}

TEST(ConvBuffer, MatchBytesAndWords) {
    TBcMemoryStream stream(Bytes({'a', 'b', 'c', 'd', 'e'}));
    TPlConvBuffer buffer;
    bool ok = false;
    buffer.GetByte(stream, ok);
    buffer.GetByte(stream, ok);
    // Rewind moves Position back to 0 but keeps the two bytes already read, so the match starts
    // from buffered data.
    buffer.Rewind();
    // Two bytes buffered after Position, a three-byte pattern: one more byte is read first.
    EXPECT_TRUE(buffer.MatchBytes(stream, {'a', 'b', 'c'}, 0));
    EXPECT_EQ(buffer.Size(), 3);
    EXPECT_EQ(buffer.Position(), 3);
    // A failed match leaves Position where it was, so several patterns can be tried in turn at the
    // same place.
    EXPECT_FALSE(buffer.MatchBytes(stream, {'x'}, 0));
    EXPECT_EQ(buffer.Position(), 3);
    // With shift 1 the pattern "c", "d" matches the bytes "d", "e" and moves Position from 3 to 5.
    EXPECT_TRUE(buffer.MatchBytes(stream, {'c', 'd'}, 1));  // each pattern byte plus the shift
    EXPECT_FALSE(buffer.MatchBytes(stream, {}, 0));
    EXPECT_FALSE(buffer.MatchBytes(stream, {'e', 'f'}, 0));  // the stream ends first
    EXPECT_EQ(buffer.Position(), 5);
    // Position has reached the end of the five buffered bytes, so compacting leaves nothing.
    buffer.Compact();
    EXPECT_EQ(buffer.Size(), 0);

    TBcMemoryStream words(Bytes({0x34, 0x12, 0x78, 0x56, 0x01}));
    TPlConvBuffer b2;
    // The low word comes first, and the low byte first within it: 34 12 78 56 reads as 0x56781234.
    EXPECT_EQ(b2.GetLong(words, ok), 0x56781234u);
    EXPECT_EQ(b2.GetWord(words, ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(b2.Position(), 4);  // the lone byte was given back
    EXPECT_EQ(b2.GetByte(words, ok), 0x01);
}

namespace {
// Notes the size of each write before passing it on, so a test can see how the buffered stream
// divides its output and not only the final bytes.
class RecordingStream : public TBcMemoryStream {
public:
    int64_t Write(const void* buffer, int64_t n) override {
        writes.push_back(n);
        return TBcMemoryStream::Write(buffer, n);
    }
    std::vector<int64_t> writes;
};
}  // namespace

TEST(BufferedStream, WritesInBlocks) {
    RecordingStream inner;
    {
        TBcBufferedStream buffered(&inner);
        const std::string chunk(1000, 'x');
        // Ten writes make 10000 bytes: two full blocks of 4096 go out at once, and the remaining
        // 1808 stay buffered until Flush.
        for (int i = 0; i < 10; ++i) buffered.Write(chunk.data(), 1000);
        EXPECT_EQ(inner.writes, (std::vector<int64_t>{4096, 4096}));
        buffered.Flush();
        EXPECT_EQ(inner.writes, (std::vector<int64_t>{4096, 4096, 1808}));
    }
    // Checked after the buffered stream is destroyed: the inner stream is still usable, and
    // destruction has not written the flushed bytes again.
    EXPECT_EQ(inner.Data().size(), 10000u);

    RecordingStream inner2;
    TBcBufferedStream b2(&inner2);
    b2.Write("abcdef", 6);
    b2.Seek(2, TSeekOrigin::soBeginning);
    b2.Write("XY", 2);  // flushes "abcdef" first, lands at offset 2
    b2.Flush();
    EXPECT_EQ(inner2.Data(), "abXYef");
    EXPECT_EQ(inner2.writes.size(), 2u);
    // A large write goes straight through.
    const std::string big(9000, 'z');
    // The buffer is empty after the Flush above, and 9000 bytes exceed a block, so the inner
    // stream sees one write of the full size.
    b2.Write(big.data(), 9000);
    EXPECT_EQ(inner2.writes.back(), 9000);
}

TEST(BufferedStream, ReadsAndEnd) {
    std::string data(10000, 0);
    // The pattern repeats every 251 bytes, which does not divide 4096, so data taken from the
    // wrong block shows a different value.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i % 251);
    TBcMemoryStream inner(data);
    TBcBufferedStream b(&inner);
    char buf[5000];
    EXPECT_EQ(b.Read(buf, 10), 10);
    EXPECT_EQ(buf[9], data[9]);
    EXPECT_FALSE(b.AtEnd());
    EXPECT_EQ(b.Read(buf, 5000), 5000);  // part from the buffer, the rest straight through
    // The first read ended at offset 10, so the last of these 5000 bytes is at 10 + 4999 = 5009.
    EXPECT_EQ(buf[4999], data[5009]);
    b.Seek(9995, TSeekOrigin::soBeginning);
    // Only five bytes remain after 9995; the read is cut short and does not fail.
    EXPECT_EQ(b.Read(buf, 100), 5);
    EXPECT_TRUE(b.AtEnd());
    EXPECT_EQ(b.Seek(-3, TSeekOrigin::soEnd), 9997);
    EXPECT_EQ(b.GetSize(), 10000);
    // With no inner stream, reads and writes report zero bytes.
    TBcBufferedStream none;
    EXPECT_EQ(none.Read(buf, 1), 0);
    EXPECT_EQ(none.Write(buf, 1), 0);
}

TEST(WideStringStream, GrowsTheString) {
    std::u16string text = u"ab";
    TPlWideStringStream s(&text);
    // Sizes and positions count bytes, two for each char16_t, so "ab" has size 4.
    EXPECT_EQ(s.GetSize(), 4);
    // The stream starts at the beginning, so without this seek the write would replace "a" instead
    // of appending.
    s.Seek(0, TSeekOrigin::soEnd);
    const char16_t c = u'c';
    s.Write(&c, 2);
    EXPECT_EQ(text, u"abc");
    char16_t back = 0;
    s.SetPosition(2);
    EXPECT_EQ(s.Read(&back, 2), 2);
    EXPECT_EQ(back, u'b');
    // Shrinking also pulls the position back: the read left it at 4, and it becomes 2, the new
    // end.
    s.SetSize(2);
    EXPECT_EQ(text, u"a");
    EXPECT_EQ(s.GetPosition(), 2);
    // After Detach the stream no longer refers to the string and reports size 0.
    s.Detach();
    EXPECT_EQ(s.GetSize(), 0);
}

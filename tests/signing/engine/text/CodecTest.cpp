/*
 * Checks the XML codecs: how an encoding is chosen for a stream, how bytes become UTF-16 units,
 * and how units become bytes again. Most tests put bytes in a memory stream, attach a codec and
 * compare text, position or error message with a table of cases. CreateCodecForStream picks the
 * codec from the bytes and a name, while CreateCodecForEncoding goes by name alone and needs
 * SetStream before reading. Failures arrive as EBcXMLEncodingError, whose text tells a cut-off
 * document from a wrong byte. The window test also registers a charset of its own, which counts
 * decodings in a global.
 */
#include "TableCharsets.h"
#include "TestHelpers.h"
#include "XmlErrors.h"

#include <gtest/gtest.h>

using namespace textlayer_test;

namespace {

// Returns the message so that callers can compare its exact text. Without an exception it records
// a failure and returns an empty string, and an exception of another type passes through to the
// test.
std::string ExpectEncodingError(const std::function<void()>& f) {
    try {
        f();
    } catch (const EBcXMLEncodingError& e) {
        return e.what();
    }
    ADD_FAILURE() << "no EBcXMLEncodingError";
    return {};
}

struct Detected {
    std::string name;
    std::u16string text;
    TBcXMLCodecOrigin origin;
};

// The codec borrows the local stream and is declared after it, so it is destroyed first. Name and
// origin are taken before the first character, and a decoding error leaves through the loop, which
// lets callers wrap the whole call in ExpectEncodingError.
Detected ReadWithDetection(const std::string& bytes, const std::string& encoding) {
    TBcMemoryStream stream(bytes);
    TBcXMLCodecPtr codec = CreateCodecForStream(stream, encoding);
    Detected d{codec->GetEncodingName(), {}, codec->Origin()};
    while (!codec->EndOfStream()) d.text.push_back(codec->ReadChar());
    return d;
}

}  // namespace

TEST(CodecChoice, ByteOrderMarksPatternsAndNames) {
    struct Case {
        const char* what;
        std::string bytes;
        // The encoding name handed in by the caller; the next field is the canonical name the
        // chosen codec must report. They differ wherever the bytes overrule the caller.
        std::string name;
        std::string encoding;
        std::u16string text;
        TBcXMLCodecOrigin origin;
    };
    // A mark or pattern beats the name, and the name counts only when the bytes show neither. The
    // UTF-32LE mark FF FE 00 00 begins with the UTF-16LE mark FF FE, so the longer one has to be
    // recognised first; otherwise that case would give UTF-16 and a leading U+0000. An empty name
    // means windows-1252 here, although the charset registry itself resolves "" to utf-16.
    const Case cases[] = {
        {"utf-8 mark skipped", Bytes({0xEF, 0xBB, 0xBF, '<', 0xC3, 0xA9}), "windows-1252", "utf-8", u"<\u00e9",
         TBcXMLCodecOrigin::ByteOrderMark},
        {"utf-8 by name", Bytes({'<', 0xC3, 0xA9}), "UTF-8", "utf-8", u"<\u00e9", TBcXMLCodecOrigin::Name},
        {"utf-16le mark", Bytes({0xFF, 0xFE, '<', 0, 'a', 0}), "utf-8", "utf-16", u"<a", TBcXMLCodecOrigin::ByteOrderMark},
        {"utf-16be mark", Bytes({0xFE, 0xFF, 0, '<', 0, 'a'}), "utf-8", "utf-16BE", u"<a", TBcXMLCodecOrigin::ByteOrderMark},
        {"utf-16le pattern", Bytes({'<', 0, '?', 0}), "iso-8859-1", "utf-16", u"<?", TBcXMLCodecOrigin::Pattern},
        {"utf-16be pattern", Bytes({0, '<', 0, '?'}), "utf-8", "utf-16BE", u"<?", TBcXMLCodecOrigin::Pattern},
        {"utf-32le mark", Bytes({0xFF, 0xFE, 0, 0, '<', 0, 0, 0}), "utf-8", "utf-32", u"<", TBcXMLCodecOrigin::ByteOrderMark},
        {"utf-32be mark", Bytes({0, 0, 0xFE, 0xFF, 0, 0, 0, '<'}), "utf-8", "utf-32BE", u"<", TBcXMLCodecOrigin::ByteOrderMark},
        {"1252 by name", Bytes({'<', 0xE9, 0x80}), "windows-1252", "windows-1252", u"<\u00e9\u20ac", TBcXMLCodecOrigin::Name},
        {"empty name is 1252", Bytes({0x80}), "", "windows-1252", u"\u20ac", TBcXMLCodecOrigin::Name},
        {"unknown name is latin-1", Bytes({0x80}), "x-nobody", "iso-8859-1", u"\u0080", TBcXMLCodecOrigin::Name},
        {"short stream", Bytes({'a'}), "utf-8", "utf-8", u"a", TBcXMLCodecOrigin::Name},
    };
    for (const Case& c : cases) {
        const Detected d = ReadWithDetection(c.bytes, c.name);
        EXPECT_EQ(d.name, c.encoding) << c.what;
        EXPECT_EQ(d.text, c.text) << c.what;
        EXPECT_EQ(d.origin, c.origin) << c.what;
    }
}

// A codec made from a unique_ptr owns its stream, and a transfer moves both stream and ownership,
// leaving the first codec with a null stream.
TEST(CodecChoice, OwnershipAndTransfer) {
    auto owned = std::make_unique<TBcMemoryStream>(Bytes({0xEF, 0xBB, 0xBF, 'a', 'b'}));
    TBcXMLCodecPtr first = CreateCodecForStream(std::move(owned), "utf-8");
    EXPECT_TRUE(first->OwnsStream());
    EXPECT_EQ(first->ReadChar(), u'a');
    TBcXMLCodecPtr second = CreateCodecForEncoding("iso-8859-1");
    TransferCodecStream(*first, *second);
    EXPECT_FALSE(first->OwnsStream());
    EXPECT_EQ(first->Stream(), nullptr);
    EXPECT_TRUE(second->OwnsStream());
    // Three bytes of mark plus one for 'a' make 4, so the second codec goes on where the first
    // stopped instead of starting over.
    EXPECT_EQ(second->GetPosition(), 4);
    EXPECT_EQ(second->ReadChar(), u'b');

    // Giving an owning codec its own stream again keeps it owned.
    TBcStream* own = second->Stream();
    second->SetStream(own);
    EXPECT_TRUE(second->OwnsStream());

    // A stream passed by reference stays with the caller, so it has to outlive the codec.
    TBcMemoryStream borrowed("xy");
    TBcXMLCodecPtr c = CreateCodecForStream(borrowed, "utf-8");
    EXPECT_FALSE(c->OwnsStream());
}

// SwitchCodecForDeclaration has three outcomes: null keeps the current codec, a new codec replaces
// it, and a declaration that contradicts the mark throws.
TEST(CodecChoice, DeclarationAgainstByteOrderMark) {
    struct Case {
        std::string bytes;
        std::string declared;
        bool keeps;    // the current codec stays
        bool error;    // contradiction
    };
    // Plain "UTF-16" names no byte order for this purpose and agrees with either mark, while
    // "utf-16le" and "utf-16be" must match the mark exactly. Only the last case has no mark, so
    // there the declaration is free to replace the utf-8 codec chosen by name.
    const Case cases[] = {
        {Bytes({0xEF, 0xBB, 0xBF, 'a'}), "UTF-8", true, false},
        {Bytes({0xEF, 0xBB, 0xBF, 'a'}), "utf8", true, false},
        {Bytes({0xEF, 0xBB, 0xBF, 'a'}), "ISO-8859-1", false, true},
        {Bytes({0xEF, 0xBB, 0xBF, 'a'}), "UTF-16", false, true},
        {Bytes({0xFF, 0xFE, 'a', 0}), "UTF-16", true, false},
        {Bytes({0xFF, 0xFE, 'a', 0}), "utf-16le", true, false},
        {Bytes({0xFF, 0xFE, 'a', 0}), "utf-16be", false, true},
        {Bytes({0xFE, 0xFF, 0, 'a'}), "UTF-16", true, false},
        {Bytes({0xFE, 0xFF, 0, 'a'}), "UTF-16LE", false, true},
        {Bytes({0xFE, 0xFF, 0, 'a'}), "utf-8", false, true},
        {Bytes({0xFF, 0xFE, 0, 0, 'a', 0, 0, 0}), "UTF-32", true, false},
        {Bytes({0xFF, 0xFE, 0, 0, 'a', 0, 0, 0}), "UTF-8", false, true},
        {Bytes({'a', 'b', 'c', 0xE9}), "windows-1252", false, false},
    };
    for (const Case& c : cases) {
        TBcMemoryStream stream(c.bytes);
        TBcXMLCodecPtr codec = CreateCodecForStream(stream, "utf-8");
        if (c.error) {
            EXPECT_EQ(ExpectEncodingError([&] { SwitchCodecForDeclaration(*codec, c.declared); }),
                      "Encoding \"" + c.declared + "\" contradicts the byte-order mark")
                << c.declared;
            continue;
        }
        TBcXMLCodecPtr next = SwitchCodecForDeclaration(*codec, c.declared);
        EXPECT_EQ(next == nullptr, c.keeps) << c.declared;
        if (next) {
            // Nothing was read through the old codec, so the new one must deliver the first
            // character.
            EXPECT_EQ(next->ReadChar(), u'a');
            EXPECT_EQ(next->GetEncodingName(), GetCanonicalCharsetName(c.declared));
        }
    }
}

// Two errors are kept apart: the input ends inside a character, or the bytes can't form one. C3
// announces one more byte and F0 three more, so both inputs here stop too early.
TEST(CodecRead, ErrorsAtEndAndForInvalidBytes) {
    // A multi-byte sequence cut by the end of the document.
    EXPECT_EQ(ExpectEncodingError([] { DecodeAll(Bytes({'a', 0xC3}), "utf-8"); }), "TBcXMLCodec: unexpected end of file");
    EXPECT_EQ(ExpectEncodingError([] { DecodeAll(Bytes({'a', 0xF0, 0x9F, 0x98}), "utf-8"); }),
              "TBcXMLCodec: unexpected end of file");
    // A byte windows-1252 leaves undefined, followed by more text.
    EXPECT_EQ(ExpectEncodingError([] { DecodeAll(Bytes({'a', 0x81, 'b'}), "windows-1252"); }), "Invalid char");
    // Reading past the end.
    TBcMemoryStream stream("a");
    TBcXMLCodecPtr codec = CreateCodecForEncoding("utf-8");
    codec->SetStream(&stream);
    EXPECT_EQ(codec->ReadChar(), u'a');
    EXPECT_TRUE(codec->EndOfStream());
    EXPECT_EQ(ExpectEncodingError([&] { codec->ReadChar(); }), "TBcXMLCodec: unexpected end of file");
    // The position stays at the offending character.
    TBcMemoryStream bad(Bytes({'a', 0xFF, 'b'}));
    TBcXMLCodecPtr c2 = CreateCodecForEncoding("utf-8");
    c2->SetStream(&bad);
    c2->ReadChar();
    EXPECT_THROW(c2->ReadChar(), EBcXMLEncodingError);
    // 'a' took byte 0 and FF sits at byte 1. Because a failed read doesn't advance, a caller can
    // step over the bad byte itself, as the round trip over the built-in sets does.
    EXPECT_EQ(c2->GetPosition(), 1);
}

TEST(CodecRead, StrictUtf8) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The trailing 'x' in most cases keeps the end of input from being the reason for the error.
    // The overlong forms C0 AF, E0 80 AF and F0 80 80 AF would all give 2F, a slash, if only their
    // payload bits were collected. ED A0 80 would give the surrogate U+D800, and F4 90 80 80 gives
    // U+110000, one past the last code point. C3 'A' at the end is still "Invalid char", since the
    // second byte is there but wrong.
    const Case invalid[] = {
        {"overlong 2-byte", Bytes({0xC0, 0xAF, 'x'})},
        {"overlong C1", Bytes({0xC1, 0xBF, 'x'})},
        {"overlong 3-byte", Bytes({0xE0, 0x80, 0xAF, 'x'})},
        {"overlong 4-byte", Bytes({0xF0, 0x80, 0x80, 0xAF, 'x'})},
        {"surrogate", Bytes({0xED, 0xA0, 0x80, 'x'})},
        {"above 10FFFF", Bytes({0xF4, 0x90, 0x80, 0x80, 'x'})},
        {"F5 lead", Bytes({0xF5, 0x80, 0x80, 0x80, 'x'})},
        {"5-byte form", Bytes({0xF8, 0x88, 0x80, 0x80, 0x80, 'x'})},
        {"6-byte form", Bytes({0xFC, 0x84, 0x80, 0x80, 0x80, 0x80, 'x'})},
        {"bad continuation", Bytes({0xC3, 'A', 'x'})},
        {"bad continuation at end", Bytes({0xC3, 'A'})},
        {"bad third byte", Bytes({0xE2, 0x82, 'A', 'x'})},
        {"lone continuation", Bytes({0xA9, 'x'})},
        {"lone continuation at end", Bytes({'x', 0xA9})},
    };
    for (const Case& c : invalid)
        EXPECT_EQ(ExpectEncodingError([&] { DecodeAll(c.bytes, "utf-8"); }), "Invalid char") << c.what;

    EXPECT_EQ(DecodeAll(Bytes({0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80}), "utf-8"), u"\u00e9\u20ac\U0001F600");
    // U+FEFF inside the text is kept.
    EXPECT_EQ(DecodeAll(Bytes({'a', 0xEF, 0xBB, 0xBF, 'b'}), "utf-8"), u"a\uFEFFb");
    // The highest code point is accepted; it directly precedes the refused F4 90 80 80.
    EXPECT_EQ(DecodeAll(Bytes({0xF4, 0x8F, 0xBF, 0xBF}), "utf-8"), u"\U0010FFFF");
}

// One four-byte sequence yields two UTF-16 units, and the position has to tell them apart. For
// U+1F600, subtracting 10000 leaves F600, whose upper ten bits give D83D and lower ten DE00. The
// sequence starts at byte 1; position 2 means "between the two units" and 5 is the byte after the
// sequence. Setting position 2 again must return the low surrogate, not decode from the middle of
// the sequence.
TEST(CodecRead, SupplementaryCharactersAndSteppingBack) {
    TBcMemoryStream stream(Bytes({'a', 0xF0, 0x9F, 0x98, 0x80, 'b'}));
    TBcXMLCodecPtr codec = CreateCodecForEncoding("utf-8");
    codec->SetStream(&stream);
    EXPECT_EQ(codec->ReadChar(), u'a');
    const int64_t before = codec->GetPosition();
    EXPECT_EQ(codec->ReadChar(), 0xD83D);
    const int64_t inside = codec->GetPosition();
    EXPECT_EQ(inside, 2);
    EXPECT_FALSE(codec->EndOfStream());
    EXPECT_EQ(codec->ReadChar(), 0xDE00);
    EXPECT_EQ(codec->GetPosition(), 5);
    EXPECT_EQ(codec->ReadChar(), u'b');
    codec->SetPosition(inside);
    EXPECT_EQ(codec->ReadChar(), 0xDE00);
    codec->SetPosition(before);
    EXPECT_EQ(codec->ReadChar(), 0xD83D);
    EXPECT_EQ(codec->ReadChar(), 0xDE00);
    EXPECT_EQ(codec->ReadChar(), u'b');
    EXPECT_TRUE(codec->EndOfStream());
}

namespace {
// A stream that counts the bytes read from it, to see whether the codec decodes again.
class CountingStream : public TBcMemoryStream {
public:
    using TBcMemoryStream::TBcMemoryStream;
    int64_t Read(void* buffer, int64_t n) override {
        ++reads;
        return TBcMemoryStream::Read(buffer, n);
    }
    int reads = 0;
};
// A set that counts its decodings.
class CountingUtf8 : public TPlCharset {
public:
    // Takes a pointer because the registry's factory creates the set, out of reach of the test
    // that wants the count.
    explicit CountingUtf8(int* counter) : counter_(counter) {}
    int ConvertFromUCS(TPlCodePoint) override { return -1; }
    // Turns each byte into one character, so byte positions equal character indexes in the window
    // test. The counter rises even for a call that finds no byte, which returns 0 with
    // kNoCharacter.
    int ConvertToUCS(TBcStream& s, TPlCodePoint& cp) override {
        ++*counter_;
        bool ok = false;
        const uint8_t b = buffer_->GetByte(s, ok);
        if (!ok) {
            cp = kNoCharacter;
            return 0;
        }
        cp = b;
        return 1;
    }
    std::string GetCategory() override { return "test"; }
    std::string GetNameList() override { return "x-counting-test"; }

private:
    int* counter_;
};
// A global, so that the factory can use it without capturing anything.
int g_decodes = 0;
}  // namespace

// The codec keeps recently decoded characters, and stepping back within them must not call the
// charset again. Setting g_decodes to 0 before each step makes it show only the decodings of that
// step.
TEST(CodecRead, WindowAvoidsDecodingAgain) {
    ASSERT_TRUE(RegisterCharset("test", "", "x-counting-test", [] { return std::make_unique<CountingUtf8>(&g_decodes); }));
    std::string text(20000, 'x');
    // Cycling through 26 letters makes a read from a neighbouring position visible, which a text
    // of equal letters would hide.
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
    TBcMemoryStream stream(text);
    TBcXML8BitCodec codec("x-counting-test");
    codec.SetStream(&stream);
    for (int i = 0; i < 1000; ++i) codec.ReadChar();
    g_decodes = 0;
    // Goes from 1000 back to 900, so the next hundred reads must match text[900] to text[999]
    // without any decoding.
    codec.SetPosition(codec.GetPosition() - 100);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(codec.ReadChar(), static_cast<char16_t>(text[900 + i]));
    EXPECT_EQ(g_decodes, 0);
    // Far forward, then far back: the window restarts and characters are decoded again.
    codec.SetPosition(15000);
    codec.ReadChar();
    // Reading one character at 15000 leaves the codec at 15001, and going back 10000 gives 5001.
    // The count of 1 also shows that a single read decodes a single character there.
    codec.SetPosition(15001 - 10000);
    g_decodes = 0;
    EXPECT_EQ(codec.ReadChar(), static_cast<char16_t>(text[5001]));
    EXPECT_EQ(g_decodes, 1);
    // Reading on past the window slides it and keeps the recent characters.
    codec.SetPosition(0);
    for (int i = 0; i < 5000; ++i) codec.ReadChar();
    g_decodes = 0;
    codec.SetPosition(4900);
    for (int i = 0; i < 100; ++i) codec.ReadChar();
    EXPECT_EQ(g_decodes, 0);
}

// Characters the target set lacks are replaced, not reported as errors. In windows-1252, U+0100
// becomes the similar letter "A", while U+4E00 has nothing close and becomes "?".
TEST(CodecWrite, ReplacementsMarksAndPairs) {
    EXPECT_EQ(EncodeAll(u"\u00e9", "us-ascii"), "?");
    EXPECT_EQ(EncodeAll(u"\u00e9", "windows-1252"), Bytes({0xE9}));
    EXPECT_EQ(EncodeAll(u"\u4e00", "windows-1252"), "?");
    EXPECT_EQ(EncodeAll(u"\u0100", "windows-1252"), "A");
    EXPECT_EQ(EncodeAll(u"\U0001F600", "utf-8"), Bytes({0xF0, 0x9F, 0x98, 0x80}));
    // The pair D83D DE00 is written low byte first, giving 3D D8 00 DE; utf-16be below has the
    // same units with their bytes swapped.
    EXPECT_EQ(EncodeAll(u"\U0001F600", "utf-16"), Bytes({0x3D, 0xD8, 0x00, 0xDE}));
    EXPECT_EQ(EncodeAll(u"\U0001F600", "utf-16be"), Bytes({0xD8, 0x3D, 0xDE, 0x00}));
    // Lone surrogates become the replacement character.
    EXPECT_EQ(EncodeAll(std::u16string{0xD83D, u'a'}, "utf-8"), "?a");
    EXPECT_EQ(EncodeAll(std::u16string{0xDE00, u'a'}, "utf-8"), "?a");
    EXPECT_EQ(EncodeAll(std::u16string{u'a', 0xD83D}, "utf-8"), "a?");
    // U+FEFF and U+FFFE are characters: they neither vanish nor switch the byte order.
    EXPECT_EQ(EncodeAll(u"a\uFEFF\uFFFEb", "utf-16"), Bytes({'a', 0, 0xFF, 0xFE, 0xFE, 0xFF, 'b', 0}));
    EXPECT_EQ(EncodeAll(u"a\uFEFFb", "utf-8"), Bytes({'a', 0xEF, 0xBB, 0xBF, 'b'}));

    struct Mark {
        std::string encoding;
        std::string bytes;
    };
    const Mark marks[] = {
        {"utf-8", Bytes({0xEF, 0xBB, 0xBF, 'a'})},
        {"utf-16", Bytes({0xFF, 0xFE, 'a', 0})},
        {"utf-16be", Bytes({0xFE, 0xFF, 0, 'a'})},
        {"utf-32", Bytes({0xFF, 0xFE, 0, 0, 'a', 0, 0, 0})},
        {"utf-32be", Bytes({0, 0, 0xFE, 0xFF, 0, 0, 0, 'a'})},
        {"windows-1252", "a"},
    };
    // The stream must hold exactly one mark before the 'a'. WriteBOM() is true for windows-1252 as
    // well, although no mark is expected in its output. The codec goes out of scope before the
    // bytes are compared.
    for (const Mark& m : marks) {
        TBcMemoryStream stream;
        {
            TBcXMLCodecPtr codec = CreateCodecForEncoding(m.encoding);
            codec->SetStream(&stream);
            EXPECT_TRUE(codec->WriteBOM());
            codec->WriteStart();
            codec->WriteChar(u'a');
        }
        EXPECT_EQ(stream.Data(), m.bytes) << m.encoding;
    }
}

// The text mixes a two-byte, a three-byte and a four-byte UTF-8 character with a U+FEFF that is
// content and has to come back.
TEST(CodecWrite, RoundTripThroughDetection) {
    const std::u16string text = u"<?xml version=\"1.0\"?><a b=\"\u00e9\u20ac\U0001F600\">\uFEFF</a>";
    for (const char* enc : {"utf-8", "utf-16", "utf-16be", "utf-32", "utf-32be"}) {
        TBcMemoryStream stream;
        {
            TBcXMLCodecPtr w = CreateCodecForEncoding(enc);
            w->SetStream(&stream);
            w->WriteStart();
            w->WriteString(text);
        }
        // Writing leaves the stream at its end, so it is rewound before the reader looks for a
        // mark.
        stream.SetPosition(0);
        // The empty name gives no hint at the encoding. If detection fell back to windows-1252,
        // the UTF-8 bytes C3 A9 would come back as two characters instead of U+00E9.
        TBcXMLCodecPtr r = CreateCodecForStream(stream, "");
        std::u16string back;
        while (!r->EndOfStream()) back.push_back(r->ReadChar());
        EXPECT_EQ(back, text) << enc;
    }
}

// Works on UTF-16 units in memory, so positions and sizes count units, not bytes.
TEST(StringCodec, ReadWriteAndEnd) {
    TBcXMLStringCodec codec;
    codec.SetText(u"abc");
    EXPECT_EQ(codec.GetEncodingName(), "utf-16");
    EXPECT_EQ(codec.ReadChar(), u'a');
    EXPECT_EQ(codec.ReadChar(), u'b');
    EXPECT_EQ(codec.ReadChar(), u'c');
    EXPECT_TRUE(codec.EndOfStream());
    EXPECT_EQ(ExpectEncodingError([&] { codec.ReadChar(); }), "TBcXMLStringCodec: unexpected end of file");
    // Writing at an earlier position cuts off what follows: "abc" rewound and overwritten with two
    // characters is "xy", not "xyc".
    codec.SetPosition(0);
    codec.WriteChar(u'x');
    codec.WriteChar(u'y');
    EXPECT_EQ(codec.GetText(), u"xy");
    EXPECT_EQ(codec.GetSize(), 2);
    // A write at a negative position is dropped without an error.
    codec.SetPosition(-1);
    codec.WriteChar(u'z');
    EXPECT_EQ(codec.GetText(), u"xy");
    TBcXMLStringCodec big;
    // Checks that the text grows well beyond a few characters; 2999 % 26 is 9, so the last unit is
    // 'j'.
    for (int i = 0; i < 3000; ++i) big.WriteChar(static_cast<char16_t>(u'a' + i % 26));
    EXPECT_EQ(big.GetSize(), 3000);
    EXPECT_EQ(big.GetText()[2999], static_cast<char16_t>(u'a' + 2999 % 26));
}

TEST(CodecWrite, EveryBuiltInSetRoundTripsThroughCodecs) {
    for (const TPlTableCharsetDef* def : TableCharsetDefs()) {
        const TPlCharsetInfo info{def->Names, def->Category, def->Description, SplitCommaText(def->Names).front(), ""};
        // Every character the set can read, written and read back through codecs.
        std::string bytes;
        // Byte 0 is left out; each set is tried with the values 1 to 255.
        for (int b = 1; b < 256; ++b) bytes.push_back(static_cast<char>(b));
        std::u16string text;
        TBcMemoryStream in(bytes);
        TBcXMLCodecPtr reader = CreateCodecForEncoding(info.Name);
        reader->SetStream(&in);
        while (!reader->EndOfStream()) {
            try {
                text.push_back(reader->ReadChar());
            } catch (const EBcXMLEncodingError&) {
                // The failed read left the position on the bad byte, so without this step the loop
                // would never end.
                reader->SetPosition(reader->GetPosition() + 1);  // an undefined byte
            }
        }
        ASSERT_FALSE(text.empty()) << info.Name;
        // Text is compared, not bytes, so a set that reads two different bytes as the same
        // character still passes.
        EXPECT_EQ(DecodeAll(EncodeAll(text, info.Name), info.Name), text) << info.Name;
    }
}

TEST(CodecRead, EncodingNameDecidesWithoutMark) {
    // A windows-1252 file: E9 is U+00E9 in its own encoding, the start of a sequence in UTF-8.
    EXPECT_EQ(ReadWithDetection(Bytes({'c', 'a', 'f', 0xE9}), "windows-1252").text, u"caf\u00e9");
    // E9 opens a three-byte sequence in UTF-8. Followed by 'x' it is invalid, while as the last
    // byte it is merely cut off, hence the different messages.
    EXPECT_EQ(ExpectEncodingError([] { ReadWithDetection(Bytes({'c', 0xE9, 'x', 'y'}), "utf-8"); }), "Invalid char");
    EXPECT_EQ(ExpectEncodingError([] { ReadWithDetection(Bytes({'c', 'a', 'f', 0xE9}), "utf-8"); }),
              "TBcXMLCodec: unexpected end of file");
    // Sizes and positions are those of the byte stream.
    TBcMemoryStream stream(Bytes({0xEF, 0xBB, 0xBF, 'a', 0xC3, 0xA9}));
    TBcXMLCodecPtr codec = CreateCodecForStream(stream, "");
    // The skipped mark counts, so reading starts at 3. 'a' moves the position to 4 and the two
    // bytes of U+00E9 move it to 6, the size of the stream.
    EXPECT_EQ(codec->GetPosition(), 3);
    EXPECT_EQ(codec->GetSize(), 6);
    codec->ReadChar();
    EXPECT_EQ(codec->ReadChar(), u'\u00e9');
    EXPECT_EQ(codec->GetPosition(), 6);
    EXPECT_TRUE(codec->EndOfStream());
}

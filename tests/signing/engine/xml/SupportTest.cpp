// Plain support routines: base64, digests by method code, identifiers, Ids from URIs.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "XmlBase64.h"
#include "XmlErrors.h"
#include "XmlSupport.h"

using namespace esocial::engine;

namespace {

// Looping over unsigned char keeps octets from 0x80 up positive, so the shift gives a valid index:
// 0xe3 becomes "e3". Lower case matches what the openssl command prints.
std::string Hex(std::string_view bytes) {
    static const char* d = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out.push_back(d[c >> 4]);
        out.push_back(d[c & 15]);
    }
    return out;
}

// The digest that the openssl command prints for a file.
std::string OpenSslDigest(const std::string& alg, const std::string& path) {
    // With -r the digest comes first, followed by a space and the file name, so cutting at the
    // first space leaves the hex digits. If the command cannot run or prints nothing the result is
    // empty, which the caller must check before comparing.
    std::string cmd = "openssl dgst -" + alg + " -r " + path + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {};
    char buf[512] = {0};
    std::string out;
    if (fgets(buf, sizeof buf, p)) out = buf;
    pclose(p);
    return out.substr(0, out.find(' '));
}

}  // namespace

TEST(Base64, EncodeTable) {
    // The rows cover inputs of one, two and three octets modulo three, hence two, one and no
    // padding characters. The last row reaches the end of the alphabet: 00 FF FE splits into 0,
    // 15, 63, 62, which is "AP/+".
    struct Case { std::string in; std::u16string out; } cases[] = {
        {"", u""}, {"f", u"Zg=="}, {"fo", u"Zm8="}, {"foo", u"Zm9v"}, {"foob", u"Zm9vYg=="},
        {"fooba", u"Zm9vYmE="}, {"foobar", u"Zm9vYmFy"}, {std::string("\0\xff\xfe", 3), u"AP/+"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeBase64(c.in), c.out);
        // The explicit view type selects the UTF-16 overload; DecodeBase64 also takes narrow text.
        EXPECT_EQ(DecodeBase64(std::u16string_view(c.out)), c.in);
    }
}

TEST(Base64, HundredBytesGiveOneLineOf136) {
    std::u16string text = EncodeBase64(std::string(100, 'x'));
    // 100 octets make 33 full groups and one rest, so 34 quanta of four characters, 136 in all. A
    // line break would add to that and change any text that is digested or compared.
    EXPECT_EQ(text.size(), 136u);
    EXPECT_EQ(text.find(u'\n'), std::u16string::npos);
}

TEST(Base64, DecodeSkipsXmlWhiteSpaceAnywhere) {
    // White space is skipped even between the characters of one quantum, so this reads as "QUJD".
    // Text made of white space alone decodes to nothing and is not an error.
    EXPECT_EQ(DecodeBase64(std::u16string_view(u" Q\nU\r\nJ\tD ")), "ABC");
    EXPECT_EQ(DecodeBase64(std::u16string_view(u"  \n")), "");
    EXPECT_EQ(DecodeBase64(std::string_view("QUJD\nREVG")), "ABCDEF");
}

// Strict decoding: anything outside the alphabet, "=" and XML white space is an error, and so is
// misplaced padding or a length that is not a multiple of four.
TEST(Base64, DecodeRejectsBadInput) {
    const char16_t* bad[] = {
        u"QUJ",        // significant length not a multiple of four
        u"QU*D",       // not in the alphabet
        u"QUJD\x0001", // control character other than white space
        u"\x0141UJD",  // a character whose low byte is 'A' must not pass as 'A'
        u"Q===",       // too much padding
        u"QQ==QUJD",   // data after padding
        u"QU=D",       // padding in the middle of a quantum
        u"-_==",       // URL-safe alphabet is not base64 here
    };
    // The exception is caught by hand because its message and class name are checked as well as
    // its type. Reaching ADD_FAILURE means the text was decoded, and the loop goes on with the
    // next row.
    for (const char16_t* text : bad) {
        try {
            DecodeBase64(std::u16string_view(text));
            ADD_FAILURE() << "accepted: " << ToUtf8(text);
        } catch (const EBcXMLError& e) {
            EXPECT_STREQ(e.what(), "Decode from Base64 failed.");
            EXPECT_STREQ(e.ClassName(), "EBcXMLError");
        }
    }
}

TEST(Digest, EveryCodeMatchesOpenSslCommand) {
    const std::string path = ::testing::TempDir() + "/xml_digest_input.bin";
    std::string data;
    // Since 7 and 256 share no factor, the product runs through all byte values. That includes
    // NUL, which would cut the data short if it were handled as a C string.
    for (int i = 0; i < 70000; ++i) data.push_back(static_cast<char>(i * 7));
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the command reads it.
    std::ofstream(path, std::ios::binary) << data;
    struct Case { TBcXMLDigestMethod code; const char* cli; const char* uri; } cases[] = {
        {xdmMD5, "md5", "http://www.w3.org/2001/04/xmldsig-more#md5"},
        {xdmSHA1, "sha1", "http://www.w3.org/2000/09/xmldsig#sha1"},
        {xdmSHA224, "sha224", "http://www.w3.org/2001/04/xmldsig-more#sha224"},
        {xdmSHA256, "sha256", "http://www.w3.org/2001/04/xmlenc#sha256"},
        {xdmSHA384, "sha384", "http://www.w3.org/2001/04/xmldsig-more#sha384"},
        {xdmSHA512, "sha512", "http://www.w3.org/2001/04/xmlenc#sha512"},
        {xdmRIPEMD160, "ripemd160", "http://www.w3.org/2001/04/xmlenc#ripemd160"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cli);
        std::string expected = OpenSslDigest(c.cli, path);
        // An empty answer means openssl gave no digest for this algorithm; stopping here keeps
        // that apart from a wrong digest.
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(Hex(HashBytes(data, c.code)), expected);
        // Hashing moves the read position, so each code gets a new stream over the same data.
        std::istringstream stream(data);
        EXPECT_EQ(Hex(HashStream(stream, c.code)), expected);
        EXPECT_EQ(ToUtf8(DigestMethodURI(c.code)), c.uri);
        EXPECT_EQ(DigestMethodFromURI(FromUtf8(c.uri)), c.code);
    }
    std::remove(path.c_str());
}

TEST(Digest, StreamRangeAndEmptyInput) {
    std::istringstream stream("xxabcyy");
    stream.seekg(2);
    // From position 2 a count of 3 covers "abc" and leaves the stream at 5, right behind the
    // octets used. Callers can therefore hash consecutive ranges without seeking.
    EXPECT_EQ(HashStream(stream, xdmSHA256, 3), HashBytes("abc", xdmSHA256));
    EXPECT_EQ(stream.tellg(), 5);
    stream.seekg(5);
    // A count beyond the end is not an error: 100 octets are asked for, two are left, and "yy" is
    // hashed.
    EXPECT_EQ(HashStream(stream, xdmSHA256, 100), HashBytes("yy", xdmSHA256));
    TBcMemoryStream elStream(std::string("xxabcyy"));
    elStream.SetPosition(2);
    EXPECT_EQ(HashStream(elStream, xdmSHA256, 3), HashBytes("abc", xdmSHA256));
    EXPECT_EQ(elStream.GetPosition(), 5);
    // Without a count the range runs from the current position to the end, here 5 to 7, not over
    // the whole stream.
    EXPECT_EQ(HashStream(elStream, xdmSHA256), HashBytes("yy", xdmSHA256));
    // A null pointer is accepted together with length zero and gives the SHA-256 of empty input.
    EXPECT_EQ(Hex(HashBytes(nullptr, 0, xdmSHA256)),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(Digest, UnknownCodesAndIdentifiers) {
    EXPECT_THROW(DigestAlgorithmOf(7), EBcXMLSecurityError);
    try {
        HashBytes("x", 200);
        ADD_FAILURE();
    } catch (const EBcXMLSecurityError& e) {
        EXPECT_STREQ(e.what(), "Hash algorithm not supported.");
    }
    // Asking for the identifier of an unknown code gives empty text, whereas asking for its
    // algorithm or hashing with it throws. Callers of DigestMethodURI must test for the empty
    // result.
    EXPECT_EQ(DigestMethodURI(7), u"");
    try {
        // Identifiers are compared with regard to case, so "SHA256" is not taken for "sha256". The
        // security handler stands first so that an error of that class is reported as wrong and
        // does not reach the handler for EBcXMLError.
        DigestMethodFromURI(u"http://www.w3.org/2001/04/xmlenc#SHA256");
        ADD_FAILURE();
    } catch (const EBcXMLSecurityError&) {
        ADD_FAILURE() << "identifier errors are plain XML errors";
    } catch (const EBcXMLError& e) {
        EXPECT_STREQ(e.what(), "Hash algorithm not supported.");
    }
}

TEST(Canonicalization, IdentifiersBothWays) {
    struct Case { TBcXMLCanonicalizationMethod m; const char16_t* uri; } cases[] = {
        {xcmCanon, u"http://www.w3.org/TR/2001/REC-xml-c14n-20010315"},
        {xcmCanonComment, u"http://www.w3.org/TR/2001/REC-xml-c14n-20010315#WithComments"},
        {xcmExclCanon, u"http://www.w3.org/2001/10/xml-exc-c14n#"},
        {xcmExclCanonComment, u"http://www.w3.org/2001/10/xml-exc-c14n#WithComments"},
        {xcmMinCanon, u"http://www.w3.org/2000/09/xmldsig#minimal"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CanonicalizationURI(c.m), c.uri);
        EXPECT_EQ(CanonicalizationFromURI(c.uri), c.m);
    }
    // Reading is wider than writing: empty text and an earlier draft identifier give xcmCanon, and
    // the exclusive identifier is known without its "#". A method read from such text and written
    // again comes out in the form of the table above.
    EXPECT_EQ(CanonicalizationFromURI(u""), xcmCanon);
    EXPECT_EQ(CanonicalizationFromURI(u"http://www.w3.org/TR/2001/PR-xml-c14n-20010119"), xcmCanon);
    EXPECT_EQ(CanonicalizationFromURI(u"http://www.w3.org/2001/10/xml-exc-c14n"), xcmExclCanon);
    // Besides xcmNone, a value cast from 6 is tried, so a number that no tested method uses must
    // be refused as well.
    for (auto bad : {xcmNone, static_cast<TBcXMLCanonicalizationMethod>(6)}) {
        try {
            CanonicalizationURI(bad);
            ADD_FAILURE();
        } catch (const EBcXMLSecurityError& e) {
            EXPECT_STREQ(e.what(), "Bad canonicalization method.");
        }
    }
    EXPECT_THROW(CanonicalizationFromURI(u"http://www.w3.org/2006/12/xml-c14n11"), EBcXMLSecurityError);
}

TEST(ExtractIdFromURI, Table) {
    // Both quote styles are unwrapped from the id() form. Another xpointer is handed back whole
    // without its "#", so a caller looking it up as an Id must expect such text. A lone "#" gives
    // an empty Id.
    struct Case { const char16_t* uri; const char16_t* id; } cases[] = {
        {u"", u""},
        {u"#abc", u"abc"},
        {u"#", u""},
        {u"#xpointer(id('abc'))", u"abc"},
        {u"#xpointer(id(\"ID1\"))", u"ID1"},
        {u"#xpointer(/)", u"xpointer(/)"},
    };
    for (const auto& c : cases) EXPECT_EQ(ExtractIdFromURI(c.uri), c.id) << ToUtf8(c.uri);
    try {
        ExtractIdFromURI(u"abc");
        ADD_FAILURE();
    } catch (const EBcXMLError& e) {
        EXPECT_STREQ(e.what(), "Failed to extract Id (bad local URI).");
    }
    // An id() without a quoted value is an error, not an empty Id.
    EXPECT_THROW(ExtractIdFromURI(u"#xpointer(id()"), EBcXMLError);
}

TEST(StripLeadingZeros, Table) {
    // Zeros go from the front only: 00 00 01 00 keeps its last octet. Input of zeros alone shrinks
    // to nothing, so the result can be empty even when the input was not.
    EXPECT_EQ(StripLeadingZeroBytes(std::string("\0\0\x01\0", 4)), std::string("\x01\0", 2));
    EXPECT_EQ(StripLeadingZeroBytes(std::string(3, '\0')), "");
    EXPECT_EQ(StripLeadingZeroBytes(""), "");
    EXPECT_EQ(StripLeadingZeroText(std::string("\0A", 2)), "A");
}

TEST(Utf, RoundTripAndReplacement) {
    std::u16string text = u"a\u00e9\u20ac\U0001F600";
    EXPECT_EQ(ToUtf8(text), "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80");
    EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
    // Bad input is replaced, not refused. A lone surrogate becomes U+FFFD, the octets EF BF BD; in
    // the other direction the octets C0 and AF are not valid UTF-8 and each gives its own U+FFFD.
    EXPECT_EQ(ToUtf8(std::u16string(1, char16_t(0xD800))), "\xef\xbf\xbd");
    EXPECT_EQ(FromUtf8("\xc0\xaf"), u"\uFFFD\uFFFD");
}

// Plain ASCII goes across sixteen units at a time and long tails get their exact room: one
// character of every length class (or a unit without its partner) after ASCII runs ending on and
// around those block edges, followed by short and long ASCII, converts as it does alone.
TEST(Utf, OneCharacterAmongAsciiRunsOfEveryLength) {
    struct Character {
        const char* name;
        std::u16string units;
        std::string replaced;  // a lone unit written as U+FFFD
        std::string marked;    // a lone unit written as "?"
    };
    const Character characters[] = {
        {"two octets", u"\u00e9", "\xc3\xa9", "\xc3\xa9"},
        {"three octets", u"\u20ac", "\xe2\x82\xac", "\xe2\x82\xac"},
        {"pair", u"\U0001F600", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
        {"lone high", std::u16string(1, char16_t(0xD83D)), "\xef\xbf\xbd", "?"},
        {"lone low", std::u16string(1, char16_t(0xDE00)), "\xef\xbf\xbd", "?"},
        {"unit above the surrogates", u"\uFFFF", "\xef\xbf\xbf", "\xef\xbf\xbf"},
    };
    // Lengths next to 16 and 32 place the character just before, on and just after a block edge.
    // The values over a thousand do the same for long runs in front and behind.
    for (std::size_t before : {0, 1, 15, 16, 17, 31, 32, 33, 1030}) {
        for (std::size_t after : {0, 1, 16, 1100}) {
            for (const Character& p : characters) {
                SCOPED_TRACE(testing::Message() << p.name << " after " << before << " before " << after);
                const std::u16string text = std::u16string(before, u'a') + p.units + std::u16string(after, u'b');
                const std::string head(before, 'a'), tail(after, 'b');
                ASSERT_EQ(ToUtf8(text), head + p.replaced + tail);
                std::string out = "xy";
                AppendUtf8Text(out, text, U'?');
                ASSERT_EQ(out, "xy" + head + p.marked + tail);
            }
        }
    }
    // A pair cut by the end of the text is a lone unit; its partner in the next text is too.
    std::string out;
    // No half pair is carried from one call to the next, so a caller that feeds text in parts has
    // to cut it between whole characters. Without a third argument the lone units become U+FFFD.
    AppendUtf8Text(out, std::u16string(20, u'a') + char16_t(0xD83D));
    AppendUtf8Text(out, std::u16string(1, char16_t(0xDE00)) + u"z");
    EXPECT_EQ(out, std::string(20, 'a') + "\xef\xbf\xbd\xef\xbf\xbdz");
}

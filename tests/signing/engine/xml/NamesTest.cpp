// Distinguished names: text form, parsing, containment and the attribute-name table.
#include <gtest/gtest.h>

#include <openssl/x509.h>

#include "XmlNames.h"
#include "XmlSupport.h"

using namespace esocial::engine;

namespace {

// The type defaults to UTF-8, so a case names a string type just where it matters. The octets in
// value must already be in the encoding that type stands for.
TBcXMLNameAttribute Attr(const char* oid, std::string value, int type = kAsn1Utf8String) {
    return TBcXMLNameAttribute{oid, std::move(value), type};
}

}  // namespace

TEST(FormatName, KeepsNameOrderWithDefaultTable) {
    // Under the default style OrderOf gives -1, so no attribute is moved and the text follows the
    // order of the vector. The mixed string types leave no trace in the output.
    TBcXMLName name{{Attr("2.5.4.6", "BR", 19), Attr("2.5.4.10", "ICP-Brasil"),
                     Attr("2.5.4.11", "AC"), Attr("2.5.4.3", "Fulano")}};
    EXPECT_EQ(FormatName(name), u"C=BR, O=ICP-Brasil, OU=AC, CN=Fulano");
}

TEST(FormatName, EscapingTable) {
    // The rows pin down where escaping depends on position: "#" is escaped as the first character
    // but not in "a#b", and the spaces at both ends become \20. A control character turns into a
    // backslash with two hex digits, tab giving \09, while a letter outside ASCII is written as it
    // is.
    struct Case { std::string value; const char16_t* text; } cases[] = {
        {" a,b ", u"CN=\\20a\\,b\\20"},
        {"#x", u"CN=\\#x"},
        {"a#b", u"CN=a#b"},
        {"a=b+c<d>e\\f;g\"h", u"CN=a\\=b\\+c\\<d\\>e\\\\f\\;g\\\"h"},
        {"a\tb", u"CN=a\\09b"},
        {"\xc3\xa9", u"CN=\u00e9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatName(TBcXMLName{{Attr("2.5.4.3", c.value)}}), c.text);
}

TEST(FormatName, UnknownOidIsWrittenDotted) {
    // The default table has no name for this OID, so the OID itself stands before the equals sign.
    EXPECT_EQ(FormatName(TBcXMLName{{Attr("2.5.4.5", "123", 19)}}), u"2.5.4.5=123");
}

TEST(NameValueText, StringTypes) {
    // Rows with NUL octets pass their length, since a string built from a plain literal would end
    // at the first NUL. A byte order mark picks the octet order and is dropped: FF FE 41 00 gives
    // "A". Without a mark the high octet comes first, so 00 01 F6 00 is U+1F600. The literal is
    // split before "A" because A would otherwise be read as another hex digit of the \xfe escape.
    struct Case { std::string bytes; int type; std::u16string text; } cases[] = {
        {"\xc3\xa9", kAsn1Utf8String, u"\u00e9"},
        {std::string("\0\0\0A\0\x01\xf6\0", 8), kAsn1UniversalString, u"A\U0001F600"},
        {std::string("\xff\xfe\0\0" "A\0\0\0", 8), kAsn1UniversalString, u"A"},
        {std::string("\0A\x20\xac", 4), kAsn1BmpString, u"A\u20ac"},
        {std::string("\xfe\xff\0A", 4), kAsn1BmpString, u"A"},
        {std::string("\xff\xfe" "A\0", 4), kAsn1BmpString, u"A"},
        {"\x80\xe9", 19, u"\u20ac\u00e9"},  // PrintableString etc.: Windows-1252 octets
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameValueText(TBcXMLName{{Attr("2.5.4.3", c.bytes, c.type)}}, 0), c.text);
}

TEST(ParseName, Table) {
    // A "#" value is taken as hex digits when they all are hex, and an odd count gets a leading
    // zero: "#141" gives octets 01 41, while "#xyz" stays literal. In the last row an unknown
    // name, an empty value, an empty name, a part without "=" and a bad OID are each dropped, and
    // parsing still reaches CN=ok.
    struct Case {
        const char16_t* text;
        std::vector<std::pair<std::string, std::string>> attrs;
    } cases[] = {
        {u"CN=a\\,b, O=x", {{"2.5.4.3", "a,b"}, {"2.5.4.10", "x"}}},
        {u"OID.2.5.4.5=123", {{"2.5.4.5", "123"}}},
        {u"oid.2.5.4.5=1, 2.5.4.6=BR", {{"2.5.4.5", "1"}, {"2.5.4.6", "BR"}}},
        {u"st=SP, S=RJ", {{"2.5.4.8", "SP"}, {"2.5.4.8", "RJ"}}},
        {u"CN=#414243", {{"2.5.4.3", "ABC"}}},
        {u"CN=#141", {{"2.5.4.3", std::string("\x01\x41", 2)}}},
        {u"CN=#xyz", {{"2.5.4.3", "#xyz"}}},
        {u"CN=\"a;b\"", {{"2.5.4.3", "a;b"}}},
        {u"CN=\\20a\\41", {{"2.5.4.3", " aA"}}},
        {u"CN=a\\\\, O=x", {{"2.5.4.3", "a\\"}, {"2.5.4.10", "x"}}},
        {u"CN=\u00e9", {{"2.5.4.3", "\xc3\xa9"}}},
        {u"XX=1, CN=, =v, noequals, 9.1=bad, CN=ok", {{"2.5.4.3", "ok"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToUtf8(c.text));
        TBcXMLName name;
        ParseName(c.text, name);
        // The sizes must match before the loop indexes both lists, so a mismatch ends the test
        // here.
        ASSERT_EQ(name.attributes.size(), c.attrs.size());
        for (std::size_t i = 0; i < c.attrs.size(); ++i) {
            EXPECT_EQ(name.attributes[i].oid, c.attrs[i].first);
            EXPECT_EQ(name.attributes[i].value, c.attrs[i].second);
            EXPECT_EQ(name.attributes[i].stringType, kAsn1Utf8String);
        }
    }
}

TEST(ParseName, FormatThenParseRoundTrips) {
    // These values come back right only if they were escaped: outer spaces, a comma, quotes and a
    // plus sign would split or trim the value, and a bare "#12" would be read as the single octet
    // 0x12.
    TBcXMLName name{{Attr("2.5.4.6", "BR", 19), Attr("2.5.4.3", " Jos\xc3\xa9, \"Z\"+1 "),
                     Attr("2.5.4.5", "#12")}};
    TBcXMLName back;
    ParseName(FormatName(name), back);
    // Containment is checked both ways, because one direction alone would also hold if the other
    // name had extra attributes. The parsed "BR" is UTF-8 where the first was type 19, so the
    // match rests on text.
    EXPECT_TRUE(NameContains(name, back));
    EXPECT_TRUE(NameContains(back, name));
}

TEST(NameContains, ComparesByOidAndText) {
    TBcXMLName a{{Attr("2.5.4.3", "x")}};
    // The two octets 00 78 in the BMP type decode to "x", which equals the UTF-8 "x" of the other
    // name. The first argument is the one that must be contained in the second.
    TBcXMLName b{{Attr("2.5.4.6", "BR", 19), Attr("2.5.4.3", std::string("\0x", 2), kAsn1BmpString)}};
    EXPECT_TRUE(NameContains(a, b));
    EXPECT_FALSE(NameContains(b, a));
    EXPECT_TRUE(NameContains(TBcXMLName{}, a));
}

TEST(NameFromX509, KeepsEncodingOrderAndTypes) {
    X509_NAME* n = X509_NAME_new();
    // Length -1 lets OpenSSL measure the string, location -1 appends, and set 0 starts a new RDN,
    // so C becomes entry 0 and CN entry 1.
    X509_NAME_add_entry_by_txt(n, "C", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("BR"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(n, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("Jos\xc3\xa9"), -1, -1, 0);
    TBcXMLName name = NameFromX509(n);
    // The X509_NAME is freed before the checks, so the converted name must hold its own copies.
    X509_NAME_free(n);
    ASSERT_EQ(name.attributes.size(), 2u);
    EXPECT_EQ(name.attributes[0].oid, "2.5.4.6");
    EXPECT_EQ(FormatName(name), u"C=BR, CN=Jos\u00e9");
}

TEST(DescriptorMap, DefaultTableLookups) {
    TBcXMLDescriptorMap& map = DescriptorMap();
    EXPECT_EQ(map.Style(), 0);
    EXPECT_EQ(map.NameOf("1.2.840.113549.1.9.1"), u"E");
    EXPECT_EQ(map.NameOf("2.5.4.8"), u"ST");
    EXPECT_EQ(map.OIDOf(u"st"), "2.5.4.8");
    EXPECT_EQ(map.OIDOf(u"S"), "2.5.4.8");
    EXPECT_EQ(map.OIDOf(u"emailAddress"), "1.2.840.113549.1.9.1");
    EXPECT_EQ(map.OIDOf(u"dc"), "0.9.2342.19200300.100.1.25");
    EXPECT_EQ(map.OIDOf(u"nope"), "");
    EXPECT_EQ(map.OrderOf("2.5.4.3"), -1);
}

TEST(DescriptorMap, OrderedStyleAndCustomOrder) {
    TBcXMLDescriptorMap map;  // a private instance: the shared one stays at its default
    map.SetStyle(1);
    EXPECT_EQ(map.NameOf("2.5.4.8"), u"S");
    EXPECT_EQ(map.OrderOf("1.2.840.113549.1.9.1"), 0);
    EXPECT_EQ(map.OrderOf("2.5.4.6"), 6);

    // Clearing the order also moves the map to style 2, the style of a list built by the caller.
    map.ClearOrder();
    EXPECT_EQ(map.Style(), 2);
    map.SetOrder(-1, "2.5.4.3");             // append
    map.SetOrder(3, "2.5.4.6");              // past the end: gap filled with empty entries
    EXPECT_EQ(map.Order(), (std::vector<std::string>{"2.5.4.3", "", "", "2.5.4.6"}));
    map.SetOrder(1, "2.5.4.10");             // empty entry replaced
    // Inserting at 0 gives 6, 3, 10, empty, 6 (last arcs of the OIDs); removing the later 6 leaves
    // four entries.
    map.SetOrder(0, "2.5.4.6");              // inserted; the later copy goes away
    EXPECT_EQ(map.Order(), (std::vector<std::string>{"2.5.4.6", "2.5.4.3", "2.5.4.10", ""}));
    map.SetOrder(0, "2.5.4.6");              // already there: nothing moves
    EXPECT_EQ(map.OrderOf("2.5.4.10"), 2);
    map.SetOrder(1000, "2.5.4.7");           // gap too large: just appended
    EXPECT_EQ(map.OrderOf("2.5.4.7"), 4);
    map.SetOrder(2, "");                     // empty OID ignored
    EXPECT_EQ(map.Order().size(), 5u);

    // Placed attributes come first by position, the rest in name order.
    TBcXMLName name{{Attr("2.5.4.3", "c"), Attr("2.5.4.5", "s"), Attr("2.5.4.6", "BR")}};
    TBcXMLDescriptorMap& shared = DescriptorMap();
    // This changes the map FormatName reads, so the shared instance is needed here. C takes
    // position 0, and the two attributes without a position follow in their own order.
    shared.SetOrder(0, "2.5.4.6");
    EXPECT_EQ(FormatName(name), u"C=BR, CN=c, 2.5.4.5=s");
    // Back in style 0 the name prints in its own order, and tests that run later in this process
    // find the default table again.
    shared.SetStyle(0);
    EXPECT_EQ(FormatName(name), u"CN=c, 2.5.4.5=s, C=BR");
}

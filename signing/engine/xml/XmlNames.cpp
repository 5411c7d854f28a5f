/*
 * Converts X.509 distinguished names between three forms: OpenSSL's structure, a list of
 * attributes (OID, value octets, string type) and comma-separated text. NameFromX509 and ParseName
 * fill the list, while FormatName and NameContains read it through NameValueText, which decodes
 * the octets by string type. Short names and output order come from one process-wide descriptor
 * map, so changing its style, names or order alters later formatting and parsing everywhere. The
 * escapes FormatName writes are the ones ParseName undoes, so a change to either must be matched
 * in the other.
 */
#include "XmlNames.h"

#include <openssl/asn1.h>
#include <openssl/objects.h>
#include <openssl/x509.h>

#include <algorithm>

#include "XmlSupport.h"

namespace esocial::engine {
namespace {

// Windows-1252 characters of the octets 0x80-0x9F (undefined octets map to themselves).
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Surrogate values and anything above 0x10FFFF become U+FFFD, so the pairs written here are well
// formed. Example: 0x1F600 less 0x10000 is 0xF600; its upper bits give 0x3D and its low ten bits
// 0x200, so D83D DE00 is written.
void AppendCodePoint(std::u16string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp >= 0x10000) {
        out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? c + 32 : c; }

// Folds only A to Z, whatever the locale; accented letters must match exactly.
bool EqualsIgnoreCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

// Gives -1 for a character that is not a hex digit, so callers must test the sign before combining
// digits.
int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// The result is a view into the argument, whose storage must outlive it. Control characters count
// as blanks too, since everything up to U+0020 is cut.
std::u16string_view Trim(std::u16string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && s[b] <= u' ') ++b;
    while (e > b && s[e - 1] <= u' ') --e;
    return s.substr(b, e - b);
}

// A dotted-decimal OID: at least two numeric arcs, the first 0, 1 or 2.
bool IsDottedOid(std::string_view s) {
    std::size_t arcs = 0, i = 0;
    // The bound includes s.size() so that a trailing dot is seen as an empty last arc: in "1.2."
    // the third pass starts at 4, finds nothing and refuses the text. An empty string fails the
    // same way on the first pass.
    while (i <= s.size()) {
        std::size_t dot = s.find('.', i);
        if (dot == std::string_view::npos) dot = s.size();
        std::string_view arc = s.substr(i, dot - i);
        if (arc.empty() || !std::all_of(arc.begin(), arc.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        if (arcs == 0 && (arc.size() != 1 || arc[0] > '2')) return false;
        ++arcs;
        i = dot + 1;
    }
    return arcs >= 2;
}

const char16_t kHex[] = u"0123456789ABCDEF";

}  // namespace

TBcXMLName NameFromX509(const X509_NAME* name) {
    TBcXMLName out;
    if (name == nullptr) return out;
    int count = X509_NAME_entry_count(name);
    for (int i = 0; i < count; ++i) {
        const X509_NAME_ENTRY* entry = X509_NAME_get_entry(name, i);
        const ASN1_OBJECT* obj = X509_NAME_ENTRY_get_object(entry);
        const ASN1_STRING* data = X509_NAME_ENTRY_get_data(entry);
        char oid[128];
        // The last argument forces dotted digits instead of a name. The return value is the full
        // length needed, so one that reaches the buffer size means the text was cut, and the
        // attribute is skipped rather than stored under a wrong OID.
        int n = OBJ_obj2txt(oid, sizeof oid, obj, 1);
        if (n <= 0 || n >= static_cast<int>(sizeof oid)) continue;
        TBcXMLNameAttribute attr;
        attr.oid = oid;
        // Copied by length, because BMPString and UniversalString values normally contain zero
        // octets.
        attr.value.assign(reinterpret_cast<const char*>(ASN1_STRING_get0_data(data)),
                          static_cast<std::size_t>(ASN1_STRING_length(data)));
        attr.stringType = ASN1_STRING_type(data);
        out.attributes.push_back(std::move(attr));
    }
    return out;
}

// An index past the end gives empty text, the same result as an attribute with an empty value.
std::u16string NameValueText(const TBcXMLName& name, std::size_t index) {
    if (index >= name.attributes.size()) return {};
    const TBcXMLNameAttribute& a = name.attributes[index];
    const std::string& v = a.value;
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(v[k]); };
    std::u16string out;
    switch (a.stringType) {
        case kAsn1Utf8String:
            return FromUtf8(v);
        case kAsn1UniversalString: {
            // Octets are read big-endian unless the value starts with the little-endian mark FF FE
            // 00 00, which is then skipped. The loop bound drops an incomplete last group of fewer
            // than four octets.
            bool little = v.size() >= 4 && byte(0) == 0xFF && byte(1) == 0xFE && byte(2) == 0 && byte(3) == 0;
            for (std::size_t k = little ? 4 : 0; k + 4 <= v.size(); k += 4) {
                char32_t cp = little ? (char32_t(byte(k + 3)) << 24) | (char32_t(byte(k + 2)) << 16) |
                                           (char32_t(byte(k + 1)) << 8) | byte(k)
                                     : (char32_t(byte(k)) << 24) | (char32_t(byte(k + 1)) << 16) |
                                           (char32_t(byte(k + 2)) << 8) | byte(k + 3);
                AppendCodePoint(out, cp);
            }
            return out;
        }
        case kAsn1BmpString: {
            std::size_t k = 0;
            bool little = false;
            // Either byte order mark is skipped, and without one the units are big-endian. Units
            // are copied unchanged, so a surrogate pair in the value stays a pair; an odd last
            // octet is dropped.
            if (v.size() >= 2 && byte(0) == 0xFE && byte(1) == 0xFF) k = 2;
            else if (v.size() >= 2 && byte(0) == 0xFF && byte(1) == 0xFE) { k = 2; little = true; }
            for (; k + 2 <= v.size(); k += 2)
                out.push_back(little ? static_cast<char16_t>(byte(k) | (byte(k + 1) << 8))
                                     : static_cast<char16_t>((byte(k) << 8) | byte(k + 1)));
            return out;
        }
        default:
            for (std::size_t k = 0; k < v.size(); ++k) {
                unsigned char b = byte(k);
                // Only 0x80 to 0x9F need the table, as the other octets equal their Unicode code
                // points: 0x80 becomes U+20AC, while 0xE9 becomes U+00E9.
                out.push_back(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : static_cast<char16_t>(b));
            }
            return out;
    }
}

// Attributes whose OID has a position in the map come first, sorted by it; the rest follow in the
// name's own order. With style 1 a name held as C, O, CN is written CN, O, C. Style 0 has no
// positions, so nothing moves.
std::u16string FormatName(const TBcXMLName& name) {
    const TBcXMLDescriptorMap& map = DescriptorMap();
    std::vector<std::size_t> placed, rest;
    for (std::size_t i = 0; i < name.attributes.size(); ++i)
        (map.OrderOf(name.attributes[i].oid) >= 0 ? placed : rest).push_back(i);
    // The sort must be stable: repeated attributes, such as several OU entries, share one position
    // and have to keep their relative order.
    std::stable_sort(placed.begin(), placed.end(), [&](std::size_t x, std::size_t y) {
        return map.OrderOf(name.attributes[x].oid) < map.OrderOf(name.attributes[y].oid);
    });
    placed.insert(placed.end(), rest.begin(), rest.end());

    std::u16string out;
    for (std::size_t i : placed) {
        std::u16string type = map.NameOf(name.attributes[i].oid);
        // An OID without a short name is written in dotted form, which ParseName also accepts as a
        // type.
        if (type.empty()) type = WidenAscii(name.attributes[i].oid);
        if (type.empty()) continue;
        std::u16string value = NameValueText(name, i);
        // Finds the blanks at both ends of the value. They are written as hex escapes because
        // ParseName trims raw ones: " A" becomes "\20A". For a value of blanks alone lead reaches
        // the end, so each one is escaped.
        std::size_t lead = 0, trail = value.size();
        while (lead < value.size() && value[lead] <= 32) ++lead;
        while (trail > lead && value[trail - 1] <= 32) --trail;
        std::u16string escaped;
        for (std::size_t k = 0; k < value.size(); ++k) {
            char16_t c = value[k];
            // Two hex digits are enough here, since a character in this branch is never above 32.
            if (c < 32 || k < lead || k >= trail) {
                escaped += u'\\';
                escaped += kHex[(c >> 4) & 0xF];
                escaped += kHex[c & 0xF];
            } else if (c == u'#' && k == 0) {
                // Without the backslash ParseName would take a leading '#' as the start of hex
                // octets. Elsewhere in the value it has no special meaning.
                escaped += u"\\#";
            } else if (std::u16string_view(u",=+<>\\;\"").find(c) != std::u16string_view::npos) {
                escaped += u'\\';
                escaped += c;
            } else {
                escaped += c;
            }
        }
        if (!out.empty()) out += u", ";
        out += type;
        out += u'=';
        out += escaped;
    }
    return out;
}

// Appends to the name without clearing it, so attributes already there stay in front. A piece with
// no '=', an empty type or value, or an unknown type is skipped without an error.
void ParseName(std::u16string_view text, TBcXMLName& name) {
    const TBcXMLDescriptorMap& map = DescriptorMap();
    std::u16string pending;
    std::size_t pos = 0;
    bool more = !text.empty();
    while (more) {
        std::size_t comma = text.find(u',', pos);
        if (comma == std::u16string_view::npos) {
            pending += text.substr(pos);
            more = false;
        } else {
            pending += text.substr(pos, comma - pos);
            pos = comma + 1;
            // An odd run of backslashes before the comma escapes it.
            std::size_t slashes = 0;
            while (slashes < pending.size() && pending[pending.size() - 1 - slashes] == u'\\') ++slashes;
            if (slashes % 2 == 1) {
                // The comma belongs to the value, so the piece goes on growing; its backslash
                // stays for the unescaping below. In "O=A\, B,C=BR" the first comma is kept and
                // the second ends the piece, giving "A, B". Two backslashes before a comma are an
                // escaped backslash, so that comma separates.
                pending += u',';
                continue;
            }
        }
        std::u16string piece;
        piece.swap(pending);

        // Only the first '=' splits the piece, so later ones are part of the value. The type and
        // value views point into piece, which must stay unchanged until the end of the pass.
        std::size_t eq = piece.find(u'=');
        if (eq == std::u16string::npos) continue;
        std::u16string_view type = Trim(std::u16string_view(piece).substr(0, eq));
        std::u16string_view value = Trim(std::u16string_view(piece).substr(eq + 1));
        if (type.empty() || value.empty()) continue;

        std::string oid = map.OIDOf(type);
        // Short names are tried first, then a dotted OID with or without an "oid." prefix in
        // either case, such as "OID.2.5.4.3".
        if (oid.empty()) {
            std::u16string lower;
            for (char16_t c : type) lower.push_back(AsciiLower(c));
            std::u16string_view rest = lower;
            if (rest.substr(0, 4) == u"oid.") rest.remove_prefix(4);
            // Characters outside ASCII turn into '?', which the OID check then refuses.
            std::string narrow = NarrowAscii(rest);
            if (!IsDottedOid(narrow)) continue;
            oid = narrow;
        }

        TBcXMLNameAttribute attr;
        attr.oid = oid;
        attr.stringType = kAsn1Utf8String;
        bool decoded = false;
        if (value.front() == u'#') {
            std::u16string_view hex = value.substr(1);
            // An odd number of digits gets a leading zero, so "#ABC" gives the octets 0A BC. A
            // lone '#' gives an empty value.
            std::u16string digits = hex.size() % 2 ? u"0" + std::u16string(hex) : std::u16string(hex);
            std::string bytes;
            bool ok = true;
            for (std::size_t k = 0; k < digits.size(); k += 2) {
                int h = HexValue(digits[k]), l = HexValue(digits[k + 1]);
                if (h < 0 || l < 0) { ok = false; break; }
                bytes.push_back(static_cast<char>((h << 4) | l));
            }
            if (ok) {
                attr.value = bytes;
                decoded = true;
            }
        }
        if (!decoded) {
            std::u16string plain;
            if (value.front() == u'#') {
                // Text after '#' that is not all hex is kept as plain text with its '#', so "#1
                // Shop" remains "#1 Shop".
                plain = value;
            } else if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"') {
                // Only the outer quotes go; backslashes inside a quoted value are not treated as
                // escapes.
                plain = value.substr(1, value.size() - 2);
            } else {
                for (std::size_t k = 0; k < value.size(); ++k) {
                    if (value[k] == u'\\' && k + 1 < value.size()) {
                        // A backslash and two hex digits make one character: "\41" is 4 * 16 + 1 =
                        // 65, the letter A. Before anything else the backslash is dropped and the
                        // next character taken literally; one at the very end of the value is
                        // kept.
                        if (k + 2 < value.size() && HexValue(value[k + 1]) >= 0 && HexValue(value[k + 2]) >= 0) {
                            plain.push_back(static_cast<char16_t>(HexValue(value[k + 1]) * 16 + HexValue(value[k + 2])));
                            k += 2;
                        } else {
                            plain.push_back(value[k + 1]);
                            k += 1;
                        }
                    } else {
                        plain.push_back(value[k]);
                    }
                }
            }
            attr.value = ToUtf8(plain);
        }
        name.attributes.push_back(std::move(attr));
    }
}

// The test is one-way: b may hold more, and an empty a is contained in any name. Values are
// compared as decoded text, case included, so a BMPString can equal a UTF8String. Two equal
// attributes of a may match the same one of b.
bool NameContains(const TBcXMLName& a, const TBcXMLName& b) {
    for (std::size_t i = 0; i < a.attributes.size(); ++i) {
        std::u16string text = NameValueText(a, i);
        bool found = false;
        for (std::size_t k = 0; k < b.attributes.size() && !found; ++k)
            found = b.attributes[k].oid == a.attributes[i].oid && NameValueText(b, k) == text;
        if (!found) return false;
    }
    return true;
}

// style_ starts at 2, so this call passes the same-style check and really loads the default table.
TBcXMLDescriptorMap::TBcXMLDescriptorMap() { SetStyle(0); }

// Duplicates are allowed and their order matters: NameOf returns the first short name of an OID,
// while OIDOf finds each alias. Style 2 marks the table as changed, so a later SetStyle reloads
// it.
void TBcXMLDescriptorMap::AddName(const std::string& oid, const std::u16string& shortName) {
    if (oid.empty()) return;
    oids_.push_back(oid);
    names_.push_back(shortName);
    style_ = 2;
}

void TBcXMLDescriptorMap::ClearNames() {
    oids_.clear();
    names_.clear();
    style_ = 2;
}

void TBcXMLDescriptorMap::ClearOrder() {
    order_.clear();
    style_ = 2;
}

std::u16string TBcXMLDescriptorMap::NameOf(std::string_view oid) const {
    for (std::size_t i = 0; i < oids_.size(); ++i)
        if (oids_[i] == oid) return names_[i];
    return {};
}

std::string TBcXMLDescriptorMap::OIDOf(std::u16string_view shortName) const {
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (EqualsIgnoreCase(names_[i], shortName)) return oids_[i];
    return {};
}

// Empty entries are gaps left by SetOrder; they hold a position but match no OID, not even an
// empty one.
int TBcXMLDescriptorMap::OrderOf(std::string_view oid) const {
    for (std::size_t i = 0; i < order_.size(); ++i)
        if (!order_[i].empty() && order_[i] == oid) return static_cast<int>(i);
    return -1;
}

void TBcXMLDescriptorMap::LoadTable(int style) {
    const char* cn = "2.5.4.3";
    const char* c = "2.5.4.6";
    const char* o = "2.5.4.10";
    const char* ou = "2.5.4.11";
    const char* email = "1.2.840.113549.1.9.1";
    const char* l = "2.5.4.7";
    const char* st = "2.5.4.8";
    AddName(cn, u"CN");
    AddName(c, u"C");
    AddName(o, u"O");
    AddName(ou, u"OU");
    // Three names share this OID: "E" is written because it comes first, and all three are
    // understood when parsing.
    AddName(email, u"E");
    AddName(email, u"EMAIL");
    AddName(email, u"EMAILADDRESS");
    AddName(l, u"L");
    // Both styles parse S and ST; the order of the two calls decides which one is written, S for
    // style 1 and ST for style 0.
    if (style == 1) {
        AddName(st, u"S");
        AddName(st, u"ST");
    } else {
        AddName(st, u"ST");
        AddName(st, u"S");
    }
    AddName("2.5.4.9", u"STREET");
    AddName("0.9.2342.19200300.100.1.1", u"UID");
    AddName("0.9.2342.19200300.100.1.25", u"DC");
    if (style == 1) order_ = {email, cn, ou, o, l, st, c};
}

void TBcXMLDescriptorMap::SetStyle(int style) {
    if (style != 0 && style != 1) return;
    // Asking for the loaded style changes nothing. After a custom change style_ is 2, so the same
    // request discards the change and rebuilds the table.
    if (style == style_) return;
    oids_.clear();
    names_.clear();
    order_.clear();
    LoadTable(style);
    // Must come after LoadTable, whose AddName calls set style_ to 2.
    style_ = style;
}

// An occupied position is not overwritten: its OID and those behind it move back by one. A
// negative position appends.
void TBcXMLDescriptorMap::SetOrder(int position, const std::string& oid) {
    if (oid.empty()) return;
    style_ = 2;
    std::size_t at;
    if (position < 0) {
        order_.push_back(oid);
        at = order_.size() - 1;
    } else if (static_cast<std::size_t>(position) < order_.size()) {
        at = static_cast<std::size_t>(position);
        if (order_[at] == oid) {
            // already there
        } else if (order_[at].empty()) {
            order_[at] = oid;
        } else {
            order_.insert(order_.begin() + position, oid);
        }
    } else {
        // Positions skipped past the end are filled with empty entries: with three entries,
        // position 5 adds two gaps and stores the OID at index 5. A gap of 256 or more is not
        // filled, so the OID simply goes to the end.
        std::size_t gap = static_cast<std::size_t>(position) - order_.size();
        if (gap < 256) order_.resize(order_.size() + gap);
        order_.push_back(oid);
        at = order_.size() - 1;
    }
    // Removes later copies of the OID, so moving one forward leaves no second entry behind it.
    // Going backwards keeps the indexes still to be visited valid after an erase.
    for (std::size_t i = order_.size(); i-- > at + 1;)
        if (order_[i] == oid) order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(i));
}

// Built on first use and shared by all callers, so a reference kept from here sees later changes.
TBcXMLDescriptorMap& DescriptorMap() {
    static TBcXMLDescriptorMap map;
    return map;
}

}  // namespace esocial::engine

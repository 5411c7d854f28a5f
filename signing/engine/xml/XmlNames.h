// Text form of X.509 distinguished names and the attribute-name table behind it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

typedef struct X509_name_st X509_NAME;

namespace esocial::engine {

// ASN.1 string types that decide how a value's octets are read.
inline constexpr int kAsn1Utf8String = 12;
inline constexpr int kAsn1UniversalString = 28;
inline constexpr int kAsn1BmpString = 30;

// One attribute of a distinguished name: type OID in dotted-decimal form, value octets and the
// ASN.1 string type of the value.
struct TBcXMLNameAttribute {
    std::string oid;
    std::string value;
    int stringType = kAsn1Utf8String;
};

// A distinguished name: its attributes in the order the name holds them.
struct TBcXMLName {
    std::vector<TBcXMLNameAttribute> attributes;
};

// The attributes of an OpenSSL name, in the order of its encoding.
TBcXMLName NameFromX509(const X509_NAME* name);

// The value of attribute `index` as text, read by its string type (UTF-8, UniversalString,
// BMPString; other types byte by byte in the Windows-1252 code page).
std::u16string NameValueText(const TBcXMLName& name, std::size_t index);

// "CN=..., O=..." with the short names and output order of the descriptor map.
std::u16string FormatName(const TBcXMLName& name);

// Adds the attributes named in `text` to `name`; malformed pieces add nothing.
void ParseName(std::u16string_view text, TBcXMLName& name);

// True when every attribute of `a` has, in `b`, one with the same OID and the same value text.
bool NameContains(const TBcXMLName& a, const TBcXMLName& b);

// The process-wide table of attribute short names and output order.
class TBcXMLDescriptorMap {
public:
    TBcXMLDescriptorMap();

    void AddName(const std::string& oid, const std::u16string& shortName);
    void ClearNames();
    void ClearOrder();
    // First short name registered for the OID; empty when none.
    std::u16string NameOf(std::string_view oid) const;
    // OID of the first entry with that short name (case ignored); empty when none.
    std::string OIDOf(std::u16string_view shortName) const;
    // Output position of an OID; -1 when it has none.
    int OrderOf(std::string_view oid) const;
    // 0: default table, 1: ordered table; 2 is the style after any custom change.
    void SetStyle(int style);
    int Style() const { return style_; }
    void SetOrder(int position, const std::string& oid);
    const std::vector<std::string>& Order() const { return order_; }

private:
    void LoadTable(int style);

    std::vector<std::string> oids_;
    std::vector<std::u16string> names_;
    std::vector<std::string> order_;
    int style_ = 2;
};

TBcXMLDescriptorMap& DescriptorMap();

}  // namespace esocial::engine

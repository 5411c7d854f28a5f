/*
 * Converts the contents of an XML signature KeyInfo element to objects and back.
 * TBcXMLKeyInfo::ReadElement picks an item type for each child and lets the item read itself;
 * WriteElement asks the items in turn for a node and appends it. Key material is held as raw byte
 * strings, big-endian for numbers, and becomes base64 or serial text only at the XML edge.
 * SetKeyData is the other way in: it takes a caller's key data object, which is written after the
 * items. Agreement methods hold further TBcXMLKeyInfo objects, so reading and writing can nest.
 */
#include "BcXMLKeyInfo.h"

#include <openssl/x509.h>

#include "platform/crypto/CryptoError.h"

#include "BcXMLSigErrors.h"
#include "SigDom.h"
#include "XmlSupport.h"

namespace esocial::engine {

using sig::kDsigNs;
using sig::kXencNs;

namespace {

std::string Bytes(const crypto::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Appends base64 text elements for the values that are not empty (after leading zeros go).
void AppendValues(TBcXMLDOMDocument* document, TBcXMLDOMElement* parent, const std::u16string& ns,
                  std::initializer_list<std::pair<const char16_t*, const std::string*>> values, bool always,
                  TBcXMLCustomFormatter* formatter) {
    for (const auto& [name, value] : values) {
        // The bytes 00 C0 FF go out as C0 FF: the signature standard wants these numbers without
        // leading zero bytes. A value of zeros only becomes empty, and the next line then leaves
        // its element out unless `always` is set.
        std::string stripped = StripLeadingZeroBytes(*value);
        if (!always && stripped.empty()) continue;
        sig::AppendTextElement(document, parent, ns, name, sig::Base64(stripped), ttBase64, formatter);
    }
}

void RequireDocument(TBcXMLDOMDocument* document) {
    if (document == nullptr) throw EBcXMLError(kMsgNoXmlDocument);
}

// Frame of a KeyValue item: checks the element and returns its required child `valueName`.
TBcXMLDOMElement* KeyValueChild(TBcXMLDOMElement* element, const char16_t* valueName, bool encryption) {
    if (element == nullptr) throw EBcXMLError(kMsgNoXmlElement);
    if (!sig::IsSigElement(element, u"KeyValue")) throw EBcXMLError(kMsgInvalidXmlElement);
    TBcXMLDOMElement* value = encryption ? FindEncChild(element, valueName) : FindSigChild(element, valueName);
    // The message names the inner element that was looked for, such as RSAKeyValue, not the
    // KeyValue around it.
    if (value == nullptr) throw EBcXMLError(ElementNotFoundMessage(NarrowAscii(valueName)));
    return value;
}

// Reads the children of a key value element: each known name gets its base64 value.
void ReadValues(TBcXMLDOMElement* value, bool encryption,
                std::initializer_list<std::pair<const char16_t*, std::string*>> slots) {
    for (TBcXMLDOMNode* child = value->FirstChild(); child; child = child->NextSibling()) {
        // Text between the value elements, such as indentation, and comments are passed over. What
        // remains must be an element of the expected namespace with a name from `slots`, or the
        // whole read fails.
        if (child->NodeType() == ntText || child->NodeType() == ntComment) continue;
        bool ours = encryption ? sig::IsEncElement(child, child->LocalName()) : sig::IsSigElement(child, child->LocalName());
        if (!ours) throw EBcXMLError(kMsgInvalidXmlElement);
        bool known = false;
        // A name that occurs twice overwrites its slot, so the last one counts. A name that does
        // not occur leaves its slot as it was, which is why callers clear their fields first and
        // check the required ones afterwards.
        for (const auto& [name, slot] : slots) {
            if (child->LocalName() == name) {
                *slot = sig::FromBase64Text(static_cast<TBcXMLDOMElement*>(child));
                known = true;
                break;
            }
        }
        if (!known) throw EBcXMLError(kMsgInvalidXmlElement);
    }
}

// KeyValue → inner element, ready for its values.
std::pair<std::unique_ptr<TBcXMLDOMElement>, TBcXMLDOMElement*> KeyValueFrame(TBcXMLDOMDocument* document,
                                                                             const std::u16string& innerNs,
                                                                             const std::u16string& innerName) {
    RequireDocument(document);
    std::unique_ptr<TBcXMLDOMElement> keyValue = sig::NewElement(document, kDsigNs, u"KeyValue");
    TBcXMLDOMElement* inner = keyValue->AppendChild(sig::NewElement(document, innerNs, innerName));
    // The first member owns the tree; the second is a plain pointer to a node inside it. Moving
    // the owner does not move the node, so `inner` stays valid as long as the returned owner
    // lives.
    return {std::move(keyValue), inner};
}

// Returns -1 for a character that is not a hex digit, which SerialFromText uses to skip it.
int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// magnitude = magnitude * base + digit, big-endian bytes.
void MultiplyAdd(std::string& magnitude, unsigned base, unsigned digit) {
    unsigned carry = digit;
    // Works from the lowest byte up, keeping eight bits and carrying the rest. FF times 16 plus 5
    // is 4085, or 0xFF5: the byte becomes F5 and the carry 0F goes in front below, giving 0F F5.
    // An empty magnitude counts as zero, and adding the digit 0 leaves it empty.
    for (std::size_t i = magnitude.size(); i-- > 0;) {
        unsigned v = static_cast<unsigned char>(magnitude[i]) * base + carry;
        magnitude[i] = static_cast<char>(v & 0xFF);
        carry = v >> 8;
    }
    while (carry != 0) {
        magnitude.insert(magnitude.begin(), static_cast<char>(carry & 0xFF));
        carry >>= 8;
    }
}

// Cuts every unit up to and including the space at both ends, so tabs, line breaks and other
// control characters go too. Wider spaces such as U+00A0 stay.
std::u16string Trim(std::u16string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && text[b] <= u' ') ++b;
    while (e > b && text[e - 1] <= u' ') --e;
    return std::u16string(text.substr(b, e - b));
}

}  // namespace

std::string IndexOutOfBoundsMessage(int index) { return "Index out of bounds (" + std::to_string(index) + ")."; }
std::string ElementNotFoundMessage(const std::string& name) { return "XML element '" + name + "' not found."; }

std::u16string SerialToDecimal(const std::string& magnitude) {
    std::string value = StripLeadingZeroBytes(magnitude);
    if (value.empty()) return u"0";
    std::u16string digits;
    // Long division by ten, one decimal digit per round, lowest digit first. The bytes 01 00 (256)
    // give quotient 25 and digit 6, then 2 and 5, then nothing and 2, which reads 256.
    while (!value.empty()) {
        unsigned remainder = 0;
        std::string quotient;
        for (char byte : value) {
            unsigned current = (remainder << 8) | static_cast<unsigned char>(byte);
            // The remainder is at most 9, so `current` is at most 2559 and the quotient digit at
            // most 255: it fits the byte it is stored in.
            unsigned q = current / 10;
            remainder = current % 10;
            // Leading zero quotient bytes are dropped. The value therefore shrinks to empty in the
            // end, which is what stops the outer loop.
            if (!quotient.empty() || q != 0) quotient += static_cast<char>(q);
        }
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + remainder));
        value = quotient;
    }
    return digits;
}

std::u16string SerialToHexWords(const std::string& magnitude) {
    static const char16_t kHex[] = u"0123456789ABCDEF";
    std::string value = magnitude;
    while (value.size() % 4 != 0) value.insert(value.begin(), '\0');
    // The zero in front marks the text as hex for SerialFromText, which would otherwise take a
    // number made only of the digits 0 to 9 for decimal. The bytes 01 A2 are first padded to four
    // and come out as 0000001A2; an empty magnitude gives just 0.
    std::u16string text = u"0";
    for (char byte : value) {
        text += kHex[static_cast<unsigned char>(byte) >> 4];
        text += kHex[static_cast<unsigned char>(byte) & 15];
    }
    return text;
}

std::string SerialFromText(std::u16string_view text) {
    std::u16string trimmed = Trim(text);
    std::u16string_view digits = trimmed;
    // A first character other than 0 makes the text a candidate for decimal, and the checks below
    // confirm it. So 256 is decimal, 0256 is hex, and 1A falls back to hex because of the letter.
    bool decimal = !trimmed.empty() && trimmed[0] != u'0';
    if (decimal) {
        std::u16string_view rest = digits.substr(!digits.empty() && digits[0] == u'-' ? 1 : 0);
        for (char16_t c : rest) decimal = decimal && c >= u'0' && c <= u'9';
        decimal = decimal && !rest.empty();
        // A minus sign is dropped with this step, so -5 gives the same magnitude as 5. A minus
        // sign alone does not count as decimal and ends as an empty magnitude.
        if (decimal) digits = rest;
    }
    std::string magnitude;
    for (char16_t c : digits) {
        if (decimal) {
            MultiplyAdd(magnitude, 10, static_cast<unsigned>(c - u'0'));
        } else if (int v = HexValue(c); v >= 0) {
            // Characters that are not hex digits are skipped, not refused: separators inside the
            // number do no harm, and 0x1F reads as 1F.
            MultiplyAdd(magnitude, 16, static_cast<unsigned>(v));
        }
    }
    magnitude = StripLeadingZeroBytes(magnitude);
    while (magnitude.size() % 4 != 0) magnitude.insert(magnitude.begin(), '\0');
    return magnitude;
}

// ---------------------------------------------------------------------------------------------

void TBcXMLKeyInfoItem::ReadElement(TBcXMLDOMElement*) {}

// Null means that the item has nothing to write; TBcXMLKeyInfo::WriteElement then appends no node
// for it.
std::unique_ptr<TBcXMLDOMNode> TBcXMLKeyInfoItem::WriteElement(TBcXMLDOMDocument*, TBcXMLCustomFormatter*) {
    return nullptr;
}

void TBcXMLKeyInfoRSAData::RefreshFromKey(const crypto::Certificate& certificate) {
    try {
        Modulus = Bytes(certificate.RsaModulus());
        Exponent = Bytes(certificate.RsaExponent());
    } catch (...) {
        // The modulus may already be set when fetching the exponent throws. Clearing both keeps a
        // new modulus from standing beside an old exponent.
        Modulus.clear();
        Exponent.clear();
        throw;
    }
}

void TBcXMLKeyInfoRSAData::ReadElement(TBcXMLDOMElement* element) {
    TBcXMLDOMElement* value = KeyValueChild(element, u"RSAKeyValue", false);
    Modulus.clear();
    Exponent.clear();
    ReadValues(value, false, {{u"Modulus", &Modulus}, {u"Exponent", &Exponent}});
    // Two different failures: a missing or empty element is a structure error, while a value that
    // is present but zero is a bad key. The base64 text AAAA decodes to three zero bytes, so it
    // passes the first check and fails the second.
    if (Modulus.empty() || Exponent.empty()) throw EBcXMLError(kMsgInvalidXmlElement);
    if (StripLeadingZeroBytes(Modulus).empty() || StripLeadingZeroBytes(Exponent).empty()) {
        throw EBcPublicKeyCryptoError(kMsgInvalidPublicKey);
    }
}

std::unique_ptr<TBcXMLDOMNode> TBcXMLKeyInfoRSAData::WriteElement(TBcXMLDOMDocument* document,
                                                                 TBcXMLCustomFormatter* formatter) {
    // A member of the pair, not a structured binding: both compilers move it out on return.
    auto frame = KeyValueFrame(document, kDsigNs, u"RSAKeyValue");
    // Unlike the DSA and DH writers this passes true for `always`, so both elements appear even
    // when a value is empty. ReadElement would refuse such a result, so the fields should be
    // filled before writing.
    AppendValues(document, frame.second, kDsigNs, {{u"Modulus", &Modulus}, {u"Exponent", &Exponent}}, true, formatter);
    return std::move(frame.first);
}

void TBcXMLKeyInfoDSAData::ReadElement(TBcXMLDOMElement* element) {
    TBcXMLDOMElement* value = KeyValueChild(element, u"DSAKeyValue", false);
    P = Q = G = Y = J = Seed = PgenCounter = std::string();
    ReadValues(value, false,
               {{u"P", &P}, {u"Q", &Q}, {u"G", &G}, {u"Y", &Y}, {u"J", &J}, {u"Seed", &Seed}, {u"PgenCounter", &PgenCounter}});
    // Only Y is required; the other parameters may be absent and then stay empty. WriteElement
    // leaves empty ones out, so a key read without P and Q is also written without them.
    if (Y.empty()) throw EBcXMLError(kMsgInvalidXmlElement);
}

std::unique_ptr<TBcXMLDOMNode> TBcXMLKeyInfoDSAData::WriteElement(TBcXMLDOMDocument* document,
                                                                 TBcXMLCustomFormatter* formatter) {
    auto frame = KeyValueFrame(document, kDsigNs, u"DSAKeyValue");
    AppendValues(document, frame.second, kDsigNs,
                 {{u"P", &P}, {u"Q", &Q}, {u"G", &G}, {u"Y", &Y}, {u"J", &J}, {u"Seed", &Seed}, {u"PgenCounter", &PgenCounter}},
                 false, formatter);
    return std::move(frame.first);
}

void TBcXMLKeyInfoDHData::ReadElement(TBcXMLDOMElement* element) {
    // The outer KeyValue belongs to the signature namespace, but DHKeyValue and its children
    // belong to the encryption namespace, hence the `true` here and in ReadValues. WriteElement
    // mixes the two in the same way.
    TBcXMLDOMElement* value = KeyValueChild(element, u"DHKeyValue", true);
    P = Q = Generator = Public = Seed = PgenCounter = std::string();
    ReadValues(value, true,
               {{u"P", &P}, {u"Q", &Q}, {u"Generator", &Generator}, {u"Public", &Public}, {u"Seed", &Seed},
                {u"PgenCounter", &PgenCounter}});
    // As with Y in a DSA key, the public value is the only one that must be there.
    if (Public.empty()) throw EBcXMLError(kMsgInvalidXmlElement);
}

std::unique_ptr<TBcXMLDOMNode> TBcXMLKeyInfoDHData::WriteElement(TBcXMLDOMDocument* document,
                                                                TBcXMLCustomFormatter* formatter) {
    auto frame = KeyValueFrame(document, kXencNs, u"DHKeyValue");
    AppendValues(document, frame.second, kXencNs,
                 {{u"P", &P}, {u"Q", &Q}, {u"Generator", &Generator}, {u"Public", &Public}, {u"Seed", &Seed},
                  {u"PgenCounter", &PgenCounter}},
                 false, formatter);
    return std::move(frame.first);
}

const std::string& TBcXMLKeyInfoPGPData::GetKeyPacket(int index) const {
    if (index < 0 || index >= static_cast<int>(KeyPackets.size())) throw EBcXMLError(IndexOutOfBoundsMessage(index));
    return KeyPackets[static_cast<std::size_t>(index)];
}

void TBcXMLKeyInfoPGPData::ReadElement(TBcXMLDOMElement* element) {
    if (element == nullptr) throw EBcXMLError(kMsgNoXmlElement);
    if (!sig::IsSigElement(element, u"PGPData")) throw EBcXMLError(kMsgInvalidXmlElement);
    KeyID.clear();
    KeyPackets.clear();
    // Children with other names are ignored here, where ReadValues would refuse them. Key packets
    // gather in document order, while a second PGPKeyID replaces the first.
    for (TBcXMLDOMNode* child = element->FirstChild(); child; child = child->NextSibling()) {
        if (sig::IsSigElement(child, u"PGPKeyID")) {
            KeyID = sig::FromBase64Text(static_cast<TBcXMLDOMElement*>(child));
        } else if (sig::IsSigElement(child, u"PGPKeyPacket")) {
            KeyPackets.push_back(sig::FromBase64Text(static_cast<TBcXMLDOMElement*>(child)));
        }
    }
}

std::unique_ptr<TBcXMLDOMNode> TBcXMLKeyInfoPGPData::WriteElement(TBcXMLDOMDocument* document,
                                                                 TBcXMLCustomFormatter* formatter) {
    RequireDocument(document);
    std::unique_ptr<TBcXMLDOMElement> data = sig::NewElement(document, kDsigNs, u"PGPData");
    // Without SuppressKeyID the element is written even when KeyID is empty.
    if (!SuppressKeyID) sig::AppendTextElement(document, data.get(), kDsigNs, u"PGPKeyID", sig::Base64(KeyID), ttBase64, formatter);
    for (const std::string& packet : KeyPackets) {
        sig::AppendTextElement(document, data.get(), kDsigNs, u"PGPKeyPacket", sig::Base64(packet), ttBase64, formatter);
    }
    return data;
}

// ---------------------------------------------------------------------------------------------

TBcXMLIssuerSerial::TBcXMLIssuerSerial() : TBcXMLIssuerSerial(u"X509IssuerSerial", kDsigNs, u"ds") {}

// The names are parameters so that the same structure can be read under another element name and
// namespace. The prefix takes part in matching when reading; WriteElement passes on only the
// namespace and the name.
TBcXMLIssuerSerial::TBcXMLIssuerSerial(std::u16string elementName, std::u16string namespaceURI, std::u16string prefix)
    : FElementName(std::move(elementName)), FNamespaceURI(std::move(namespaceURI)), FPrefix(std::move(prefix)) {}

void TBcXMLIssuerSerial::Reset() {
    TBcXMLCustomElement::Reset();
    IssuerName.attributes.clear();
    SerialNumber.clear();
}

void TBcXMLIssuerSerial::ReadElement(TBcXMLDOMElement* element) {
    // Comes before the checks, so a refused element leaves this object empty and not with the
    // values of an earlier read. A missing serial or issuer child is no error and leaves its field
    // empty.
    Reset();
    if (element == nullptr) throw EBcXMLError(kMsgNoXmlElement);
    if (!sig::IsElement(element, FElementName, FNamespaceURI, FPrefix)) throw EBcXMLError(kMsgInvalidXmlElement);
    FXMLElement = element;
    if (TBcXMLDOMElement* serial = FindChildElement(element, u"X509SerialNumber", FNamespaceURI, FPrefix)) {
        SerialNumber = SerialFromText(GetElementTextStrict(serial));
    }
    if (TBcXMLDOMElement* issuer = FindChildElement(element, u"X509IssuerName", FNamespaceURI, FPrefix)) {
        ParseName(GetElementTextStrict(issuer), IssuerName);
    }
}

std::unique_ptr<TBcXMLDOMElement> TBcXMLIssuerSerial::WriteElement(TBcXMLDOMDocument* document,
                                                                  TBcXMLCustomFormatter* formatter) {
    RequireDocument(document);
    std::unique_ptr<TBcXMLDOMElement> element = sig::NewElement(document, FNamespaceURI, FElementName);
    // Ownership of the element goes to the caller with the return value. This pointer is good only
    // while the caller keeps the element alive.
    FXMLElement = element.get();
    sig::AppendTextElement(document, element.get(), FNamespaceURI, u"X509IssuerName", FormatName(IssuerName), ttNormal,
                           formatter);
    sig::AppendTextElement(document, element.get(), FNamespaceURI, u"X509SerialNumber",
                           SerialAsHex ? SerialToHexWords(SerialNumber) : SerialToDecimal(SerialNumber), ttNormal,
                           formatter);
    return element;
}

// ---------------------------------------------------------------------------------------------

TBcXMLKeyInfoX509Data::~TBcXMLKeyInfoX509Data() = default;

const crypto::Certificate* TBcXMLKeyInfoX509Data::ChosenCertificate() const {
    // The single certificate goes before the storage. The pointer leads into this object, so it
    // must not be kept across a change of Certificate or CertStorage.
    if (Certificate) return &*Certificate;
    if (CertStorage && !CertStorage->empty()) return &CertStorage->front();
    return nullptr;
}

// Rebuilds the three lists from the certificates held. X509Parts is not touched, and that mask
// alone decides which of the lists WriteElement puts out.
void TBcXMLKeyInfoX509Data::RefreshFromCertificates() {
    IssuerSerials.clear();
    SubjectNames.clear();
    SKIs.clear();
    // When both are set, the single certificate must be one of those stored. The lists are already
    // cleared at this point, so after the error they are empty.
    if (CertStorage && Certificate) {
        bool present = false;
        for (const crypto::Certificate& c : *CertStorage) present = present || c == *Certificate;
        if (!present) throw EBcXMLSecurityError(kMsgCertNotInStorage);
    }
    auto add = [this](const crypto::Certificate& certificate) {
        auto issuerSerial = std::make_unique<TBcXMLIssuerSerial>();
        issuerSerial->IssuerName = NameFromX509(X509_get_issuer_name(certificate.Native()));
        issuerSerial->SerialNumber = Bytes(certificate.SerialMagnitude());
        IssuerSerials.push_back(std::move(issuerSerial));
        SubjectNames.push_back(NameFromX509(X509_get_subject_name(certificate.Native())));
        // A certificate without this extension adds no entry, so SKIs can be shorter than the
        // other two lists and the same index need not mean the same certificate.
        if (certificate.HasSubjectKeyIdentifier()) SKIs.push_back(Bytes(certificate.SubjectKeyIdentifier()));
    };
    // The storage covers the single certificate too, as checked above; adding both would list that
    // one twice.
    if (CertStorage) {
        for (const crypto::Certificate& c : *CertStorage) add(c);
    } else if (Certificate) {
        add(*Certificate);
    }
}

void TBcXMLKeyInfoX509Data::ReadElement(TBcXMLDOMElement* element) {
    if (element == nullptr) throw EBcXMLError(kMsgNoXmlElement);
    if (!sig::IsSigElement(element, u"X509Data")) throw EBcXMLError(kMsgInvalidXmlElement);
    // Starts over and then gathers one bit for each kind found, so that WriteElement puts out the
    // kinds that were read.
    X509Parts = 0;
    for (TBcXMLDOMNode* node = element->FirstChild(); node; node = node->NextSibling()) {
        if (node->NodeType() != ntElement || !sig::IsSigElement(node, node->LocalName())) continue;
        auto* child = static_cast<TBcXMLDOMElement*>(node);
        const std::u16string& name = child->LocalName();
        if (name == u"X509IssuerSerial") {
            auto issuerSerial = std::make_unique<TBcXMLIssuerSerial>();
            issuerSerial->ReadElement(child);
            // An entry without content is dropped and sets no bit. The subject names and key
            // identifiers below follow the same rule.
            if (!issuerSerial->IsEmpty()) {
                IssuerSerials.push_back(std::move(issuerSerial));
                X509Parts |= xkiIssuerSerial;
            }
        } else if (name == u"X509SubjectName") {
            TBcXMLName subject;
            ParseName(GetElementTextStrict(child), subject);
            if (!subject.attributes.empty()) {
                SubjectNames.push_back(std::move(subject));
                X509Parts |= xkiSubjectName;
            }
        } else if (name == u"X509SKI") {
            std::string ski = sig::FromBase64Text(child);
            if (!ski.empty()) {
                SKIs.push_back(std::move(ski));
                X509Parts |= xkiSKI;
            }
        } else if (name == u"X509Certificate") {
            std::string der = sig::FromBase64Text(child);
            if (der.empty()) continue;
            // The lambda is called at once so that the try block can yield the certificate as a
            // value. A crypto error is turned into the engine's own security error with the same
            // text, and it ends the whole read.
            crypto::Certificate certificate = [&] {
                try {
                    return crypto::Certificate::FromDer(
                        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(der.data()), der.size()));
                } catch (const crypto::CryptoError& e) {
                    throw EBcXMLSecurityError(e.what());
                }
            }();
            X509Parts |= xkiCertificate;
            OwnsKeyObjects = true;
            // Starting with neither member set, one certificate stays in Certificate. A second
            // moves the first into CertStorage and joins it there, and a third is appended, so the
            // storage keeps document order and Certificate is empty from then on.
            // ChosenCertificate gives the first of the document in each of these cases.
            if (!Certificate && !CertStorage) {
                Certificate = std::move(certificate);
            } else {
                if (!CertStorage) CertStorage.emplace();
                if (Certificate) {
                    CertStorage->push_back(std::move(*Certificate));
                    Certificate.reset();
                }
                CertStorage->push_back(std::move(certificate));
            }
        } else if (name == u"X509CRL") {
            // Only the last list is kept when there are several. The bit is set even for an empty
            // one, which is why WriteElement also checks the content.
            CRL = sig::FromBase64Text(child);
            X509Parts |= xkiCRL;
        }
    }
}

std::unique_ptr<TBcXMLDOMNode> TBcXMLKeyInfoX509Data::WriteElement(TBcXMLDOMDocument* document,
                                                                  TBcXMLCustomFormatter* formatter) {
    RequireDocument(document);
    std::unique_ptr<TBcXMLDOMElement> data = sig::NewElement(document, kDsigNs, u"X509Data");
    TBcXMLDOMElement* parent = data.get();
    // The kinds go out in this fixed order, whatever their order was when read. Within one kind
    // the order of the list holds.
    if (X509Parts & xkiIssuerSerial) {
        for (auto& issuerSerial : IssuerSerials) {
            // The choice of serial form is made on this object and handed to each entry just
            // before it is written, so a value set on an entry itself is overwritten.
            issuerSerial->SerialAsHex = SerialAsHex;
            sig::AppendStructure(parent, *issuerSerial, document, formatter);
        }
    }
    if (X509Parts & xkiSubjectName) {
        for (const TBcXMLName& name : SubjectNames) {
            sig::AppendTextElement(document, parent, kDsigNs, u"X509SubjectName", FormatName(name), ttNormal, formatter);
        }
    }
    if (X509Parts & xkiSKI) {
        for (const std::string& ski : SKIs) {
            sig::AppendTextElement(document, parent, kDsigNs, u"X509SKI", sig::Base64(ski), ttBase64, formatter);
        }
    }
    if (X509Parts & xkiCertificate) {
        auto write = [&](const crypto::Certificate& c) {
            sig::AppendTextElement(document, parent, kDsigNs, u"X509Certificate", sig::Base64(Bytes(c.Der())), ttBase64,
                                   formatter);
        };
        // The same precedence as in RefreshFromCertificates: with a storage present the single
        // certificate is not written separately, so it appears only once.
        if (CertStorage) {
            for (const crypto::Certificate& c : *CertStorage) write(c);
        } else if (Certificate) {
            write(*Certificate);
        }
    }
    if ((X509Parts & xkiCRL) && !CRL.empty()) {
        sig::AppendTextElement(document, parent, kDsigNs, u"X509CRL", sig::Base64(CRL), ttBase64, formatter);
    }
    return data;
}

// ---------------------------------------------------------------------------------------------

std::unique_ptr<TBcXMLDOMNode> TBcXMLKeyInfoNode::WriteElement(TBcXMLDOMDocument* document, TBcXMLCustomFormatter*) {
    RequireDocument(document);
    if (Node == nullptr) return nullptr;
    // A deep copy is handed out, so the same object can be written again and the node it holds
    // stays where it is.
    return Node->CloneNode(true, document);
}

void TBcXMLKeyInfoRetrievalMethod::ReadElement(TBcXMLDOMElement* element) {
    if (element == nullptr) throw EBcXMLError(kMsgNoXmlElement);
    if (!sig::IsSigElement(element, u"RetrievalMethod")) throw EBcXMLError(kMsgInvalidXmlElement);
    // Only these two attributes are taken. The URI is stored as text and not followed here, and
    // child elements are not read.
    Type = element->GetAttribute(u"Type");
    URI = element->GetAttribute(u"URI");
}

std::unique_ptr<TBcXMLDOMNode> TBcXMLKeyInfoRetrievalMethod::WriteElement(TBcXMLDOMDocument* document,
                                                                         TBcXMLCustomFormatter*) {
    RequireDocument(document);
    std::unique_ptr<TBcXMLDOMElement> element = sig::NewElement(document, kDsigNs, u"RetrievalMethod");
    sig::SetOptionalAttribute(element.get(), u"Type", Type);
    sig::SetOptionalAttribute(element.get(), u"URI", URI);
    return element;
}

TBcXMLKeyInfoAgreementMethod::TBcXMLKeyInfoAgreementMethod() = default;
TBcXMLKeyInfoAgreementMethod::~TBcXMLKeyInfoAgreementMethod() = default;

TBcXMLKeyInfo& TBcXMLKeyInfoAgreementMethod::OriginatorKeyInfo() {
    // Made on first use, so merely asking for it creates an empty object. WriteElement passes over
    // empty ones, so that leaves no trace in the output.
    if (!FOriginator) FOriginator = std::make_unique<TBcXMLKeyInfo>(u"OriginatorKeyInfo", kXencNs, u"xenc");
    return *FOriginator;
}

TBcXMLKeyInfo& TBcXMLKeyInfoAgreementMethod::RecipientKeyInfo() {
    if (!FRecipient) FRecipient = std::make_unique<TBcXMLKeyInfo>(u"RecipientKeyInfo", kXencNs, u"xenc");
    return *FRecipient;
}

void TBcXMLKeyInfoAgreementMethod::ReadElement(TBcXMLDOMElement* element) {
    // These two checks throw the encryption structure error, where the other items throw
    // EBcXMLError for the same conditions. Callers that tell the types apart depend on this.
    if (element == nullptr) throw EBcXMLEncryptedDataStructureError(kMsgNoXmlElement);
    if (!sig::IsEncElement(element, u"AgreementMethod")) throw EBcXMLEncryptedDataStructureError(kMsgInvalidXmlElement);
    Algorithm = element->GetAttribute(u"Algorithm");
    if (TBcXMLDOMElement* nonce = FindEncChild(element, u"KA-Nonce")) KANonce = sig::FromBase64Text(nonce);
    if (TBcXMLDOMElement* digest = FindSigChild(element, u"DigestMethod")) DigestMethod = digest->GetAttribute(u"Algorithm");
    // Reading recurses here, since the nested key info may hold an agreement method of its own.
    // Each round takes two element levels, so a tree within kMaxElementDepth (256) allows at most
    // 128 rounds.
    if (TBcXMLDOMElement* originator = FindEncChild(element, u"OriginatorKeyInfo")) {
        OriginatorKeyInfo().ReadElement(originator);
    }
    if (TBcXMLDOMElement* recipient = FindEncChild(element, u"RecipientKeyInfo")) {
        RecipientKeyInfo().ReadElement(recipient);
    }
}

std::unique_ptr<TBcXMLDOMNode> TBcXMLKeyInfoAgreementMethod::WriteElement(TBcXMLDOMDocument* document,
                                                                         TBcXMLCustomFormatter* formatter) {
    RequireDocument(document);
    std::unique_ptr<TBcXMLDOMElement> element = sig::NewElement(document, kXencNs, u"AgreementMethod");
    sig::SetOptionalAttribute(element.get(), u"Algorithm", Algorithm);
    if (!KANonce.empty()) {
        sig::AppendTextElement(document, element.get(), kXencNs, u"KA-Nonce", sig::Base64(KANonce), ttBase64, formatter);
    }
    if (!DigestMethod.empty()) {
        std::unique_ptr<TBcXMLDOMElement> digest = sig::NewElement(document, kDsigNs, u"DigestMethod");
        digest->SetAttribute(u"Algorithm", DigestMethod);
        sig::AppendElement(element.get(), std::move(digest), formatter);
    }
    // EnterNode and LeaveNode must stay paired, also when a nested write throws; otherwise the
    // formatter, which the caller goes on using, would keep a level for an element that is about
    // to be destroyed.
    if (formatter != nullptr) formatter->EnterNode(element.get());
    try {
        if (FOriginator && !FOriginator->IsEmpty()) sig::AppendStructure(element.get(), *FOriginator, document, formatter);
        if (FRecipient && !FRecipient->IsEmpty()) element->AppendChild(FRecipient->WriteElement(document, nullptr));
    } catch (...) {
        if (formatter != nullptr) formatter->LeaveNode();
        throw;
    }
    if (formatter != nullptr) formatter->LeaveNode();
    return element;
}

// ---------------------------------------------------------------------------------------------

TBcXMLKeyInfo::TBcXMLKeyInfo() : TBcXMLKeyInfo(u"KeyInfo", kDsigNs, u"ds") {}

TBcXMLKeyInfo::TBcXMLKeyInfo(std::u16string elementName, std::u16string namespaceURI, std::u16string prefix)
    : FElementName(std::move(elementName)), FNamespaceURI(std::move(namespaceURI)), FPrefix(std::move(prefix)) {}

TBcXMLKeyInfo::~TBcXMLKeyInfo() = default;

void TBcXMLKeyInfo::Reset() {
    TBcXMLCustomElement::Reset();
    // The key data object is only let go, not deleted, while the items are owned and destroyed
    // here. Pointers got from Item are dead after this.
    FKeyData = nullptr;
    FItems.clear();
}

int TBcXMLKeyInfo::Add(std::unique_ptr<TBcXMLKeyInfoItem> item) {
    // Null is not stored, so the loops over FItems can use each entry without a check. Otherwise
    // the list takes ownership and the result is the index of the new item.
    if (!item) return -1;
    FItems.push_back(std::move(item));
    return static_cast<int>(FItems.size()) - 1;
}

void TBcXMLKeyInfo::Delete(int index) {
    if (index < 0 || index >= Count()) throw EBcXMLError(IndexOutOfBoundsMessage(index));
    // Destroys the item and moves the later ones down by one index. Pointers to those others stay
    // valid, because the list holds pointers and not the items themselves.
    FItems.erase(FItems.begin() + index);
}

TBcXMLKeyInfoItem* TBcXMLKeyInfo::Item(int index) const {
    if (index < 0 || index >= Count()) throw EBcXMLError(IndexOutOfBoundsMessage(index));
    return FItems[static_cast<std::size_t>(index)].get();
}

// Key data set by SetKeyData counts as content even when no item was added for it.
bool TBcXMLKeyInfo::IsEmpty() const { return Id.empty() && KeyName.empty() && FItems.empty() && FKeyData == nullptr; }

void TBcXMLKeyInfo::SetKeyData(TBcXMLKeyInfoData* keyData) {
    Reset();
    if (keyData == nullptr) return;
    // Only the pointer is kept, so the object must stay alive until the last WriteElement or until
    // a Reset, a read or another SetKeyData replaces it.
    FKeyData = keyData;
    if (auto* x509 = dynamic_cast<TBcXMLKeyInfoX509Data*>(keyData)) {
        // Must come before writing, as it fills the names and serials that the X509 data puts out.
        // If it throws, FKeyData is already set but no item has been added.
        x509->RefreshFromCertificates();
        const crypto::Certificate* chosen = x509->ChosenCertificate();
        // Adds the bare public key beside the certificate, for RSA only; with another algorithm no
        // item is added. The values come from the chosen certificate, so the two describe the same
        // key.
        if (chosen != nullptr && x509->IncludeKeyValue && chosen->PublicKeyAlgorithm() == crypto::KeyAlgorithm::RSA) {
            auto rsa = std::make_unique<TBcXMLKeyInfoRSAData>(true);
            rsa->RefreshFromKey(*chosen);
            Add(std::move(rsa));
        }
    }
}

void TBcXMLKeyInfo::ReadElement(TBcXMLDOMElement* element) {
    // Everything old goes before the checks, so a refused element leaves no earlier data behind.
    // An error in a later child, however, leaves the items read up to then in the list.
    Id.clear();
    KeyName.clear();
    Reset();
    if (element == nullptr) throw EBcXMLError(kMsgNoXmlElement);
    if (!sig::IsElement(element, FElementName, FNamespaceURI, FPrefix)) throw EBcXMLError(kMsgInvalidXmlElement);
    FXMLElement = element;
    Id = element->GetAttribute(u"Id");
    for (TBcXMLDOMNode* child = element->FirstChild(); child; child = child->NextSibling()) {
        std::unique_ptr<TBcXMLKeyInfoItem> item;
        // Null for text, comments and other nodes that are not elements. Those end in the last
        // branch below, which works on `child` and does not need it.
        auto* asElement = child->NodeType() == ntElement ? static_cast<TBcXMLDOMElement*>(child) : nullptr;
        if (sig::IsSigElement(child, u"KeyName")) {
            KeyName = GetElementTextStrict(asElement);
            continue;
        }
        if (sig::IsSigElement(child, u"KeyValue")) {
            const char16_t* kind = nullptr;
            // Looks only at the local name, to choose the item type; the item's own ReadElement
            // then finds and checks the value element. If several known names occur, the last one
            // decides.
            for (TBcXMLDOMNode* value = child->FirstChild(); value; value = value->NextSibling()) {
                if (value->NodeType() != ntElement) continue;
                const std::u16string& name = value->LocalName();
                if (name == u"RSAKeyValue" || name == u"DSAKeyValue" || name == u"DHKeyValue") {
                    kind = name == u"RSAKeyValue" ? u"R" : name == u"DSAKeyValue" ? u"D" : u"H";
                }
            }
            // A KeyValue of another kind, such as an elliptic curve key, is passed over without an
            // error. No item is made for it, so it is also missing when this object is written
            // again.
            if (kind == nullptr) continue;
            if (*kind == u'R') item = std::make_unique<TBcXMLKeyInfoRSAData>(true);
            else if (*kind == u'D') item = std::make_unique<TBcXMLKeyInfoDSAData>(true);
            else item = std::make_unique<TBcXMLKeyInfoDHData>(true);
        } else if (sig::IsSigElement(child, u"X509Data")) {
            item = std::make_unique<TBcXMLKeyInfoX509Data>(true);
        } else if (sig::IsSigElement(child, u"PGPData")) {
            item = std::make_unique<TBcXMLKeyInfoPGPData>(true);
        } else if (sig::IsSigElement(child, u"RetrievalMethod")) {
            item = std::make_unique<TBcXMLKeyInfoRetrievalMethod>();
        } else if (sig::IsEncElement(child, u"AgreementMethod")) {
            item = std::make_unique<TBcXMLKeyInfoAgreementMethod>();
        } else {
            // Whatever matched no branch above is kept as a plain node in its place among the
            // items, text and comments included, so WriteElement can put it out again.
            auto node = std::make_unique<TBcXMLKeyInfoNode>();
            node->ReadNode(child);
            Add(std::move(node));
            continue;
        }
        item->ReadElement(asElement);
        Add(std::move(item));
    }
}

std::unique_ptr<TBcXMLDOMElement> TBcXMLKeyInfo::WriteElement(TBcXMLDOMDocument* document,
                                                             TBcXMLCustomFormatter* formatter) {
    RequireDocument(document);
    std::unique_ptr<TBcXMLDOMElement> element = sig::NewElement(document, FNamespaceURI, FElementName);
    // The caller owns the returned element; this pointer is valid only as long as the caller keeps
    // it.
    FXMLElement = element.get();
    sig::SetOptionalAttribute(element.get(), u"Id", Id);
    if (!KeyName.empty()) {
        // KeyName stays in the signature namespace even when this object is written as an
        // OriginatorKeyInfo of the encryption namespace. It goes first, wherever it stood among
        // the children when read.
        sig::AppendTextElement(document, element.get(), kDsigNs, u"KeyName", KeyName, ttNormal, formatter);
    }
    auto write = [&](TBcXMLKeyInfoItem& item) {
        // The item builds its node one level further in, so the formatter is told of the parent
        // first. The level is closed again before the node is appended, and also when the item
        // throws.
        if (formatter != nullptr) formatter->EnterNode(element.get());
        std::unique_ptr<TBcXMLDOMNode> node;
        try {
            node = item.WriteElement(document, formatter);
        } catch (...) {
            if (formatter != nullptr) formatter->LeaveNode();
            throw;
        }
        if (formatter != nullptr) formatter->LeaveNode();
        if (!node) return;
        // The formatter's AppendElement takes only elements, so the type is checked before the
        // cast. Other nodes, such as kept text, are appended directly without formatting.
        if (formatter != nullptr && node->NodeType() == ntElement) {
            formatter->AppendElement(element.get(), std::unique_ptr<TBcXMLDOMElement>(static_cast<TBcXMLDOMElement*>(node.release())));
        } else {
            element->AppendChild(std::move(node));
        }
    };
    // Items go before the key data. After SetKeyData with an RSA certificate and IncludeKeyValue,
    // the KeyValue therefore stands ahead of the X509Data.
    for (auto& item : FItems) write(*item);
    if (FKeyData != nullptr) write(*FKeyData);
    return element;
}

}  // namespace esocial::engine

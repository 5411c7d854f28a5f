// References, key information and the signature structures: reading and writing.
#include <gtest/gtest.h>

#include "BcXMLSigErrors.h"
#include "BcXMLSignature.h"
#include "SigDom.h"
#include "SignFixture.h"
#include "XmlTransforms.h"
#include "platform/crypto/Digest.h"
#include "tests/support/ShellRun.h"

using namespace esocial::engine;
using namespace esocial::engine::test;
using namespace esocial::testsupport;

namespace {

// Reads and writes the parts of a signature on their own, without signing anything. Most tests
// parse a literal, pass its root to ReadElement, check the fields, and then look at the element
// WriteElement builds for another document. Byte fields are held in strings and compared either
// directly or as uppercase hexadecimal through the first helper; child order is compared through
// the second. Errors are compared by their message text. Serial numbers and digest targets are
// checked the same way, against fixed values.
std::string Hex(const std::string& bytes) {
    return esocial::crypto::ToHex(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// Lists the direct children in document order. Elements appear by local name without prefix, other
// nodes as "#" and their type number, so a text node shows as "#3" and stray white space cannot go
// unnoticed.
std::vector<std::string> ChildNames(const TBcXMLDOMNode* node) {
    std::vector<std::string> names;
    for (TBcXMLDOMNode* c = node->FirstChild(); c; c = c->NextSibling()) {
        names.push_back(c->NodeType() == ntElement ? Utf8(c->LocalName()) : std::string("#").append(std::to_string(c->NodeType())));
    }
    return names;
}

// Starts with a blank so that it can follow an element name directly, as in "<KeyInfo" + kSigNs.
const std::string kSigNs = " xmlns=\"http://www.w3.org/2000/09/xmldsig#\"";

}  // namespace

// Serial numbers are handled as byte strings with the highest byte first, since they can exceed
// any built-in integer. The conversions must agree with each other in both directions.
TEST(SerialNumbers, DecimalAndHexadecimalOfAnySize) {
    struct Case {
        const char16_t* text;
        const char* magnitudeHex;  // padded to whole 32-bit words
    };
    // "256" is read as decimal and "0100" as hexadecimal, and both give 00000100. A letter, as in
    // "12AB", also means hexadecimal. Blanks around the number are ignored, a minus sign is
    // dropped, and an empty text gives no bytes. The 40-digit number has 33 hexadecimal digits and
    // is padded to 40, which is five words.
    const Case reads[] = {
        {u"256", "00000100"},
        {u"0100", "00000100"},  // a leading zero means hexadecimal
        {u"12AB", "000012AB"},
        {u" 65536 ", "00010000"},
        {u"-5", "00000005"},
        {u"", ""},
        {u"1234567890123456789012345678901234567890", "00000003A0C92075C0DBF3B8ACBC5F96CE3F0AD2"},
    };
    for (const Case& c : reads) EXPECT_EQ(Hex(SerialFromText(c.text)), c.magnitudeHex) << Utf8(c.text);

    // The length is given explicitly because the literal contains a zero byte, at which the string
    // would otherwise end.
    EXPECT_EQ(SerialToDecimal(std::string("\x01\x00", 2)), u"256");
    // Nine digits: the word 00000100 with one more zero in front. The leading zero marks the text
    // as hexadecimal for SerialFromText.
    EXPECT_EQ(SerialToHexWords(std::string("\x01\x00", 2)), u"000000100");
    EXPECT_EQ(SerialToDecimal(""), u"0");
    // Zero bytes in front never show in the decimal text, and both zero and an empty value come
    // out as a single digit.
    EXPECT_EQ(SerialToDecimal(std::string("\0\0", 2)), u"0");
    // The round trip also shows that the padding to whole words does not change the number.
    EXPECT_EQ(SerialToDecimal(SerialFromText(u"1234567890123456789012345678901234567890")),
              u"1234567890123456789012345678901234567890");
}

// Writes the key information of one certificate with and without the key value, then reads each
// result back. The serial is the 40-digit number from the conversion test, so it passes through
// the decimal text unharmed.
TEST(KeyInfo, X509DataOfAnRsaCertificateWritesKeyValueAndAllParts) {
    CertificateOptions options;
    options.serialDecimal = "1234567890123456789012345678901234567890";
    TestIdentity id = TestPki::Shared().Issue(options);
    TBcXMLDOMDocument document;

    for (bool includeKeyValue : {true, false}) {
        TBcXMLKeyInfoX509Data data;
        data.Certificate = id.certificate;
        data.IncludeKeyValue = includeKeyValue;
        TBcXMLKeyInfo keyInfo;
        // Hands over a plain pointer; data is declared before keyInfo and therefore outlives it.
        keyInfo.SetKeyData(&data);
        std::unique_ptr<TBcXMLDOMElement> element = keyInfo.WriteElement(&document);
        std::vector<std::string> expected = {"X509Data"};
        // When present, the key value comes before the certificate data, an order the index
        // arithmetic further down depends on.
        if (includeKeyValue) expected.insert(expected.begin(), "KeyValue");
        EXPECT_EQ(ChildNames(element.get()), expected);
        TBcXMLDOMElement* x509 = FindSigChild(element.get(), u"X509Data");
        EXPECT_EQ(ChildNames(x509), (std::vector<std::string>{"X509IssuerSerial", "X509SubjectName", "X509Certificate"}));
        TBcXMLDOMElement* issuerSerial = FindSigChild(x509, u"X509IssuerSerial");
        EXPECT_EQ(ChildNames(issuerSerial), (std::vector<std::string>{"X509IssuerName", "X509SerialNumber"}));
        EXPECT_EQ(GetElementText(FindSigChild(issuerSerial, u"X509SerialNumber")), u"1234567890123456789012345678901234567890");
        // Names are written from the country to the common name, with a comma and a blank between
        // the parts. A different order or separator would fail here.
        EXPECT_EQ(GetElementText(FindSigChild(issuerSerial, u"X509IssuerName")), u"C=BR, O=Teste AC, CN=Autoridade Certificadora de Teste");
        EXPECT_EQ(GetElementText(FindSigChild(x509, u"X509SubjectName")), u"C=BR, O=Empresa Teste Ltda, CN=Empresa Teste Assinante");
        if (includeKeyValue) {
            TBcXMLDOMElement* rsa = FindSigChild(FindSigChild(element.get(), u"KeyValue"), u"RSAKeyValue");
            EXPECT_EQ(ChildNames(rsa), (std::vector<std::string>{"Modulus", "Exponent"}));
            // AQAB is the Base64 form of the bytes 01 00 01, the exponent 65537; the same bytes
            // are expected after reading back.
            EXPECT_EQ(GetElementText(FindSigChild(rsa, u"Exponent")), u"AQAB");
            esocial::crypto::Bytes modulus = id.certificate.RsaModulus();
            EXPECT_EQ(GetElementText(FindSigChild(rsa, u"Modulus")), sig::Base64(std::string(modulus.begin(), modulus.end())));
        }

        // Reading it back.
        TBcXMLKeyInfo read;
        read.ReadElement(element.get());
        ASSERT_EQ(read.Count(), includeKeyValue ? 2 : 1);
        // The certificate data is the last item in both rounds: index 1 after the key value, or
        // index 0 alone.
        auto* readX509 = dynamic_cast<TBcXMLKeyInfoX509Data*>(read.Item(read.Count() - 1));
        ASSERT_NE(readX509, nullptr);
        ASSERT_TRUE(readX509->Certificate.has_value());
        EXPECT_TRUE(*readX509->Certificate == id.certificate);
        // After reading, the flags tell which parts the element contained, not what was asked for
        // when it was written.
        EXPECT_EQ(readX509->X509Parts, xkiIssuerSerial | xkiSubjectName | xkiCertificate);
        ASSERT_EQ(readX509->IssuerSerials.size(), 1u);
        esocial::crypto::Bytes magnitude = id.certificate.SerialMagnitude();
        // The padding has to be removed before comparing. This serial needs 130 bits, so the
        // certificate gives 17 bytes, while the number read from text fills five 32-bit words, or
        // 20 bytes.
        EXPECT_EQ(StripLeadingZeroBytes(readX509->IssuerSerials[0]->SerialNumber), std::string(magnitude.begin(), magnitude.end()));
        EXPECT_EQ(readX509->IssuerSerials[0]->IssuerName.attributes.size(), 3u);
        if (includeKeyValue) {
            auto* rsa = dynamic_cast<TBcXMLKeyInfoRSAData*>(read.Item(0));
            ASSERT_NE(rsa, nullptr);
            EXPECT_EQ(rsa->Exponent, std::string("\x01\x00\x01", 3));
        }
    }
}

// Covers what becomes of certificates, names and white space when key information is read, and
// which input is refused.
TEST(KeyInfo, ReadingRules) {
    TestIdentity a = TestPki::Shared().Signer(), b = TestPki::Shared().Ca();
    auto b64 = [](const TestIdentity& id) {
        esocial::crypto::Bytes der = id.certificate.Der();
        return Utf8(sig::Base64(std::string(der.begin(), der.end())));
    };
    // Two certificates: both end in the storage. A KeyName makes no item; white space stays as
    // node items and is written back.
    auto document = Parse("<KeyInfo" + kSigNs + ">\n <KeyName>chave</KeyName>\n <X509Data><X509Certificate>" + b64(a) +
                          "</X509Certificate><X509Certificate>" + b64(b) + "</X509Certificate></X509Data>\n</KeyInfo>");
    TBcXMLKeyInfo keyInfo;
    keyInfo.ReadElement(document->DocumentElement());
    EXPECT_EQ(keyInfo.KeyName, u"chave");
    // The white space before KeyName, before X509Data and after it gives three items. KeyName
    // itself goes into a field, so X509Data is at index 2.
    ASSERT_EQ(keyInfo.Count(), 4);  // text, text, X509Data, text
    auto* x509 = dynamic_cast<TBcXMLKeyInfoX509Data*>(keyInfo.Item(2));
    ASSERT_NE(x509, nullptr);
    // With two certificates neither is picked as the certificate; both go into the storage in
    // document order. A lone certificate, as in the test above, is set directly.
    EXPECT_FALSE(x509->Certificate.has_value());
    ASSERT_TRUE(x509->CertStorage.has_value());
    ASSERT_EQ(x509->CertStorage->size(), 2u);
    EXPECT_TRUE((*x509->CertStorage)[1] == b.certificate);
    EXPECT_NE(dynamic_cast<TBcXMLKeyInfoNode*>(keyInfo.Item(0)), nullptr);
    TBcXMLDOMDocument out;
    std::unique_ptr<TBcXMLDOMElement> written = keyInfo.WriteElement(&out);
    // The name is written first and the items follow in their order. The two texts that stood on
    // either side of KeyName are therefore next to each other.
    EXPECT_EQ(ChildNames(written.get()), (std::vector<std::string>{"KeyName", "#3", "#3", "X509Data", "#3"}));

    // An empty exponent is refused although the modulus is filled in, as both numbers are needed
    // for a key.
    EXPECT_EQ(ErrorOf([&] {
                  auto d = Parse("<KeyInfo" + kSigNs + "><KeyValue><RSAKeyValue><Modulus>AQAB</Modulus><Exponent></Exponent>"
                                 "</RSAKeyValue></KeyValue></KeyInfo>");
                  TBcXMLKeyInfo k;
                  k.ReadElement(d->DocumentElement());
              }),
              "Invalid XML element.");
    // The namespace is right and only the element name is wrong, which is enough for a refusal.
    EXPECT_EQ(ErrorOf([&] {
                  auto d = Parse("<Other" + kSigNs + "/>");
                  TBcXMLKeyInfo k;
                  k.ReadElement(d->DocumentElement());
              }),
              "Invalid XML element.");
    EXPECT_EQ(ErrorOf([] { TBcXMLKeyInfo().ReadElement(nullptr); }), "No XML element available.");
    EXPECT_EQ(ErrorOf([] { TBcXMLKeyInfo().Item(0); }), "Index out of bounds (0).");
}

// Covers which attributes and children a reference writes, how it reads them, and the bounds of
// the list that holds references.
TEST(References, WriteAndReadRules) {
    TBcXMLDOMDocument document;
    TBcXMLReference withEmptyUri;
    withEmptyUri.SetURI(u"");
    std::unique_ptr<TBcXMLDOMElement> a = withEmptyUri.WriteElement(&document);
    EXPECT_TRUE(a->HasAttribute(u"URI"));
    // DigestValue is written even before a digest exists, while an empty transform chain leaves no
    // Transforms element.
    EXPECT_EQ(ChildNames(a.get()), (std::vector<std::string>{"DigestMethod", "DigestValue"}));  // no Transforms
    // A new reference uses SHA-1 unless told otherwise, so code that wants SHA-256 has to set
    // DigestMethod.
    EXPECT_EQ(FindSigChild(a.get(), u"DigestMethod")->GetAttribute(u"Algorithm"), u"http://www.w3.org/2000/09/xmldsig#sha1");
    TBcXMLReference noUri;
    EXPECT_FALSE(noUri.WriteElement(&document)->HasAttribute(u"URI"));

    auto read = Parse("<Reference" + kSigNs + " URI=\"#x\"><Transforms><Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
                      "</Transforms><DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"/>"
                      "<DigestValue>\n AQID\r\nBA==\n</DigestValue></Reference>");
    TBcXMLReference reference;
    reference.ReadElement(read->DocumentElement());
    EXPECT_EQ(reference.URI, u"#x");
    EXPECT_TRUE(reference.URIPresent);
    EXPECT_EQ(reference.DigestMethod, xdmSHA256);
    // The line breaks and the blank inside the Base64 text are skipped: AQID and BA== together
    // give the four bytes 01 02 03 04.
    EXPECT_EQ(reference.DigestValue, std::string("\x01\x02\x03\x04", 4));
    EXPECT_EQ(reference.TransformChain().Count(), 1);
    EXPECT_EQ(reference.WriteElement(&document)->GetAttribute(u"URI"), u"#x");

    struct Bad {
        std::string xml;
        const char* error;
    };
    // A missing child is reported with its path, an unknown algorithm with an error of its own. An
    // empty DigestValue is not what fails in the first and third rows; the missing or unknown
    // digest method is.
    const Bad bad[] = {
        {"<Reference" + kSigNs + "><DigestValue/></Reference>", "XML element 'Reference\\DigestMethod' not found."},
        {"<Reference" + kSigNs + "><DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"/></Reference>",
         "XML element 'Reference\\DigestValue' not found."},
        {"<Reference" + kSigNs + "><DigestMethod Algorithm=\"urn:x\"/><DigestValue/></Reference>", "Hash algorithm not supported."},
        {"<Referenc" + kSigNs + "/>", "Invalid XML element."},
    };
    for (const Bad& c : bad) {
        auto d = Parse(c.xml);
        EXPECT_EQ(ErrorOf([&] { TBcXMLReference().ReadElement(d->DocumentElement()); }), c.error) << c.xml;
    }

    TBcXMLReferenceList list;
    list.Add(std::make_unique<TBcXMLReference>());
    // Adding null is not an error but returns -1 and stores nothing, which is why index 1 is still
    // out of bounds below.
    EXPECT_EQ(list.Add(nullptr), -1);
    EXPECT_EQ(ErrorOf([&] { list.Item(-1); }), "Index out of bounds (-1).");
    EXPECT_EQ(ErrorOf([&] { list.Item(1); }), "Index out of bounds (1).");
}

// Goes through the sources a digest can be taken from: none, given bytes, a node and part of a
// stream.
TEST(References, DigestTargets) {
    TBcXMLReference fresh;
    EXPECT_EQ(ErrorOf([&] { fresh.ComputeDigest(); }), "Reference require context.");
    TBcXMLReference empty;
    empty.DigestMethod = xdmSHA256;
    // Empty data is still a target. The digest is that of zero bytes, unlike the reference above,
    // which has no target and is refused.
    empty.SetTargetData("");
    empty.ComputeDigest();
    EXPECT_EQ(Hex(empty.DigestValue), "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855");

    // Instructions around the root are part of what URI "" covers (comments are not), laid out
    // as xmllint's canonical form of the whole document shows: a line feed between each of them
    // and the root, on either side.
    const struct {
        const char* xml;
        // Line feeds outside the root come from the canonical form, not from the source: the first
        // row gains one, and in the third the removed comments leave no blank lines behind.
        const char* canonical;
    } documents[] = {
        {"<?pi data?><r a=\"1\"><x/></r>", "<?pi data?>\n<r a=\"1\"><x></x></r>"},
        {"<r/><?pi data?>", "<r></r>\n<?pi data?>"},
        {"<?a?><!-- c --><?b x?>\n<r/>\n<!-- d --><?c y?>", "<?a?>\n<?b x?>\n<r></r>\n<?c y?>"},
    };
    for (const auto& d : documents) {
        SCOPED_TRACE(d.xml);
        auto document = Parse(d.xml);
        TBcXMLReference reference;
        reference.DigestMethod = xdmSHA256;
        reference.SetURI(u"");
        // The target is the root element, yet with the empty URI the digest has to include the
        // instructions beside it. No transform is added, so the canonical form is applied without
        // being asked for.
        reference.TargetNode = document->DocumentElement();
        reference.ComputeDigest();
        const std::string expected = d.canonical;
        EXPECT_EQ(Hex(reference.DigestValue), esocial::crypto::ToHex(esocial::crypto::Sha256(
                                                  std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(expected.data()), expected.size()))));
        if (expected.find("<!--") != std::string::npos || std::string(d.xml).find("<!--") != std::string::npos)
            continue;  // xmllint keeps comments in its canonical form
        TempFolder temp;
        WriteFile(temp / "d.xml", d.xml, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        ShellResult c14n = RunShell("xmllint --c14n " + (temp / "d.xml").string());
        ASSERT_EQ(c14n.status, 0);
        EXPECT_EQ(c14n.output, expected);
    }

    // A stream target: offset and count.
    std::istringstream stream("xxabcyy");
    TBcXMLReference streamed;
    streamed.DigestMethod = xdmSHA1;
    streamed.TargetStream = &stream;
    // Skipping two characters and taking three of "xxabcyy" leaves "abc", whose SHA-1 value is
    // expected below. Reading to the end, or from the start, would give another digest.
    streamed.TargetStreamOffset = 2;
    streamed.TargetStreamCount = 3;
    streamed.ComputeDigest();
    EXPECT_EQ(Hex(streamed.DigestValue), "A9993E364706816ABA3E25717850C26C9CD0D89D");
}

// Reads a signature with two references, an HMAC length and two objects, and writes it out again.
// It shows what is kept, what is dropped and what is added on writing.
TEST(SignatureStructures, ReadAndWriteRules) {
    auto document = Parse(
        "<Signature" + kSigNs + " Id=\"s\"><SignedInfo><CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
        "<SignatureMethod Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#hmac-sha256\"><HMACOutputLength> 256 </HMACOutputLength></SignatureMethod>"
        "<Reference URI=\"#a\"><DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/><DigestValue>AA==</DigestValue></Reference>"
        "<Reference URI=\"#b\"><DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/><DigestValue>AA==</DigestValue></Reference>"
        "</SignedInfo><SignatureValue>AQID</SignatureValue>"
        "<Object Id=\"o\">\n  <Manifest><Reference><DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/><DigestValue/></Reference></Manifest>\n"
        "  <foreign xmlns=\"urn:f\">t</foreign>\n</Object><Object/></Signature>");
    TBcXMLSignature signature;
    signature.ReadElement(document->DocumentElement());
    EXPECT_EQ(signature.Id, u"s");
    EXPECT_EQ(signature.SignedInfo().References().Count(), 2);
    // The blanks around 256 in the element are ignored.
    EXPECT_EQ(signature.SignedInfo().SignatureMethod().HMACOutputLength, 256);
    EXPECT_EQ(signature.SignatureValue().Value, std::string("\x01\x02\x03", 3));
    ASSERT_EQ(signature.Objects().Count(), 1);  // the empty Object is dropped
    TBcXMLObject* object = signature.Objects().Item(0);
    // The white space between the children of an Object gives no items, unlike in KeyInfo, where
    // it does. Each item here is either a manifest or a plain node, so the other pointer tells
    // nothing.
    ASSERT_EQ(object->Items.size(), 2u);
    EXPECT_NE(object->Items[0].Manifest, nullptr);
    // A manifest is a list of references too. Its entry has neither a URI nor a digest and is
    // still accepted.
    EXPECT_EQ(object->Items[0].Manifest->Count(), 1);
    ASSERT_NE(object->Items[1].Node, nullptr);
    EXPECT_EQ(object->Items[1].Node->LocalName(), u"foreign");
    EXPECT_EQ(ErrorOf([&] { signature.Objects().Item(5); }), "Index out of bounds (5).");

    // Writing: prefix list, order, no empty KeyInfo.
    TBcXMLDOMDocument out;
    std::unique_ptr<TBcXMLDOMElement> written = signature.WriteElement(&out);
    // Namespace declarations count as attributes. The default prefix list declares the signature
    // namespace twice, once without a prefix and once as ds, and the Id makes three.
    EXPECT_EQ(written->Attributes()->Count(), 3);  // xmlns, xmlns:ds, Id
    EXPECT_EQ(written->LookupNamespaceURI(u""), sig::kDsigNs);
    EXPECT_EQ(written->LookupNamespaceURI(u"ds"), sig::kDsigNs);
    // No KeyInfo was read, so none is written, rather than an empty element.
    EXPECT_EQ(ChildNames(written.get()), (std::vector<std::string>{"SignedInfo", "SignatureValue", "Object"}));
    TBcXMLDOMElement* method = FindSigChild(FindSigChild(written.get(), u"SignedInfo"), u"SignatureMethod");
    EXPECT_EQ(GetElementText(FindSigChild(method, u"HMACOutputLength")), u"256");

    // The local name is right but the namespace is not, so it is not treated as a signature.
    auto other = Parse("<Signature xmlns=\"urn:other\"/>");
    EXPECT_EQ(ErrorOf([&] { TBcXMLSignature().ReadElement(other->DocumentElement()); }), "Invalid XML element.");
    EXPECT_EQ(ErrorOf([&] { TBcXMLSignature().WriteElement(nullptr); }), "No XML document available.");
}

// Takes the rarer kinds of key information through reading, writing and reading again. Each child
// of KeyInfo becomes one item, whose class depends on the element, or on the child inside
// KeyValue.
TEST(KeyInfo, OtherItemsRoundTrip) {
    const std::string xenc = "http://www.w3.org/2001/04/xmlenc#";
    auto document = Parse(
        "<KeyInfo" + kSigNs + " xmlns:xenc=\"" + xenc + "\" Id=\"k\">"
        "<KeyValue><DSAKeyValue><P>AQ==</P><Q>Ag==</Q><G>Aw==</G><Y>BA==</Y></DSAKeyValue></KeyValue>"
        "<KeyValue><xenc:DHKeyValue><xenc:P>AQ==</xenc:P><xenc:Public>BQ==</xenc:Public></xenc:DHKeyValue></KeyValue>"
        "<RetrievalMethod URI=\"#x\" Type=\"http://www.w3.org/2000/09/xmldsig#X509Data\"/>"
        "<PGPData><PGPKeyID>AQIDBAUGBwg=</PGPKeyID><PGPKeyPacket>CQ==</PGPKeyPacket></PGPData>"
        "<xenc:AgreementMethod Algorithm=\"urn:ka\"><xenc:KA-Nonce>Cg==</xenc:KA-Nonce>"
        "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>"
        "<xenc:OriginatorKeyInfo><KeyName>origem</KeyName></xenc:OriginatorKeyInfo></xenc:AgreementMethod>"
        "<foreign xmlns=\"urn:f\"/></KeyInfo>");
    TBcXMLKeyInfo keyInfo;
    keyInfo.ReadElement(document->DocumentElement());
    EXPECT_EQ(keyInfo.Id, u"k");
    ASSERT_EQ(keyInfo.Count(), 6);
    auto* dsa = dynamic_cast<TBcXMLKeyInfoDSAData*>(keyInfo.Item(0));
    ASSERT_NE(dsa, nullptr);
    EXPECT_EQ(dsa->Y, "\x04");
    auto* dh = dynamic_cast<TBcXMLKeyInfoDHData*>(keyInfo.Item(1));
    ASSERT_NE(dh, nullptr);
    // The DH values sit in the encryption namespace inside a KeyValue of the signature namespace,
    // so both have to be recognised.
    EXPECT_EQ(dh->Public, "\x05");
    auto* retrieval = dynamic_cast<TBcXMLKeyInfoRetrievalMethod*>(keyInfo.Item(2));
    ASSERT_NE(retrieval, nullptr);
    EXPECT_EQ(retrieval->URI, u"#x");
    auto* pgp = dynamic_cast<TBcXMLKeyInfoPGPData*>(keyInfo.Item(3));
    ASSERT_NE(pgp, nullptr);
    EXPECT_EQ(pgp->KeyID.size(), 8u);
    EXPECT_EQ(pgp->GetKeyPacket(0), "\x09");
    // Only one packet was read, so index 1 is already past the end.
    EXPECT_EQ(ErrorOf([&] { pgp->GetKeyPacket(1); }), "Index out of bounds (1).");
    auto* agreement = dynamic_cast<TBcXMLKeyInfoAgreementMethod*>(keyInfo.Item(4));
    ASSERT_NE(agreement, nullptr);
    EXPECT_EQ(agreement->KANonce, "\x0A");
    // An agreement method holds key information of its own, which is read by the same rules,
    // including the separate KeyName field.
    EXPECT_EQ(agreement->OriginatorKeyInfo().KeyName, u"origem");
    // An element of an unknown namespace is kept as a node item, so that writing does not lose it.
    EXPECT_NE(dynamic_cast<TBcXMLKeyInfoNode*>(keyInfo.Item(5)), nullptr);

    TBcXMLDOMDocument out;
    std::unique_ptr<TBcXMLDOMElement> written = keyInfo.WriteElement(&out);
    EXPECT_EQ(ChildNames(written.get()),
              (std::vector<std::string>{"KeyValue", "KeyValue", "RetrievalMethod", "PGPData", "AgreementMethod", "foreign"}));
    TBcXMLKeyInfo again;
    // The second read works on the element just written, so whatever writing left out or misplaced
    // would change the count or the nested name.
    again.ReadElement(written.get());
    EXPECT_EQ(again.Count(), 6);
    EXPECT_EQ(dynamic_cast<TBcXMLKeyInfoAgreementMethod*>(again.Item(4))->OriginatorKeyInfo().KeyName, u"origem");
    // The first KeyValue is the DSA one; its four numbers must keep the order P, Q, G, Y.
    EXPECT_EQ(ChildNames(FindSigChild(FindSigChild(written.get(), u"KeyValue"), u"DSAKeyValue")),
              (std::vector<std::string>{"P", "Q", "G", "Y"}));
}

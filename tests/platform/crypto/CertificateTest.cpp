// Certificate details checked against the openssl command-line tool.
#include <gtest/gtest.h>

#include "platform/crypto/CryptoError.h"
#include "tests/support/ShellRun.h"
#include "tests/support/TestPki.h"

using namespace esocial::crypto;
using namespace esocial::testsupport;

namespace {

// Writes the certificate to c.pem, overwriting that of an earlier call, and returns what openssl
// x509 prints for the option, without the line ends at its end. A failed command marks the test as
// failed, but the output is still returned.
std::string OpensslField(const TempFolder& temp, const Certificate& cert, const std::string& option) {
    WriteFile(temp / "c.pem", cert.Pem(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ShellResult r = RunShell("openssl x509 -noout " + option + " -in " + (temp / "c.pem").string());
    EXPECT_EQ(r.status, 0) << r.output;
    std::string out = r.output;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

std::string WithoutColons(std::string text) {
    std::erase(text, ':');
    return text;
}

}  // namespace

TEST(Certificate, SerialNumbersOfAnySizeMatchOpenssl) {
    struct Case {
        std::string decimal;
        std::string storedHex;  // content octets of the DER INTEGER
    };
    // The last serial number has 40 digits and takes 17 bytes, more than a built-in integer holds,
    // so the conversion has to work on numbers of any length.
    const Case cases[] = {
        {"1", "01"},
        {"256", "0100"},
        {"128", "0080"},  // high bit set: a leading zero byte is stored
        {"1234567890123456789012345678901234567890", "03A0C92075C0DBF3B8ACBC5F96CE3F0AD2"},
    };
    TempFolder temp;
    for (const Case& c : cases) {
        CertificateOptions options;
        options.serialDecimal = c.decimal;
        Certificate cert = TestPki::Shared().Issue(options).certificate;
        EXPECT_EQ(cert.SerialDecimal(), c.decimal);
        EXPECT_EQ(cert.SerialHex(), c.storedHex);
        // Only a whole leading zero byte is dropped: "0080" becomes "80", while "01" and "0100"
        // stay as they are because their first byte is not zero.
        std::string magnitude = c.storedHex.starts_with("00") ? c.storedHex.substr(2) : c.storedHex;
        EXPECT_EQ(ToHex(cert.SerialMagnitude()), magnitude);
        std::string openssl = OpensslField(temp, cert, "-serial");  // openssl prints the magnitude
        EXPECT_EQ(openssl, "serial=" + magnitude) << c.decimal;
    }
}

TEST(Certificate, NamesKeepTypesOrderAndAccents) {
    CertificateOptions options;
    options.commonName = "João da Ação Ltda";
    options.organization = "Órgão Teste";
    TestIdentity id = TestPki::Shared().Issue(options);
    DistinguishedName subject = id.certificate.Subject();
    // The attributes come in the order of the certificate, C, O, CN, while ToString below writes
    // them the other way round, beginning with CN.
    ASSERT_EQ(subject.attributes.size(), 3u);
    EXPECT_EQ(subject.attributes[0].oid, "2.5.4.6");
    EXPECT_EQ(subject.attributes[0].shortName, "C");
    EXPECT_EQ(subject.attributes[0].stringType, kAsn1PrintableString);
    EXPECT_EQ(subject.attributes[1].oid, "2.5.4.10");
    EXPECT_EQ(subject.attributes[2].oid, "2.5.4.3");
    EXPECT_EQ(subject.attributes[2].stringType, kAsn1Utf8String);
    EXPECT_EQ(subject.attributes[2].text, "João da Ação Ltda");
    // The raw value equals the text because the attribute is stored as UTF-8, so no conversion
    // changes the accented letters.
    EXPECT_EQ(std::string(subject.attributes[2].value.begin(), subject.attributes[2].value.end()), "João da Ação Ltda");
    EXPECT_EQ(subject.DisplayName(), "João da Ação Ltda");
    EXPECT_EQ(subject.ToString(), "CN=João da Ação Ltda,O=Órgão Teste,C=BR");
    EXPECT_EQ(id.certificate.Issuer().DisplayName(), "Autoridade Certificadora de Teste");

    options.commonName.clear();
    // Without a common name, DisplayName falls back to the organization.
    EXPECT_EQ(TestPki::Shared().Issue(options).certificate.Subject().DisplayName(), "Órgão Teste");
}

TEST(Certificate, ValidityKeyIdentifierAndFingerprintMatchOpenssl) {
    TempFolder temp;
    TestIdentity id = TestPki::Shared().Signer();
    const Certificate& cert = id.certificate;
    auto now = std::chrono::system_clock::now();
    EXPECT_LT(cert.NotBefore(), now);
    EXPECT_GT(cert.NotAfter(), now + std::chrono::hours(24 * 300));
    EXPECT_FALSE(cert.IsExpired());
    EXPECT_TRUE(TestPki::Shared().Expired().certificate.IsExpired());

    ASSERT_TRUE(cert.HasSubjectKeyIdentifier());
    std::string ski = OpensslField(temp, cert, "-ext subjectKeyIdentifier");
    // openssl prints a heading and then the indented hex value, so the value is what follows the
    // last line feed. This works because OpensslField has already removed the final one; otherwise
    // the result would be empty.
    std::string skiLine = ski.substr(ski.rfind('\n') + 1);
    skiLine.erase(0, skiLine.find_first_not_of(' '));
    EXPECT_EQ(ToHex(cert.SubjectKeyIdentifier()), WithoutColons(skiLine));

    std::string fingerprint = OpensslField(temp, cert, "-fingerprint -sha256");
    // The label holds no colon, so removing colons changes only the hex digits and the whole line
    // can be compared.
    EXPECT_EQ("sha256 Fingerprint=" + ToHex(cert.Fingerprint()), WithoutColons(fingerprint));

    CertificateOptions noSki;
    noSki.subjectKeyIdentifier = false;
    Certificate plain = TestPki::Shared().Issue(noSki).certificate;
    EXPECT_FALSE(plain.HasSubjectKeyIdentifier());
    // A certificate without the extension gives empty bytes instead of an exception, so callers
    // can tell by HasSubjectKeyIdentifier.
    EXPECT_TRUE(plain.SubjectKeyIdentifier().empty());
}

TEST(Certificate, PublicKeyDetailsAndEncodings) {
    TestIdentity id = TestPki::Shared().Signer();
    const Certificate& cert = id.certificate;
    EXPECT_EQ(cert.PublicKeyAlgorithm(), KeyAlgorithm::RSA);
    EXPECT_EQ(cert.PublicKeyAlgorithmOid(), "1.2.840.113549.1.1.1");
    // 0x010001 is 65537, in three bytes without padding.
    EXPECT_EQ(ToHex(cert.RsaExponent()), "010001");
    // 256 bytes are 2048 bits. The zero byte that DER puts before a number with its high bit set
    // is not part of the result, hence the check of the first byte.
    EXPECT_EQ(cert.RsaModulus().size(), 256u);
    EXPECT_NE(cert.RsaModulus()[0], 0);

    Certificate fromDer = Certificate::FromDer(cert.Der());
    Certificate fromPem = Certificate::FromPem(cert.Pem());
    EXPECT_TRUE(fromDer == cert);
    EXPECT_TRUE(fromPem == cert);
    EXPECT_FALSE(fromDer == TestPki::Shared().Ca().certificate);

    Certificate ec = TestPki::Shared().NonRsa().certificate;
    EXPECT_EQ(ec.PublicKeyAlgorithm(), KeyAlgorithm::EC);
    EXPECT_EQ(ec.PublicKeyAlgorithmOid(), "1.2.840.10045.2.1");
    // An EC certificate loads normally, and only the RSA accessors refuse it. The try block is
    // there to compare the message, since EXPECT_THROW checks the type alone.
    try {
        ec.RsaModulus();
        FAIL() << "no error";
    } catch (const CryptoError& e) {
        EXPECT_STREQ(e.what(), "RSA key data expected.");
    }

    // This is well-formed DER, a sequence of three bytes holding the integer 1, so it has to be
    // refused for not being a certificate and not for broken encoding.
    Bytes garbage{0x30, 0x03, 0x02, 0x01, 0x01};
    EXPECT_THROW(Certificate::FromDer(garbage), CryptoError);
    // A single byte after a complete certificate is enough for refusal: FromDer has to use up the
    // whole input.
    Bytes trailing = cert.Der();
    trailing.push_back(0);
    EXPECT_THROW(Certificate::FromDer(trailing), CryptoError);
    EXPECT_THROW(Certificate::FromPem("not a certificate"), CryptoError);
}

// Digests, HMAC and RSA PKCS#1 v1.5 signatures, checked against known values and openssl.
#include <gtest/gtest.h>

#include "platform/crypto/CryptoError.h"
#include "platform/crypto/Digest.h"
#include "platform/crypto/PrivateKey.h"
#include "tests/support/ShellRun.h"
#include "tests/support/TestPki.h"

using namespace esocial::crypto;
using namespace esocial::testsupport;
namespace fs = std::filesystem;

TEST(Digest, KnownValuesOfAbc) {
    struct Case {
        DigestAlgorithm algorithm;
        const char* hex;
    };
    const Case cases[] = {
        {DigestAlgorithm::MD5, "900150983CD24FB0D6963F7D28E17F72"},
        {DigestAlgorithm::SHA1, "A9993E364706816ABA3E25717850C26C9CD0D89D"},
        {DigestAlgorithm::SHA224, "23097D223405D8228642A477BDA255B32AADBCE4BDA0B3F7E36C9DA7"},
        {DigestAlgorithm::SHA256, "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"},
        {DigestAlgorithm::SHA384,
         "CB00753F45A35E8BB5A03D699AC65007272C32AB0EDED1631A8B605A43FF5BED8086072BA1E7CC2358BAECA134C825A7"},
        {DigestAlgorithm::SHA512,
         "DDAF35A193617ABACC417349AE20413112E6FA4E89A97EA20A9EEEE64B55D39A2192992A274FC1A836BA3C23A3FEEBBD454D4423643CE80E2A9AC94FA54CA49F"},
        {DigestAlgorithm::RIPEMD160, "8EB208F7E05D987A9B044A8E98C6B087F15A0BFC"},
    };
    for (const Case& c : cases) {
        if (!DigestAvailable(c.algorithm)) {
            EXPECT_THROW(Digest(c.algorithm, "abc"), CryptoError);
            continue;
        }
        EXPECT_EQ(ToHex(Digest(c.algorithm, "abc")), c.hex) << DigestName(c.algorithm);
        EXPECT_EQ(DigestSize(c.algorithm) * 2, std::string(c.hex).size());
        DigestContext pieces(c.algorithm);
        pieces.Update("a");
        pieces.Update("");
        pieces.Update("bc");
        EXPECT_EQ(ToHex(pieces.Final()), c.hex);
        EXPECT_THROW(pieces.Final(), CryptoError);
    }
    EXPECT_EQ(ToHex(Sha256(Bytes{})), "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855");
}

TEST(Digest, HmacRfc4231) {
    std::string key = "Jefe", data = "what do ya want for nothing?";
    Bytes mac = Hmac(DigestAlgorithm::SHA256, Bytes(key.begin(), key.end()), Bytes(data.begin(), data.end()));
    EXPECT_EQ(ToHex(mac), "5BDCC146BF60754E6A042426089575C75A003F089D2739839DEC58B964EC3843");
    EXPECT_EQ(Hmac(DigestAlgorithm::SHA1, Bytes{}, Bytes{}).size(), 20u);
}

TEST(RsaSigning, EqualsOpensslAndVerifies) {
    TempFolder temp;
    TestIdentity id = TestPki::Shared().Signer();
    std::string text = "<SignedInfo>conteúdo assinado</SignedInfo>";
    Bytes data(text.begin(), text.end());
    Bytes signature = id.key->SignRsaPkcs1(DigestAlgorithm::SHA256, data);
    EXPECT_EQ(signature.size(), id.key->SignatureSize());
    EXPECT_TRUE(VerifyRsaPkcs1(id.certificate, DigestAlgorithm::SHA256, data, signature));
    EXPECT_EQ(id.key->SignRsaPkcs1Digest(DigestAlgorithm::SHA256, Sha256(data)), signature);

    // PKCS#1 v1.5 is deterministic: openssl must produce the same bytes with the same key.
    auto rw = fs::perms::owner_read | fs::perms::owner_write;
    WriteFile(temp / "key.pem", id.KeyPem(), rw);
    WriteFile(temp / "data", text, rw);
    ShellResult r = RunShell("openssl dgst -sha256 -sign " + (temp / "key.pem").string() + " -out " +
                             (temp / "sig").string() + " " + (temp / "data").string());
    ASSERT_EQ(r.status, 0) << r.output;
    ShellResult hex = RunShell("od -An -v -tx1 " + (temp / "sig").string() + " | tr -d ' \\n'");
    EXPECT_EQ(hex.output, [&] {
        std::string lower = ToHex(signature);
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return lower;
    }());

    Bytes tampered = data;
    tampered[1] ^= 1;
    EXPECT_FALSE(VerifyRsaPkcs1(id.certificate, DigestAlgorithm::SHA256, tampered, signature));
    EXPECT_FALSE(VerifyRsaPkcs1(TestPki::Shared().Ca().certificate, DigestAlgorithm::SHA256, data, signature));
}

TEST(RsaSigning, RefusesOtherKeysAndWrongDigestSizes) {
    TestIdentity ec = TestPki::Shared().NonRsa();
    Bytes data{1, 2, 3};
    try {
        ec.key->SignRsaPkcs1(DigestAlgorithm::SHA256, data);
        FAIL() << "no error";
    } catch (const CryptoError& e) {
        EXPECT_STREQ(e.what(), "RSA key data expected.");
    }
    TestIdentity rsa = TestPki::Shared().Signer();
    EXPECT_THROW(rsa.key->SignRsaPkcs1Digest(DigestAlgorithm::SHA256, data), CryptoError);
    EXPECT_TRUE(rsa.key->Matches(rsa.certificate));
    EXPECT_FALSE(ec.key->Matches(rsa.certificate));
}

TEST(PrivateKey, PemBlobLoadsBackTheSameKey) {
    TestIdentity id = TestPki::Shared().Signer();
    SecretBytes blob = id.key->PemBlob();
    std::string pem(reinterpret_cast<const char*>(blob.data()), blob.size());
    EXPECT_TRUE(pem.starts_with("-----BEGIN PRIVATE KEY-----"));
    EXPECT_TRUE(PrivateKey::FromPem(pem)->Matches(id.certificate));
    EXPECT_THROW(PrivateKey::FromPem(id.KeyPem("segredo")), CryptoError);  // encrypted: never prompts
    EXPECT_THROW(PrivateKey::FromPem("nothing"), CryptoError);
}

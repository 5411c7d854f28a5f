// End to end through an independent verifier: a document that already holds a signature gets a
// second enveloped signature made from this layer's writer, transforms, digests and base64, and
// `xmlsec1 --verify` accepts it (the enveloped transform left the earlier signature in place).
#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <cstdio>
#include <fstream>
#include <memory>

#include <unistd.h>

#include "BcXMLDOM.h"
#include "XmlBase64.h"
#include "XmlElementText.h"
#include "XmlSupport.h"
#include "XmlTransforms.h"
#include "XmlWriter.h"

using namespace esocial::engine;

namespace {

const std::u16string kDs = kXmlSignatureNamespace;

std::string TempPath(const char* stem) {
    // mkstemp overwrites the six X characters in place, so it needs the writable buffer of the
    // string. It also creates the file; the descriptor is closed because the file is later
    // reopened by name.
    std::string path = ::testing::TempDir() + "/" + stem + "_XXXXXX";
    int fd = mkstemp(path.data());
    if (fd >= 0) close(fd);
    return path;
}

// Creates an element in the signature namespace, appends it and returns it, so calls can be
// nested. An empty algorithm leaves the Algorithm attribute out.
TBcXMLDOMElement* Add(TBcXMLDOMDocument& doc, TBcXMLDOMNode* parent, const char16_t* name,
                      const std::u16string& algorithm = u"") {
    TBcXMLDOMElement* e = parent->AppendChild(doc.CreateElementNS(kDs, name));
    if (!algorithm.empty()) e->SetAttribute(u"Algorithm", algorithm);
    return e;
}

}  // namespace

TEST(Resign, SecondSignatureVerifiesWithXmlsec) {
    if (system("xmlsec1 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "xmlsec1 is not installed";
    const std::string earlier =
        "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\" Id=\"S0\"><SignedInfo/>"
        "<SignatureValue>AAAA</SignatureValue></Signature>";
    TBcXMLDOMDocument doc;
    doc.LoadFromBytes("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                      "<eSocial xmlns=\"http://www.esocial.gov.br/schema/evt/evtTSVInicio/v02_04_01\">"
                      "<evtTSVInicio Id=\"ID1\"><ideEvento><tpAmb>2</tpAmb></ideEvento></evtTSVInicio>" +
                      earlier + "</eSocial>");
    TBcXMLDOMElement* root = doc.DocumentElement();

    // The reference digest is computed before the new signature is written.
    TBcXMLTransformChain chain;
    // This transform has been told of no signature, so it removes nothing and S0 is part of the
    // digest. The verifier, working from inside S1, must arrive at the same octets by removing S1
    // alone.
    chain.Add(std::make_unique<TBcXMLEnvelopedSignatureTransform>());
    chain.Add(std::make_unique<TBcXMLC14NTransform>());
    std::u16string digest = EncodeBase64(HashBytes(chain.TransformNode(root), xdmSHA256));

    TBcXMLDOMElement* sig = root->AppendChild(doc.CreateElementNS(kDs, u"Signature"));
    sig->SetAttributeNS(u"", u"xmlns", kDs);
    // Two signatures end up in the document, and this Id is how the command below picks the new
    // one.
    sig->SetAttribute(u"Id", u"S1");
    TBcXMLDOMElement* si = Add(doc, sig, u"SignedInfo");
    Add(doc, si, u"CanonicalizationMethod", CanonicalizationURI(xcmCanon));
    Add(doc, si, u"SignatureMethod", u"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256");
    TBcXMLDOMElement* ref = Add(doc, si, u"Reference");
    ref->SetAttribute(u"URI", u"");
    // The same chain that produced the digest writes the Transforms element, so the declared steps
    // cannot differ from those that were run.
    ref->AppendChild(chain.WriteElement(&doc));
    Add(doc, ref, u"DigestMethod", DigestMethodURI(xdmSHA256));
    AppendEscapedText(digest, Add(doc, ref, u"DigestValue"));

    EVP_PKEY* key = EVP_RSA_gen(2048);
    ASSERT_NE(key, nullptr);
    // SignedInfo must be complete by now: these canonical octets are what gets signed, and any
    // later change below it would break verification. The method matches the
    // CanonicalizationMethod written above.
    std::string signedInfo = ToUtf8(GetXML(si, xcmCanon));
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    std::size_t len = 0;
    ASSERT_EQ(EVP_DigestSignInit(ctx, nullptr, DigestEvpOf(xdmSHA256), nullptr, key), 1);
    // With a null output this call just reports the room needed. The second call stores the
    // signature and its real length, to which the string is then cut.
    ASSERT_EQ(EVP_DigestSign(ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(signedInfo.data()),
                             signedInfo.size()), 1);
    std::string value(len, '\0');
    ASSERT_EQ(EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(value.data()), &len,
                             reinterpret_cast<const unsigned char*>(signedInfo.data()), signedInfo.size()), 1);
    value.resize(len);
    EVP_MD_CTX_free(ctx);
    AppendEscapedText(EncodeBase64(value), Add(doc, sig, u"SignatureValue"));

    std::string keyPath = TempPath("resign_key");
    FILE* kf = fopen(keyPath.c_str(), "w");
    ASSERT_NE(kf, nullptr);
    // Verification needs the public half only, so the private key never reaches the disk.
    PEM_write_PUBKEY(kf, key);
    fclose(kf);
    EVP_PKEY_free(key);

    std::string docPath = TempPath("resign_doc");
    // The document is saved without canonicalization, because the verifier parses the file and
    // canonicalizes it by itself.
    SaveToFile(&doc, docPath, xcmNone);
    // Without a DTD, nothing marks Id as an identifier; --id-attr declares it for Signature
    // elements, which lets --node-id find S1.
    std::string cmd = "xmlsec1 --verify --pubkey-pem " + keyPath +
                      " --id-attr:Id http://www.w3.org/2000/09/xmldsig#:Signature --node-id S1 " + docPath +
                      " > /dev/null 2>&1";
    EXPECT_EQ(system(cmd.c_str()), 0) << cmd;
    std::remove(keyPath.c_str());
    std::remove(docPath.c_str());
}

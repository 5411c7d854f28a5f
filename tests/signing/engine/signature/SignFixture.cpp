/*
 * Helpers that carry a document from bytes to a signed DOM, back to bytes and on to xmlsec1. Parse
 * builds the DOM, SignDocument adds an enveloped signature to it in place, and Save produces the
 * bytes that XmlsecVerify passes to the tool. CountSignatures inspects the DOM, while TextOf works
 * on serialized text and so reads xmlsec1 output as well as ours.
 */
#include "SignFixture.h"

#include <functional>
#include <regex>

#include "SigDom.h"
#include "Stream.h"
#include "XmlSupport.h"
#include "XmlTransforms.h"
#include "XmlWriter.h"
#include "tests/support/ShellRun.h"

namespace esocial::engine::test {

using namespace esocial::testsupport;
namespace fs = std::filesystem;

std::unique_ptr<TBcXMLDOMDocument> Parse(const std::string& bytes) {
    auto document = std::make_unique<TBcXMLDOMDocument>();
    document->LoadFromBytes(bytes);
    return document;
}

std::string Save(TBcXMLDOMDocument* document) {
    TBcMemoryStream stream;
    SaveToStream(document, stream, xcmNone, u"utf-8");
    return stream.Data();
}

std::string Utf8(const std::u16string& text) { return ToUtf8(text); }

void SignDocument(TBcXMLDOMDocument* document, const TestIdentity& identity, const SignOptions& options) {
    TBcXMLReferenceList references;
    auto reference = std::make_unique<TBcXMLReference>();
    reference->DigestMethod = xdmSHA256;
    reference->TargetNode = document->DocumentElement();
    reference->SetURI(u"");
    // Order matters: the Signature is dropped while the data is still a set of nodes, then
    // canonicalization turns the rest into the bytes to hash.
    reference->TransformChain().Add(std::make_unique<TBcXMLEnvelopedSignatureTransform>());
    reference->TransformChain().Add(std::make_unique<TBcXMLC14NTransform>());
    references.Add(std::move(reference));

    TBcXMLKeyInfoX509Data keyData(false);
    keyData.Certificate = identity.certificate;
    keyData.PrivateKey = identity.key;
    if (!options.fullKeyInfo) {
        keyData.X509Parts = xkiCertificate;
        keyData.IncludeKeyValue = false;
    }

    TBcXMLSigner signer;
    signer.SignatureType = xstEnveloped;
    signer.SetCanonicalizationMethod(xcmCanon);
    signer.SignatureMethodType = xmtSig;
    signer.SignatureMethod = options.method;
    signer.IncludeKey = true;
    // The signer receives pointers to these locals, so both must stay alive until WriteSignature
    // returns.
    signer.References = &references;
    signer.KeyData = &keyData;
    // Digests come first because SignedInfo, which the signature covers, contains them.
    signer.ComputeReferenceDigests();
    signer.PrepareSignature();
    signer.SignatureData().NamespacePrefixes = u"#default";
    signer.WriteSignature(document->DocumentElement());
}

int CountSignatures(TBcXMLDOMDocument* document) {
    int count = 0;
    std::function<void(TBcXMLDOMNode*)> walk = [&](TBcXMLDOMNode* node) {
        for (TBcXMLDOMNode* c = node->FirstChild(); c; c = c->NextSibling()) {
            if (c->NodeType() != ntElement) continue;
            // Matching on local name and namespace counts prefixed signatures too, at whatever
            // depth.
            if (c->LocalName() == u"Signature" && c->NamespaceURI() == sig::kDsigNs) ++count;
            walk(c);
        }
    };
    walk(document);
    return count;
}

XmlsecResult XmlsecVerify(const std::string& signedBytes) {
    TempFolder temp;
    auto rw = fs::perms::owner_read | fs::perms::owner_write;
    TestPki::Shared().WriteCaPem(temp / "ca.pem");
    WriteFile(temp / "signed.xml", signedBytes, rw);
    // The certificate inside the signature must chain to this test CA for verification to succeed.
    ShellResult r = RunShell("xmlsec1 --verify --trusted-pem " + (temp / "ca.pem").string() + " " +
                             (temp / "signed.xml").string());
    return {r.status, r.output};
}

std::string TextOf(const std::string& xml, const std::string& localName) {
    std::smatch match;
    // Takes the first match, with or without a prefix and attributes; the value ends at the next
    // tag.
    std::regex pattern("<(?:[A-Za-z0-9_]+:)?" + localName + "[^>]*>([^<]*)</");
    if (!std::regex_search(xml, match, pattern)) return {};
    std::string text = match[1];
    // xmlsec1 wraps Base64 over several lines, so white space is removed before values are
    // compared.
    std::erase_if(text, [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; });
    return text;
}

}  // namespace esocial::engine::test

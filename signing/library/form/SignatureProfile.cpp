#include "form/SignatureProfile.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Drivers.h"
#include "BcXMLDOM.h"
#include "BcXMLKeyInfo.h"
#include "BcXMLReference.h"
#include "BcXMLSigner.h"
#include "XmlBase64.h"
#include "XmlElementText.h"
#include "platform/crypto/Certificate.h"
#include "XmlErrors.h"
#include "XmlTransforms.h"
#include "XmlWriter.h"
#include "form/TfrmMain.h"
#include "signing/library/certdialog/CertificateDialog.h"
#include "signing/library/common/CallTempFile.h"

namespace belcora {

using namespace esocial::engine;
namespace cd = esocial::certdialog;

namespace {

std::unique_ptr<TBcXMLReferenceList> makeReferences(TBcXMLDOMNode* target) {
    auto reference = std::make_unique<TBcXMLReference>();
    reference->DigestMethod = xdmSHA256;
    reference->TargetNode = target;
    reference->SetURI(u"");
    reference->TransformChain().Add(std::make_unique<TBcXMLEnvelopedSignatureTransform>());
    auto c14n = std::make_unique<TBcXMLC14NTransform>();
    c14n->SetCanonicalizationMethod(xcmCanon);
    reference->TransformChain().Add(std::move(c14n));
    auto references = std::make_unique<TBcXMLReferenceList>();
    references->Add(std::move(reference));
    return references;
}

}  // namespace

void checkSignable(TfrmMain& form) {
    // The node to sign: the event root "eSocial", else "infoEmpregador". The form never selects
    // a node of its own, so a document with neither cannot be signed.
    int found = form.fncgetNode("eSocial", 0);
    if (found == 0) found = form.fncgetNode("infoEmpregador", 0);
    if (found == 0) throw EBcXMLError("No node to sign: the document has no eSocial element.");
    if (!form.document().DocumentElement())
        throw EBcXMLError("No node to sign: the document has no element.");
    if (form.fncgetNode("Id", 0) == 0) throw EBcXMLError("The document has no Id node to sign.");
}

namespace {

// Signs with `keyData` (none: the signer fails with its "no key data" error).
void sign(TfrmMain& form, TBcXMLKeyInfoX509Data* keyData) {
    // The reference's URI "" names the whole document, so its digest covers the document
    // element (which holds the node found by checkSignable) whatever node was found: what the
    // signature claims is exactly what it covers.
    auto references = makeReferences(form.document().DocumentElement());
    TBcXMLSigner signer;
    signer.SignatureType = xstEnveloped;
    signer.SetCanonicalizationMethod(xcmCanon);
    signer.SignatureMethodType = xmtSig;
    signer.SignatureMethod = xsmRSA_SHA256;
    signer.IncludeKey = true;
    signer.References = references.get();
    signer.KeyData = keyData;

    signer.ComputeReferenceDigests();
    signer.PrepareSignature();
    signer.SignatureData().NamespacePrefixes = u"#default";

    // The signature goes into the document element, whatever comments or instructions come
    // before it in the tree.
    TBcXMLDOMNode* holder = form.document().DocumentElement();
    try {
        signer.WriteSignature(holder);
    } catch (const std::exception& e) {
        throw EBcXMLError(std::string("Erro ao tentar salvar assinatura. (") + e.what() + ")");
    }
    if (keyData != nullptr && keyData->ChosenCertificate() != nullptr) form.setSignedWith(*keyData->ChosenCertificate());
    form.prcAtualizaArvore();
}

// Key information: the certificate alone (no key value, issuer-serial or subject name).
void setCertificate(TBcXMLKeyInfoX509Data& keyData, const esocial::crypto::Certificate& certificate,
                    std::shared_ptr<esocial::crypto::PrivateKey> key) {
    keyData.Certificate = certificate;
    keyData.PrivateKey = std::move(key);
    keyData.X509Parts = xkiCertificate;
    keyData.IncludeKeyValue = false;
}

}  // namespace

void signWithKey(TfrmMain& form, const esocial::crypto::Certificate& certificate,
                 std::shared_ptr<esocial::crypto::PrivateKey> key) {
    checkSignable(form);
    TBcXMLKeyInfoX509Data keyData;
    setCertificate(keyData, certificate, std::move(key));
    sign(form, &keyData);
}

namespace {

// The one element child of `parent` named `name` in the signature namespace; null when there
// is none or more than one.
TBcXMLDOMElement* onlySignatureChild(TBcXMLDOMNode* parent, std::u16string_view name) {
    TBcXMLDOMElement* found = nullptr;
    for (TBcXMLDOMNode* child = parent ? parent->FirstChild() : nullptr; child; child = child->NextSibling()) {
        if (child->NodeType() != ntElement || child->LocalName() != name ||
            child->NamespaceURI() != kXmlSignatureNamespace)
            continue;
        if (found) return nullptr;
        found = static_cast<TBcXMLDOMElement*>(child);
    }
    return found;
}

// Whether the key information written holds `certificate` itself (and nothing else).
bool holdsCertificate(TBcXMLDOMElement* keyInfo, const esocial::crypto::Certificate& certificate) {
    int elements = 0;
    for (TBcXMLDOMNode* child = keyInfo->FirstChild(); child; child = child->NextSibling())
        if (child->NodeType() == ntElement) ++elements;
    TBcXMLDOMElement* data = onlySignatureChild(keyInfo, u"X509Data");
    TBcXMLDOMElement* written = onlySignatureChild(data, u"X509Certificate");
    if (elements != 1 || !written) return false;
    std::string der;
    if (!TryDecodeBase64(GetElementTextStrict(written), der)) return false;
    const auto expected = certificate.Der();
    return der.size() == expected.size() && std::equal(der.begin(), der.end(), expected.begin(),
                                                       [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

bool isSignature(const TBcXMLDOMElement* e) {
    return e->LocalName() == u"Signature" && e->NamespaceURI() == kXmlSignatureNamespace;
}

// The one signature among the children of the document element; raises when there is not
// exactly one.
TBcXMLDOMElement* onlySignature(TBcXMLDOMDocument& document) {
    TBcXMLDOMElement* root = document.DocumentElement();
    int count = 0;
    TBcXMLDOMElement* signature = nullptr;
    for (TBcXMLDOMNode* child = root ? root->FirstChild() : nullptr; child; child = child->NextSibling()) {
        if (child->NodeType() != ntElement || !isSignature(static_cast<TBcXMLDOMElement*>(child))) continue;
        ++count;
        signature = static_cast<TBcXMLDOMElement*>(child);
    }
    if (count != 1)
        throw EBcXMLError("The signed document holds " + std::to_string(count) +
                          " signatures in its document element instead of one.");
    return signature;
}

// Loads `signature` into `verifier`. With `signer`, the certificate written must be the very one
// that signed (compared by its bytes); the signature value is then checked with the certificate
// already decoded instead of a second decoding of the written one. The key information is
// outside what the signature covers, so taking it out of the tree changes nothing that is
// checked.
void loadSignature(TBcXMLVerifier& verifier, TBcXMLKeyInfoX509Data& known, TBcXMLDOMElement* signature,
                   const esocial::crypto::Certificate* signer) {
    if (signer) {
        TBcXMLDOMElement* keyInfo = onlySignatureChild(signature, u"KeyInfo");
        if (!keyInfo || !holdsCertificate(keyInfo, *signer))
            throw EBcXMLError("The signed document does not hold the signing certificate in its key information.");
        signature->RemoveChild(keyInfo);
        setCertificate(known, *signer, nullptr);
        verifier.KeyData = &known;
    }
    verifier.LoadSignatureElement(signature);
}

// The reference this library writes: the whole document (URI ""), SHA-256, an enveloped
// signature then Canonical XML 1.0 without comments.
bool isWholeDocumentReference(TBcXMLVerifier& verifier) {
    TBcXMLReferenceList* references = verifier.LoadedReferences();
    if (references == nullptr || references->Count() != 1) return false;
    TBcXMLReference& reference = *references->Item(0);
    TBcXMLTransformChain& chain = reference.TransformChain();
    return reference.URIPresent && reference.URI.empty() && reference.DigestMethod == xdmSHA256 &&
           reference.TargetNode == nullptr && chain.Count() == 2 &&
           &chain.Items(0)->Class() == &TBcXMLEnvelopedSignatureTransform::ClassInfo() &&
           &chain.Items(1)->Class() == &TBcXMLC14NTransform::ClassInfo() &&
           static_cast<TBcXMLC14NTransform*>(chain.Items(1))->CanonicalizationMethod() == xcmCanon;
}

// The check made while the bytes are read: each part of the document is canonicalised into the
// digest as soon as it is read and then dropped, so no second tree of the document is built;
// only the signature stays. True when the signature the library writes is there and verifies
// (digest and signature value); false when the bytes hold anything else, and the whole-tree
// check then decides and says why.
bool verifiedWhileReading(const std::string& bytes, const esocial::crypto::Certificate& signer) {
    TBcXMLDOMDocument document;
    TBcXMLDigestSink digest(xdmSHA256);
    TBcXMLCanonicalReader reader(digest, isSignature);
    document.LoadFromBytes(bytes, u"utf-8", true, &reader);
    reader.Finish(&document);
    const std::string computed = digest.Finish();
    TBcXMLVerifier verifier;
    TBcXMLKeyInfoX509Data known;
    loadSignature(verifier, known, onlySignature(document), &signer);
    if (!isWholeDocumentReference(verifier)) return false;
    return verifier.LoadedReferences()->Item(0)->DigestValue == computed && verifier.ValidateSignature();
}

// The check over the whole document read back into a tree.
void verifyTree(const std::string& bytes, const esocial::crypto::Certificate* signer) {
    TBcXMLDOMDocument document;
    document.LoadFromBytes(bytes, u"utf-8", true);
    TBcXMLDOMElement* signature = onlySignature(document);
    TBcXMLVerifier verifier;
    TBcXMLKeyInfoX509Data known;
    loadSignature(verifier, known, signature, signer);
    std::vector<std::string> failures;
    if (!verifier.ValidateReferences(&failures))
        throw EBcXMLError("The signed document does not verify: " +
                          (failures.empty() ? std::string("reference") : failures.front()));
    if (!verifier.ValidateSignature())
        throw EBcXMLError("The signed document does not verify: signature value");
}

}  // namespace

SignedOutputCheck checkSignedOutput(const std::string& bytes, const esocial::crypto::Certificate* signer) {
    if (signer) {
        try {
            if (verifiedWhileReading(bytes, *signer)) return SignedOutputCheck::WhileReading;
        } catch (const std::exception&) {
            // The check over the whole tree below finds the fault again and names it.
        }
    }
    verifyTree(bytes, signer);
    return SignedOutputCheck::WholeTree;
}

namespace {

// What a call needs before it shows a window: the application object and its temporary file.
void prepareToAsk() {
    if (!cd::ensureApplication())
        throw std::runtime_error("no application object for the certificate dialog");
    beforeAskingTheUser();
}

// The installed password prompt, once the call is ready to ask.
esocial::crypto::PasswordPrompt callPasswordPrompt() {
    return [](const esocial::crypto::PasswordRequest& request) -> std::optional<std::string> {
        prepareToAsk();
        const auto prompt = esocial::crypto::InstalledPasswordPrompt();
        if (!prompt) return std::nullopt;
        return prompt(request);
    };
}

}  // namespace

bool signDocument(TfrmMain& form) {
    checkSignable(form);
    // One opened store and one key for the whole call; the dialog (and the application object
    // that widgets need) is made only when the user has to choose: no explicit row and no usable
    // default-certificate file.
    cd::installPasswordPrompt();
    auto store = std::make_unique<esocial::crypto::CertStore>(
        esocial::crypto::CertStore::Open(callPasswordPrompt()));
    std::unique_ptr<cd::TfrmSelWinCert> dialog;
    int row = -1;
    if (const auto known = cd::knownCertificateRow(*store, certificateRow())) {
        row = *known;
    } else {
        prepareToAsk();
        dialog = std::make_unique<cd::TfrmSelWinCert>(std::move(store));
        if (cd::runDialog(*dialog) != QDialog::Accepted) return false;
        row = dialog->chosenRow();
    }
    esocial::crypto::CertStore& chosenStore = dialog ? dialog->store() : *store;

    TBcXMLKeyInfoX509Data keyData;
    if (row >= 0) {
        const auto index = static_cast<std::size_t>(row);
        setCertificate(keyData, chosenStore.At(index).certificate, chosenStore.PrivateKeyOf(index));
    }
    sign(form, row >= 0 ? &keyData : nullptr);
    return true;
}

}  // namespace belcora

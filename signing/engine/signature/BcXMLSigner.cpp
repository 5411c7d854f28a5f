/*
 * Creates XML signatures and checks them, using the structures of the signature tree.
 * TBcXMLSigProcessor holds what both sides share: the tree, the canonical SignedInfo octets and
 * the chosen key material. The signer needs PrepareSignature before WriteSignature, which places
 * the element, digests what lies inside it and signs last; ComputeReferenceDigests takes the
 * digests that do not depend on the written signature. The verifier needs LoadSignatureElement
 * first. ValidateSignature then checks SignedInfo against the key and ValidateReferences checks
 * the referenced data, so neither result stands for the other.
 */
#include "BcXMLSigner.h"

#include "BcXMLSigErrors.h"
#include "SigDom.h"
#include "XmlTransforms.h"
#include "XmlWriter.h"
#include "platform/crypto/CryptoError.h"

namespace esocial::engine {

using sig::kDsigNs;

namespace {

struct SignatureMethodRow {
    const char16_t* uri;
    crypto::DigestAlgorithm hash;
};

// The row number is the value of TBcXMLSignatureMethod: lookups index the table by the enum, and
// loading casts the row number back to it. Rows and enum values must therefore change together.
const SignatureMethodRow kSignatureMethods[] = {
    {u"http://www.w3.org/2000/09/xmldsig#dsa-sha1", crypto::DigestAlgorithm::SHA1},
    {u"http://www.w3.org/2000/09/xmldsig#rsa-sha1", crypto::DigestAlgorithm::SHA1},
    {u"http://www.w3.org/2001/04/xmldsig-more#rsa-md5", crypto::DigestAlgorithm::MD5},
    {u"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256", crypto::DigestAlgorithm::SHA256},
    {u"http://www.w3.org/2001/04/xmldsig-more#rsa-sha384", crypto::DigestAlgorithm::SHA384},
    {u"http://www.w3.org/2001/04/xmldsig-more#rsa-sha512", crypto::DigestAlgorithm::SHA512},
    {u"http://www.w3.org/2001/04/xmldsig-more#rsa-ripemd160", crypto::DigestAlgorithm::RIPEMD160},
    {u"http://www.w3.org/2001/04/xmldsig-more#rsa-sha224", crypto::DigestAlgorithm::SHA224},
};

struct MacMethodRow {
    const char16_t* uri;
    crypto::DigestAlgorithm hash;
    int outputLength;
};

// Indexed by TBcXMLMACMethod in the same way. outputLength is the full hash length in bits, for
// example 160 for SHA-1, and is the number that the signer writes as HMACOutputLength.
const MacMethodRow kMacMethods[] = {
    {u"http://www.w3.org/2001/04/xmldsig-more#hmac-md5", crypto::DigestAlgorithm::MD5, 128},
    {u"http://www.w3.org/2000/09/xmldsig#hmac-sha1", crypto::DigestAlgorithm::SHA1, 160},
    {u"http://www.w3.org/2001/04/xmldsig-more#hmac-sha224", crypto::DigestAlgorithm::SHA224, 224},
    {u"http://www.w3.org/2001/04/xmldsig-more#hmac-sha256", crypto::DigestAlgorithm::SHA256, 256},
    {u"http://www.w3.org/2001/04/xmldsig-more#hmac-sha384", crypto::DigestAlgorithm::SHA384, 384},
    {u"http://www.w3.org/2001/04/xmldsig-more#hmac-sha512", crypto::DigestAlgorithm::SHA512, 512},
    {u"http://www.w3.org/2001/04/xmldsig-more#hmac-ripemd160", crypto::DigestAlgorithm::RIPEMD160, 160},
};

constexpr int kSignatureMethodCount = sizeof(kSignatureMethods) / sizeof(kSignatureMethods[0]);
constexpr int kMacMethodCount = sizeof(kMacMethods) / sizeof(kMacMethods[0]);

// A range test, so it depends on the RSA values standing together in the enum and on the other
// kinds staying outside that range.
bool IsRsaMethod(TBcXMLSignatureMethod method) { return method >= xsmRSA_SHA1 && method <= xsmRSA_SHA224; }

// Compares a keyed hash with a value that may carry only its first `bits` bits (0: all of it).
// A cut under 80 bits or under half the hash is refused: it proves too little.
bool SameKeyedHash(const std::string& full, const std::string& value, int bits) {
    // Without a length the whole hash must match; the string comparison also covers a value of the
    // wrong size.
    if (bits <= 0) return full == value;
    const int fullBits = static_cast<int>(full.size()) * 8;
    // SHA-1 has 160 bits, so 80 is the least. SHA-256 needs 128, because 127 * 2 = 254 is still
    // under 256. Refusing a length above the hash also keeps the indexes below inside `full`.
    if (bits < 80 || bits * 2 < fullBits || bits > fullBits) {
        throw EBcXMLSecurityError("HMACOutputLength " + std::to_string(bits) +
                                  " refused: at least 80 bits and half of the hash are needed.");
    }
    // Rounds up to whole bytes: 100 bits need (100 + 7) / 8 = 13 bytes, and the first 100 / 8 = 12
    // of them are compared in full. A value of another size is no match.
    const std::size_t bytes = static_cast<std::size_t>((bits + 7) / 8);
    if (value.size() != bytes) return false;
    const std::size_t whole = static_cast<std::size_t>(bits / 8);
    if (full.compare(0, whole, value, 0, whole) != 0) return false;
    if (whole == bytes) return true;
    // Keeps the upper bits % 8 bits of the last byte. For 100 bits, 0xFF00 >> 4 is 0x0FF0 and its
    // low byte is 0xF0, so the lower four bits of that byte may differ.
    const unsigned mask = (0xFF00u >> (bits % 8)) & 0xFFu;
    return ((static_cast<unsigned char>(full[whole]) ^ static_cast<unsigned char>(value[whole])) & mask) == 0;
}

// Tells whether a reference names a part of the signature by its Type. The signer puts off
// digesting such references until the signature is written, and the verifier looks for their
// targets inside the signature.
bool IsObjectType(const std::u16string& type) {
    return type == u"http://www.w3.org/2000/09/xmldsig#Object" || type == u"http://www.w3.org/2000/09/xmldsig#Manifest" ||
           type == u"http://www.w3.org/2000/09/xmldsig#SignatureProperties" ||
           type == u"http://www.w3.org/2000/02/xmldsig#SignatureProperty";
}

// A view and not a copy: the string has to outlive the span and stay unchanged while it is in use.
std::span<const std::uint8_t> Span(const std::string& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

std::string FromBytes(const crypto::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Canonical UTF-8 octets of SignedInfo where it stands in its document.
std::string CanonicalSignedInfo(TBcXMLDOMElement* signedInfo, TBcXMLCanonicalizationMethod method) {
    // Canonicalization can take in namespaces declared on the ancestors, so the same SignedInfo
    // moved elsewhere could give other octets and no longer match its signature.
    return ToUtf8(GetXML(signedInfo, method, nullptr));
}

// Forgets the elements that the chain's transforms remember from an earlier write: those may be
// gone with an earlier signature.
void ForgetWrittenElements(TBcXMLReference& reference) {
    reference.SetXMLElement(nullptr);
    TBcXMLTransformChain& chain = reference.TransformChain();
    chain.SetXMLElement(nullptr);
    for (int i = 0; i < chain.Count(); ++i) chain.Items(i)->SetXMLElement(nullptr);
}

// Names a reference in failure messages: by its URI when the attribute is present, even if empty,
// and otherwise by its position counted from 1, so index 0 gives "#1".
std::string DescribeReference(const TBcXMLReference& reference, int index) {
    std::string name;
    if (reference.URIPresent) name.append("URI \"").append(ToUtf8(reference.URI)).append("\"");
    else name.append("#").append(std::to_string(index + 1));
    return name;
}

}  // namespace

// A value outside the table gives an empty string, which PrepareSignature turns into an error.
std::u16string SignatureMethodURI(TBcXMLSignatureMethod method) {
    int i = static_cast<int>(method);
    return i >= 0 && i < kSignatureMethodCount ? kSignatureMethods[i].uri : u"";
}

std::u16string MACMethodURI(TBcXMLMACMethod method) {
    int i = static_cast<int>(method);
    return i >= 0 && i < kMacMethodCount ? kMacMethods[i].uri : u"";
}

// The length is in bits. A method outside the table gives 0, the value that means "absent" in
// TBcXMLSignatureMethodType.
int MACOutputLength(TBcXMLMACMethod method) {
    int i = static_cast<int>(method);
    return i >= 0 && i < kMacMethodCount ? kMacMethods[i].outputLength : 0;
}

// --- processor --------------------------------------------------------------------------------------

TBcXMLSigProcessor::TBcXMLSigProcessor(TBcComponent* owner) : TBcXMLProcessor(owner) {}

// Lets go of a lent reference list before the tree is freed; the list itself stays with its owner.
TBcXMLSigProcessor::~TBcXMLSigProcessor() {
    if (FSignature) FSignature->SignedInfo().DetachReferences();
}

// Makes the tree on first use, so the first call after DiscardSignature starts with an empty one.
// Code that only wants to know whether a tree exists tests FSignature.
TBcXMLSignature& TBcXMLSigProcessor::SignatureData() {
    if (!FSignature) FSignature = std::make_unique<TBcXMLSignature>();
    return *FSignature;
}

// Drops the tree together with the octets taken from it, so bytes of an earlier signature are not
// left beside a new tree. References into the old tree are invalid afterwards.
void TBcXMLSigProcessor::DiscardSignature() {
    if (FSignature) FSignature->SignedInfo().DetachReferences();
    FSignature.reset();
    FSignedBytes.clear();
}

// Fills FKeyMaterial from KeyData or, when no private key is needed and KeyData is null, from the
// KeyInfo of the signature. On false the material is still the fresh default, since each branch
// makes its checks before its first assignment.
bool TBcXMLSigProcessor::SelectKeyMaterial(bool needPrivateKey) {
    FKeyMaterial = TBcXMLKeyMaterial();
    TBcXMLKeyInfoData* data = KeyData;
    if (data == nullptr) {
        if (needPrivateKey || !FSignature || !FSignature->HasKeyInfo()) return false;
        TBcXMLKeyInfo& keyInfo = FSignature->KeyInfo();
        // Two passes let a certificate win over a bare key, whichever stands first in KeyInfo.
        // Both loops end as soon as data is set, so within a pass the first usable item counts.
        for (int i = 0; i < keyInfo.Count() && data == nullptr; ++i) {
            auto* x509 = dynamic_cast<TBcXMLKeyInfoX509Data*>(keyInfo.Item(i));
            if (x509 != nullptr && x509->ChosenCertificate() != nullptr) data = x509;
        }
        for (int i = 0; i < keyInfo.Count() && data == nullptr; ++i) {
            auto* rsa = dynamic_cast<TBcXMLKeyInfoRSAData*>(keyInfo.Item(i));
            auto* dsa = dynamic_cast<TBcXMLKeyInfoDSAData*>(keyInfo.Item(i));
            if (rsa != nullptr && rsa->HasKey()) data = rsa;
            if (dsa != nullptr && dsa->HasKey()) data = dsa;
        }
        if (data == nullptr) return false;
    }
    if (auto* rsa = dynamic_cast<TBcXMLKeyInfoRSAData*>(data)) {
        if (needPrivateKey && (!rsa->PrivateKey || !rsa->PrivateKey->IsRsa())) return false;
        FKeyMaterial.kind = TBcXMLKeyMaterial::RSA;
        FKeyMaterial.modulus = rsa->Modulus;
        FKeyMaterial.exponent = rsa->Exponent;
        FKeyMaterial.privateKey = rsa->PrivateKey;
        return true;
    }
    if (dynamic_cast<TBcXMLKeyInfoDSAData*>(data) != nullptr) {
        if (needPrivateKey) return false;  // DSA keys are only read here; this build signs with RSA
        FKeyMaterial.kind = TBcXMLKeyMaterial::DSA;
        return true;
    }
    if (auto* x509 = dynamic_cast<TBcXMLKeyInfoX509Data*>(data)) {
        const crypto::Certificate* certificate = x509->ChosenCertificate();
        // The items taken from KeyInfo above were already tested for this, but KeyData may be
        // X.509 data without a chosen certificate.
        if (certificate == nullptr) return false;
        if (needPrivateKey && !x509->PrivateKey) return false;
        switch (certificate->PublicKeyAlgorithm()) {
            case crypto::KeyAlgorithm::RSA:
                // A private key that does not fit the RSA certificate is refused even when only
                // the public key is wanted.
                if (x509->PrivateKey && !x509->PrivateKey->IsRsa()) return false;
                FKeyMaterial.kind = TBcXMLKeyMaterial::RSA;
                break;
            case crypto::KeyAlgorithm::DSA:
                if (needPrivateKey) return false;
                FKeyMaterial.kind = TBcXMLKeyMaterial::DSA;
                break;
            // A certificate with another kind of public key gives no key material.
            default: return false;
        }
        FKeyMaterial.certificate = *certificate;
        FKeyMaterial.privateKey = x509->PrivateKey;
        return true;
    }
    // needPrivateKey plays no part here, because one symmetric key serves both for making and for
    // checking a MAC.
    if (auto* symmetric = dynamic_cast<TBcXMLKeyInfoSymmetricData*>(data)) {
        FKeyMaterial.kind = TBcXMLKeyMaterial::HMAC;
        FKeyMaterial.hmacKey = symmetric->Key;
        return true;
    }
    return false;
}

// --- signer -------------------------------------------------------------------------------------------

TBcXMLSigner::TBcXMLSigner(TBcComponent* owner) : TBcXMLSigProcessor(owner) {}

TBcXMLSigner::~TBcXMLSigner() {
    // The written signature belongs to its document; the structures go with the signer.
    DiscardSignature();
}

void TBcXMLSigner::SetCanonicalizationMethod(TBcXMLCanonicalizationMethod method) {
    // SignedInfo cannot be turned into octets without a method, so this is refused at once and the
    // earlier choice stays in force.
    if (method == xcmNone) throw EBcXMLSecurityError(kMsgNoCanonicalization);
    FCanonicalizationMethod = method;
}

// Takes the digests that can be known before the signature exists. WriteSignature calls it again
// when it has removed an old signature, so it has to give a fresh result on every run.
void TBcXMLSigner::ComputeReferenceDigests() {
    if (References == nullptr) return;
    for (int i = 0; i < References->Count(); ++i) {
        TBcXMLReference* reference = References->Item(i);
        ForgetWrittenElements(*reference);
        // A reference with an object type and neither data nor a node of its own points into a
        // signature that is not written yet. It is left for WriteSignature, which digests it once
        // the element exists.
        if (!reference->TargetData.empty() || reference->TargetNode != nullptr || !IsObjectType(reference->Type)) {
            reference->ComputeDigest();
        }
    }
}

// Builds the signature tree from the settings and checks the key, without changing the document.
// The old tree goes first, so nothing from an earlier signature is carried over.
void TBcXMLSigner::PrepareSignature() {
    DiscardSignature();
    if (KeyData == nullptr) throw EBcXMLSecurityError(kMsgNoKeyData);
    TBcXMLSignature& signature = SignatureData();
    TBcXMLSignedInfo& signedInfo = signature.SignedInfo();
    signedInfo.CanonicalizationMethod = CanonicalizationURI(FCanonicalizationMethod);
    signature.Compliance = SignatureCompliance;
    // WriteElement declares the namespaces of this list on the new element, so for EBICS the
    // AuthSignature element gets none from it.
    if (SignatureCompliance == xscEBICS) signature.NamespacePrefixes.clear();
    if (SignatureMethodType == xmtMAC) {
        std::u16string uri = MACMethodURI(MACMethod);
        if (uri.empty()) throw EBcXMLSecurityError(kMsgHmacNotSupported);
        signedInfo.SignatureMethod().Algorithm = uri;
        // The full length is written even though nothing is cut off: HMAC-SHA-256 gives 256. A
        // verifier then compares all 32 bytes.
        signedInfo.SignatureMethod().HMACOutputLength = MACOutputLength(MACMethod);
    } else {
        std::u16string uri = SignatureMethodURI(SignatureMethod);
        if (uri.empty()) throw EBcXMLSecurityError(kMsgSignatureMethodNotSupported);
        signedInfo.SignatureMethod().Algorithm = uri;
    }
    // The list is lent, not copied: the digests that WriteSignature computes are stored in the
    // caller's own references, and the list has to live as long as this tree uses it.
    signedInfo.SetReferences(References);
    // The result is not tested here. A failure leaves the material at its default, and
    // CheckKeyAgainstMethod, which must come after this call, chooses the message to throw.
    SelectKeyMaterial(SignatureMethodType == xmtSig);
    CheckKeyAgainstMethod();
    // The key itself is added only on request, while the name is set either way. With neither,
    // KeyInfo can stay empty, and the writer leaves an empty one out.
    if (IncludeKey) signature.KeyInfo().SetKeyData(KeyData);
    signature.KeyInfo().KeyName = KeyName;
}

// Stops a key that does not fit the method before an element is written. The MAC case looks at
// KeyData itself, while the other cases rely on the material that SelectKeyMaterial has just
// chosen.
void TBcXMLSigner::CheckKeyAgainstMethod() {
    if (SignatureMethodType == xmtMAC) {
        if (dynamic_cast<TBcXMLKeyInfoSymmetricData*>(KeyData) == nullptr) throw EBcXMLSecurityError(kMsgHmacKeyExpected);
        if (MACMethodURI(MACMethod).empty()) throw EBcXMLSecurityError(kMsgHmacNotSupported);
        return;
    }
    if (IsRsaMethod(SignatureMethod)) {
        // A certificate of the right kind whose private key is missing gets its own message.
        auto* x509 = dynamic_cast<TBcXMLKeyInfoX509Data*>(KeyData);
        if (x509 != nullptr && !x509->PrivateKey && x509->ChosenCertificate() != nullptr &&
            x509->ChosenCertificate()->PublicKeyAlgorithm() == crypto::KeyAlgorithm::RSA) {
            throw EBcXMLSecurityError(kMsgNoPrivateKey);
        }
        if (FKeyMaterial.kind != TBcXMLKeyMaterial::RSA) throw EBcXMLSecurityError(kMsgRsaKeyExpected);
        return;
    }
    if (SignatureMethod == xsmDSS) {
        if (FKeyMaterial.kind != TBcXMLKeyMaterial::DSA) throw EBcXMLSecurityError(kMsgDsaKeyExpected);
        return;
    }
    throw EBcXMLSecurityError(kMsgMethodNotForCertificate);
}

// Signs the canonical SignedInfo octets and stores the raw bytes in the tree. The document does
// not change here; WriteSignature writes the value out afterwards.
void TBcXMLSigner::ComputeSignatureValue(const std::string& bytes) {
    std::string value;
    try {
        if (SignatureMethodType == xmtMAC) {
            // KeyData is read again at this point, so its kind is tested again too. RSA signing
            // uses the private key that was chosen in PrepareSignature instead.
            auto* symmetric = dynamic_cast<TBcXMLKeyInfoSymmetricData*>(KeyData);
            if (symmetric == nullptr) throw EBcXMLSecurityError(kMsgHmacKeyExpected);
            value = FromBytes(crypto::Hmac(kMacMethods[MACMethod].hash, Span(symmetric->Key), Span(bytes)));
        } else if (IsRsaMethod(SignatureMethod)) {
            if (FKeyMaterial.kind != TBcXMLKeyMaterial::RSA || !FKeyMaterial.privateKey) {
                throw EBcXMLSecurityError(kMsgRsaKeyExpected);
            }
            value = FromBytes(FKeyMaterial.privateKey->SignRsaPkcs1(kSignatureMethods[SignatureMethod].hash, Span(bytes)));
        } else {
            // This branch stores no value: it ends in an error whichever key was chosen.
            if (FKeyMaterial.kind != TBcXMLKeyMaterial::DSA) throw EBcXMLSecurityError(kMsgDsaKeyExpected);
            throw EBcXMLSecurityError("DSA signing is not supported.");
        }
    } catch (const crypto::CryptoError& e) {
        // Failures of the crypto layer leave as the error type of this layer, with their text
        // kept, so callers need not know CryptoError.
        throw EBcXMLSecurityError(e.what());
    }
    SignatureData().SignatureValue().Value = value;
}

namespace {

// Compares local name and namespace, so the prefix used in the document does not matter. The
// AuthSignature element of EBICS does not match.
bool IsOldSignature(const TBcXMLDOMNode* child) {
    return child->NodeType() == ntElement && child->LocalName() == u"Signature" && child->NamespaceURI() == kDsigNs;
}

}  // namespace

// Removes signatures that are direct children of the holder and leaves deeper ones alone. The
// result tells WriteSignature whether digests taken earlier still fit the content.
bool TBcXMLSigner::RemoveOldSignatures(TBcXMLDOMElement* holder) {
    bool removed = false;
    TBcXMLDOMNode* child = holder->FirstChild();
    while (child != nullptr) {
        // Fetched before the removal, because a child that has been taken out no longer leads to
        // its former siblings.
        TBcXMLDOMNode* next = child->NextSibling();
        if (IsOldSignature(child)) {
            holder->RemoveChild(child);
            removed = true;
        }
        child = next;
    }
    return removed;
}

// Makes the same test on the same level as RemoveOldSignatures but leaves the tree as it is.
bool TBcXMLSigner::HoldsOldSignatures(const TBcXMLDOMElement* holder) {
    // Elements only: text kept in place is no signature, and stays in place.
    for (const TBcXMLDOMNode* child = holder->FirstChildNode(); child != nullptr; child = child->NextSibling())
        if (IsOldSignature(child)) return true;
    return false;
}

// Finds the blank text at the end of the holder, so that a signature placed before it leaves the
// line break in front of the closing tag. With a child b followed by a line feed, the signature
// goes between the two. Null means that the signature is simply appended.
TBcXMLDOMNode* TBcXMLSigner::EnvelopedSignatureBefore(TBcXMLDOMNode* holder) {
    TBcXMLDOMNode* last = holder->LastChild();
    if (last == nullptr || last->NodeType() != ntText) return nullptr;
    for (char16_t c : last->GetNodeValue())
        if (c > u' ') return nullptr;
    return last;
}

// Writes the prepared tree into the document, completes the digests, signs SignedInfo and puts the
// value in. The order is fixed: SignedInfo must stand in its final place with its final digests
// before it is signed.
TBcXMLDOMNode* TBcXMLSigner::WriteSignature(TBcXMLDOMNode* node) {
    TBcXMLSignature& signature = SignatureData();
    std::unique_ptr<TBcXMLFormatter> ownFormatter;
    if (OnFormatElement || OnFormatText) ownFormatter = std::make_unique<TBcXMLFormatter>(OnFormatElement, OnFormatText);
    TBcXMLCustomFormatter* formatter = ownFormatter.get();
    TBcXMLDOMDocument* document = nullptr;
    if (node == nullptr) {
        // Without a node there is nothing to envelop and no place to stand in, so only a detached
        // signature is possible. It gets a document held by the signer, and a later write of this
        // kind frees that document with its elements.
        if (SignatureType != xstDetached) throw EBcXMLSecurityError(kMsgNoXmlElement);
        FOwnDocument = std::make_unique<TBcXMLDOMDocument>();
        document = FOwnDocument.get();
    } else {
        document = sig::DocumentOf(node);
    }
    // Both ways give a free element that the caller of the lambda owns. The branches below decide
    // where it is attached.
    auto writeElement = [&]() -> std::unique_ptr<TBcXMLDOMElement> {
        if (formatter != nullptr) {
            return std::unique_ptr<TBcXMLDOMElement>(formatter->AppendStructure(nullptr, &signature, document));
        }
        return signature.WriteElement(document, nullptr);
    };

    TBcXMLDOMElement* signatureElement = nullptr;
    TBcXMLDOMNode* handedBack = node;
    if (node == nullptr) {
        signatureElement = document->AppendChild(writeElement());
        handedBack = signatureElement;
    } else if (SignatureType == xstEnveloping) {
        // A document node cannot be the content of an Object element, so the caller has to pass
        // the element itself.
        if (node->NodeType() == ntDocument) throw EBcXMLSecurityError(kMsgInvalidXmlElement);
        auto object = std::make_unique<TBcXMLObject>();
        TBcXMLObjectItem item;
        // The object gets a copy, because the original still stands in its own tree until the
        // signature takes its place.
        item.Node = node->CloneNode(true);
        object->Items.push_back(std::move(item));
        TBcXMLObjectList& objects = signature.Objects();
        int index = objects.Add(std::move(object));
        std::unique_ptr<TBcXMLDOMElement> written;
        try {
            written = writeElement();
        } catch (...) {
            // The object is in the tree only for this write. It is taken out after a failure as
            // well as after a success, or a second write would envelop the content twice.
            objects.Delete(index);
            throw;
        }
        objects.Delete(index);
        if (TBcXMLDOMNode* parent = node->ParentNode()) {
            signatureElement = parent->ReplaceChild(std::move(written), node);
        } else {
            signatureElement = written.release();  // free element: the caller owns it now
        }
        // The original node has given up its place, so the caller gets the signature element. The
        // enveloped case and the detached case with a node hand back the node that was passed in.
        handedBack = signatureElement;
    } else {
        // A detached signature with a node is placed in the same way as an enveloped one, but old
        // signatures are removed only for the enveloped type.
        TBcXMLDOMNode* holder = node;
        if (node->NodeType() == ntDocument) {
            holder = document->DocumentElement();
            if (holder == nullptr) throw EBcXMLSecurityError(kMsgInvalidXmlElement);
        }
        if (SignatureType == xstEnveloped && holder->NodeType() == ntElement &&
            RemoveOldSignatures(static_cast<TBcXMLDOMElement*>(holder))) {
            // The digests were taken with the old signature inside: take them again without it.
            ComputeReferenceDigests();
        }
        // This has to follow the new digests above, because the write copies the digest values
        // into the SignedInfo element.
        std::unique_ptr<TBcXMLDOMElement> written = writeElement();
        TBcXMLDOMNode* before = EnvelopedSignatureBefore(holder);
        signatureElement = before ? holder->InsertBefore(std::move(written), before) : holder->AppendChild(std::move(written));
    }

    TBcXMLDOMElement* signedInfoElement = FindSigChild(signatureElement, u"SignedInfo");
    if (signedInfoElement == nullptr) return handedBack;

    // Second pass over the references: those that point into the signature can be digested only
    // now that it stands in its document. Failures are gathered first, so one message can name
    // several references.
    std::vector<std::string> failures;
    TBcXMLReferenceList& references = signature.SignedInfo().References();
    for (int i = 0; i < references.Count(); ++i) {
        TBcXMLReference* reference = references.Item(i);
        try {
            std::u16string id;
            try {
                id = ExtractIdFromURI(reference->URI);
            } catch (const EBcXMLError&) {
                if (!reference->DigestValue.empty()) continue;  // digested from its own data
                throw;
            }
            // The search covers the signature alone. A reference that already has a digest and
            // points elsewhere is finished; one without a digest is tried in any case, and an
            // error goes into the list.
            TBcXMLDOMElement* inside = id.empty() ? nullptr : FindElementById(signatureElement, id);
            if (!reference->DigestValue.empty() && inside == nullptr) continue;
            reference->TargetNode = inside;
            // Taken before the new write, because the structures of this layer move their
            // XMLElement to the element they wrote last, and the old one has to be found for the
            // replacement.
            TBcXMLDOMElement* old = reference->XMLElement();
            reference->ComputeDigest();
            std::unique_ptr<TBcXMLDOMElement> fresh;
            if (formatter != nullptr) {
                formatter->EnterNode(signatureElement);
                formatter->EnterNode(signedInfoElement);
                fresh.reset(formatter->AppendStructure(nullptr, reference, document));
                formatter->ResetPath();
            } else {
                fresh = reference->WriteElement(document, nullptr);
            }
            // Replacing keeps the reference at its position, which is part of the signed octets.
            // Appending is only for a reference whose earlier element is not a child of this
            // SignedInfo.
            if (old != nullptr && old->ParentNode() == signedInfoElement) {
                signedInfoElement->ReplaceChild(std::move(fresh), old);
            } else {
                signedInfoElement->AppendChild(std::move(fresh));
            }
        } catch (const EBcException& e) {
            failures.push_back(DescribeReference(*reference, i) + " (" + e.Message() + ")");
        }
    }
    // Catches a reference that still has no digest although no error was reported. Once one entry
    // is in the list no more are added here, so this loop names at most one reference.
    for (int i = 0; i < references.Count(); ++i) {
        if (references.Item(i)->DigestValue.empty() && failures.empty()) {
            failures.push_back(DescribeReference(*references.Item(i), i) + " (" + kMsgReferenceRequireContext + ")");
        }
    }
    if (!failures.empty()) {
        std::string message = "Reference digest failed:";
        for (const std::string& f : failures) message += " " + f;
        throw EBcXMLSecurityError(message);
    }

    // The digests are final from here on. A change to SignedInfo after this line would make the
    // signature fail, while SignatureValue lies outside these octets and can still be replaced.
    FSignedBytes = CanonicalSignedInfo(signedInfoElement, FCanonicalizationMethod);
    ComputeSignatureValue(FSignedBytes);
    TBcXMLSignatureValue& value = signature.SignatureValue();
    // The first write left an empty SignatureValue here, since the value could not be known then.
    // It is now swapped for an element that carries the signature.
    TBcXMLDOMElement* oldValue = FindSigChild(signatureElement, u"SignatureValue");
    std::unique_ptr<TBcXMLDOMElement> freshValue;
    if (formatter != nullptr) {
        formatter->EnterNode(nullptr);
        formatter->EnterNode(signatureElement);
        freshValue = value.WriteElement(document, formatter);
        formatter->ResetPath();
    } else {
        freshValue = value.WriteElement(document, nullptr);
    }
    if (oldValue != nullptr) {
        signatureElement->ReplaceChild(std::move(freshValue), oldValue);
    } else {
        // Without an element to replace, the value goes directly after SignedInfo, the place that
        // the schema gives it.
        signatureElement->InsertBefore(std::move(freshValue), signedInfoElement->NextSibling());
    }
    return handedBack;
}

// --- verifier -------------------------------------------------------------------------------------------

TBcXMLVerifier::TBcXMLVerifier(TBcComponent* owner) : TBcXMLSigProcessor(owner) {}

TBcXMLVerifier::~TBcXMLVerifier() { ForgetSignature(); }

// Null until a signature has been loaded. The list is part of the tree held here, so the pointer
// ends with ForgetSignature or the next load.
TBcXMLReferenceList* TBcXMLVerifier::LoadedReferences() {
    if (FSignatureElement == nullptr) return nullptr;
    return &SignatureData().SignedInfo().References();
}

// Returns to the state without a signature. References points into the tree, so it is cleared
// before the tree is freed. KeyData and the method settings stay as they are.
void TBcXMLVerifier::ForgetSignature() {
    References = nullptr;
    KeyName.clear();
    FSignedBytes.clear();
    FSignatureElement = nullptr;
    PlacementFlags = 0;
    FSignature.reset();
}

// Accepts a signature element or an element that contains one. The former signature is forgotten
// before the argument is checked, so a call that fails leaves nothing loaded.
void TBcXMLVerifier::LoadSignatureElement(TBcXMLDOMElement* element) {
    ForgetSignature();
    if (element == nullptr) throw EBcXMLSecurityError(kMsgNoXmlElement);
    TBcXMLDOMElement* signatureElement = element;
    bool isAuth = element->LocalName() == u"AuthSignature" && element->NamespaceURI() == kEbicsH003Namespace;
    if (!sig::IsSigElement(element, u"Signature") && !isAuth) {
        // An ordinary Signature is looked for first, so it wins over an AuthSignature when the
        // element contains both.
        signatureElement = FindElementNS(element, u"Signature", kDsigNs);
        if (signatureElement == nullptr) signatureElement = FindElementNS(element, u"AuthSignature", kEbicsH003Namespace);
        if (signatureElement == nullptr) throw EBcXMLSecurityError(kMsgInvalidXmlElement);
    }
    try {
        TBcXMLSignature& signature = SignatureData();
        signature.ReadElement(signatureElement);
        CanonicalizationMethod = CanonicalizationFromURI(signature.SignedInfo().CanonicalizationMethod);
        SignatureCompliance = signature.Compliance;
        if (TBcXMLDOMElement* signedInfo = FindSigChild(signatureElement, u"SignedInfo")) {
            // The octets are fixed at load time and ValidateSignature checks these. A later change
            // to SignedInfo in the document is not noticed until the signature is loaded again.
            FSignedBytes = CanonicalSignedInfo(signedInfo, CanonicalizationMethod);
        }
        const std::u16string& algorithm = signature.SignedInfo().SignatureMethod().Algorithm;
        bool known = false;
        for (int i = 0; i < kSignatureMethodCount && !known; ++i) {
            if (algorithm == kSignatureMethods[i].uri) {
                SignatureMethodType = xmtSig;
                SignatureMethod = static_cast<TBcXMLSignatureMethod>(i);
                known = true;
            }
        }
        // Searched only if the first table had no match. Just one of SignatureMethod and MACMethod
        // is set by a load, and SignatureMethodType tells which of them counts.
        for (int i = 0; i < kMacMethodCount && !known; ++i) {
            if (algorithm == kMacMethods[i].uri) {
                SignatureMethodType = xmtMAC;
                MACMethod = static_cast<TBcXMLMACMethod>(i);
                known = true;
            }
        }
        if (!known) throw EBcXMLSecurityError(kMsgUnsupportedSignatureAlgorithm);
        KeyName = signature.HasKeyInfo() ? signature.KeyInfo().KeyName : std::u16string();
        TBcXMLReferenceList& references = signature.SignedInfo().References();
        bool local = false;
        int flags = 0;
        for (int i = 0; i < references.Count(); ++i) {
            TBcXMLReference* reference = references.Item(i);
            // Only an empty URI or one that begins with "#" is local. Other references say nothing
            // about where the signature stands.
            if (!reference->URI.empty() && reference->URI[0] != u'#') continue;
            local = true;
            std::u16string id;
            try {
                id = ExtractIdFromURI(reference->URI);
            } catch (const EBcXMLError&) {
                continue;
            }
            // A reference to an object by its Type gets its target from inside the signature and
            // sets no flag. ValidateReferences uses this node if it was found and otherwise
            // searches the document.
            if (!id.empty() && IsObjectType(reference->Type)) {
                reference->TargetNode = FindElementById(signatureElement, id);
            } else if (!id.empty() && FindElementById(signatureElement, id) != nullptr) {
                flags |= xspEnveloping;
            } else {
                flags |= xspEnveloped;
            }
        }
        // The flags can be combined: with "#a" inside the signature and "#b" outside it, both the
        // enveloping and the enveloped flag are set. Without a single local reference the
        // signature counts as detached.
        PlacementFlags = local ? flags : xspDetached;
        References = &references;
    } catch (...) {
        ForgetSignature();
        throw;
    }
    // Set last, after all steps that can throw. The other methods test this pointer to learn
    // whether a signature is loaded, so they do not see a half-read one.
    FSignatureElement = signatureElement;
}

void TBcXMLVerifier::DetachSignature() {
    if (FSignatureElement == nullptr) throw EBcXMLSecurityError(kMsgSignatureNotLoaded);
    TBcXMLDOMNode* parent = FSignatureElement->ParentNode();
    // A signature that is the document element leaves its place to exactly one element (the
    // object it envelopes), else the document would be left without one.
    const bool topLevel = parent != nullptr && parent->NodeType() == ntDocument;
    // A document node can hold elements, comments and processing instructions beside each other
    // but no text, so other items are left out when the signature is at the top.
    auto fitsTopLevel = [](const TBcXMLDOMNode* n) {
        return n->NodeType() == ntElement || n->NodeType() == ntComment || n->NodeType() == ntProcessingInstruction;
    };
    if (topLevel) {
        int elements = 0;
        if (PlacementFlags & xspEnveloping) {
            TBcXMLObjectList& objects = SignatureData().Objects();
            for (int i = 0; i < objects.Count(); ++i)
                for (TBcXMLObjectItem& item : objects.Item(i)->Items)
                    if (item.Node && item.Node->NodeType() == ntElement) ++elements;
        }
        if (elements != 1) throw EBcXMLSecurityError(kMsgSignatureIsDocumentElement);
    }
    if (parent != nullptr) {
        if (PlacementFlags & xspEnveloping) {
            TBcXMLObjectList& objects = SignatureData().Objects();
            for (int i = 0; i < objects.Count(); ++i) {
                for (TBcXMLObjectItem& item : objects.Item(i)->Items) {
                    if (!item.Node || (topLevel && !fitsTopLevel(item.Node.get()))) continue;
                    // These two elements come from XAdES and describe the signature rather than
                    // the signed content, so they are not put back into the document.
                    const std::u16string& name = item.Node->LocalName();
                    if (item.Node->NodeType() == ntElement &&
                        (name == u"QualifyingProperties" || name == u"QualifyingPropertiesReferences")) {
                        continue;
                    }
                    // Goes in before the signature while that still marks the place, so the items
                    // keep their order. Copies are used because the originals belong to the tree
                    // that is freed below.
                    parent->InsertBefore(item.Node->CloneNode(true), FSignatureElement);
                }
            }
        }
        parent->RemoveChild(FSignatureElement);
    }
    // The structures keep observers of the removed elements: forget them with it.
    ForgetSignature();
}

// Digests the target of each reference again and compares the result with the digest that was
// read. It goes on after a failure, so the list can name more than one reference; the list may be
// null.
bool TBcXMLVerifier::ValidateReferences(std::vector<std::string>* failures) {
    if (FSignatureElement == nullptr) throw EBcXMLSecurityError(kMsgSignatureNotLoaded);
    bool valid = true;
    TBcXMLDOMDocument* document = sig::DocumentOf(FSignatureElement);
    TBcXMLReferenceList& references = SignatureData().SignedInfo().References();
    auto fail = [&](const TBcXMLReference& reference, int index, const std::string& why) {
        valid = false;
        if (failures != nullptr) failures->push_back(DescribeReference(reference, index) + " (" + why + ")");
    };
    for (int i = 0; i < references.Count(); ++i) {
        TBcXMLReference* reference = references.Item(i);
        // ComputeDigest overwrites DigestValue, so the value that was read is kept here for the
        // comparison and put back at the end of the round.
        std::string expected = reference->DigestValue;
        TBcXMLDOMNode* target = reference->TargetNode;
        try {
            if (target == nullptr) {
                // A URI without an id stands for the document element; otherwise the id is
                // searched through the whole document. A target set earlier goes before both.
                std::u16string id = ExtractIdFromURI(reference->URI);
                target = id.empty() ? static_cast<TBcXMLDOMNode*>(document->DocumentElement())
                                    : FindElementById(document->DocumentElement(), id);
            }
            if (target == nullptr) {
                fail(*reference, i, "target not found");
                continue;
            }
            reference->TargetNode = target;
            reference->ComputeDigest();
            if (reference->DigestValue != expected) fail(*reference, i, "digest mismatch");
        } catch (const EBcException& e) {
            fail(*reference, i, e.Message());
        }
        // Put back after an error as well, so a second call compares with the signed digest and
        // not with the one just computed.
        reference->DigestValue = expected;
    }
    return valid;
}

// Checks the signature value over the octets taken at load time. A value that does not match gives
// false, while a missing or unfitting key and errors of the crypto layer are thrown.
bool TBcXMLVerifier::ValidateSignature() {
    if (FSignatureElement == nullptr) throw EBcXMLSecurityError(kMsgSignatureNotLoaded);
    const std::string& value = SignatureData().SignatureValue().Value;
    try {
        if (SignatureMethodType == xmtMAC) {
            // For a MAC the key comes from KeyData alone; the KeyInfo of the signature is not
            // searched.
            auto* symmetric = dynamic_cast<TBcXMLKeyInfoSymmetricData*>(KeyData);
            if (symmetric == nullptr) throw EBcXMLSecurityError(kMsgHmacKeyExpected);
            return SameKeyedHash(FromBytes(crypto::Hmac(kMacMethods[MACMethod].hash, Span(symmetric->Key), Span(FSignedBytes))),
                                 value, SignatureData().SignedInfo().SignatureMethod().HMACOutputLength);
        }
        // SelectKeyMaterial may take the key from the signature's own KeyInfo when KeyData is
        // null. A method that is not RSA stops here, even if its name was recognised at loading.
        if (!IsRsaMethod(SignatureMethod) || !SelectKeyMaterial(false) || FKeyMaterial.kind != TBcXMLKeyMaterial::RSA) {
            throw EBcXMLSecurityError(kMsgRsaKeyExpected);
        }
        crypto::DigestAlgorithm hash = kSignatureMethods[SignatureMethod].hash;
        // With a certificate the public key is taken from it. A bare RSA key has none and is
        // checked by its modulus and exponent instead.
        if (FKeyMaterial.certificate) return crypto::VerifyRsaPkcs1(*FKeyMaterial.certificate, hash, Span(FSignedBytes), Span(value));
        return crypto::VerifyRsaPkcs1(Span(FKeyMaterial.modulus), Span(FKeyMaterial.exponent), hash, Span(FSignedBytes),
                                      Span(value));
    } catch (const crypto::CryptoError& e) {
        throw EBcXMLSecurityError(e.what());
    }
}

}  // namespace esocial::engine

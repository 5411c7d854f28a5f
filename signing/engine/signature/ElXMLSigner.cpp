/*
 * Creates and checks XML signatures in a DOM tree, using RSA signatures or keyed hashes (HMAC). On
 * the signing side, ComputeReferenceDigests digests the targets that already exist,
 * PrepareSignature fills a fresh signature structure and picks the key, and WriteSignature puts
 * the element into the tree, completes the remaining digests and signs SignedInfo. On the checking
 * side, LoadSignatureElement must succeed first; ValidateReferences then compares the digests of
 * the content, and ValidateSignature checks the value over SignedInfo. Both sides share the
 * signature structure, the signed bytes and the key material chosen by SelectKeyMaterial. Failures
 * of the crypto layer during signing and checking reach callers as EElXMLSecurityError.
 */
#include "ElXMLSigner.h"

#include "ElXMLSigErrors.h"
#include "SigDom.h"
#include "XmlTransforms.h"
#include "XmlWriter.h"
#include "platform/crypto/CryptoError.h"

namespace esocial::engine {

using sig::kDsigNs;

namespace {

// One signature algorithm: the identifier written to or read from SignatureMethod, and the hash it
// signs with.
struct SignatureMethodRow {
    const char16_t* uri;
    crypto::DigestAlgorithm hash;
};

// The position in this table is the numeric value of TElXMLSignatureMethod. The lookups index it
// with the enum, and LoadSignatureElement casts a row number back to the enum, so rows and enum
// values have to change together.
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

// One keyed-hash algorithm. outputLength is the full size of the hash in bits, which
// PrepareSignature writes as HMACOutputLength.
struct MacMethodRow {
    const char16_t* uri;
    crypto::DigestAlgorithm hash;
    int outputLength;
};

// Indexed by TElXMLMACMethod in the same way as the table above, so the row order has to follow
// that enum.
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

// A range test on the enum: a new RSA method has to lie between these two bounds, or the bounds
// must move with it.
bool IsRsaMethod(TElXMLSignatureMethod method) { return method >= xsmRSA_SHA1 && method <= xsmRSA_SHA224; }

// Compares a keyed hash with a value that may carry only its first `bits` bits (0: all of it).
// A cut under 80 bits or under half the hash is refused: it proves too little.
bool SameKeyedHash(const std::string& full, const std::string& value, int bits) {
    // No length given means that the whole hash has to match, including its size.
    if (bits <= 0) return full == value;
    const int fullBits = static_cast<int>(full.size()) * 8;
    // For a 256-bit hash the least accepted length is 128, half of it; for a 128-bit hash it is
    // 80, as half would be just 64. A length beyond the hash is refused too. The length comes from
    // the signature being checked, so this test has to stay ahead of the comparison.
    if (bits < 80 || bits * 2 < fullBits || bits > fullBits) {
        throw EElXMLSecurityError("HMACOutputLength " + std::to_string(bits) +
                                  " refused: at least 80 bits and half of the hash are needed.");
    }
    // Rounded up to whole bytes: 129 bits need 17 bytes, of which 16 are compared in full and one
    // bit is left for the mask below.
    const std::size_t bytes = static_cast<std::size_t>((bits + 7) / 8);
    if (value.size() != bytes) return false;
    const std::size_t whole = static_cast<std::size_t>(bits / 8);
    if (full.compare(0, whole, value, 0, whole) != 0) return false;
    if (whole == bytes) return true;
    // Keeps the high bits of the last byte. With 129 bits, 129 % 8 is 1, 0xFF00 >> 1 is 0x7F80,
    // and its low byte 0x80 selects just the top bit; the other seven bits of that byte may
    // differ.
    const unsigned mask = (0xFF00u >> (bits % 8)) & 0xFFu;
    return ((static_cast<unsigned char>(full[whole]) ^ static_cast<unsigned char>(value[whole])) & mask) == 0;
}

// Tells references to parts of the signature itself from references to outside content. The signer
// puts off digesting such a part until it has been written, and the verifier looks it up inside
// the signature element.
bool IsObjectType(const std::u16string& type) {
    return type == u"http://www.w3.org/2000/09/xmldsig#Object" || type == u"http://www.w3.org/2000/09/xmldsig#Manifest" ||
           type == u"http://www.w3.org/2000/09/xmldsig#SignatureProperties" ||
           type == u"http://www.w3.org/2000/02/xmldsig#SignatureProperty";
}

// A view, not a copy: the string has to outlive the call that uses the span.
std::span<const std::uint8_t> Span(const std::string& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

std::string FromBytes(const crypto::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Canonical UTF-8 octets of SignedInfo where it stands in its document.
std::string CanonicalSignedInfo(TElXMLDOMElement* signedInfo, TElXMLCanonicalizationMethod method) {
    return ToUtf8(GetXML(signedInfo, method, nullptr));
}

// Forgets the elements that the chain's transforms remember from an earlier write: those may be
// gone with an earlier signature.
void ForgetWrittenElements(TElXMLReference& reference) {
    // The reference and its chain are cleared as well as the single transforms, since each of them
    // can hold such an element.
    reference.SetXMLElement(nullptr);
    TElXMLTransformChain& chain = reference.TransformChain();
    chain.SetXMLElement(nullptr);
    for (int i = 0; i < chain.Count(); ++i) chain.Items(i)->SetXMLElement(nullptr);
}

// Names a reference in error messages. A URI that is present but empty shows as URI "", while a
// reference without a URI is named by its place counted from one, so index 0 gives #1.
std::string DescribeReference(const TElXMLReference& reference, int index) {
    std::string name;
    if (reference.URIPresent) name.append("URI \"").append(ToUtf8(reference.URI)).append("\"");
    else name.append("#").append(std::to_string(index + 1));
    return name;
}

}  // namespace

// A value outside the table gives an empty string, which PrepareSignature takes as an unsupported
// method.
std::u16string SignatureMethodURI(TElXMLSignatureMethod method) {
    int i = static_cast<int>(method);
    return i >= 0 && i < kSignatureMethodCount ? kSignatureMethods[i].uri : u"";
}

std::u16string MACMethodURI(TElXMLMACMethod method) {
    int i = static_cast<int>(method);
    return i >= 0 && i < kMacMethodCount ? kMacMethods[i].uri : u"";
}

// The length is in bits; a value outside the table gives 0, which the signature method structure
// treats as absent.
int MACOutputLength(TElXMLMACMethod method) {
    int i = static_cast<int>(method);
    return i >= 0 && i < kMacMethodCount ? kMacMethods[i].outputLength : 0;
}

// --- processor --------------------------------------------------------------------------------------

TElXMLSigProcessor::TElXMLSigProcessor(TElComponent* owner) : TElXMLProcessor(owner) {}

// The reference list may be lent by the caller, so SignedInfo lets go of it before the structure
// is destroyed.
TElXMLSigProcessor::~TElXMLSigProcessor() {
    if (FSignature) FSignature->SignedInfo().DetachReferences();
}

// Creates the structure on first use, so after DiscardSignature or ForgetSignature the next call
// starts with an empty one.
TElXMLSignature& TElXMLSigProcessor::SignatureData() {
    if (!FSignature) FSignature = std::make_unique<TElXMLSignature>();
    return *FSignature;
}

// Detaches a lent reference list first, as the destructor does. The signed bytes go too, because
// they belong to the signature being dropped.
void TElXMLSigProcessor::DiscardSignature() {
    if (FSignature) FSignature->SignedInfo().DetachReferences();
    FSignature.reset();
    FSignedBytes.clear();
}

// Fills FKeyMaterial from KeyData or, when checking without KeyData, from the key the signature
// carries in its KeyInfo. The material is reset first and each refusal returns before a field is
// set, so after false it is in its default state and callers can rely on its kind.
bool TElXMLSigProcessor::SelectKeyMaterial(bool needPrivateKey) {
    FKeyMaterial = TElXMLKeyMaterial();
    TElXMLKeyInfoData* data = KeyData;
    if (data == nullptr) {
        // Signing needs a key handed in by the caller; KeyInfo is consulted just for checking.
        if (needPrivateKey || !FSignature || !FSignature->HasKeyInfo()) return false;
        TElXMLKeyInfo& keyInfo = FSignature->KeyInfo();
        // Two passes, so that a certificate wins over a bare RSA or DSA key wherever they stand in
        // KeyInfo. Within a pass the first usable item is taken.
        for (int i = 0; i < keyInfo.Count() && data == nullptr; ++i) {
            auto* x509 = dynamic_cast<TElXMLKeyInfoX509Data*>(keyInfo.Item(i));
            if (x509 != nullptr && x509->ChosenCertificate() != nullptr) data = x509;
        }
        for (int i = 0; i < keyInfo.Count() && data == nullptr; ++i) {
            auto* rsa = dynamic_cast<TElXMLKeyInfoRSAData*>(keyInfo.Item(i));
            auto* dsa = dynamic_cast<TElXMLKeyInfoDSAData*>(keyInfo.Item(i));
            if (rsa != nullptr && rsa->HasKey()) data = rsa;
            if (dsa != nullptr && dsa->HasKey()) data = dsa;
        }
        if (data == nullptr) return false;
    }
    if (auto* rsa = dynamic_cast<TElXMLKeyInfoRSAData*>(data)) {
        if (needPrivateKey && (!rsa->PrivateKey || !rsa->PrivateKey->IsRsa())) return false;
        FKeyMaterial.kind = TElXMLKeyMaterial::RSA;
        FKeyMaterial.modulus = rsa->Modulus;
        FKeyMaterial.exponent = rsa->Exponent;
        FKeyMaterial.privateKey = rsa->PrivateKey;
        return true;
    }
    if (dynamic_cast<TElXMLKeyInfoDSAData*>(data) != nullptr) {
        if (needPrivateKey) return false;  // DSA keys are only read here; this build signs with RSA
        FKeyMaterial.kind = TElXMLKeyMaterial::DSA;
        return true;
    }
    if (auto* x509 = dynamic_cast<TElXMLKeyInfoX509Data*>(data)) {
        const crypto::Certificate* certificate = x509->ChosenCertificate();
        if (certificate == nullptr) return false;
        if (needPrivateKey && !x509->PrivateKey) return false;
        switch (certificate->PublicKeyAlgorithm()) {
            case crypto::KeyAlgorithm::RSA:
                // A private key of another kind cannot belong to an RSA certificate, so the pair
                // is refused even when no private key is asked for.
                if (x509->PrivateKey && !x509->PrivateKey->IsRsa()) return false;
                FKeyMaterial.kind = TElXMLKeyMaterial::RSA;
                break;
            case crypto::KeyAlgorithm::DSA:
                if (needPrivateKey) return false;
                FKeyMaterial.kind = TElXMLKeyMaterial::DSA;
                break;
            default: return false;
        }
        // Modulus and exponent stay unset on this path; ValidateSignature therefore looks for the
        // certificate before it turns to the bare numbers.
        FKeyMaterial.certificate = *certificate;
        FKeyMaterial.privateKey = x509->PrivateKey;
        return true;
    }
    // needPrivateKey is not looked at here, so a symmetric key is accepted even for an RSA method.
    // CheckKeyAgainstMethod refuses that pair later by its kind.
    if (auto* symmetric = dynamic_cast<TElXMLKeyInfoSymmetricData*>(data)) {
        FKeyMaterial.kind = TElXMLKeyMaterial::HMAC;
        FKeyMaterial.hmacKey = symmetric->Key;
        return true;
    }
    return false;
}

// --- signer -------------------------------------------------------------------------------------------

TElXMLSigner::TElXMLSigner(TElComponent* owner) : TElXMLSigProcessor(owner) {}

TElXMLSigner::~TElXMLSigner() {
    // The written signature belongs to its document; the structures go with the signer.
    DiscardSignature();
}

// SignedInfo is signed in canonical form, so "none" is refused here and the previously set method
// stays in force.
void TElXMLSigner::SetCanonicalizationMethod(TElXMLCanonicalizationMethod method) {
    if (method == xcmNone) throw EElXMLSecurityError(kMsgNoCanonicalization);
    FCanonicalizationMethod = method;
}

// Digests the references whose targets exist before the signature is written. One that points to a
// part of the signature and has neither data nor a node is left out, as its element does not exist
// yet; WriteSignature digests it later. Remembered elements are cleared for both kinds.
void TElXMLSigner::ComputeReferenceDigests() {
    if (References == nullptr) return;
    for (int i = 0; i < References->Count(); ++i) {
        TElXMLReference* reference = References->Item(i);
        ForgetWrittenElements(*reference);
        if (!reference->TargetData.empty() || reference->TargetNode != nullptr || !IsObjectType(reference->Type)) {
            reference->ComputeDigest();
        }
    }
}

// Builds a new signature structure from the signer's settings. It has to run before
// WriteSignature, which takes the reference list and the key material set here. Missing key data,
// an unknown method or a key that does not suit the method throws before the document is touched.
void TElXMLSigner::PrepareSignature() {
    DiscardSignature();
    if (KeyData == nullptr) throw EElXMLSecurityError(kMsgNoKeyData);
    TElXMLSignature& signature = SignatureData();
    TElXMLSignedInfo& signedInfo = signature.SignedInfo();
    signedInfo.CanonicalizationMethod = CanonicalizationURI(FCanonicalizationMethod);
    signature.Compliance = SignatureCompliance;
    // An empty prefix list means that no namespace declarations are taken from it.
    if (SignatureCompliance == xscEBICS) signature.NamespacePrefixes.clear();
    if (SignatureMethodType == xmtMAC) {
        std::u16string uri = MACMethodURI(MACMethod);
        if (uri.empty()) throw EElXMLSecurityError(kMsgHmacNotSupported);
        signedInfo.SignatureMethod().Algorithm = uri;
        // The length written is the full hash, for example 256 for hmac-sha256, so SameKeyedHash
        // later compares all 32 bytes.
        signedInfo.SignatureMethod().HMACOutputLength = MACOutputLength(MACMethod);
    } else {
        std::u16string uri = SignatureMethodURI(SignatureMethod);
        if (uri.empty()) throw EElXMLSecurityError(kMsgSignatureMethodNotSupported);
        signedInfo.SignatureMethod().Algorithm = uri;
    }
    // The list is lent, not copied: digests computed during WriteSignature show up in the caller's
    // references. Without a list SignedInfo makes an empty one of its own.
    signedInfo.SetReferences(References);
    // The result is not tested here, because a refusal leaves the key material without a usable
    // kind and the next call turns that into a message that fits the method.
    SelectKeyMaterial(SignatureMethodType == xmtSig);
    CheckKeyAgainstMethod();
    if (IncludeKey) signature.KeyInfo().SetKeyData(KeyData);
    // The key name is set whether or not the key itself is included.
    signature.KeyInfo().KeyName = KeyName;
}

// Judges the method by the kind that SelectKeyMaterial has found, so it has to run after it. For
// keyed hashes it looks at KeyData directly.
void TElXMLSigner::CheckKeyAgainstMethod() {
    if (SignatureMethodType == xmtMAC) {
        if (dynamic_cast<TElXMLKeyInfoSymmetricData*>(KeyData) == nullptr) throw EElXMLSecurityError(kMsgHmacKeyExpected);
        if (MACMethodURI(MACMethod).empty()) throw EElXMLSecurityError(kMsgHmacNotSupported);
        return;
    }
    if (IsRsaMethod(SignatureMethod)) {
        // A certificate of the right kind whose private key is missing gets its own message.
        auto* x509 = dynamic_cast<TElXMLKeyInfoX509Data*>(KeyData);
        // SelectKeyMaterial refuses such a certificate for signing and leaves no kind, so without
        // this test the caller would be told that an RSA key is expected although one was given.
        if (x509 != nullptr && !x509->PrivateKey && x509->ChosenCertificate() != nullptr &&
            x509->ChosenCertificate()->PublicKeyAlgorithm() == crypto::KeyAlgorithm::RSA) {
            throw EElXMLSecurityError(kMsgNoPrivateKey);
        }
        if (FKeyMaterial.kind != TElXMLKeyMaterial::RSA) throw EElXMLSecurityError(kMsgRsaKeyExpected);
        return;
    }
    // When a private key is asked for, SelectKeyMaterial does not yield DSA material, so in
    // PrepareSignature this method ends with the error below.
    if (SignatureMethod == xsmDSS) {
        if (FKeyMaterial.kind != TElXMLKeyMaterial::DSA) throw EElXMLSecurityError(kMsgDsaKeyExpected);
        return;
    }
    throw EElXMLSecurityError(kMsgMethodNotForCertificate);
}

// Signs the canonical SignedInfo bytes and stores the raw result in the signature structure;
// WriteSignature then writes it to the tree. The value is stored last, so a failure leaves the
// earlier one in place.
void TElXMLSigner::ComputeSignatureValue(const std::string& bytes) {
    std::string value;
    try {
        if (SignatureMethodType == xmtMAC) {
            auto* symmetric = dynamic_cast<TElXMLKeyInfoSymmetricData*>(KeyData);
            if (symmetric == nullptr) throw EElXMLSecurityError(kMsgHmacKeyExpected);
            // The table is indexed without a range check here; PrepareSignature has already
            // refused a MACMethod outside it. For RSA, the range test in IsRsaMethod does the same
            // job.
            value = FromBytes(crypto::Hmac(kMacMethods[MACMethod].hash, Span(symmetric->Key), Span(bytes)));
        } else if (IsRsaMethod(SignatureMethod)) {
            if (FKeyMaterial.kind != TElXMLKeyMaterial::RSA || !FKeyMaterial.privateKey) {
                throw EElXMLSecurityError(kMsgRsaKeyExpected);
            }
            value = FromBytes(FKeyMaterial.privateKey->SignRsaPkcs1(kSignatureMethods[SignatureMethod].hash, Span(bytes)));
        } else {
            if (FKeyMaterial.kind != TElXMLKeyMaterial::DSA) throw EElXMLSecurityError(kMsgDsaKeyExpected);
            throw EElXMLSecurityError("DSA signing is not supported.");
        }
    } catch (const crypto::CryptoError& e) {
        throw EElXMLSecurityError(e.what());
    }
    SignatureData().SignatureValue().Value = value;
}

// Looks at the direct children of the holder that are Signature elements in the XML signature
// namespace. Deeper signatures and AuthSignature elements stay. The result tells the caller
// whether digests have to be taken again.
bool TElXMLSigner::RemoveOldSignatures(TElXMLDOMElement* holder) {
    bool removed = false;
    TElXMLDOMNode* child = holder->FirstChild();
    while (child != nullptr) {
        // Read before the removal, since a removed child no longer leads to its siblings.
        TElXMLDOMNode* next = child->NextSibling();
        if (child->NodeType() == ntElement && child->LocalName() == u"Signature" && child->NamespaceURI() == kDsigNs) {
            holder->RemoveChild(child);
            removed = true;
        }
        child = next;
    }
    return removed;
}

// Places the signature, then fills it from the inside out: reference digests first, then the value
// over SignedInfo, because the value covers the digests. Hands back the signature element when it
// makes its own document or envelopes the node; otherwise it hands back the node it was given.
TElXMLDOMNode* TElXMLSigner::WriteSignature(TElXMLDOMNode* node) {
    TElXMLSignature& signature = SignatureData();
    std::unique_ptr<TElXMLFormatter> ownFormatter;
    if (OnFormatElement || OnFormatText) ownFormatter = std::make_unique<TElXMLFormatter>(OnFormatElement, OnFormatText);
    TElXMLCustomFormatter* formatter = ownFormatter.get();
    TElXMLDOMDocument* document = nullptr;
    if (node == nullptr) {
        if (SignatureType != xstDetached) throw EElXMLSecurityError(kMsgNoXmlElement);
        // The element handed back lives in this document, which the signer holds on to.
        FOwnDocument = std::make_unique<TElXMLDOMDocument>();
        document = FOwnDocument.get();
    } else {
        document = sig::DocumentOf(node);
    }
    auto writeElement = [&]() -> std::unique_ptr<TElXMLDOMElement> {
        if (formatter != nullptr) {
            return std::unique_ptr<TElXMLDOMElement>(formatter->AppendStructure(nullptr, &signature, document));
        }
        return signature.WriteElement(document, nullptr);
    };

    TElXMLDOMElement* signatureElement = nullptr;
    TElXMLDOMNode* handedBack = node;
    if (node == nullptr) {
        signatureElement = document->AppendChild(writeElement());
        handedBack = signatureElement;
    } else if (SignatureType == xstEnveloping) {
        if (node->NodeType() == ntDocument) throw EElXMLSecurityError(kMsgInvalidXmlElement);
        auto object = std::make_unique<TElXMLObject>();
        TElXMLObjectItem item;
        // A deep copy, because the original stays in its tree until the finished signature takes
        // its place.
        item.Node = node->CloneNode(true);
        object->Items.push_back(std::move(item));
        TElXMLObjectList& objects = signature.Objects();
        // The object is in the list just while the element is being written. It is taken out on
        // success and on failure alike, so a later write does not envelope the same content again.
        int index = objects.Add(std::move(object));
        std::unique_ptr<TElXMLDOMElement> written;
        try {
            written = writeElement();
        } catch (...) {
            objects.Delete(index);
            throw;
        }
        objects.Delete(index);
        if (TElXMLDOMNode* parent = node->ParentNode()) {
            signatureElement = parent->ReplaceChild(std::move(written), node);
        } else {
            signatureElement = written.release();  // free element: the caller owns it now
        }
        handedBack = signatureElement;
    } else {
        TElXMLDOMNode* holder = node;
        // A document node cannot take the signature beside its root element, so the root becomes
        // the holder.
        if (node->NodeType() == ntDocument) {
            holder = document->DocumentElement();
            if (holder == nullptr) throw EElXMLSecurityError(kMsgInvalidXmlElement);
        }
        if (SignatureType == xstEnveloped && holder->NodeType() == ntElement &&
            RemoveOldSignatures(static_cast<TElXMLDOMElement*>(holder))) {
            // The digests were taken with the old signature inside: take them again without it.
            ComputeReferenceDigests();
        }
        std::unique_ptr<TElXMLDOMElement> written = writeElement();
        TElXMLDOMNode* last = holder->LastChild();
        // Finds out whether the holder ends in blank text, such as the line break before its
        // closing tag. The signature then goes ahead of that text, so the closing tag keeps its
        // indentation. An empty text node counts as blank.
        bool blankLast = false;
        if (last != nullptr && last->NodeType() == ntText) {
            blankLast = true;
            for (char16_t c : last->GetNodeValue()) blankLast = blankLast && c <= u' ';
        }
        signatureElement = blankLast ? holder->InsertBefore(std::move(written), last) : holder->AppendChild(std::move(written));
    }

    TElXMLDOMElement* signedInfoElement = FindSigChild(signatureElement, u"SignedInfo");
    if (signedInfoElement == nullptr) return handedBack;

    std::vector<std::string> failures;
    TElXMLReferenceList& references = signature.SignedInfo().References();
    // Second digest pass, now that the signature element exists. It handles references without a
    // digest and those whose id lies inside the signature; a digest already taken from outside
    // content is kept. Problems are collected, so that one message can name several references.
    for (int i = 0; i < references.Count(); ++i) {
        TElXMLReference* reference = references.Item(i);
        try {
            std::u16string id;
            try {
                id = ExtractIdFromURI(reference->URI);
            } catch (const EElXMLError&) {
                if (!reference->DigestValue.empty()) continue;  // digested from its own data
                throw;
            }
            TElXMLDOMElement* inside = id.empty() ? nullptr : FindElementById(signatureElement, id);
            // A target inside the signature is digested again even if it has a digest, since that
            // one was taken before the element was written.
            if (!reference->DigestValue.empty() && inside == nullptr) continue;
            reference->TargetNode = inside;
            // Taken before the rewrite, after which the reference may remember its new element
            // instead of the one to be replaced.
            TElXMLDOMElement* old = reference->XMLElement();
            reference->ComputeDigest();
            std::unique_ptr<TElXMLDOMElement> fresh;
            if (formatter != nullptr) {
                // The reference is written on its own, so the formatter is first told the path to
                // it and can format it as a child of SignedInfo.
                formatter->EnterNode(signatureElement);
                formatter->EnterNode(signedInfoElement);
                fresh.reset(formatter->AppendStructure(nullptr, reference, document));
                formatter->ResetPath();
            } else {
                fresh = reference->WriteElement(document, nullptr);
            }
            // Replacing in place keeps the order of the references the same in the tree and in the
            // list.
            if (old != nullptr && old->ParentNode() == signedInfoElement) {
                signedInfoElement->ReplaceChild(std::move(fresh), old);
            } else {
                signedInfoElement->AppendChild(std::move(fresh));
            }
        } catch (const EElException& e) {
            failures.push_back(DescribeReference(*reference, i) + " (" + e.Message() + ")");
        }
    }
    for (int i = 0; i < references.Count(); ++i) {
        // Catches a digest that stayed empty without an exception. As it requires an empty failure
        // list, it reports just the first such reference, and none when real errors were found.
        if (references.Item(i)->DigestValue.empty() && failures.empty()) {
            failures.push_back(DescribeReference(*references.Item(i), i) + " (" + kMsgReferenceRequireContext + ")");
        }
    }
    if (!failures.empty()) {
        std::string message = "Reference digest failed:";
        for (const std::string& f : failures) message += " " + f;
        throw EElXMLSecurityError(message);
    }

    // Has to come after the last change to SignedInfo and with the element in its final place: the
    // digests are part of these bytes, and canonical form can take in namespaces declared on
    // ancestors.
    FSignedBytes = CanonicalSignedInfo(signedInfoElement, FCanonicalizationMethod);
    ComputeSignatureValue(FSignedBytes);
    TElXMLSignatureValue& value = signature.SignatureValue();
    TElXMLDOMElement* oldValue = FindSigChild(signatureElement, u"SignatureValue");
    std::unique_ptr<TElXMLDOMElement> freshValue;
    if (formatter != nullptr) {
        formatter->EnterNode(nullptr);
        formatter->EnterNode(signatureElement);
        freshValue = value.WriteElement(document, formatter);
        formatter->ResetPath();
    } else {
        freshValue = value.WriteElement(document, nullptr);
    }
    // SignatureValue stands outside SignedInfo, so exchanging it does not alter the bytes just
    // signed. If there is none yet, it goes directly after SignedInfo, where the XML signature
    // schema expects it.
    if (oldValue != nullptr) {
        signatureElement->ReplaceChild(std::move(freshValue), oldValue);
    } else {
        signatureElement->InsertBefore(std::move(freshValue), signedInfoElement->NextSibling());
    }
    return handedBack;
}

// --- verifier -------------------------------------------------------------------------------------------

TElXMLVerifier::TElXMLVerifier(TElComponent* owner) : TElXMLSigProcessor(owner) {}

TElXMLVerifier::~TElXMLVerifier() { ForgetSignature(); }

// Gives null until a load has fully succeeded, because the element is remembered as the last step
// of loading.
TElXMLReferenceList* TElXMLVerifier::LoadedReferences() {
    if (FSignatureElement == nullptr) return nullptr;
    return &SignatureData().SignedInfo().References();
}

// Drops all that came from the loaded signature. References points into the structure freed at the
// end, so it is cleared as well. KeyData and the method fields keep their last values.
void TElXMLVerifier::ForgetSignature() {
    References = nullptr;
    KeyName.clear();
    FSignedBytes.clear();
    FSignatureElement = nullptr;
    PlacementFlags = 0;
    FSignature.reset();
}

// Accepts the signature element itself or an element that contains one; in the latter case a
// Signature is preferred to an EBICS AuthSignature. Reads the structure, the signed bytes, the
// method and the placement. Any exception while reading forgets the partial state and is passed
// on, so a signature is either loaded completely or not at all.
void TElXMLVerifier::LoadSignatureElement(TElXMLDOMElement* element) {
    ForgetSignature();
    if (element == nullptr) throw EElXMLSecurityError(kMsgNoXmlElement);
    TElXMLDOMElement* signatureElement = element;
    bool isAuth = element->LocalName() == u"AuthSignature" && element->NamespaceURI() == kEbicsH003Namespace;
    if (!sig::IsSigElement(element, u"Signature") && !isAuth) {
        signatureElement = FindElementNS(element, u"Signature", kDsigNs);
        if (signatureElement == nullptr) signatureElement = FindElementNS(element, u"AuthSignature", kEbicsH003Namespace);
        if (signatureElement == nullptr) throw EElXMLSecurityError(kMsgInvalidXmlElement);
    }
    try {
        TElXMLSignature& signature = SignatureData();
        signature.ReadElement(signatureElement);
        CanonicalizationMethod = CanonicalizationFromURI(signature.SignedInfo().CanonicalizationMethod);
        SignatureCompliance = signature.Compliance;
        if (TElXMLDOMElement* signedInfo = FindSigChild(signatureElement, u"SignedInfo")) {
            // Taken from the element as it stands in the document, not from a rewritten structure,
            // since the value was made over exactly that form. ValidateSignature uses these stored
            // bytes, so later changes to the tree do not reach it.
            FSignedBytes = CanonicalSignedInfo(signedInfo, CanonicalizationMethod);
        }
        const std::u16string& algorithm = signature.SignedInfo().SignatureMethod().Algorithm;
        bool known = false;
        for (int i = 0; i < kSignatureMethodCount && !known; ++i) {
            if (algorithm == kSignatureMethods[i].uri) {
                SignatureMethodType = xmtSig;
                SignatureMethod = static_cast<TElXMLSignatureMethod>(i);
                known = true;
            }
        }
        for (int i = 0; i < kMacMethodCount && !known; ++i) {
            if (algorithm == kMacMethods[i].uri) {
                SignatureMethodType = xmtMAC;
                MACMethod = static_cast<TElXMLMACMethod>(i);
                known = true;
            }
        }
        // Being known here means that the identifier is in one of the tables. A DSA signature
        // therefore loads, although ValidateSignature refuses it.
        if (!known) throw EElXMLSecurityError(kMsgUnsupportedSignatureAlgorithm);
        KeyName = signature.HasKeyInfo() ? signature.KeyInfo().KeyName : std::u16string();
        TElXMLReferenceList& references = signature.SignedInfo().References();
        bool local = false;
        int flags = 0;
        for (int i = 0; i < references.Count(); ++i) {
            TElXMLReference* reference = references.Item(i);
            // References to other documents say nothing about placement. If there are no others,
            // local stays false and the signature counts as detached.
            if (!reference->URI.empty() && reference->URI[0] != u'#') continue;
            local = true;
            std::u16string id;
            try {
                id = ExtractIdFromURI(reference->URI);
            } catch (const EElXMLError&) {
                continue;
            }
            // A reference to a part of the signature is bound to its element here and sets no
            // flag. The search is limited to the signature element, so the same id elsewhere in
            // the document is not picked up at this point. If nothing is found, ValidateReferences
            // searches the whole document.
            if (!id.empty() && IsObjectType(reference->Type)) {
                reference->TargetNode = FindElementById(signatureElement, id);
            } else if (!id.empty() && FindElementById(signatureElement, id) != nullptr) {
                flags |= xspEnveloping;
            } else {
                // An empty URI, or an id not found inside the signature, points to the surrounding
                // document. References "#a", found inside, and "" together set both flags.
                flags |= xspEnveloped;
            }
        }
        PlacementFlags = local ? flags : xspDetached;
        References = &references;
    } catch (...) {
        ForgetSignature();
        throw;
    }
    FSignatureElement = signatureElement;
}

// Removes the loaded signature from its tree and puts enveloped content in its place. A signature
// without a parent is left as it is, and just the loaded state is forgotten.
void TElXMLVerifier::DetachSignature() {
    if (FSignatureElement == nullptr) throw EElXMLSecurityError(kMsgSignatureNotLoaded);
    TElXMLDOMNode* parent = FSignatureElement->ParentNode();
    // A signature that is the document element leaves its place to exactly one element (the
    // object it envelopes), else the document would be left without one.
    const bool topLevel = parent != nullptr && parent->NodeType() == ntDocument;
    auto fitsTopLevel = [](const TElXMLDOMNode* n) {
        return n->NodeType() == ntElement || n->NodeType() == ntComment || n->NodeType() == ntProcessingInstruction;
    };
    if (topLevel) {
        int elements = 0;
        // Only an enveloping signature has content to leave behind. For the others the count stays
        // 0, so removing a document element is refused before anything has changed.
        if (PlacementFlags & xspEnveloping) {
            TElXMLObjectList& objects = SignatureData().Objects();
            for (int i = 0; i < objects.Count(); ++i)
                for (TElXMLObjectItem& item : objects.Item(i)->Items)
                    if (item.Node && item.Node->NodeType() == ntElement) ++elements;
        }
        if (elements != 1) throw EElXMLSecurityError(kMsgSignatureIsDocumentElement);
    }
    if (parent != nullptr) {
        if (PlacementFlags & xspEnveloping) {
            TElXMLObjectList& objects = SignatureData().Objects();
            for (int i = 0; i < objects.Count(); ++i) {
                for (TElXMLObjectItem& item : objects.Item(i)->Items) {
                    // Items that are not plain nodes, such as manifests or nested signatures, are
                    // not moved. At top level text is left out as well, because a document cannot
                    // hold it beside its root.
                    if (!item.Node || (topLevel && !fitsTopLevel(item.Node.get()))) continue;
                    const std::u16string& name = item.Node->LocalName();
                    // These XAdES elements describe the signature rather than the signed content,
                    // so they go away with it.
                    if (item.Node->NodeType() == ntElement &&
                        (name == u"QualifyingProperties" || name == u"QualifyingPropertiesReferences")) {
                        continue;
                    }
                    // Copies are inserted because the structure owns the originals and is freed
                    // below. Inserting each one ahead of the signature keeps their order.
                    parent->InsertBefore(item.Node->CloneNode(true), FSignatureElement);
                }
            }
        }
        parent->RemoveChild(FSignatureElement);
    }
    // The structures keep observers of the removed elements: forget them with it.
    ForgetSignature();
}

// Computes each digest anew and compares it with the one that was read. It goes on after a failure
// so that the optional list can name them all; with no references the result is true. It does not
// check the signature value.
bool TElXMLVerifier::ValidateReferences(std::vector<std::string>* failures) {
    if (FSignatureElement == nullptr) throw EElXMLSecurityError(kMsgSignatureNotLoaded);
    bool valid = true;
    TElXMLDOMDocument* document = sig::DocumentOf(FSignatureElement);
    TElXMLReferenceList& references = SignatureData().SignedInfo().References();
    auto fail = [&](const TElXMLReference& reference, int index, const std::string& why) {
        valid = false;
        if (failures != nullptr) failures->push_back(DescribeReference(reference, index) + " (" + why + ")");
    };
    for (int i = 0; i < references.Count(); ++i) {
        TElXMLReference* reference = references.Item(i);
        // ComputeDigest overwrites DigestValue, so the value read is kept here and put back at the
        // end of the round. That way a second call compares with the same value.
        std::string expected = reference->DigestValue;
        TElXMLDOMNode* target = reference->TargetNode;
        try {
            if (target == nullptr) {
                std::u16string id = ExtractIdFromURI(reference->URI);
                // An empty id stands for the whole document, taken from its root element. A URI
                // that ExtractIdFromURI refuses is reported as a failure unless a target node has
                // been set beforehand.
                target = id.empty() ? static_cast<TElXMLDOMNode*>(document->DocumentElement())
                                    : FindElementById(document->DocumentElement(), id);
            }
            if (target == nullptr) {
                fail(*reference, i, "target not found");
                continue;
            }
            reference->TargetNode = target;
            reference->ComputeDigest();
            if (reference->DigestValue != expected) fail(*reference, i, "digest mismatch");
        } catch (const EElException& e) {
            fail(*reference, i, e.Message());
        }
        reference->DigestValue = expected;
    }
    return valid;
}

// Checks the value over the SignedInfo bytes kept at loading. It says nothing about the referenced
// content, so a full check needs ValidateReferences too. False means that the value does not
// match; a missing or unsuitable key, or a refused hash length, throws instead.
bool TElXMLVerifier::ValidateSignature() {
    if (FSignatureElement == nullptr) throw EElXMLSecurityError(kMsgSignatureNotLoaded);
    const std::string& value = SignatureData().SignatureValue().Value;
    try {
        if (SignatureMethodType == xmtMAC) {
            auto* symmetric = dynamic_cast<TElXMLKeyInfoSymmetricData*>(KeyData);
            if (symmetric == nullptr) throw EElXMLSecurityError(kMsgHmacKeyExpected);
            // The key for a keyed hash has to come from KeyData, as it cannot be read from the
            // signature. An absent length is passed on as 0 or less and asks for the whole hash.
            return SameKeyedHash(FromBytes(crypto::Hmac(kMacMethods[MACMethod].hash, Span(symmetric->Key), Span(FSignedBytes))),
                                 value, SignatureData().SignedInfo().SignatureMethod().HMACOutputLength);
        }
        // The order matters: SelectKeyMaterial fills the key material that the last test reads.
        // KeyData, if set, is used in preference to the key in the signature.
        if (!IsRsaMethod(SignatureMethod) || !SelectKeyMaterial(false) || FKeyMaterial.kind != TElXMLKeyMaterial::RSA) {
            throw EElXMLSecurityError(kMsgRsaKeyExpected);
        }
        crypto::DigestAlgorithm hash = kSignatureMethods[SignatureMethod].hash;
        if (FKeyMaterial.certificate) return crypto::VerifyRsaPkcs1(*FKeyMaterial.certificate, hash, Span(FSignedBytes), Span(value));
        return crypto::VerifyRsaPkcs1(Span(FKeyMaterial.modulus), Span(FKeyMaterial.exponent), hash, Span(FSignedBytes),
                                      Span(value));
    } catch (const crypto::CryptoError& e) {
        throw EElXMLSecurityError(e.what());
    }
}

}  // namespace esocial::engine

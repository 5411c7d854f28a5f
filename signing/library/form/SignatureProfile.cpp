#include "form/SignatureProfile.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "Drivers.h"
#include "BcXMLDOM.h"
#include "ByteRelay.h"
#include "BcXMLKeyInfo.h"
#include "BcXMLReference.h"
#include "BcXMLSigner.h"
#include "XmlBase64.h"
#include "XmlByteCanonical.h"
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

std::unique_ptr<TBcXMLKeyInfoX509Data> signingKey(const esocial::crypto::Certificate& certificate,
                                                  std::shared_ptr<esocial::crypto::PrivateKey> key) {
    auto keyData = std::make_unique<TBcXMLKeyInfoX509Data>();
    setCertificate(*keyData, certificate, std::move(key));
    return keyData;
}

void signWithKey(TfrmMain& form, const esocial::crypto::Certificate& certificate,
                 std::shared_ptr<esocial::crypto::PrivateKey> key) {
    checkSignable(form);
    sign(form, signingKey(certificate, std::move(key)).get());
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

// Whether the one signature in `document`'s element is the one this library writes and verifies
// with `signer`, the document's canonical form having the digest `computed` (worked out as it was
// read): digest and signature value.
bool signatureVerifies(TBcXMLDOMDocument& document, const std::string& computed, const esocial::crypto::Certificate& signer) {
    TBcXMLVerifier verifier;
    TBcXMLKeyInfoX509Data known;
    loadSignature(verifier, known, onlySignature(document), &signer);
    if (!isWholeDocumentReference(verifier)) return false;
    return verifier.LoadedReferences()->Item(0)->DigestValue == computed && verifier.ValidateSignature();
}

// The check made while the bytes are read: each part of the document is canonicalised into the
// digest as soon as it is read and then dropped, so no second tree of the document is built;
// only the signature stays. True when the signature the library writes is there and verifies
// (digest and signature value); false when the bytes hold anything else, and the whole-tree
// check then decides and says why.
// `load` reads the bytes into the document given, with the watcher given.
template <typename Load>
bool verifiedWhileReading(const Load& load, const esocial::crypto::Certificate& signer) {
    TBcXMLDOMDocument document;
    TBcXMLDigestSink digest(xdmSHA256);
    TBcXMLCanonicalReader reader(digest, isSignature);
    load(document, reader);
    reader.Finish(&document);
    return signatureVerifies(document, digest.Finish(), signer);
}

// The signature where it stands once the canonicalizer of bytes is through: inside its document
// element's start and end tags as they are written, so that what its signed information inherits
// is there when it is read on its own.
std::string signatureStanding(const TBcXMLByteCanonicalizer& canonical) {
    std::string standing(canonical.RootStartTag());
    standing += canonical.SignatureBytes();
    standing += "</";
    standing += canonical.RootName();
    standing += '>';
    return standing;
}

// The check made on the bytes themselves, without the parser: their canonical form is worked out
// as they are read (TBcXMLByteCanonicalizer) and the signature is then read on its own. None when
// the bytes are not of the plain form that reads (the check with the parser decides then).
// `feed` hands the canonicalizer the bytes and, once it is done, the signature where it stands.
template <typename Feed>
std::optional<bool> verifiedOnTheBytes(const Feed& feed, const esocial::crypto::Certificate& signer) {
    TBcXMLDigestSink digest(xdmSHA256);
    TBcXMLByteCanonicalizer canonical(digest);
    std::string standing;
    if (!feed(canonical, standing)) return std::nullopt;
    TBcXMLDOMDocument document;
    document.LoadFromBytes(standing, u"utf-8", true);
    return signatureVerifies(document, digest.Finish(), signer);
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
            const auto whole = [&](TBcXMLByteCanonicalizer& canonical, std::string& standing) {
                if (canonical.Feed(bytes, true) != TBcXMLByteCanonicalizer::TStep::Done) return false;
                standing = signatureStanding(canonical);
                return true;
            };
            const std::optional<bool> onTheBytes = verifiedOnTheBytes(whole, *signer);
            if (onTheBytes == true) return SignedOutputCheck::OnTheBytes;
            const auto load = [&](TBcXMLDOMDocument& document, TBcXMLCanonicalReader& reader) {
                document.LoadFromBytes(bytes, u"utf-8", true, &reader);
            };
            // A document read on its bytes that does not verify goes to the check over the tree.
            if (!onTheBytes && verifiedWhileReading(load, *signer)) return SignedOutputCheck::WhileReading;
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
    std::unique_ptr<TBcXMLKeyInfoX509Data> key;
    if (!chooseSigningKey(form, key)) return false;
    sign(form, key.get());
    return true;
}

KeyLookAhead::KeyLookAhead(std::size_t documentBytes) : row_(certificateRow()) {
    if (documentBytes < kCheckBesideFrom) return;
    try {
        thread_ = std::thread([this] {
            try {
                bool asked = false;
                auto store = esocial::crypto::CertStore::Open([&asked](const esocial::crypto::PasswordRequest&) {
                    asked = true;  // a question for the user: left to chooseSigningKey
                    return std::optional<std::string>();
                });
                const std::optional<int> known = cd::knownCertificateRow(store, row_);
                if (asked || !known || *known < 0) return;
                const auto index = static_cast<std::size_t>(*known);
                std::shared_ptr<esocial::crypto::PrivateKey> privateKey = store.PrivateKeyOf(index);
                if (!asked && privateKey) key_ = signingKey(store.At(index).certificate, std::move(privateKey));
            } catch (...) {
                // chooseSigningKey looks again, and raises or asks as it does.
            }
        });
    } catch (const std::system_error&) {
        // No thread to be had: chooseSigningKey looks the key up itself.
    }
}

KeyLookAhead::~KeyLookAhead() {
    if (thread_.joinable()) thread_.join();
}

std::unique_ptr<TBcXMLKeyInfoX509Data> KeyLookAhead::take(int row) {
    if (thread_.joinable()) thread_.join();
    if (row != row_) return nullptr;
    return std::move(key_);
}

bool chooseSigningKey(TfrmMain& form, std::unique_ptr<TBcXMLKeyInfoX509Data>& key, KeyLookAhead* ahead) {
    key.reset();
    checkSignable(form);
    // One opened store and one key for the whole call; the dialog (and the application object
    // that widgets need) is made only when the user has to choose: no explicit row and no usable
    // default-certificate file.
    cd::installPasswordPrompt();
    if (ahead) {
        key = ahead->take(certificateRow());
        if (key) return true;
    }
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

    if (row >= 0) {
        const auto index = static_cast<std::size_t>(row);
        key = signingKey(chosenStore.At(index).certificate, chosenStore.PrivateKeyOf(index));
    }
    return true;
}

namespace {

// Frees a document's tree on a thread of its own while the call goes on to check what it wrote
// (the check keeps no tree of the document); the thread is joined when this goes. The tree of a
// document under 2 MB (`bytes` long), or one where no thread can be started, is freed at once:
// the check then reads into the blocks the tree gave back, where beside a tree still being freed
// it would take a few fresh ones, which at those sizes lifts the peak more than the time gained
// is worth.
class TreeDisposal {
public:
    TreeDisposal(std::unique_ptr<TBcXMLDOMDocument> document, std::size_t bytes) {
        if (bytes < kOnItsOwn) return;
        try {
            auto* tree = document.get();
            thread_ = std::thread([tree] { delete tree; });
            document.release();
        } catch (const std::system_error&) {
            document.reset();
        }
    }
    ~TreeDisposal() {
        if (thread_.joinable()) thread_.join();
    }
    TreeDisposal(const TreeDisposal&) = delete;
    TreeDisposal& operator=(const TreeDisposal&) = delete;

private:
    static constexpr std::size_t kOnItsOwn = std::size_t{2} << 20;
    std::thread thread_;
};

// Signs, writes, then checks what was written.
std::string signWriteThenCheck(TfrmMain& form, TBcXMLKeyInfoX509Data* key,
                               const std::function<void(std::string_view)>& meanwhile, const WrittenBytes* also) {
    sign(form, key);
    std::string bytes = form.serialize();
    if (also) {
        also->piece(bytes);
        also->end();
    }
    if (meanwhile) meanwhile(bytes);
    {
        // The tree goes while the check reads the bytes again.
        TreeDisposal disposal(form.takeDocument(), bytes.size());
        checkSignedOutput(bytes, form.signedWith());
    }
    return bytes;
}

// The check made while the bytes are read (on the bytes themselves, else verifiedWhileReading),
// on a thread of its own that reads them from a relay as they are written; started before the
// first byte is written, it ends once it has read what the relay holds when closed or abandoned.
// The calling thread, which has just read the document and now writes it, lends the check the
// memory it keeps for reading.
class CheckBeside {
public:
    CheckBeside(TBcByteRelay& relay, const esocial::crypto::Certificate& signer, const WrittenBytes* also)
        : relay_(relay), signer_(signer), also_(also), thread_([this] { run(); }) {}
    ~CheckBeside() { join(); }
    CheckBeside(const CheckBeside&) = delete;
    CheckBeside& operator=(const CheckBeside&) = delete;
    // Waits for the check: true when the signature this library writes is there and verifies.
    bool verified() {
        join();
        return verified_;
    }
    // Called once the bytes are written whole (`whole`): hands on what the check's thread left
    // when it gave the bytes to the parser.
    void handOverTheRest(std::string_view whole) {
        {
            std::lock_guard<std::mutex> guard(handLock_);
            callerLooked_ = true;
            if (!givenUp_) return;
        }
        handOn(whole, true);
    }

private:
    void run() {
        memory_.Borrow();
        try {
            if (const std::optional<bool> verified = verifiedOnTheBytes(
                    [this](TBcXMLByteCanonicalizer& canonical, std::string& standing) { return feed(canonical, standing); }, signer_)) {
                verified_ = *verified;
            } else {
                // Not of the plain form: the parser reads the bytes again from the start, as they
                // arrive; what is left to hand on goes from the calling thread (giveUpTheRest).
                giveUpTheRest();
                const auto load = [this](TBcXMLDOMDocument& document, TBcXMLCanonicalReader& reader) {
                    document.LoadFromStream(relay_.Output(), u"utf-8", true, &reader);
                };
                verified_ = verifiedWhileReading(load, signer_);
            }
        } catch (...) {
            // The check over the whole tree finds the fault again and names it.
            verified_ = false;
        }
        try {
            // The bytes go on whole whatever the check found; a writer that gave up ends that too.
            if (!givenUp_) handOnTheRest();
        } catch (...) {
        }
        memory_.GiveBack();
    }
    void join() {
        if (thread_.joinable()) thread_.join();
    }
    // Hands the canonicalizer the bytes as they arrive; true once it is done (with the signature
    // where it stands), false when it gave up.
    bool feed(TBcXMLByteCanonicalizer& canonical, std::string& standing) {
        for (std::size_t from = 0;;) {
            bool closed = false;
            bool paused = false;
            const std::string_view view = relay_.BeginRead(from, closed, &paused);
            TBcXMLByteCanonicalizer::TStep step;
            bool sync = false;
            try {
                handOn(view, closed);
                sync = paused && handOnWhilePaused(view);
                step = canonical.Feed(view, closed);
                if (step == TBcXMLByteCanonicalizer::TStep::Done) standing = signatureStanding(canonical);
            } catch (...) {
                relay_.EndRead();
                throw;
            }
            relay_.EndRead();
            // Not while the bytes are held: the writer may need to move them meanwhile.
            if (sync) also_->sync();
            if (step != TBcXMLByteCanonicalizer::TStep::More) return step == TBcXMLByteCanonicalizer::TStep::Done;
            from = view.size();
        }
    }
    // Hands `also_` what has arrived since the last time (in pieces of kPiece bytes at least, but
    // the last), and the end once all has.
    void handOn(std::string_view view, bool closed) {
        if (also_ == nullptr || handedEnd_ || (!closed && view.size() - handed_ < kPiece)) return;
        handAll(view);
        if (closed) {
            handedEnd_ = true;
            also_->end();
        }
    }
    // The writer pauses (its signature is being made): what has arrived goes to `also_` now, to be
    // sent on its way (true) so that little is left to wait for when the bytes end. For a document
    // long enough for that to pay.
    bool handOnWhilePaused(std::string_view view) {
        if (also_ == nullptr || handedEnd_ || !also_->sync || view.size() < kSyncWhilePausedFrom) return false;
        handAll(view);
        return true;
    }
    // Hands `also_` what of `view` it has not had yet.
    void handAll(std::string_view view) {
        if (view.size() > handed_) also_->piece(view.substr(handed_));
        handed_ = view.size();
    }
    // This thread no longer hands the bytes on: the calling thread does, once they are written
    // (handOverTheRest); unless it has looked already, and this thread hands them on now.
    void giveUpTheRest() {
        {
            std::lock_guard<std::mutex> guard(handLock_);
            if (!callerLooked_) {
                givenUp_ = true;
                return;
            }
        }
        handOnTheRest();
    }
    void handOnTheRest() {
        for (std::size_t from = handed_; also_ != nullptr && !handedEnd_;) {
            bool closed = false;
            const std::string_view view = relay_.BeginRead(from, closed);
            from = view.size();
            handOn(view, closed);
            relay_.EndRead();
        }
    }

    TBcByteRelay& relay_;
    const esocial::crypto::Certificate signer_;  // its own copy, read on the check's thread
    static constexpr std::size_t kPiece = std::size_t{256} << 10;
    static constexpr std::size_t kSyncWhilePausedFrom = 2 * kPiece;
    const WrittenBytes* also_;
    std::size_t handed_ = 0;  // how many bytes also_ has had
    bool handedEnd_ = false;
    std::mutex handLock_;
    bool givenUp_ = false;       // under handLock_: the calling thread hands the rest on
    bool callerLooked_ = false;  // under handLock_: too late for that
    TBcXMLLentReadingMemory memory_;
    bool verified_ = false;
    std::thread thread_;  // last: it starts once the rest is set
};

}  // namespace

std::string signWriteAndCheck(TfrmMain& form, TBcXMLKeyInfoX509Data* key,
                              const std::function<void(std::string_view)>& meanwhile, const WrittenBytes* also) {
    TBcXMLDOMElement* holder = form.document().DocumentElement();
    // A signature already there is taken out when the new one is made: the document is written
    // after that.
    if (key == nullptr || !key->Certificate || form.loadedSize() < kCheckBesideFrom || holder == nullptr ||
        TBcXMLSigner::HoldsOldSignatures(holder))
        return signWriteThenCheck(form, key, meanwhile, also);
    TBcByteRelay relay(form.takeOutputMemory());
    std::optional<CheckBeside> check;
    try {
        check.emplace(relay, *key->Certificate, also);
    } catch (const std::system_error&) {
        return signWriteThenCheck(form, key, meanwhile, also);  // no second thread to be had
    }
    try {
        // The check reads the document while its signature is made; the signature and what
        // follows it come after.
        form.serializeInto(relay.Input(), TBcXMLSigner::EnvelopedSignatureBefore(holder), [&] {
            relay.Pause();
            sign(form, key);
        });
        relay.Close();
        // The tree goes while the check reads on.
        form.takeDocument().reset();
        check->handOverTheRest(relay.Whole());
        if (meanwhile) meanwhile(relay.Whole());
    } catch (...) {
        relay.Abandon();
        check.reset();
        throw;
    }
    const bool verified = check->verified();
    check.reset();
    std::string bytes = relay.Take();
    if (!verified) verifyTree(bytes, form.signedWith());
    return bytes;
}

}  // namespace belcora

// The system's signature profile, applied by the signing form: an enveloped signature over the
// document, Canonical XML 1.0 without comments, RSA-SHA256, one reference (URI "", SHA-256,
// transforms enveloped-signature then Canonical XML 1.0), KeyInfo with X509Data holding only the
// X509Certificate; the Signature element declares the XML-Signature namespace as the default.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace esocial::crypto {
class Certificate;
class PrivateKey;
}  // namespace esocial::crypto

namespace esocial::engine {
class TBcXMLKeyInfoX509Data;
}  // namespace esocial::engine

namespace belcora {

class TfrmMain;

// Signs the form's document with the certificate of the library's certificate row (-1: the
// default-certificate file, else the user's choice in the dialog). True when a signature was
// made; false when the choice was cancelled. Raises on every failure.
bool signDocument(TfrmMain& form);

// The signing key looked up on a thread of its own while the document is read: the look-up
// chooseSigningKey makes (the library's certificate row, else the default-certificate file), as
// long as it asks nothing of the user. What it finds is used only when it found a key without a
// question and the row is still the same; otherwise chooseSigningKey looks again as it always
// did, with its questions, errors and messages. Started only for a document of kCheckBesideFrom
// bytes or more (`documentBytes`), where the thread costs less than the look-up; joined when it
// goes.
class KeyLookAhead {
public:
    explicit KeyLookAhead(std::size_t documentBytes);
    ~KeyLookAhead();
    KeyLookAhead(const KeyLookAhead&) = delete;
    KeyLookAhead& operator=(const KeyLookAhead&) = delete;
    // The key found for certificate row `row`, or none; waits for the look-up.
    std::unique_ptr<esocial::engine::TBcXMLKeyInfoX509Data> take(int row);

private:
    int row_;
    std::unique_ptr<esocial::engine::TBcXMLKeyInfoX509Data> key_;
    std::thread thread_;
};

// signDocument up to the signature: checks that the document can be signed (raises when not),
// then finds the certificate and private key of the library's certificate row, asking the user
// when that takes the dialog. False when the choice was cancelled; `key` stays empty when no
// certificate was chosen (signing then fails as signDocument does). With `ahead`, the key it
// found is taken when it has one.
bool chooseSigningKey(TfrmMain& form, std::unique_ptr<esocial::engine::TBcXMLKeyInfoX509Data>& key,
                      KeyLookAhead* ahead = nullptr);

// What a signing call does once the key is chosen: signs the form's document with `key`, writes
// it, and checks the bytes written as checkSignedOutput does; returns them. The form's document
// is gone afterwards (the tree is freed as soon as it is written). From a document of
// kCheckBesideFrom bytes on, the check reads the bytes on a second thread as they are written:
// the document is written up to the place of its signature, the check reads that while the
// signature is made, and the signature and the rest follow; everything else stays on the calling
// thread. `meanwhile`, when given, is handed the bytes once they are written whole, while the
// check may still be reading them (it must not keep them: what it does with them stands only if
// the call returns). `also`, when given, takes the bytes as they are written, in pieces and in
// order, and hears of the end after the last; with a second thread it is that thread that hands
// them over, so neither may raise or show anything. Raises on every failure.
struct WrittenBytes {
    std::function<void(std::string_view)> piece;
    std::function<void()> end;
    // When given: what it was handed so far goes on its way now (the writing pauses for a while).
    std::function<void()> sync = {};
};
std::string signWriteAndCheck(TfrmMain& form, esocial::engine::TBcXMLKeyInfoX509Data* key,
                              const std::function<void(std::string_view)>& meanwhile = {},
                              const WrittenBytes* also = nullptr);
constexpr std::size_t kCheckBesideFrom = std::size_t{64} << 10;

// The key information the profile signs with: `certificate` (written alone into the signature)
// and its private key.
std::unique_ptr<esocial::engine::TBcXMLKeyInfoX509Data> signingKey(const esocial::crypto::Certificate& certificate,
                                                                   std::shared_ptr<esocial::crypto::PrivateKey> key);

// The two halves of signDocument around the certificate choice, for callers that hold their
// key already (benchmarks): checks that the document can be signed (raises when not), then
// signs it with the certificate and its private key.
void checkSignable(TfrmMain& form);
void signWithKey(TfrmMain& form, const esocial::crypto::Certificate& certificate,
                 std::shared_ptr<esocial::crypto::PrivateKey> key);

// Checks the bytes a signing call is about to hand back or write: they parse, their document
// element holds exactly one signature, and the engine's own verifier accepts it (every
// reference and the signature value). Raises when not, so no call reports a signature it did
// not make. With `signer`, the key information must hold exactly that certificate, and the
// signature value is checked with it; a signature of this profile is then checked as the bytes
// are read, without a second tree of the document: on the bytes themselves when the document is
// of the plain form the canonicalizer of bytes reads, else by the parser as they are read
// (anything else is read into a tree whole). Returns how the bytes were checked.
enum class SignedOutputCheck { OnTheBytes, WhileReading, WholeTree };
SignedOutputCheck checkSignedOutput(const std::string& bytes, const esocial::crypto::Certificate* signer = nullptr);

}  // namespace belcora

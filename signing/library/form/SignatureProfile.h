// The system's signature profile, applied by the signing form: an enveloped signature over the
// document, Canonical XML 1.0 without comments, RSA-SHA256, one reference (URI "", SHA-256,
// transforms enveloped-signature then Canonical XML 1.0), KeyInfo with X509Data holding only the
// X509Certificate; the Signature element declares the XML-Signature namespace as the default.
#pragma once

#include <memory>
#include <string>

namespace esocial::crypto {
class Certificate;
class PrivateKey;
}  // namespace esocial::crypto

namespace belcora {

class TfrmMain;

// Signs the form's document with the certificate of the library's certificate row (-1: the
// default-certificate file, else the user's choice in the dialog). True when a signature was
// made; false when the choice was cancelled. Raises on every failure.
bool signDocument(TfrmMain& form);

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
// are read, without a second tree of the document (anything else is read into a tree whole).
// Returns how the bytes were checked.
enum class SignedOutputCheck { WhileReading, WholeTree };
SignedOutputCheck checkSignedOutput(const std::string& bytes, const esocial::crypto::Certificate* signer = nullptr);

}  // namespace belcora

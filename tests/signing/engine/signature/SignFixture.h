// Signing documents the way the signing library does, and independent checks with xmlsec1.
#pragma once

#include <memory>
#include <string>

#include "BcXMLDOM.h"
#include "BcXMLSigner.h"
#include "XmlErrors.h"
#include "tests/support/TestPki.h"

namespace esocial::engine::test {

inline const std::string kDsig = "http://www.w3.org/2000/09/xmldsig#";

std::unique_ptr<TBcXMLDOMDocument> Parse(const std::string& bytes);
// The document as the signing library saves it: UTF-8 with byte-order mark, plain writer.
std::string Save(TBcXMLDOMDocument* document);
std::string Utf8(const std::u16string& text);

struct SignOptions {
    bool fullKeyInfo = false;  // KeyValue, issuer/serial and subject name as well
    TBcXMLSignatureMethod method = xsmRSA_SHA256;
};

// Signs with the system's profile: enveloped, URI "", enveloped-signature + C14N 1.0,
// RSA-SHA256, SHA-256, only X509Certificate, "#default" namespace list, into the document
// element, over the document element.
void SignDocument(TBcXMLDOMDocument* document, const esocial::testsupport::TestIdentity& identity,
                  const SignOptions& options = {});

// Number of Signature elements of the XML-Signature namespace in the document.
int CountSignatures(TBcXMLDOMDocument* document);

// Runs `xmlsec1 --verify` with the test CA; returns its exit status (0: verified) and output.
struct XmlsecResult {
    int status = -1;
    std::string output;
};
XmlsecResult XmlsecVerify(const std::string& signedBytes);

// The message of the engine error `f` raises, or "(no error)".
template <typename F>
std::string ErrorOf(F&& f) {
    try {
        f();
    } catch (const EBcException& e) {
        return e.Message();
    }
    return "(no error)";
}

// The text of the first element with that local name, white space removed.
std::string TextOf(const std::string& xml, const std::string& localName);

}  // namespace esocial::engine::test

// The system's signature profile, applied by the signing form: an enveloped signature over the
// document, Canonical XML 1.0 without comments, RSA-SHA256, one reference (URI "", SHA-256,
// transforms enveloped-signature then Canonical XML 1.0), KeyInfo with X509Data holding only the
// X509Certificate; the Signature element declares the XML-Signature namespace as the default.
#pragma once

namespace belcora {

class TfrmMain;

// Signs the form's document with the certificate of the library's certificate row (-1: the
// default-certificate file, else the user's choice in the dialog). True when a signature was
// made; false when the choice was cancelled. Raises on every failure.
bool signDocument(TfrmMain& form);

}  // namespace belcora

// The verifier on a signed document: load the signature, digest the references again, check the
// signature value with the key it carries, canonicalise the document and take the signature out.
#include <cstddef>
#include <cstdint>
#include <string>

#include "BcXMLDOM.h"
#include "BcXMLSigner.h"
#include "FuzzSupport.h"
#include "XmlWriter.h"

using namespace esocial::engine;
using esocial::fuzz::Answered;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TBcXMLDOMDocument doc;
  if (!Answered([&] { doc.LoadFromBytes(std::string(reinterpret_cast<const char*>(data), size)); })) return 0;
  TBcXMLVerifier verifier;
  if (!Answered([&] { verifier.LoadSignatureElement(doc.DocumentElement()); })) return 0;
  Answered([&] { (void)verifier.ValidateReferences(); });
  Answered([&] { (void)verifier.ValidateSignature(); });
  Answered([&] { (void)GetXML(doc.DocumentElement(), xcmCanon); });
  Answered([&] { verifier.DetachSignature(); });
  // Whatever happened, the document keeps its element.
  if (doc.DocumentElement() == nullptr) esocial::fuzz::Finding("the document lost its element");
  return 0;
}

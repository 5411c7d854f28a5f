// The canonical form worked out on the bytes, against the parser's.
//
// Invariants: what the canonicalizer of bytes takes whole, the parser takes too (it never reads a
// document the parser refuses), and the canonical form it gives, whole or in pieces, is the one
// the parser's reading gives with the enveloped signature kept out.
#include <cstddef>
#include <cstdint>
#include <string>

#include "BcXMLDOM.h"
#include "FuzzSupport.h"
#include "XmlByteCanonical.h"
#include "XmlSupport.h"
#include "XmlWriter.h"

using namespace esocial::engine;
using esocial::fuzz::Answered;
using esocial::fuzz::Finding;

namespace {

using TStep = TBcXMLByteCanonicalizer::TStep;

TStep Canonical(const std::string& bytes, std::size_t piece, std::string& octets, std::string& signature) {
  TBcXMLStringSink sink;
  TBcXMLByteCanonicalizer canonical(sink);
  TStep step = TStep::More;
  for (std::size_t n = 0; step == TStep::More;) {
    n = piece == 0 ? bytes.size() : std::min(bytes.size(), n + piece);
    step = canonical.Feed(std::string_view(bytes).substr(0, n), n == bytes.size());
  }
  if (step == TStep::Done) {
    octets = sink.Data();
    signature = std::string(canonical.SignatureBytes());
  }
  return step;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string octets, signature;
  if (Canonical(bytes, 0, octets, signature) != TStep::Done) return 0;

  TBcXMLDOMDocument doc;
  TBcXMLStringSink sink;
  TBcXMLCanonicalReader reader(sink, [](const TBcXMLDOMElement* e) {
    return e->LocalName() == u"Signature" && e->NamespaceURI() == kXmlSignatureNamespace;
  });
  if (!Answered([&] {
        doc.LoadFromBytes(bytes, u"utf-8", true, &reader);
        reader.Finish(&doc);
      }))
    Finding("the canonicalizer of bytes read a document the parser refuses\n" + bytes);
  if (sink.Data() != octets)
    Finding("the canonical forms differ\nbytes:\n" + bytes + "\nfrom the bytes:\n" + octets + "\nfrom the parser:\n" + sink.Data());
  for (std::size_t piece : {1, 5}) {
    std::string again, signatureAgain;
    if (Canonical(bytes, piece, again, signatureAgain) != TStep::Done || again != octets || signatureAgain != signature)
      Finding("read in pieces of " + std::to_string(piece) + " bytes, the document gives another outcome\n" + bytes);
  }
  return 0;
}

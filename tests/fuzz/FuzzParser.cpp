// The parser, then every write mode, then a reading of what was written.
//
// Invariants: a document the parser accepts can be written in every mode, and what is written
// reads back; the plain form reads back to the same canonical form; canonical forms are fixed
// points; the canonical form made while reading is the one the whole tree gives; a document is
// writable in the encoding it was read in.
#include <cstddef>
#include <cstdint>
#include <string>

#include "BcXMLDOM.h"
#include "FuzzSupport.h"
#include "Stream.h"
#include "XmlErrors.h"
#include "XmlSupport.h"
#include "XmlWriter.h"

using namespace esocial::engine;
using esocial::fuzz::Answered;
using esocial::fuzz::Finding;

namespace {

const TBcXMLCanonicalizationMethod kModes[] = {xcmNone,      xcmCanon,           xcmCanonComment,
                                               xcmExclCanon, xcmExclCanonComment, xcmMinCanon};

std::string Save(TBcXMLDOMDocument& doc, TBcXMLCanonicalizationMethod mode, const std::u16string& encoding) {
  TBcMemoryStream out;
  SaveToStream(&doc, out, mode, encoding);
  return out.Data();
}

// Written text the parser must take back; the canonical form of what it read.
std::string Reread(const std::string& bytes, const std::u16string& encoding, const char* what,
                   TBcXMLCanonicalizationMethod canonicalMode) {
  TBcXMLDOMDocument again;
  std::string canonical;
  try {
    again.LoadFromBytes(bytes, encoding);
    canonical = Save(again, canonicalMode, u"utf-8");
  } catch (const EBcXMLError& e) {
    Finding(std::string(what) + " does not read back: " + e.Message() + "\n" + bytes);
  }
  return canonical;
}

// A document that refers to entities it does not declare (declared, perhaps, where the parser
// does not look) has no canonical form; its plain form stands in for it.
bool UndeclaredReferences(const TBcXMLDOMDocument& doc) {
  return doc.DocumentType() != nullptr && doc.DocumentType()->UndeclaredReferences();
}

// Writing may stop only at the bound on what entity references expand to, and, in a canonical
// mode, at a reference to an entity the document does not declare.
bool Written(TBcXMLDOMDocument& doc, TBcXMLCanonicalizationMethod mode, const std::u16string& encoding,
             std::string& out) {
  try {
    out = Save(doc, mode, encoding);
    return true;
  } catch (const EBcXMLError& e) {
    if (e.Message().find("expand beyond the limit") != std::string::npos) return false;
    if (mode != xcmNone && mode != xcmMinCanon && UndeclaredReferences(doc) &&
        e.Message().find("has no canonical form") != std::string::npos)
      return false;
    Finding("a document that was read cannot be written: " + e.Message());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  TBcXMLDOMDocument doc;
  if (!Answered([&] { doc.LoadFromBytes(bytes); })) return 0;

  const TBcXMLCanonicalizationMethod form = UndeclaredReferences(doc) ? xcmNone : xcmCanonComment;
  std::string canonical;
  if (!Written(doc, form, u"utf-8", canonical)) return 0;
  for (TBcXMLCanonicalizationMethod mode : kModes) {
    std::string out;
    if (!Written(doc, mode, u"utf-8", out)) continue;
    if (mode == xcmNone || mode == xcmMinCanon) {
      if (Reread(out, u"utf-8", "plain output", form) != canonical)
        Finding("plain output reads back to another document:\n" + out);
    } else {
      // A canonical form read back and written again in its own mode is the same text.
      if (Reread(out, u"utf-8", "canonical output", mode) != out)
        Finding("canonical output is not a fixed point:\n" + out);
    }
  }
  // Written while it is read (as signing calls check what they wrote), the document gives the
  // canonical form without comments that the whole tree gives.
  std::string whole;
  if (form != xcmNone && Written(doc, xcmCanon, u"utf-8", whole)) {
    TBcXMLDOMDocument streamed;
    TBcXMLStringSink sink;
    TBcXMLCanonicalReader reader(sink, nullptr);
    try {
      streamed.LoadFromBytes(bytes, u"utf-8", true, &reader);
      reader.Finish(&streamed);
      if (sink.Data() != whole) Finding("the canonical form made while reading differs:\n" + sink.Data() + "\n" + whole);
    } catch (const EBcXMLError& e) {
      // Only what the in-place writer leaves to the copying path, or the expansion bound.
      if (e.Message().find("as it is read") == std::string::npos &&
          e.Message().find("expand beyond the limit") == std::string::npos)
        Finding("a document that was read cannot be read with its canonical form made: " + e.Message());
    }
  }
  // The encoding the document was read in can hold it.
  const std::u16string encoding = doc.Encoding();
  if (!encoding.empty()) {
    std::string out;
    if (Written(doc, xcmNone, encoding, out) &&
        Reread(out, encoding, "output in the document's encoding", form) != canonical)
      Finding("output in the document's encoding reads back to another document");
  }
  return 0;
}

// Canonical XML 1.0 (without comments) of a whole document worked out on its UTF-8 bytes, without
// decoding them to a tree: for the plain documents the signing calls write (elements, attributes
// without prefixes, namespace declarations, character data with the predefined entities and
// character references, comments, which the form leaves out). It sets aside the one enveloped
// signature (a child of the document element named Signature in the XML signature namespace)
// and hands its bytes over, so that it can be read on its own. Anything outside that plain form, and anything not well-formed, makes
// it give up: the caller then reads the document with the parser.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "XmlSupport.h"

namespace esocial::engine {

class TBcXMLByteCanonicalizer {
public:
    enum class TStep { More, Done, GaveUp };

    explicit TBcXMLByteCanonicalizer(TBcXMLOctetSink& sink);
    ~TBcXMLByteCanonicalizer();
    TBcXMLByteCanonicalizer(const TBcXMLByteCanonicalizer&) = delete;
    TBcXMLByteCanonicalizer& operator=(const TBcXMLByteCanonicalizer&) = delete;

    // Goes on with the document's bytes: `bytes` is everything received so far (what was given
    // before comes again, unchanged, at its start); `whole` says no more will come. More: it
    // waits for more bytes; Done: the canonical form is in the sink, and the signature was found;
    // GaveUp: the document is not one it reads (or not well-formed); nothing it wrote counts.
    TStep Feed(std::string_view bytes, bool whole);

    // After Done: the document element's start tag, its qualified name and the signature's
    // bytes, as they stand in the document.
    std::string_view RootStartTag() const;
    std::string_view RootName() const;
    std::string_view SignatureBytes() const;

private:
    struct State;
    std::unique_ptr<State> FState;
};

}  // namespace esocial::engine

// The writer: a tree (or one subtree) back into XML text, plain or canonical.
//
// Plain modes (xcmNone, xcmMinCanon) write what the tree holds, escaping only what must be
// escaped for the text to read back the same; a document keeps its document type (name, external
// identifier, and the entity declarations and attribute defaults of its internal subset).
// The canonical modes follow Canonical XML 1.0 and Exclusive XML Canonicalization 1.0 with these
// deliberate differences, kept because digests computed elsewhere rely on them:
//  * a document written canonically starts with its XML declaration and a line feed, and its
//    top-level nodes follow each other with nothing between them;
//  * of the xml: attributes only xml:lang is carried down from ancestors to a written subtree;
//  * an exclusive copy is written with every empty default namespace declaration it holds.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "BcXMLDOM.h"
#include "Stream.h"
#include "VersionUri.h"
#include "XmlSupport.h"
#include "XmlNamespaceScope.h"

namespace esocial::engine {

// Where a write goes: characters in, encoded octets (or UTF-16 text) out.
class TBcXMLOutput {
public:
    virtual ~TBcXMLOutput() = default;
    // Starts the output: the byte-order mark of the encoding, where it has one and it is wanted.
    virtual void WriteStart(bool /*byteOrderMark*/) {}
    // The name written in the XML declaration ("utf-8", "utf-16", ...).
    virtual std::u16string EncodingName() const = 0;
    // Whether the encoding can hold the code point; others are written as character references.
    virtual bool CanEncode(char32_t codePoint) const = 0;
    // Text whose every character the encoding can hold.
    virtual void Write(std::u16string_view text) = 0;
    // Pushes everything written so far to the destination.
    virtual void Flush() {}
};

// Characters collected into a UTF-16 string; no byte-order mark; named "utf-16".
class TBcXMLStringOutput : public TBcXMLOutput {
public:
    std::u16string EncodingName() const override { return u"utf-16"; }
    bool CanEncode(char32_t) const override { return true; }
    void Write(std::u16string_view text) override { text_.append(text); }
    const std::u16string& Text() const { return text_; }
    std::u16string& Text() { return text_; }
    std::u16string TakeText() { return std::move(text_); }

private:
    std::u16string text_;
};

// An output that encodes into a stream (not owned) in the named encoding through the text layer's
// codec for it: "utf-8" when the name is empty; a name no character set answers to gives
// ISO-8859-1, and the declaration then names that set.
std::unique_ptr<TBcXMLOutput> CreateStreamOutput(TBcStream& stream, const std::u16string& encodingName);

// Writes `node` (any kind; a document with its declaration) to `output` in `mode`.
void WriteNode(TBcXMLDOMNode* node, TBcXMLCanonicalizationMethod mode, TBcXMLOutput& output);

// The document into a stream in the named encoding, starting with the encoding's byte-order mark.
// The stream is left open at its new position.
void SaveToStream(TBcXMLDOMDocument* document, TBcStream& stream, TBcXMLCanonicalizationMethod mode,
                  const std::u16string& encodingName);
// SaveToStream in a plain mode that stops once inside the document element: when everything
// before `before` (a child of the document element), or before the element's end tag when
// `before` is none, has been written and handed to the stream, `handOver` runs, then the write
// goes on with what now follows the last node written: nodes it inserts there, or appends at the
// end, are written too. An element holding no child hands over before its start tag. What
// `handOver` throws ends the write. A document without an element, a `before` elsewhere, or a
// canonical mode is refused.
void SaveToStream(TBcXMLDOMDocument* document, TBcStream& stream, TBcXMLCanonicalizationMethod mode,
                  const std::u16string& encodingName, TBcXMLDOMNode* before, std::function<void()> handOver);
// The octets SaveToStream writes into an empty memory stream, made in one growing buffer that is
// handed over as it is (no copy of the output).
std::string SaveToBytes(TBcXMLDOMDocument* document, TBcXMLCanonicalizationMethod mode,
                        const std::u16string& encodingName = u"utf-8");
// The document into a new UTF-8 file. The file is written to a temporary file in the same folder
// and renamed over the target, so a failure leaves any earlier file as it was.
void SaveToFile(TBcXMLDOMDocument* document, const std::string& fileName, TBcXMLCanonicalizationMethod mode);

// A node written into a string. For an element in an inclusive canonical mode this is the
// canonical form of its subtree in its current place: namespace declarations and xml:lang in
// scope from `context` (the element's parent when none is given) and its ancestors are included.
// Exclusive modes go to GetXMLExclusive with an empty prefix list.
std::u16string GetXML(TBcXMLDOMNode* node, TBcXMLCanonicalizationMethod mode);
std::u16string GetXML(TBcXMLDOMElement* element, TBcXMLCanonicalizationMethod mode, TBcXMLDOMElement* context);

// Canonical XML 1.0 (xcmCanon or xcmCanonComment) of an element's subtree in its place, as
// UTF-8 into `sink`, in one pass over the tree without copying it; `skip`, an element below, is
// left out with its subtree as if it had been removed. The octets are those of GetXML (with the
// element's parent as context) over a copy without `skip`. Returns false, with the sink
// restarted, when the tree holds something only the copying path handles (the caller takes that
// path then); the namespace completion done meanwhile is the one that path does too.
bool WriteCanonicalInPlace(TBcXMLDOMElement* element, TBcXMLCanonicalizationMethod mode, TBcXMLDOMElement* skip,
                           TBcXMLOctetSink& sink);
// The processing instructions of the document before the document element `element` (or, with
// `after`, after it) in canonical form, each set apart from the element's side by a line feed: what
// a same-document reference (URI "") takes in besides the element. Empty for an element that
// is not the document element.
std::string CanonicalInstructions(const TBcXMLDOMNode* element, bool after);

// Canonical XML 1.0 without comments of a document while the parser reads it: hand it to
// LoadFromBytes as the watcher, then call Finish. The octets go into `sink` as the elements are
// read, and what has been written is taken out of the tree at once, so that the document is
// never held whole. Children of the document element that `keep` accepts (an enveloped
// signature) are left out of the octets and stay in the tree, with the document element. The
// octets are those a same-document reference (URI "") digests through an enveloped-signature
// transform and Canonical XML 1.0 when the kept children are the signature: the instructions
// before the document element, its in-place canonical form, the instructions after it.
// Anything the form cannot be written for as it is read (what WriteCanonicalInPlace leaves to
// the copying path) ends the parse with an EBcXMLError.
class TBcXMLCanonicalReader : public TBcXMLParseWatcher {
public:
    using Keep = std::function<bool(const TBcXMLDOMElement*)>;
    TBcXMLCanonicalReader(TBcXMLOctetSink& sink, Keep keep);
    ~TBcXMLCanonicalReader() override;
    TBcXMLCanonicalReader(const TBcXMLCanonicalReader&) = delete;
    TBcXMLCanonicalReader& operator=(const TBcXMLCanonicalReader&) = delete;
    void ElementStarted(TBcXMLDOMElement* element) override;
    void ElementEnded(TBcXMLDOMElement* element) override;
    bool DropsWhatIsRead() const override { return true; }
    // The instructions after the document element; throws when the parse did not end.
    void Finish(TBcXMLDOMDocument* document);

private:
    struct State;
    std::unique_ptr<State> FState;
};

// The canonical form of an element in UTF-8, as ToUtf8(GetXML(element, mode, context)).
std::string CanonicalUtf8(TBcXMLDOMElement* element, TBcXMLCanonicalizationMethod mode,
                          TBcXMLDOMElement* context = nullptr);

// Exclusive canonical form of an element's subtree; `prefixList` is the InclusiveNamespaces
// PrefixList ("#default" names the default namespace). Listed prefixes in scope at the element
// are rendered on it. Other modes give GetXML.
std::u16string GetXMLExclusive(TBcXMLDOMElement* element, TBcXMLCanonicalizationMethod mode,
                               const std::u16string& prefixList);

// Namespace completion: declares on the element the prefixes that its name and attributes use
// but that are not bound (or bound elsewhere) where it stands. Changes the tree.
void CompleteNamespaces(TBcXMLDOMElement* element);
// The same for an element whose bindings `scope` holds (its own declarations entered); the
// declarations it adds are entered too.
void CompleteNamespaces(TBcXMLDOMElement* element, TBcXMLNamespaceScope& scope);
// Namespace completion of an element and every element below it, parents first.
void CompleteSubtreeNamespaces(TBcXMLDOMElement* element);

// True for the canonical modes (inclusive or exclusive, with or without comments).
bool IsCanonicalMode(TBcXMLCanonicalizationMethod mode);

}  // namespace esocial::engine

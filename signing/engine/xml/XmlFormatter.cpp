/*
 * Attaches elements and text to a document while letting two optional callbacks shape the result,
 * for example with line breaks and indentation. The element callback supplies a start text, placed
 * in the parent before the element, and an end text, placed as the element's last content. The
 * text callback can replace character data before it is written. Both receive a level and a path,
 * shared state that each step deepens for its duration and then restores. Structures write
 * themselves through the same formatter, so nested calls build on the current level and path.
 */
#include "XmlFormatter.h"

#include <optional>

#include "XmlElementText.h"
#include "XmlErrors.h"
#include "XmlSupport.h"

namespace esocial::engine {

// Descends into a node for one formatting step; Path and Level are put back when it ends, also
// when the step raises.
class TBcXMLFormatter::Frame {
public:
    // The old path and level are copied before the body changes them. A null node still raises the
    // level but adds no path segment.
    Frame(TBcXMLFormatter& f, const TBcXMLDOMNode* node) : f_(f), path_(f.path_), level_(f.level_) {
        if (node != nullptr) f.path_.append(u"/").append(Segment(node));
        ++f.level_;
    }
    ~Frame() {
        f_.path_ = std::move(path_);
        f_.level_ = level_;
    }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

private:
    TBcXMLFormatter& f_;
    std::u16string path_;
    int level_;
};

namespace {

void AddText(const std::u16string& text, TBcXMLDOMNode* node) {
    // An empty text returns before the node is looked at, so a null node raises only when there is
    // something to write.
    if (!text.empty()) AppendEscapedText(text, node);
}

void RequireNode(const void* node) {
    if (node == nullptr) throw EBcXMLError(kMsgNoXmlElement);
}

}  // namespace

std::u16string TBcXMLFormatter::Segment(const TBcXMLDOMNode* node) {
    if (node == nullptr) return {};
    struct Row { const char16_t* uri; const char16_t* prefix; };
    static const Row rows[] = {
        {kXmlSignatureNamespace, u"ds:"},
        {kXmlEncryptionNamespace, u"xenc:"},
        {u"http://www.w3.org/2001/10/xml-exc-c14n#", u"ec:"},
        {u"http://uri.etsi.org/01903/v1.1.1#", u"xades_v111:"},
        {u"http://uri.etsi.org/01903/v1.2.2#", u"xades_v122:"},
        {u"http://uri.etsi.org/01903/v1.3.2#", u"xades_v132:"},
    };
    // Known namespaces get a fixed prefix whatever the document uses: an unprefixed Signature in
    // the XML signature namespace gives "ds:Signature". Callbacks can thus compare paths without
    // knowing the document's prefixes.
    const std::u16string& uri = node->NamespaceURI();
    for (const Row& r : rows)
        if (uri == r.uri) return r.prefix + node->LocalName();
    if (uri == u"http://www.w3.org/2002/07/decrypt#") return uri + u":" + node->LocalName();
    return node->NodeName();
}

void TBcXMLFormatter::ResetPath() {
    level_ = 0;
    path_.clear();
}

void TBcXMLFormatter::EnterNode(TBcXMLDOMNode* node) {
    ++level_;
    if (node != nullptr) path_.append(u"/").append(Segment(node));
}

void TBcXMLFormatter::LeaveNode() {
    --level_;
    std::size_t slash = path_.rfind(u'/');
    path_.erase(slash == std::u16string::npos ? 0 : slash);
}

void TBcXMLFormatter::AppendElement(TBcXMLDOMNode* parent, std::unique_ptr<TBcXMLDOMElement>&& child) {
    RequireNode(parent);
    if (!onFormatElement_) {
        parent->AppendChild(std::move(child));
        return;
    }
    std::u16string start, end;
    {
        // The callback sees the parent as the last path segment, not the child. From level 0 and
        // an empty path, a parent named a gives level 1 and "/a".
        Frame frame(*this, parent);
        onFormatElement_(*this, child.get(), level_, path_, start, end);
    }
    // The start text must go in before the child is appended, or it would follow the element
    // instead of preceding it.
    AddText(start, parent);
    TBcXMLDOMElement* linked = parent->AppendChild(std::move(child));
    AddText(end, linked);
}

// Returns an element the caller owns and has to attach or free; both callers wrap it in a
// unique_ptr at once. Until the release, a raise from the callback frees the element.
TBcXMLDOMElement* TBcXMLFormatter::WriteStructure(TBcXMLDOMNode* parent, TBcXMLCustomElement* structure,
                                                  TBcXMLDOMDocument* document, std::u16string& start,
                                                  std::u16string& end) {
    RequireNode(structure);
    std::unique_ptr<TBcXMLDOMElement> element;
    {
        // The structure writes itself inside the parent's frame, so its own children are formatted
        // one level deeper.
        std::optional<Frame> frame;
        // Without a parent no frame is opened, so the structure is written at the current level
        // and path.
        if (parent != nullptr) frame.emplace(*this, parent);
        element = structure->WriteElement(document, this);
        if (onFormatElement_) onFormatElement_(*this, element.get(), level_, path_, start, end);
    }
    return element.release();
}

TBcXMLDOMElement* TBcXMLFormatter::AppendStructure(TBcXMLDOMNode* parent, TBcXMLCustomElement* structure,
                                                   TBcXMLDOMDocument* document) {
    std::u16string start, end;
    std::unique_ptr<TBcXMLDOMElement> element(WriteStructure(parent, structure, document, start, end));
    TBcXMLDOMElement* raw = element.get();
    // With no parent there is nowhere to put the start text, so it is dropped; the end text still
    // goes into the element.
    if (parent != nullptr) {
        AddText(start, parent);
        parent->AppendChild(std::move(element));
    }
    // Without a parent the unique_ptr still owns the element here, so it is freed if adding the
    // text raises.
    AddText(end, raw);
    element.release();  // linked into the parent, or handed to the caller
    return raw;
}

void TBcXMLFormatter::InsertStructure(TBcXMLDOMNode* parent, TBcXMLDOMNode* refChild, TBcXMLDOMDocument* document,
                                      TBcXMLCustomElement* structure) {
    RequireNode(parent);
    std::u16string start, end;
    std::unique_ptr<TBcXMLDOMElement> element(WriteStructure(parent, structure, document, start, end));
    // Start text and element are both inserted before the same refChild, text first, which leaves
    // the text directly in front of the element.
    if (!start.empty()) InsertEscapedText(start, parent, refChild);
    TBcXMLDOMElement* linked = parent->InsertBefore(std::move(element), refChild);
    AddText(end, linked);
}

void TBcXMLFormatter::AppendTextElement(TBcXMLDOMNode* parent, std::unique_ptr<TBcXMLDOMElement>&& child,
                                        TBcXMLTextType textType, const std::u16string& text) {
    RequireNode(parent);
    // The shortcut needs both callbacks to be absent; with either one set, the longer path below
    // is taken.
    if (!onFormatElement_ && !onFormatText_) {
        AppendEscapedText(text, child.get());
        parent->AppendChild(std::move(child));
        return;
    }
    std::u16string start, end;
    {
        Frame frame(*this, parent);
        // Runs inside the parent's frame, so the text callback sees the path "/parent/child" and a
        // level one deeper than the element callback does. The content is written before the end
        // text, which therefore follows it.
        AppendText(child.get(), text, textType);
        if (onFormatElement_) onFormatElement_(*this, child.get(), level_, path_, start, end);
    }
    AddText(start, parent);
    TBcXMLDOMElement* linked = parent->AppendChild(std::move(child));
    AddText(end, linked);
}

void TBcXMLFormatter::AppendText(TBcXMLDOMNode* node, const std::u16string& text, TBcXMLTextType textType) {
    RequireNode(node);
    if (!onFormatText_) {
        AppendEscapedText(text, node);
        return;
    }
    // The callback works on a copy; whatever the copy holds afterwards is what gets escaped and
    // written, and the caller's text stays as it was.
    std::u16string value = text;
    {
        Frame frame(*this, node);
        onFormatText_(*this, value, textType, level_, path_);
    }
    AppendEscapedText(value, node);
}

}  // namespace esocial::engine

#include "XmlFormatter.h"

#include <optional>

#include "XmlElementText.h"
#include "XmlErrors.h"
#include "XmlSupport.h"

namespace esocial::engine {

// Descends into a node for one formatting step; Path and Level are put back when it ends, also
// when the step raises.
class TElXMLFormatter::Frame {
public:
    Frame(TElXMLFormatter& f, const TElXMLDOMNode* node) : f_(f), path_(f.path_), level_(f.level_) {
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
    TElXMLFormatter& f_;
    std::u16string path_;
    int level_;
};

namespace {

void AddText(const std::u16string& text, TElXMLDOMNode* node) {
    if (!text.empty()) AppendEscapedText(text, node);
}

void RequireNode(const void* node) {
    if (node == nullptr) throw EElXMLError(kMsgNoXmlElement);
}

}  // namespace

std::u16string TElXMLFormatter::Segment(const TElXMLDOMNode* node) {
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
    const std::u16string& uri = node->NamespaceURI();
    for (const Row& r : rows)
        if (uri == r.uri) return r.prefix + node->LocalName();
    if (uri == u"http://www.w3.org/2002/07/decrypt#") return uri + u":" + node->LocalName();
    return node->NodeName();
}

void TElXMLFormatter::ResetPath() {
    level_ = 0;
    path_.clear();
}

void TElXMLFormatter::EnterNode(TElXMLDOMNode* node) {
    ++level_;
    if (node != nullptr) path_.append(u"/").append(Segment(node));
}

void TElXMLFormatter::LeaveNode() {
    --level_;
    std::size_t slash = path_.rfind(u'/');
    path_.erase(slash == std::u16string::npos ? 0 : slash);
}

void TElXMLFormatter::AppendElement(TElXMLDOMNode* parent, std::unique_ptr<TElXMLDOMElement>&& child) {
    RequireNode(parent);
    if (!onFormatElement_) {
        parent->AppendChild(std::move(child));
        return;
    }
    std::u16string start, end;
    {
        Frame frame(*this, parent);
        onFormatElement_(*this, child.get(), level_, path_, start, end);
    }
    AddText(start, parent);
    TElXMLDOMElement* linked = parent->AppendChild(std::move(child));
    AddText(end, linked);
}

TElXMLDOMElement* TElXMLFormatter::WriteStructure(TElXMLDOMNode* parent, TElXMLCustomElement* structure,
                                                  TElXMLDOMDocument* document, std::u16string& start,
                                                  std::u16string& end) {
    RequireNode(structure);
    std::unique_ptr<TElXMLDOMElement> element;
    {
        // The structure writes itself inside the parent's frame, so its own children are formatted
        // one level deeper.
        std::optional<Frame> frame;
        if (parent != nullptr) frame.emplace(*this, parent);
        element = structure->WriteElement(document, this);
        if (onFormatElement_) onFormatElement_(*this, element.get(), level_, path_, start, end);
    }
    return element.release();
}

TElXMLDOMElement* TElXMLFormatter::AppendStructure(TElXMLDOMNode* parent, TElXMLCustomElement* structure,
                                                   TElXMLDOMDocument* document) {
    std::u16string start, end;
    std::unique_ptr<TElXMLDOMElement> element(WriteStructure(parent, structure, document, start, end));
    TElXMLDOMElement* raw = element.get();
    if (parent != nullptr) {
        AddText(start, parent);
        parent->AppendChild(std::move(element));
    }
    AddText(end, raw);
    element.release();  // linked into the parent, or handed to the caller
    return raw;
}

void TElXMLFormatter::InsertStructure(TElXMLDOMNode* parent, TElXMLDOMNode* refChild, TElXMLDOMDocument* document,
                                      TElXMLCustomElement* structure) {
    RequireNode(parent);
    std::u16string start, end;
    std::unique_ptr<TElXMLDOMElement> element(WriteStructure(parent, structure, document, start, end));
    if (!start.empty()) InsertEscapedText(start, parent, refChild);
    TElXMLDOMElement* linked = parent->InsertBefore(std::move(element), refChild);
    AddText(end, linked);
}

void TElXMLFormatter::AppendTextElement(TElXMLDOMNode* parent, std::unique_ptr<TElXMLDOMElement>&& child,
                                        TElXMLTextType textType, const std::u16string& text) {
    RequireNode(parent);
    if (!onFormatElement_ && !onFormatText_) {
        AppendEscapedText(text, child.get());
        parent->AppendChild(std::move(child));
        return;
    }
    std::u16string start, end;
    {
        Frame frame(*this, parent);
        AppendText(child.get(), text, textType);
        if (onFormatElement_) onFormatElement_(*this, child.get(), level_, path_, start, end);
    }
    AddText(start, parent);
    TElXMLDOMElement* linked = parent->AppendChild(std::move(child));
    AddText(end, linked);
}

void TElXMLFormatter::AppendText(TElXMLDOMNode* node, const std::u16string& text, TElXMLTextType textType) {
    RequireNode(node);
    if (!onFormatText_) {
        AppendEscapedText(text, node);
        return;
    }
    std::u16string value = text;
    {
        Frame frame(*this, node);
        onFormatText_(*this, value, textType, level_, path_);
    }
    AppendEscapedText(value, node);
}

}  // namespace esocial::engine

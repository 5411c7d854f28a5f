// The element formatter: lets the user of the signer lay out the signature elements it writes
// (whitespace around elements, replaced texts) through two callbacks.
#pragma once

#include <functional>
#include <string>

#include "BcXMLCustom.h"
#include "BcXMLDOM.h"
#include "VersionUri.h"

namespace esocial::engine {

class TBcXMLFormatter;

// Called for each element written: may return whitespace to put before its start tag (as text
// of the parent) and before its end tag (as its last child). Both are empty on entry.
using TBcXMLFormatElementEvent =
    std::function<void(TBcXMLFormatter& sender, TBcXMLDOMElement* element, int level, const std::u16string& path,
                       std::u16string& startTagWhitespace, std::u16string& endTagWhitespace)>;
// Called for each text written: may replace it.
using TBcXMLFormatTextEvent = std::function<void(TBcXMLFormatter& sender, std::u16string& text,
                                                 TBcXMLTextType textType, int level, const std::u16string& path)>;

class TBcXMLFormatter : public TBcXMLCustomFormatter {
public:
    TBcXMLFormatter() = default;
    TBcXMLFormatter(TBcXMLFormatElementEvent onElement, TBcXMLFormatTextEvent onText)
        : onFormatElement_(std::move(onElement)), onFormatText_(std::move(onText)) {}

    void SetOnFormatElement(TBcXMLFormatElementEvent e) { onFormatElement_ = std::move(e); }
    void SetOnFormatText(TBcXMLFormatTextEvent e) { onFormatText_ = std::move(e); }
    int Level() const { return level_; }
    const std::u16string& Path() const { return path_; }

    void AppendElement(TBcXMLDOMNode* parent, std::unique_ptr<TBcXMLDOMElement>&& child) override;
    // With no parent the new element is handed to the caller, who owns it.
    TBcXMLDOMElement* AppendStructure(TBcXMLDOMNode* parent, TBcXMLCustomElement* structure,
                                      TBcXMLDOMDocument* document) override;
    void AppendTextElement(TBcXMLDOMNode* parent, std::unique_ptr<TBcXMLDOMElement>&& child,
                           TBcXMLTextType textType, const std::u16string& text) override;
    void AppendText(TBcXMLDOMNode* node, const std::u16string& text, TBcXMLTextType textType) override;
    void InsertStructure(TBcXMLDOMNode* parent, TBcXMLDOMNode* refChild, TBcXMLDOMDocument* document,
                         TBcXMLCustomElement* structure) override;
    void ResetPath() override;
    void EnterNode(TBcXMLDOMNode* node) override;
    void LeaveNode() override;

    // The path segment of a node: its local name with the prefix its namespace stands for
    // ("ds:", "xenc:", "ec:", the XAdES versions), else its own qualified name.
    static std::u16string Segment(const TBcXMLDOMNode* node);

private:
    class Frame;
    TBcXMLDOMElement* WriteStructure(TBcXMLDOMNode* parent, TBcXMLCustomElement* structure,
                                     TBcXMLDOMDocument* document, std::u16string& start, std::u16string& end);

    TBcXMLFormatElementEvent onFormatElement_;
    TBcXMLFormatTextEvent onFormatText_;
    int level_ = 0;
    std::u16string path_;
};

}  // namespace esocial::engine

// The element formatter: lets the user of the signer lay out the signature elements it writes
// (whitespace around elements, replaced texts) through two callbacks.
#pragma once

#include <functional>
#include <string>

#include "ElXMLCustom.h"
#include "ElXMLDOM.h"
#include "VersionUri.h"

namespace esocial::engine {

class TElXMLFormatter;

// Called for each element written: may return whitespace to put before its start tag (as text
// of the parent) and before its end tag (as its last child). Both are empty on entry.
using TElXMLFormatElementEvent =
    std::function<void(TElXMLFormatter& sender, TElXMLDOMElement* element, int level, const std::u16string& path,
                       std::u16string& startTagWhitespace, std::u16string& endTagWhitespace)>;
// Called for each text written: may replace it.
using TElXMLFormatTextEvent = std::function<void(TElXMLFormatter& sender, std::u16string& text,
                                                 TElXMLTextType textType, int level, const std::u16string& path)>;

class TElXMLFormatter : public TElXMLCustomFormatter {
public:
    TElXMLFormatter() = default;
    TElXMLFormatter(TElXMLFormatElementEvent onElement, TElXMLFormatTextEvent onText)
        : onFormatElement_(std::move(onElement)), onFormatText_(std::move(onText)) {}

    void SetOnFormatElement(TElXMLFormatElementEvent e) { onFormatElement_ = std::move(e); }
    void SetOnFormatText(TElXMLFormatTextEvent e) { onFormatText_ = std::move(e); }
    int Level() const { return level_; }
    const std::u16string& Path() const { return path_; }

    void AppendElement(TElXMLDOMNode* parent, std::unique_ptr<TElXMLDOMElement>&& child) override;
    // With no parent the new element is handed to the caller, who owns it.
    TElXMLDOMElement* AppendStructure(TElXMLDOMNode* parent, TElXMLCustomElement* structure,
                                      TElXMLDOMDocument* document) override;
    void AppendTextElement(TElXMLDOMNode* parent, std::unique_ptr<TElXMLDOMElement>&& child,
                           TElXMLTextType textType, const std::u16string& text) override;
    void AppendText(TElXMLDOMNode* node, const std::u16string& text, TElXMLTextType textType) override;
    void InsertStructure(TElXMLDOMNode* parent, TElXMLDOMNode* refChild, TElXMLDOMDocument* document,
                         TElXMLCustomElement* structure) override;
    void ResetPath() override;
    void EnterNode(TElXMLDOMNode* node) override;
    void LeaveNode() override;

    // The path segment of a node: its local name with the prefix its namespace stands for
    // ("ds:", "xenc:", "ec:", the XAdES versions), else its own qualified name.
    static std::u16string Segment(const TElXMLDOMNode* node);

private:
    class Frame;
    TElXMLDOMElement* WriteStructure(TElXMLDOMNode* parent, TElXMLCustomElement* structure,
                                     TElXMLDOMDocument* document, std::u16string& start, std::u16string& end);

    TElXMLFormatElementEvent onFormatElement_;
    TElXMLFormatTextEvent onFormatText_;
    int level_ = 0;
    std::u16string path_;
};

}  // namespace esocial::engine

// XML document and data-binding runtime over libxml2.
//
// Documents own their element tree; Node and NodeList are cheap handles that keep the
// document alive. Rules that the binding layer builds on:
//  - child(tag) finds the first child element in the parent's namespace whose qualified
//    or local name is `tag`, or appends a new one (parent's prefix and namespace, no new
//    namespace declaration): elements stand in the order of their first look-up;
//  - attribute(name) adds a missing attribute with an empty value;
//  - text() and setText() fail on an element holding anything but one text (or CDATA)
//    node or nothing; intValue() fails on empty text and on text that is not an integer;
//  - NodeList counts the parent's children whose local name is the item tag (in the
//    parent's namespace) and fails with "List index out of bounds (%d)";
//  - documents load with no DTD loading, no entity substitution and no network, and save
//    as UTF-8 with the XML declaration and no added indentation.
// Strings are UTF-8. Every failure is an XmlError.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct _xmlDoc;
struct _xmlNode;

namespace esocial::xml {

class XmlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file that cannot be opened or read. `error` is the system's error number (errno).
class XmlFileError : public XmlError {
public:
    XmlFileError(const std::string& what, int error) : XmlError(what), error_(error) {}
    int error() const { return error_; }

private:
    int error_;
};

// Text that is not well-formed XML: the parser's own message and where it stopped
// (line and column count from 1; 0 when the parser gave none).
class XmlParseError : public XmlError {
public:
    XmlParseError(const std::string& what, std::string message, int line, int column)
        : XmlError(what), message_(std::move(message)), line_(line), column_(column) {}
    const std::string& message() const { return message_; }
    int line() const { return line_; }
    int column() const { return column_; }

private:
    std::string message_;
    int line_;
    int column_;
};

// "List index out of bounds (%d)"
[[noreturn]] void throwListIndexError(long long index);

// Decimal text to integer: an optional sign followed by digits, nothing else.
// Fails with "'<text>' is not a valid integer value" (empty text included) or on overflow.
std::int64_t parseInteger(std::string_view text);

namespace detail { struct DocHolder; }

class Node {
public:
    Node() = default;

    bool isNull() const { return node_ == nullptr; }
    explicit operator bool() const { return node_ != nullptr; }
    bool operator==(const Node& o) const { return node_ == o.node_; }

    std::string name() const;          // qualified name ("ds:Signature")
    std::string localName() const;
    std::string namespaceURI() const;  // "" when the element has no namespace
    std::string prefix() const;

    // Child elements.
    Node findChild(std::string_view tag) const;   // null when absent; never creates
    Node child(std::string_view tag);              // find or append
    Node appendChild(std::string_view tag);        // always a new element at the end
    // New element at child position `position` among ALL child nodes (-1: at the end).
    Node insertChild(long long position, std::string_view tag);
    std::vector<Node> childElements() const;       // every child element, in order
    int childNodeCount() const;                    // all child nodes, text included
    Node parent() const;

    // Attributes (no namespace).
    bool hasAttribute(std::string_view name) const;
    std::optional<std::string> findAttribute(std::string_view name) const;  // never creates
    std::string attribute(std::string_view name);  // adds a missing one, empty
    void setAttribute(std::string_view name, std::string_view value);
    void removeAttribute(std::string_view name);

    // Simple content.
    bool hasSimpleContent() const;     // nothing, or one text/CDATA node
    std::string text() const;
    void setText(std::string_view value);
    std::int64_t intValue() const;
    void setIntValue(std::int64_t value);

    _xmlNode* raw() const { return node_; }

private:
    friend class Document;
    friend class NodeList;
    Node(std::shared_ptr<detail::DocHolder> doc, _xmlNode* node) : doc_(std::move(doc)), node_(node) {}
    Node wrap(_xmlNode* n) const { return Node(doc_, n); }
    std::shared_ptr<detail::DocHolder> doc_;
    _xmlNode* node_ = nullptr;
};

// The repeated child elements `itemTag` of one parent element.
class NodeList {
public:
    NodeList() = default;
    NodeList(Node parent, std::string itemTag) : parent_(std::move(parent)), tag_(std::move(itemTag)) {}

    const Node& parent() const { return parent_; }
    const std::string& itemTag() const { return tag_; }
    int count() const;
    Node item(long long index) const;      // fails outside 0..count-1
    Node add();                            // new item after every existing child
    Node insert(long long position);       // at child position among all child nodes; -1 appends
    void remove(long long index);          // remove item `index`
    void clear();

private:
    std::vector<_xmlNode*> items() const;
    Node parent_;
    std::string tag_;
};

class Document {
public:
    // An empty document whose declaration carries `version`.
    static Document create(std::string_view version = "1.0");
    // Parses a whole file; fails with XmlFileError on a missing or unreadable file (a folder
    // included) and with XmlParseError on malformed XML.
    static Document loadFile(const std::string& path);
    static Document loadString(std::string_view xml, const std::string& baseName = "string");

    Document() = default;
    bool isNull() const { return !doc_; }

    Node documentElement() const;     // null when the document has none
    // Creates the document element in `ns` with a default namespace declaration.
    Node createDocumentElement(std::string_view tag, std::string_view ns);

    std::string version() const;
    std::string encoding() const;
    void setEncoding(std::string_view encoding);

    // UTF-8 with the XML declaration; no indentation is added.
    std::string saveToString() const;
    // Writes a temporary file beside `path` and renames it over `path`: the file is either
    // the whole document or left as it was. A new file gets mode 0666 minus the umask; a
    // replaced file keeps its mode.
    void saveToFile(const std::string& path) const;

private:
    explicit Document(std::shared_ptr<detail::DocHolder> d) : doc_(std::move(d)) {}
    std::shared_ptr<detail::DocHolder> doc_;
};

// Writes `data` whole to `path` through a temporary file in the same folder and a rename.
void writeFileAtomically(const std::string& path, std::string_view data);

}  // namespace esocial::xml

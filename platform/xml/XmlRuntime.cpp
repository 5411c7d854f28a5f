/*
 * Reads, edits and writes XML trees by wrapping libxml2 calls. Loading or creating a document puts
 * its tree in a shared DocHolder, and the nodes handed out carry that shared pointer, so the tree
 * lives until the last handle is gone. Navigation starts at the document element and goes from
 * parent to child; item lists are recomputed from the tree on each call and hold no copy of it.
 * Individual elements are not reference counted: once a list removes an element, handles to it or
 * to its descendants must not be used. Failures of libxml2 and of file access leave as exceptions
 * of the XmlError family.
 */
#include "platform/xml/XmlRuntime.h"

#include "platform/files/AtomicFile.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>

namespace esocial::xml {

namespace detail {
// Sole owner of the libxml2 tree. Copying is disabled because two holders of one pointer would
// free the tree twice.
struct DocHolder {
    explicit DocHolder(xmlDocPtr d) : doc(d) {}
    ~DocHolder() { xmlFreeDoc(doc); }
    DocHolder(const DocHolder&) = delete;
    DocHolder& operator=(const DocHolder&) = delete;
    xmlDocPtr doc;
};
}  // namespace detail

namespace {

// The pointer borrows the string's buffer, so the string must outlive the libxml2 call. A
// temporary built inside the call's argument list lasts long enough.
const xmlChar* X(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }
// Maps libxml2's null strings to an empty string, so callers need no null check.
std::string S(const xmlChar* s) { return s ? reinterpret_cast<const char*>(s) : std::string(); }

bool isElement(const xmlNode* n) { return n && n->type == XML_ELEMENT_NODE; }
bool isText(const xmlNode* n) { return n && (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE); }

// Gives "" for an element without a namespace, so two such elements compare as being in the same
// one.
std::string nsOf(const xmlNode* n) { return n && n->ns ? S(n->ns->href) : std::string(); }

// An element in a default namespace has an ns entry with a null prefix, and its qualified name is
// then just the local name.
std::string qualifiedName(const xmlNode* n) {
    if (n->ns && n->ns->prefix)
        return S(n->ns->prefix) + ":" + S(n->name);
    return S(n->name);
}

void requireNode(const xmlNode* n) {
    if (!n)
        throw XmlError("Operation on a null node");
}

// Code points that XML 1.0 does not allow in content. `s` is UTF-8.
void checkXmlChars(std::string_view s, const char* what) {
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
            throw XmlError(std::string("Invalid character in ") + what);
        // U+FFFE and U+FFFF: EF BF BE / EF BF BF
        if (c == 0xEF && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0xBF &&
            (static_cast<unsigned char>(s[i + 2]) == 0xBE || static_cast<unsigned char>(s[i + 2]) == 0xBF))
            throw XmlError(std::string("Invalid character in ") + what);
    }
    // The copy supplies the terminating NUL that a string_view may lack. The loop above has
    // already refused embedded NULs, so the check cannot stop before the end of the text.
    if (xmlCheckUTF8(reinterpret_cast<const xmlChar*>(std::string(s).c_str())) == 0)
        throw XmlError(std::string("Invalid UTF-8 in ") + what);
}

}  // namespace

void throwListIndexError(long long index) {
    throw XmlError("List index out of bounds (" + std::to_string(index) + ")");
}

std::int64_t parseInteger(std::string_view text) {
    // Declared to return a value, though it always throws, so that each failing branch can be
    // written as a return.
    auto fail = [&]() -> std::int64_t {
        throw XmlError("'" + std::string(text) + "' is not a valid integer value");
    };
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Catches both empty text and a lone sign.
    if (i == text.size())
        return fail();
    // Accumulate as a negative number so that the minimum value fits.
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c < '0' || c > '9')
            return fail();
        int d = c - '0';
        // Tests before multiplying, since signed overflow is undefined. Division truncates towards
        // zero, which makes the limit exact: for d = 8 it is -922337203685477580, and that value
        // goes on to -9223372036854775808; for d = 9 the limit is -922337203685477579, so the same
        // value fails.
        if (value < (std::numeric_limits<std::int64_t>::min() + d) / 10)
            return fail();
        value = value * 10 - d;
    }
    // "12" has been accumulated as -1, then -12, and is negated here. The minimum has no positive
    // counterpart, so 9223372036854775808 without a minus sign is refused.
    if (!negative) {
        if (value == std::numeric_limits<std::int64_t>::min())
            return fail();
        value = -value;
    }
    return value;
}

// ---------------------------------------------------------------------------------------
// Node

std::string Node::name() const { requireNode(node_); return qualifiedName(node_); }
std::string Node::localName() const { requireNode(node_); return S(node_->name); }
std::string Node::namespaceURI() const { requireNode(node_); return nsOf(node_); }
std::string Node::prefix() const {
    requireNode(node_);
    return node_->ns && node_->ns->prefix ? S(node_->ns->prefix) : std::string();
}

Node Node::findChild(std::string_view tag) const {
    requireNode(node_);
    const std::string ns = nsOf(node_);
    // A parent without a namespace accepts children from any namespace. NodeList::items() is
    // stricter: there such a parent matches only children that have no namespace either.
    const bool anyNs = node_->ns == nullptr;
    for (xmlNode* c = node_->children; c; c = c->next) {
        if (!isElement(c))
            continue;
        if (!anyNs && nsOf(c) != ns)
            continue;
        // With the tag "Signature" both <Signature> and <ds:Signature> match; with "ds:Signature"
        // only the prefixed form does.
        if (qualifiedName(c) == tag || S(c->name) == tag)
            return wrap(c);
    }
    return Node();
}

Node Node::child(std::string_view tag) {
    Node found = findChild(tag);
    return found ? found : appendChild(tag);
}

Node Node::appendChild(std::string_view tag) {
    requireNode(node_);
    std::string t(tag);
    // The new element shares the parent's ns pointer, which is why no further xmlns declaration is
    // written for it.
    xmlNode* n = xmlNewDocNode(node_->doc, node_->ns, X(t), nullptr);
    if (!n)
        throw XmlError("Cannot create element \"" + t + "\"");
    xmlAddChild(node_, n);
    return wrap(n);
}

Node Node::insertChild(long long position, std::string_view tag) {
    requireNode(node_);
    const int count = childNodeCount();
    // Position equal to the count means the end. This also covers a parent without children, where
    // there would be no sibling to insert before.
    if (position == -1 || position == count)
        return appendChild(tag);
    if (position < -1 || position > count)
        throwListIndexError(position);
    // Here 0 <= position < count, so the walk stops on an existing node. With three child nodes,
    // position 0 inserts before the first and 2 before the last, while 4 or -2 has already thrown.
    xmlNode* at = node_->children;
    for (long long i = 0; i < position; ++i)
        at = at->next;
    std::string t(tag);
    xmlNode* n = xmlNewDocNode(node_->doc, node_->ns, X(t), nullptr);
    if (!n)
        throw XmlError("Cannot create element \"" + t + "\"");
    xmlAddPrevSibling(at, n);
    return wrap(n);
}

std::vector<Node> Node::childElements() const {
    requireNode(node_);
    std::vector<Node> out;
    for (xmlNode* c = node_->children; c; c = c->next)
        if (isElement(c))
            out.push_back(wrap(c));
    return out;
}

int Node::childNodeCount() const {
    requireNode(node_);
    int n = 0;
    for (xmlNode* c = node_->children; c; c = c->next)
        ++n;
    return n;
}

Node Node::parent() const {
    requireNode(node_);
    // The parent of the document element is the document node, not an element, so the root yields
    // a null Node.
    return isElement(node_->parent) ? wrap(node_->parent) : Node();
}

bool Node::hasAttribute(std::string_view name) const {
    requireNode(node_);
    return xmlHasNsProp(node_, X(std::string(name)), nullptr) != nullptr;
}

std::optional<std::string> Node::findAttribute(std::string_view name) const {
    requireNode(node_);
    std::string n(name);
    // The presence check separates a missing attribute (nullopt) from one that exists with an
    // empty value.
    if (!xmlHasNsProp(node_, X(n), nullptr))
        return std::nullopt;
    // libxml2 returns an allocated copy, which has to be released with xmlFree.
    xmlChar* v = xmlGetNoNsProp(node_, X(n));
    std::string out = S(v);
    xmlFree(v);
    return out;
}

// Reading can change the document, which is why this method is not const. Use findAttribute() to
// look without adding.
std::string Node::attribute(std::string_view name) {
    if (auto v = findAttribute(name))
        return *v;
    setAttribute(name, "");
    return {};
}

void Node::setAttribute(std::string_view name, std::string_view value) {
    requireNode(node_);
    // Checked before the tree is touched, so a refused value leaves the old attribute in place.
    checkXmlChars(value, "attribute value");
    std::string n(name), v(value);
    if (!xmlSetProp(node_, X(n), X(v)))
        throw XmlError("Cannot set attribute \"" + n + "\"");
}

void Node::removeAttribute(std::string_view name) {
    requireNode(node_);
    if (xmlAttr* a = xmlHasNsProp(node_, X(std::string(name)), nullptr))
        xmlRemoveProp(a);
}

bool Node::hasSimpleContent() const {
    requireNode(node_);
    xmlNode* c = node_->children;
    // A comment, a child element, or text followed by a CDATA section makes the content not
    // simple.
    return c == nullptr || (isText(c) && c->next == nullptr);
}

std::string Node::text() const {
    if (!hasSimpleContent())
        throw XmlError("Element \"" + qualifiedName(node_) + "\" does not hold a single text node");
    return node_->children ? S(node_->children->content) : std::string();
}

void Node::setText(std::string_view value) {
    if (!hasSimpleContent())
        throw XmlError("Element \"" + qualifiedName(node_) + "\" does not hold a single text node");
    // Runs before the old content is removed, so an invalid value leaves the element unchanged.
    checkXmlChars(value, "element text");
    while (xmlNode* c = node_->children) {
        xmlUnlinkNode(c);
        xmlFreeNode(c);
    }
    // Empty text is stored as no child node at all; text() reads that back as "".
    if (value.empty())
        return;
    std::string v(value);
    // The value is taken as literal text, so "&" or "<" in it needs no escaping by the caller;
    // libxml2 escapes it on saving. A former CDATA section becomes plain text.
    xmlNode* t = xmlNewDocText(node_->doc, X(v));
    xmlAddChild(node_, t);
}

std::int64_t Node::intValue() const {
    std::string t = text();
    // Gives empty content a message that names the element, instead of parseInteger's message
    // quoting an empty value.
    if (t.empty())
        throw XmlError("Element \"" + qualifiedName(node_) + "\" has no value to read as an integer");
    return parseInteger(t);
}

void Node::setIntValue(std::int64_t value) { setText(std::to_string(value)); }

// ---------------------------------------------------------------------------------------
// NodeList

std::vector<_xmlNode*> NodeList::items() const {
    requireNode(parent_.node_);
    std::vector<_xmlNode*> out;
    const std::string ns = nsOf(parent_.node_);
    for (xmlNode* c = parent_.node_->children; c; c = c->next)
        if (isElement(c) && S(c->name) == tag_ && nsOf(c) == ns)
            out.push_back(c);
    return out;
}

int NodeList::count() const { return static_cast<int>(items().size()); }

Node NodeList::item(long long index) const {
    auto all = items();
    if (index < 0 || index >= static_cast<long long>(all.size()))
        throwListIndexError(index);
    return parent_.wrap(all[static_cast<size_t>(index)]);
}

Node NodeList::add() {
    Node p = parent_;
    return p.appendChild(tag_);
}

// The position counts child nodes of every kind, unlike the index of item() and remove(). With the
// children text, item, text, item, insert(1) lands before the first item, whereas remove(1)
// deletes the second.
Node NodeList::insert(long long position) {
    Node p = parent_;
    return p.insertChild(position, tag_);
}

void NodeList::remove(long long index) {
    Node n = item(index);
    // Unlinking comes first because xmlFreeNode does not repair the pointers of the parent and
    // siblings.
    xmlUnlinkNode(n.node_);
    xmlFreeNode(n.node_);
}

void NodeList::clear() {
    // items() returns a separate list of pointers, so freeing a node does not disturb the
    // iteration.
    for (xmlNode* n : items()) {
        xmlUnlinkNode(n);
        xmlFreeNode(n);
    }
}

// ---------------------------------------------------------------------------------------
// Document

Document Document::create(std::string_view version) {
    std::string v(version);
    xmlDocPtr d = xmlNewDoc(X(v));
    if (!d)
        throw XmlError("Cannot create an XML document");
    return Document(std::make_shared<detail::DocHolder>(d));
}

namespace {

// The first error the parser raises: the place where the text stops being XML (the parser
// goes on and may add errors that only follow from it).
struct FirstParseError {
    // Once true, later errors are ignored.
    bool set = false;
    std::string message;
    int line = 0;
    int column = 0;
};

// The handler takes a read-only error from libxml2 2.12 on.
#if LIBXML_VERSION >= 21200
using ParseErrorArg = const xmlError*;
#else
using ParseErrorArg = xmlErrorPtr;
#endif

// Gets the parser context as user data and reaches the FirstParseError through its _private field;
// loadString sets up both. Warnings are skipped, being below XML_ERR_ERROR.
void keepFirstParseError(void* userData, ParseErrorArg e) {
    auto* ctxt = static_cast<xmlParserCtxtPtr>(userData);
    auto* first = ctxt ? static_cast<FirstParseError*>(ctxt->_private) : nullptr;
    if (!first || first->set || !e || e->level < XML_ERR_ERROR)
        return;
    first->set = true;
    first->message = e->message ? e->message : "";
    // libxml2 ends its messages with a line break, which would otherwise end up inside the
    // exception text.
    while (!first->message.empty() && (first->message.back() == '\n' || first->message.back() == '\r'))
        first->message.pop_back();
    first->line = e->line;
    first->column = e->int2;   // the parser keeps the column there
}

}  // namespace

Document Document::loadString(std::string_view xml, const std::string& baseName) {
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt)
        throw XmlError("Cannot create an XML parser");
    FirstParseError first;
    // The context keeps a raw pointer to this local variable, which outlives it because every path
    // below frees the context before returning or throwing.
    ctxt->_private = &first;
    ctxt->userData = ctxt;
    if (ctxt->sax)
        ctxt->sax->serror = keepFirstParseError;
    // No network, no DTD loading, no entity substitution, no messages on standard error.
    // Large documents (up to the size the transport accepts) are read whole: libxml2's
    // smaller default limits on one text or one look-ahead do not apply.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE;
    // xmlCtxtReadMemory takes the size as an int; a larger value would be cut by the cast.
    if (xml.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        xmlFreeParserCtxt(ctxt);
        throw XmlError(baseName + ": file too large");
    }
    xmlDocPtr d = xmlCtxtReadMemory(ctxt, xml.data(), static_cast<int>(xml.size()),
                                    baseName.c_str(), nullptr, options);
    // Well-formedness decides, not whether an error was recorded: an error that leaves the text
    // well-formed does not stop the load.
    if (!d || !ctxt->wellFormed) {
        std::string msg = "XML parse error";
        if (first.set)
            msg = "XML parse error at line " + std::to_string(first.line) + ": " + first.message;
        if (d)
            xmlFreeDoc(d);
        // The message in `first` is a copy, so it can still be used once the context is gone.
        xmlFreeParserCtxt(ctxt);
        throw XmlParseError(baseName + ": " + msg, first.message, first.line, first.column);
    }
    // Freeing the context does not free the tree; the DocHolder takes that over.
    xmlFreeParserCtxt(ctxt);
    return Document(std::make_shared<detail::DocHolder>(d));
}

Document Document::loadFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw XmlFileError("Cannot open file \"" + path + "\": " + std::strerror(errno), errno);
    std::string data;
    // Keeps the error number until after close(), which may change errno.
    int failure = 0;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        failure = errno;
    } else if (S_ISDIR(st.st_mode)) {
        // Opening a folder read-only succeeds, so it has to be refused here.
        failure = EISDIR;
    } else {
        char chunk[65536];
        for (;;) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n > 0) {
                data.append(chunk, static_cast<size_t>(n));
            } else if (n == 0) {
                // Reading to the end, not up to the size fstat reports, also handles files whose
                // size is unknown or changes meanwhile.
                break;
            } else if (errno != EINTR) {
                // An interrupted read (EINTR) is simply repeated; any other error ends the loop
                // and discards the data read so far.
                failure = errno;
                break;
            }
        }
    }
    ::close(fd);
    if (failure)
        throw XmlFileError("Cannot read file \"" + path + "\": " + std::strerror(failure), failure);
    return loadString(data, path);
}

Node Document::documentElement() const {
    if (!doc_)
        return Node();
    xmlNode* r = xmlDocGetRootElement(doc_->doc);
    return r ? Node(doc_, r) : Node();
}

Node Document::createDocumentElement(std::string_view tag, std::string_view ns) {
    if (!doc_)
        throw XmlError("No document");
    if (xmlDocGetRootElement(doc_->doc))
        throw XmlError("The document already has a document element");
    std::string t(tag), n(ns);
    xmlNode* r = xmlNewDocNode(doc_->doc, nullptr, X(t), nullptr);
    if (!n.empty()) {
        // The null prefix makes this the default namespace. The declaration is stored on the
        // element itself, so the element must exist first; children appended later share it. With
        // an empty `ns` the root has no namespace.
        xmlNs* decl = xmlNewNs(r, X(n), nullptr);
        xmlSetNs(r, decl);
    }
    xmlDocSetRootElement(doc_->doc, r);
    return Node(doc_, r);
}

std::string Document::version() const { return doc_ ? S(doc_->doc->version) : std::string(); }
std::string Document::encoding() const { return doc_ ? S(doc_->doc->encoding) : std::string(); }

void Document::setEncoding(std::string_view encoding) {
    if (!doc_)
        throw XmlError("No document");
    if (doc_->doc->encoding)
        xmlFree(const_cast<xmlChar*>(doc_->doc->encoding));
    // Changes only what encoding() reports; saveToString() asks for UTF-8 regardless.
    doc_->doc->encoding = xmlStrdup(X(std::string(encoding)));
}

std::string Document::saveToString() const {
    if (!doc_)
        throw XmlError("No document");
    xmlChar* mem = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(doc_->doc, &mem, &size, "UTF-8", 0);
    if (!mem)
        throw XmlError("Cannot write the XML document");
    // Copies by the reported size, after which libxml2's buffer can be released.
    std::string out(reinterpret_cast<const char*>(mem), static_cast<size_t>(size));
    xmlFree(mem);
    return out;
}

void Document::saveToFile(const std::string& path) const {
    writeFileAtomically(path, saveToString());
}

void writeFileAtomically(const std::string& path, std::string_view data) {
    try {
        files::replaceFile(path, data);
    } catch (const files::FileError& e) {
        // Converts the file layer's exception so that callers of saveToFile() need to catch only
        // XmlError; the error text is kept.
        throw XmlError(e.what());
    }
}

}  // namespace esocial::xml

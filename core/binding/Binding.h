// Binding layer: runs the element classes an editor declares (core/EditorDef.h) over the
// XML runtime, and runs an editor's field table forwards (grids to document) and
// backwards (loaded document to grids).
//
// A bound element knows its class. Looking up a complex or simple child finds it in the
// element's namespace or appends it at the end (document order = order of first look-up);
// a repeated child is reached through its list. Simple values are converted by their
// value kind; a number outside the range of its kind is an error, never wrapped.
#pragma once

#include "core/EditorDef.h"
#include "platform/xml/XmlRuntime.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class QString;
namespace esocial::forms { class ValueListEditor; }

namespace esocial::binding {

// A name the class does not declare, or a declaration that does not hold together.
class BindingError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

const char* valueKindName(ValueKind kind);

// Converts the text of a value of `kind` to the text stored in the document: text and
// attribute text unchanged; numbers as plain decimal after a range check for the kind;
// Boolean as "true"/"false" (from true/false in any case, or a number, non-zero true).
// Throws xml::XmlError when the text is not a value of the kind.
std::string storedText(ValueKind kind, const std::string& text);

// A binding module with its classes indexed by name. Later type sets override earlier ones.
class Module {
public:
    explicit Module(const BindingModule& decl);
    // The module of a declaration, made once and kept for the life of the program.
    static const Module& of(const BindingModule& decl);

    const BindingModule& decl() const { return decl_; }
    const TypeDecl* type(const std::string& cls) const;  // null when unknown
    const TypeDecl& root() const { return root_; }       // TXMLESocial
    // Names of classes used as child types but not declared.
    std::vector<std::string> missingTypes() const;

private:
    BindingModule decl_;   // a copy: the class sets it points to are static data
    std::map<std::string, const TypeDecl*> types_;
    TypeDecl root_;
};

class List;

// One element of a document with its binding class. A null type means an element whose
// class the module does not declare: it is reached, kept and saved, but has no accessors.
class Element {
public:
    Element() = default;
    Element(const Module* module, const TypeDecl* type, xml::Node node)
        : module_(module), type_(type), node_(std::move(node)) {}

    bool isNull() const { return node_.isNull(); }
    explicit operator bool() const { return !node_.isNull(); }
    const xml::Node& node() const { return node_; }
    xml::Node& node() { return node_; }
    const TypeDecl* type() const { return type_; }
    const Module* module() const { return module_; }

    const ChildDecl& decl(const std::string& name) const;       // throws BindingError
    const ChildDecl* findDecl(const std::string& name) const;   // null when undeclared

    Element get(const std::string& name);            // complex child, find or append
    Element find(const std::string& name) const;     // complex or simple child; null when absent
    List list(const std::string& name);              // repeated child
    List items();                                    // a collection-type element's items

    std::string getText(const std::string& name);    // simple child; added empty when absent
    void setText(const std::string& name, const std::string& value);
    std::int64_t getInt(const std::string& name);    // LongWord: the low 32 bits
    void setInt(const std::string& name, std::int64_t value);   // range-checked by kind
    // Sets a simple child or attribute from text, converted by its declared kind.
    void setValue(const std::string& name, const std::string& text);

    std::string getAttr(const std::string& name);    // added empty when absent
    void setAttr(const std::string& name, const std::string& value);
    bool getBool(const std::string& name);           // Boolean attribute

private:
    Element wrapChild(const ChildDecl& d, xml::Node n) const;
    const Module* module_ = nullptr;
    const TypeDecl* type_ = nullptr;
    xml::Node node_;
};

// The items of one repeated child.
class List {
public:
    List(Element parent, const ChildDecl* item, std::string tag);
    int count() const { return list_.count(); }
    Element item(int index) const;        // "List index out of bounds (%d)"
    Element add();
    Element insert(int index);
    // Text of a simple item. An item without text fails in a list of text items; an item of a
    // collection-type element (XPath of a Transform, SPKISexp) reads as "".
    std::string itemText(int index) const;
    Element addText(const std::string& text);            // simple items
    void remove(int index) { list_.remove(index); }
    void clear() { list_.clear(); }
    const std::string& tag() const { return list_.itemTag(); }

private:
    friend class Element;
    Element wrap(xml::Node n) const;
    bool emptyTextReadsEmpty_ = false;
    Element parent_;
    const ChildDecl* item_;
    xml::NodeList list_;
};

// A document with its root bound to the module's TXMLESocial.
struct EsocialDocument {
    xml::Document doc;
    Element root;
    Element message() { return root.get(root.module()->decl().messageTag); }
};

// A new document: version "1.0", root eSocial in the module's namespace with its default
// namespace declaration, nothing else.
EsocialDocument NewEsocialDocument(const BindingModule& module);
// A well-formed file whose document element is not eSocial in the module's namespace: the
// qualified name and namespace of that element and the name of its first child element
// ("" when it has none), which in an eSocial document names the event it holds.
class OtherDocumentError : public xml::XmlError {
public:
    OtherDocumentError(const std::string& what, std::string root, std::string ns, std::string firstChild)
        : XmlError(what), root_(std::move(root)), ns_(std::move(ns)), firstChild_(std::move(firstChild)) {}
    const std::string& root() const { return root_; }
    const std::string& ns() const { return ns_; }
    const std::string& firstChild() const { return firstChild_; }

private:
    std::string root_, ns_, firstChild_;
};

// Loads a file; fails (xml::XmlFileError, xml::XmlParseError) on a file that cannot be read or
// is not XML, and with OtherDocumentError unless its document element is eSocial in the
// module's namespace.
EsocialDocument LoadEsocialDocument(const BindingModule& module, const std::string& path);

// ---------------------------------------------------------------------------------------
// Field tables

// Finds a grid of the form by name; null when the form has none.
using GridLookup = std::function<forms::ValueListEditor*(const std::string& name)>;

// A value of one field-table row that could not be written: the row's grid and key, the
// value the grid held (as CheckField left it) and the reason.
class FieldError : public xml::XmlError {
public:
    FieldError(const FieldRow& row, std::string value, const std::string& reason);
    const std::string& grid() const { return grid_; }
    const std::string& key() const { return key_; }
    const std::string& value() const { return value_; }
    const std::string& reason() const { return reason_; }

private:
    std::string grid_, key_, value_, reason_;
};

// Runs the field table forwards into `doc`: for each row CheckField cleans the grid value;
// a remaining value is converted by the row's value kind and only then written, creating
// its element and every missing group above it. A decimal row reads a value typed the
// Brazilian way before cleaning it (DecimalPointForm) and must then hold a decimal number.
// An AddItem row opens a new item of its list that comes into being when the first value
// is written into it. Last, every group declared as always written is added, empty, below
// each element written. Throws on the first failure (a value that cannot be written, a
// decimal row that holds no number: FieldError, naming its row; a missing grid); what was
// written before stays.
void buildDocument(const EditorDef& def, EsocialDocument& doc, const GridLookup& grids);

// Elements of a loaded document that no row of the field table reads, by path from below
// the document element ("evtTeste/info/extra", "Signature"): only the topmost element of an
// unread branch counts, and only when it holds text or elements. `listItems` marks items of a list that the form holds fewer of than
// the document: `count` items beyond the `held` ones the rows read.
struct UnreadElements {
    std::string path;
    int count = 0;
    bool listItems = false;
    int held = 0;
    bool operator==(const UnreadElements&) const = default;
};

// Runs the field table backwards: every row the table maps is emptied, then each row whose
// element or attribute `doc` holds takes its text, so the grids show the document and
// nothing else. The n-th AddItem of a list reads the n-th item of that list. The document
// is not changed. Returns what the rows did not read, in document order.
std::vector<UnreadElements> refillGrids(const EditorDef& def, const EsocialDocument& doc, const GridLookup& grids);

// Checks a field table against its module and form: every path resolves through the
// declared classes, "[]" stands exactly on repeated children and follows an AddItem of its
// list, each row's value kind agrees with the declaration, and every grid and row named
// exists in the form. Returns one message per problem; empty when the table is sound.
std::vector<std::string> validateFieldTable(const EditorDef& def);

// Every grid the editor's form declares, top grids first, then the tabs depth-first.
std::vector<const GridDecl*> formGrids(const EditorDef& def);

}  // namespace esocial::binding

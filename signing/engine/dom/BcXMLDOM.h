// The signing engine's document model: an in-memory XML tree with namespaces.
//
// Ownership (read this first):
//  * The document owns its top-level children and its document type node.
//  * A node owns its children; an element owns its attribute map, the map owns its attributes,
//    an attribute owns its value nodes. Destroying a node destroys that whole subtree.
//  * Factory operations (`Create…`, `CloneNode`) hand out `std::unique_ptr`: the node belongs to
//    the caller until it is linked into a tree with `AppendChild`, `InsertBefore`,
//    `ReplaceChild` or `SetNamedItemNS`. Those take the pointer by rvalue reference and move
//    from it only when they succeed: after a failure the caller still owns the node.
//  * `RemoveChild`, `ReplaceChild` (the old child) and `RemoveAttribute` destroy what they take
//    out. `DetachChild`, `RemoveAttributeNode` and the replacing form of `SetNamedItemNS` hand
//    the detached node back to the caller as a `std::unique_ptr`.
//  * Every node keeps a plain pointer to its owner document: destroy every node made from a
//    document before the document itself.
//  * Raw pointers returned by the accessors are observers; they stay valid while the node is in
//    the tree (or owned by you).
//  * Nodes the parser makes come from blocks of memory of their document, many nodes to a block;
//    `delete` works on them as on any other node, and a block lives until its last node is
//    destroyed, even when that happens after the document is gone.
//  * Names, prefixes and namespace URIs are kept once per document (every element of a namespace
//    shares one copy of its URI); the references the accessors return stay valid while the
//    document lives.
//
// Writing a tree out (plain text, canonical forms) lives in the writer layer above this one.
// Every failure is an exception of the XML error family (EBcXMLError and its descendants).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <new>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Stream.h"  // TBcStream

namespace esocial::engine {

class TBcXMLDOMNode;
class TBcXMLDOMElement;
class TBcXMLDOMAttr;
class TBcXMLDOMDocument;
class TBcXMLDOMDocumentType;
class TBcXMLDOMNodeList;
class TBcXMLDOMNamedNodeMap;
class TBcXMLNamespaceScope;
struct TBcXMLNamePool;
struct TBcXMLNodeBlock;

// Node type numbers (W3C DOM).
inline constexpr int ntElement = 1;
inline constexpr int ntAttribute = 2;
inline constexpr int ntText = 3;
inline constexpr int ntCDATASection = 4;
inline constexpr int ntEntityReference = 5;
inline constexpr int ntProcessingInstruction = 7;
inline constexpr int ntComment = 8;
inline constexpr int ntDocument = 9;
inline constexpr int ntDocumentType = 10;
inline constexpr int ntDocumentFragment = 11;  // never created; the tree operations reject it

// The namespace name bound to the reserved prefix "xml".
inline constexpr std::u16string_view kXMLNamespace = u"http://www.w3.org/XML/1998/namespace";
// The namespace name of namespace declarations ("xmlns", "xmlns:p").
inline constexpr std::u16string_view kXMLNSNamespace = u"http://www.w3.org/2000/xmlns/";

class TBcXMLDOMNode {
 public:
  virtual ~TBcXMLDOMNode();
  TBcXMLDOMNode(const TBcXMLDOMNode&) = delete;
  TBcXMLDOMNode& operator=(const TBcXMLDOMNode&) = delete;

  // Every node carries a word in front of it that tells where its memory came from: the heap,
  // or a block of `blocks` (the form the parser uses).
  static void* operator new(std::size_t size);
  static void* operator new(std::size_t size, TBcXMLDOMDocument* blocks);
  // With `extra` bytes of room right behind the node (for its value).
  static void* operator new(std::size_t size, TBcXMLDOMDocument* blocks, std::size_t extra);
  static void operator delete(void* p);
  static void operator delete(void* p, TBcXMLDOMDocument* blocks);
  static void operator delete(void* p, TBcXMLDOMDocument* blocks, std::size_t extra);

  int NodeType() const { return FNodeType; }
  // Prefix ":" local name when the prefix is not empty, else the local name.
  // "#text", "#CDATA-section", "#comment", "#document" for those kinds.
  std::u16string NodeName() const;
  const std::u16string& LocalName() const { return *FLocalName; }
  const std::u16string& Prefix() const { return *FPrefix; }
  const std::u16string& NamespaceURI() const { return *FNamespaceURI; }
  // Direct field setters (used by namespace reconciliation and the canonical writer).
  void SetLocalName(const std::u16string& v) { FLocalName = Intern(v); }
  void SetPrefix(const std::u16string& v) { FPrefix = Intern(v); }
  void SetNamespaceURI(const std::u16string& v) { FNamespaceURI = Intern(v); }

  TBcXMLDOMNode* ParentNode() const { return FParent; }
  TBcXMLDOMNode* FirstChild() const {
    if (Flag(kFlagValueBehind)) MakeValueChild();
    return FFirstChild;
  }
  TBcXMLDOMNode* LastChild() const {
    if (Flag(kFlagValueBehind)) MakeValueChild();
    return FLastChild;
  }
  TBcXMLDOMNode* PreviousSibling() const { return FPrev; }
  TBcXMLDOMNode* NextSibling() const { return FNext; }
  TBcXMLDOMDocument* OwnerDocument() const { return FOwnerDocument; }

  // Text of text/CDATA/comment nodes, the content of an instruction, the reference text of an
  // entity reference, the computed value of an attribute; empty for elements and documents
  // (setting it there has no effect).
  virtual std::u16string GetNodeValue() const;
  virtual void SetNodeValue(const std::u16string& value);

  virtual TBcXMLDOMNamedNodeMap* Attributes() const { return nullptr; }
  // A live view of the children, created on first request and destroyed with the node.
  TBcXMLDOMNodeList* ChildNodes();
  bool HasChildNodes() const { return FFirstChild != nullptr || Flag(kFlagValueBehind); }
  // True, with its text, while the node's one child is a run of text the parser kept in the
  // node's own memory, with no node made for it yet (FirstChild would make one): writers and
  // walks read it here instead.
  bool TextInPlace(std::u16string_view& text) const {
    if (!Flag(kFlagValueBehind)) return false;
    text = ValueBehind();
    return true;
  }
  // The first child node as it stands, without making one for text kept in place (none then):
  // for walks that look for elements only.
  TBcXMLDOMNode* FirstChildNode() const { return FFirstChild; }
  virtual bool HasAttributes() const { return false; }

  // Tree operations. They return the linked node (none when `node` is empty).
  template <class T>
  T* AppendChild(std::unique_ptr<T>&& node) {
    if (!node) return nullptr;
    DoAppendChild(node.get());
    return node.release();
  }
  template <class T>
  T* InsertBefore(std::unique_ptr<T>&& node, TBcXMLDOMNode* refChild) {
    if (!refChild) return AppendChild(std::move(node));
    if (!node) return nullptr;
    DoInsertBefore(node.get(), refChild);
    return node.release();
  }
  // Inserts `node` before `oldChild`, then destroys `oldChild`.
  template <class T>
  T* ReplaceChild(std::unique_ptr<T>&& node, TBcXMLDOMNode* oldChild) {
    T* result = InsertBefore(std::move(node), oldChild);
    if (oldChild) RemoveChild(oldChild);
    return result;
  }
  // Unlinks `child` and destroys it with its subtree; nothing for none.
  void RemoveChild(TBcXMLDOMNode* child);
  // Unlinks `child` and hands it to the caller (same checks as RemoveChild).
  std::unique_ptr<TBcXMLDOMNode> DetachChild(TBcXMLDOMNode* child);
  // Removes and destroys every child.
  void RemoveAllChildren();

  // A copy in the same document (deep: with the subtree).
  std::unique_ptr<TBcXMLDOMNode> CloneNode(bool deep) const;
  // A copy made for `target` (another document is allowed).
  virtual std::unique_ptr<TBcXMLDOMNode> CloneNode(bool deep, TBcXMLDOMDocument* target) const;

  // True when `this` is `node` or one of its ancestors.
  bool IsAncestorOf(const TBcXMLDOMNode* node) const;

 protected:
  TBcXMLDOMNode(TBcXMLDOMDocument* owner, int type);
  void CloneChildrenInto(TBcXMLDOMNode* copy, TBcXMLDOMDocument* target) const;
  void Link(TBcXMLDOMNode* node, TBcXMLDOMNode* before);
  void Unlink(TBcXMLDOMNode* child);
  // The owner document's one copy of `v` (the empty string and fixed names need no document).
  const std::u16string* Intern(std::u16string_view v) const;
  static const std::u16string* EmptyName();
  // `name` of a node of `from`, for this node (the same pointer within one document).
  const std::u16string* Adopt(const std::u16string* name, const TBcXMLDOMDocument* from) const;

  TBcXMLDOMDocument* FOwnerDocument;
  int FNodeType;
  // The small fields of the node kinds live here, in the room the base leaves before the
  // names, so that a node takes no more memory than it needs.
  char16_t FQuoteChar = u'"';  // attributes: the quote the value is written with
  std::uint8_t FFlags = 0;     // kFlag... below
  static constexpr std::uint8_t kFlagChildList = 1;      // ChildNodes made a list for this node
  static constexpr std::uint8_t kFlagNoReconcile = 2;    // elements
  static constexpr std::uint8_t kFlagExclusiveCopy = 4;  // elements
  static constexpr std::uint8_t kFlagDefault = 8;        // attributes
  // Attributes and elements the parser read: the one child, a run of text, lies right behind the
  // node (its length first) and has no node of its own yet; one is made (MakeValueChild) when
  // the children are asked for.
  static constexpr std::uint8_t kFlagValueBehind = 16;
  std::u16string_view ValueBehind() const;
  bool Flag(std::uint8_t f) const { return (FFlags & f) != 0; }
  void SetFlag(std::uint8_t f, bool on) { FFlags = static_cast<std::uint8_t>(on ? (FFlags | f) : (FFlags & ~f)); }
  // Shared copies (see Intern), never null.
  const std::u16string* FLocalName;
  const std::u16string* FPrefix;
  const std::u16string* FNamespaceURI;

 private:
  friend class TBcXMLDOMNamedNodeMap;
  friend class TBcXMLDOMAttr;
  friend class TBcXMLParser;
  void DoAppendChild(TBcXMLDOMNode* node);
  void DoInsertBefore(TBcXMLDOMNode* node, TBcXMLDOMNode* refChild);
  // Gives a node whose text lies behind it the text node that holds that text.
  void MakeValueChild() const;
  // Places `text` right behind this attribute or element as its one child, widening its memory in
  // the current block of `blocks`; false, with nothing done, when the node is not the last thing
  // placed there or the block has no room.
  bool PlaceValueBehind(TBcXMLDOMDocument* blocks, std::u16string_view text);
  // Where the text behind the node starts: right after the node's own memory.
  const unsigned char* Behind() const;

  TBcXMLDOMNode* FParent = nullptr;
  TBcXMLDOMNode* FFirstChild = nullptr;
  TBcXMLDOMNode* FLastChild = nullptr;
  TBcXMLDOMNode* FPrev = nullptr;
  TBcXMLDOMNode* FNext = nullptr;
};

// The value of a value node. The parser places it in the node's own memory, right behind the
// node in its block (no allocation of its own, and read where the node is read); a value set
// through the tree is a copy on the heap.
class TBcXMLNodeText {
 public:
  TBcXMLNodeText() = default;
  ~TBcXMLNodeText() { Free(); }
  TBcXMLNodeText(const TBcXMLNodeText&) = delete;
  TBcXMLNodeText& operator=(const TBcXMLNodeText&) = delete;
  TBcXMLNodeText& operator=(std::u16string_view value) {
    char16_t* copy = value.empty() ? nullptr : new char16_t[value.size()];
    if (copy) value.copy(copy, value.size());
    Free();
    FData = copy ? copy : kEmpty;
    FSize = value.size() | (copy != nullptr ? kOwned : 0);
    return *this;
  }
  // Copies `value` into `memory` (room for value.size() units that lives as long as this text).
  void Place(char16_t* memory, std::u16string_view value) {
    value.copy(memory, value.size());
    Free();
    FData = value.empty() ? kEmpty : memory;
    FSize = value.size();
  }
  std::u16string_view View() const { return {FData, size()}; }
  operator std::u16string_view() const { return View(); }
  std::u16string Str() const { return std::u16string(View()); }
  bool empty() const { return size() == 0; }
  std::size_t size() const { return FSize & ~kOwned; }

 private:
  // The top bit of the size says the text is a copy of its own on the heap.
  static constexpr std::size_t kOwned = std::size_t{1} << (8 * sizeof(std::size_t) - 1);
  void Free() {
    if (FSize & kOwned) delete[] FData;
    FSize &= ~kOwned;
  }
  static constexpr char16_t kEmpty[1] = {0};
  const char16_t* FData = kEmpty;
  std::size_t FSize = 0;
};

// The nodes that hold a value of their own: text, CDATA sections, comments, entity references
// and processing instructions.
class TBcXMLDOMValueNode : public TBcXMLDOMNode {
 public:
  std::u16string GetNodeValue() const override { return FNodeValue.Str(); }
  void SetNodeValue(const std::u16string& value) override { FNodeValue = value; }

 protected:
  friend class TBcXMLDOMDocument;
  friend class TBcXMLParser;
  using TBcXMLDOMNode::TBcXMLDOMNode;
  TBcXMLNodeText FNodeValue;
};

class TBcXMLDOMAttr : public TBcXMLDOMNode {
 public:
  // Value: text children give their text, entity-reference children give "'", "&", "<", ">",
  // '"' for the predefined names and "&" + reference text + ";" otherwise.
  std::u16string GetNodeValue() const override;
  // Replaces the children by one text node holding `value`.
  void SetNodeValue(const std::u16string& value) override;
  std::u16string Value() const { return GetNodeValue(); }
  // True, with the text in `value`, when the value is one run of text (no references), as most
  // values read are; it then stays valid while the attribute keeps its children.
  bool PlainValue(std::u16string_view& value) const;

  char16_t QuoteChar() const { return FQuoteChar; }
  void SetQuoteChar(char16_t q) { FQuoteChar = q; }
  bool IsDefault() const { return Flag(kFlagDefault); }
  void SetDefault(bool v) { SetFlag(kFlagDefault, v); }
  TBcXMLDOMNamedNodeMap* OwnerMap() const { return FOwnerMap; }
  TBcXMLDOMElement* OwnerElement() const;
  // Prefix "xmlns" (a namespace declaration; empty local name for the default namespace).
  bool IsNamespaceDeclaration() const { return *FPrefix == u"xmlns"; }

  std::unique_ptr<TBcXMLDOMNode> CloneNode(bool deep, TBcXMLDOMDocument* target) const override;
  using TBcXMLDOMNode::CloneNode;

 private:
  friend class TBcXMLDOMNode;
  friend class TBcXMLDOMDocument;
  friend class TBcXMLDOMElement;
  friend class TBcXMLDOMNamedNodeMap;
  friend class TBcXMLParser;
  explicit TBcXMLDOMAttr(TBcXMLDOMDocument* owner) : TBcXMLDOMNode(owner, ntAttribute) {}
  TBcXMLDOMNamedNodeMap* FOwnerMap = nullptr;
};

// The attribute pointers of one element in two words (every element has a list, most hold few).
class TBcXMLAttrItems {
 public:
  TBcXMLAttrItems() = default;
  ~TBcXMLAttrItems() { Free(FData); }
  TBcXMLAttrItems(const TBcXMLAttrItems&) = delete;
  TBcXMLAttrItems& operator=(const TBcXMLAttrItems&) = delete;
  bool empty() const { return FSize == 0; }
  std::size_t size() const { return FSize; }
  TBcXMLDOMAttr** begin() { return FData; }
  TBcXMLDOMAttr** end() { return FData + FSize; }
  TBcXMLDOMAttr* const* begin() const { return FData; }
  TBcXMLDOMAttr* const* end() const { return FData + FSize; }
  TBcXMLDOMAttr*& operator[](std::size_t i) { return FData[i]; }
  TBcXMLDOMAttr* operator[](std::size_t i) const { return FData[i]; }
  TBcXMLDOMAttr* back() const { return FData[FSize - 1]; }
  void pop_back() { --FSize; }
  // With `blocks`, a larger list goes in the current block of that document, as nodes do.
  void push_back(TBcXMLDOMAttr* a, TBcXMLDOMDocument* blocks = nullptr) {
    if (FSize == FCapacity) Grow(blocks);
    FData[FSize++] = a;
  }
  void erase(TBcXMLDOMAttr** at) {
    for (TBcXMLDOMAttr** p = at; p + 1 < end(); ++p) *p = p[1];
    --FSize;
  }
  // Keeps the items `keep` accepts, in their order; returns how many went.
  template <class Pred>
  std::size_t KeepIf(Pred keep) {
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < FSize; ++i)
      if (keep(FData[i])) FData[kept++] = FData[i];
    const std::size_t gone = FSize - kept;
    FSize = kept;
    return gone;
  }

 private:
  // The list's memory is taken and given back as a node's is (TBcXMLDOMNode::operator new).
  void Grow(TBcXMLDOMDocument* blocks);
  static void Free(TBcXMLDOMAttr** data);
  TBcXMLDOMAttr** FData = nullptr;
  std::uint32_t FSize = 0;
  std::uint32_t FCapacity = 0;
};

// The ordered attribute list of one element.
class TBcXMLDOMNamedNodeMap {
 public:
  ~TBcXMLDOMNamedNodeMap();  // destroys the attributes, last first
  TBcXMLDOMNamedNodeMap(const TBcXMLDOMNamedNodeMap&) = delete;
  TBcXMLDOMNamedNodeMap& operator=(const TBcXMLDOMNamedNodeMap&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  TBcXMLDOMAttr* Item(int index) const;  // none when out of range
  // Places `attr`: replaces in place the first attribute with the same local name and either the
  // same non-empty namespace URI or the same prefix (returning it), else appends (returning none).
  std::unique_ptr<TBcXMLDOMAttr> SetNamedItemNS(std::unique_ptr<TBcXMLDOMAttr>&& attr);
  // Appends `attr`, which the caller knows to have no namesake here, without looking for one
  // (same checks and ownership as SetNamedItemNS otherwise).
  void AppendNew(std::unique_ptr<TBcXMLDOMAttr>&& attr);
  // Destroys every attribute `remove` accepts, in one pass; the others keep their order.
  template <class Pred>
  void RemoveIf(Pred remove) {
    FItems.KeepIf([&](TBcXMLDOMAttr* a) {
      if (!remove(static_cast<const TBcXMLDOMAttr*>(a))) return true;
      a->FOwnerMap = nullptr;
      delete a;
      return false;
    });
  }
  TBcXMLDOMDocument* OwnerDocument() const;
  TBcXMLDOMElement* OwnerElement() const { return FOwnerElement; }

 private:
  friend class TBcXMLDOMElement;
  friend class TBcXMLParser;
  explicit TBcXMLDOMNamedNodeMap(TBcXMLDOMElement* element) : FOwnerElement(element) {}
  int IndexOf(const TBcXMLDOMAttr* attr) const;
  std::unique_ptr<TBcXMLDOMAttr> Take(int index);
  void Append(std::unique_ptr<TBcXMLDOMAttr> attr);

  TBcXMLDOMElement* FOwnerElement;
  TBcXMLAttrItems FItems;  // owned
};

class TBcXMLDOMElement : public TBcXMLDOMNode {
 public:
  ~TBcXMLDOMElement() override;
  TBcXMLDOMNamedNodeMap* Attributes() const override { return &FAttributes; }
  bool HasAttributes() const override { return FAttributes.Count() > 0; }

  // Attribute look-ups by exact NodeName.
  std::u16string GetAttribute(const std::u16string& name) const;
  TBcXMLDOMAttr* GetAttributeNode(const std::u16string& name) const;
  bool HasAttribute(const std::u16string& name) const { return GetAttributeNode(name) != nullptr; }
  // By namespace URI and local name (the URI compared exactly, empty for no namespace).
  TBcXMLDOMAttr* GetAttributeNodeNS(const std::u16string& uri, const std::u16string& localName) const;
  // Sets the first attribute named `name` or appends a new one (name not split, no namespace).
  void SetAttribute(const std::u16string& name, const std::u16string& value);
  // Sets or appends a namespaced attribute, then reconciles this element's namespaces.
  void SetAttributeNS(const std::u16string& uri, const std::u16string& qualifiedName,
                      const std::u16string& value);
  void RemoveAttribute(const std::u16string& name);
  std::unique_ptr<TBcXMLDOMAttr> RemoveAttributeNode(TBcXMLDOMAttr* attr);
  // The URI bound to `prefix` here (declarations made with SetAttributeNS or read by the parser).
  std::u16string LookupNamespaceURI(const std::u16string& prefix) const;
  // Replaces the children by the nodes parsed from `text` (element content).
  void SetInnerXML(const std::u16string& text);
  // Namespace reconciliation of this element and its subtree (skipped while suppressed).
  void ReconcileNamespaces();

  bool ReconciliationSuppressed() const { return Flag(kFlagNoReconcile); }
  void SetReconciliationSuppressed(bool v) { SetFlag(kFlagNoReconcile, v); }
  bool ExclusiveCopy() const { return Flag(kFlagExclusiveCopy); }
  void SetExclusiveCopy(bool v) { SetFlag(kFlagExclusiveCopy, v); }

  std::unique_ptr<TBcXMLDOMNode> CloneNode(bool deep, TBcXMLDOMDocument* target) const override;
  using TBcXMLDOMNode::CloneNode;

 private:
  friend class TBcXMLDOMDocument;
  friend class TBcXMLParser;
  explicit TBcXMLDOMElement(TBcXMLDOMDocument* owner);
  void ReconcileSelf(const TBcXMLNamespaceScope& scope);

  mutable TBcXMLDOMNamedNodeMap FAttributes;
};

// Common base of text, CDATA section and comment nodes.
class TBcXMLDOMCharacterData : public TBcXMLDOMValueNode {
 public:
  std::u16string_view Data() const { return FNodeValue; }
  std::unique_ptr<TBcXMLDOMNode> CloneNode(bool deep, TBcXMLDOMDocument* target) const override;
  using TBcXMLDOMNode::CloneNode;

 protected:
  using TBcXMLDOMValueNode::TBcXMLDOMValueNode;
};

class TBcXMLDOMText : public TBcXMLDOMCharacterData {
 protected:
  friend class TBcXMLDOMDocument;
  friend class TBcXMLParser;
  TBcXMLDOMText(TBcXMLDOMDocument* owner, int type = ntText);
};

class TBcXMLDOMCDATASection : public TBcXMLDOMText {
 private:
  friend class TBcXMLDOMDocument;
  friend class TBcXMLParser;
  explicit TBcXMLDOMCDATASection(TBcXMLDOMDocument* owner) : TBcXMLDOMText(owner, ntCDATASection) {}
};

class TBcXMLDOMComment : public TBcXMLDOMCharacterData {
 private:
  friend class TBcXMLDOMDocument;
  friend class TBcXMLParser;
  explicit TBcXMLDOMComment(TBcXMLDOMDocument* owner);
};

// The code point of a character reference as an entity-reference node holds it: "65" for
// "&#65;", "$41" for "&#x41;"; false for any other text (a name) and for digits beyond U+10FFFF.
// Every reader of reference texts (parser, writer, element text) goes through this one.
bool CharReferenceValue(std::u16string_view refText, uint32_t& cp);
// The code point of the digits of a character reference (hexadecimal when `hex`), as text or as
// UTF-8 bytes; false for no digits, anything but digits, and beyond U+10FFFF. CharReferenceValue
// reads with it, and so does the canonical form worked out on bytes.
bool CharReferenceDigits(std::u16string_view digits, bool hex, uint32_t& cp);
bool CharReferenceDigits(std::string_view digits, bool hex, uint32_t& cp);

// Value: the entity name for a named reference, the decimal digits for "&#NNN;", "$" followed by
// the hexadecimal digits for "&#xHHH;". References read by the parser carry the name " ".
// A value is a name without a colon or a character reference to a code point (CharReferenceValue);
// anything else is refused with EXMLDOMSyntax, so that what is written reads back.
class TBcXMLDOMEntityReference : public TBcXMLDOMValueNode {
 public:
  void SetNodeValue(const std::u16string& value) override;
  // The text the reference stands for: the character of a predefined entity or character
  // reference, or the replacement text of an entity declared in the internal subset with its own
  // references resolved (white space turned into blanks when `inAttribute`); "&" + value + ";"
  // for a name nothing declares.
  std::u16string ResolvedText(bool inAttribute = false) const;
  std::unique_ptr<TBcXMLDOMNode> CloneNode(bool deep, TBcXMLDOMDocument* target) const override;
  using TBcXMLDOMNode::CloneNode;

 private:
  friend class TBcXMLDOMDocument;
  friend class TBcXMLParser;
  explicit TBcXMLDOMEntityReference(TBcXMLDOMDocument* owner)
      : TBcXMLDOMValueNode(owner, ntEntityReference) {}
};

// Target in NodeName, content in the value. Instructions read by the parser carry the target
// " " and keep their whole text between "<?" and "?>" in the value.
class TBcXMLDOMProcessingInstruction : public TBcXMLDOMValueNode {
 public:
  const std::u16string& Target() const { return *FLocalName; }
  std::unique_ptr<TBcXMLDOMNode> CloneNode(bool deep, TBcXMLDOMDocument* target) const override;
  using TBcXMLDOMNode::CloneNode;

 private:
  friend class TBcXMLDOMDocument;
  friend class TBcXMLParser;
  explicit TBcXMLDOMProcessingInstruction(TBcXMLDOMDocument* owner)
      : TBcXMLDOMValueNode(owner, ntProcessingInstruction) {}
};

// An internal-subset entity declaration: name and replacement text. Character references in the
// declared value are already replaced; references to other entities stay as "&name;" (resolve
// them with TBcXMLDOMEntityReference::ResolvedText). When the text holds markup ("<"), the parser
// reads it as content where the entity is referred to: the tree holds the nodes it makes, not a
// reference.
struct tRandomData {
  std::u16string Name;
  std::u16string Value;
};
// An attribute default from the internal subset.
struct tRandomData2 {
  std::u16string ElementName;
  std::u16string AttributeName;
  std::u16string Value;
};

class TBcXMLDOMDocumentType : public TBcXMLDOMNode {
 public:
  const std::u16string& Name() const { return *FLocalName; }
  const std::u16string& PublicId() const { return FPublicId; }
  const std::u16string& SystemId() const { return FSystemId; }
  void SetPublicId(std::u16string v) { FPublicId = std::move(v); }
  void SetSystemId(std::u16string v) { FSystemId = std::move(v); }
  // The mutable form forgets the name index (the caller may rename or reorder).
  std::vector<tRandomData>& Entities() {
    FEntityIndex.clear();
    FIndexed = 0;
    return FEntities;
  }
  const std::vector<tRandomData>& Entities() const { return FEntities; }
  std::vector<tRandomData2>& AttributeDefaults() { return FDefaults; }
  const std::vector<tRandomData2>& AttributeDefaults() const { return FDefaults; }
  // The declared value of an entity, or none.
  const tRandomData* FindEntity(const std::u16string& name) const;
  // The document read refers to entities that nothing it holds declares: they may be declared
  // where the reader does not look (an outside subset, a parameter entity it did not read), so
  // their replacement text, and the meaning of the document, are unknown.
  bool UndeclaredReferences() const { return FUndeclaredReferences; }

  std::unique_ptr<TBcXMLDOMNode> CloneNode(bool deep, TBcXMLDOMDocument* target) const override;
  using TBcXMLDOMNode::CloneNode;

 private:
  friend class TBcXMLDOMDocument;
  friend class TBcXMLParser;
  explicit TBcXMLDOMDocumentType(TBcXMLDOMDocument* owner)
      : TBcXMLDOMNode(owner, ntDocumentType) {}
  std::u16string FPublicId;
  std::u16string FSystemId;
  bool FUndeclaredReferences = false;
  std::vector<tRandomData> FEntities;
  std::vector<tRandomData2> FDefaults;
  // Entity name -> index of its first declaration, built as look-ups need it.
  mutable std::unordered_map<std::u16string, std::size_t> FEntityIndex;
  mutable std::size_t FIndexed = 0;
};

// Told of each element as the parser reads it, in document order: once its start tag is read
// (its attributes and names settled, none of its children read yet) and once it is read whole
// (after its end tag). When it is told that an element is whole, a watcher may remove that element
// and any earlier sibling of it from the tree, and nothing else; the parser goes on as if they
// were still there. An exception thrown here ends the parse as a parse error does.
class TBcXMLParseWatcher {
 public:
  virtual ~TBcXMLParseWatcher() = default;
  virtual void ElementStarted(TBcXMLDOMElement* element) = 0;
  virtual void ElementEnded(TBcXMLDOMElement* element) = 0;
  // Whether the watcher takes out what it is told is whole (so that the tree never holds much):
  // the nodes are then placed in small blocks, which go as soon as their nodes have gone.
  virtual bool DropsWhatIsRead() const { return false; }
};

class TBcXMLDOMDocument : public TBcXMLDOMNode {
 public:
  TBcXMLDOMDocument();
  ~TBcXMLDOMDocument() override;

  // The first child that is an element, or none.
  TBcXMLDOMElement* DocumentElement() const;

  std::unique_ptr<TBcXMLDOMElement> CreateElement(const std::u16string& tagName);
  std::unique_ptr<TBcXMLDOMElement> CreateElementNS(const std::u16string& namespaceURI,
                                                    const std::u16string& qualifiedName);
  std::unique_ptr<TBcXMLDOMAttr> CreateAttribute(const std::u16string& name);
  std::unique_ptr<TBcXMLDOMAttr> CreateAttributeNS(const std::u16string& namespaceURI,
                                                   const std::u16string& qualifiedName);
  std::unique_ptr<TBcXMLDOMText> CreateTextNode(const std::u16string& text);
  std::unique_ptr<TBcXMLDOMComment> CreateComment(const std::u16string& text);
  std::unique_ptr<TBcXMLDOMCDATASection> CreateCDATASection(const std::u16string& text);
  std::unique_ptr<TBcXMLDOMProcessingInstruction> CreateProcessingInstruction(
      const std::u16string& target, const std::u16string& data);
  std::unique_ptr<TBcXMLDOMEntityReference> CreateEntityReference(const std::u16string& name);
  std::unique_ptr<TBcXMLDOMDocumentType> CreateDocumentType(const std::u16string& name);

  // Parses `stream` (read from its current position; never closed) into this document, which
  // is cleared first. A byte-order mark decides the encoding; without one the declaration's
  // encoding is used, else `encodingName` ("utf-8" when empty). An encoding name no character
  // set answers to is refused, and so is a declaration that contradicts the mark.
  // End-of-line and attribute-value normalisation are always done, whatever `normalizeEOL`
  // says. Every well-formedness error is fatal (one document element, matching and closed
  // tags, unique attributes, declared entities, allowed characters, ...): the document is left
  // empty and the error propagates, EXMLDOMSyntax "XML parse error at position N (0xHEX): …"
  // with N the byte offset in the stream, or the codec's EBcXMLEncodingError for bytes that are
  // no text of the encoding. Nothing outside the stream is ever read (external identifiers are
  // recorded, never fetched; external entities are refused).
  // `watcher`, when given, is told of the elements as they are read (see TBcXMLParseWatcher).
  void LoadFromStream(TBcStream& stream, const std::u16string& encodingName, bool normalizeEOL,
                      TBcXMLParseWatcher* watcher = nullptr);
  void LoadFromStream(TBcStream& stream);
  // Same over bytes in memory.
  void LoadFromBytes(std::string_view bytes, const std::u16string& encodingName = u"utf-8",
                     bool normalizeEOL = true, TBcXMLParseWatcher* watcher = nullptr);

  // Parses `text` as element content under a temporary element; returns a deep copy of the one
  // resulting child when it is the only one and an element, else none.
  std::unique_ptr<TBcXMLDOMElement> ElementFromXML(const std::u16string& text);
  // Parses `text` as element content; returns an owning list over the temporary holder element
  // when any node results, else none.
  std::unique_ptr<TBcXMLDOMNodeList> NodesFromXML(const std::u16string& text);

  // Destroys every child and the document type; resets Version "1.0", Encoding, Standalone -1.
  void Clear();

  // The memory of freed node blocks the process keeps for the next documents (all documents
  // together). Outside a TBcXMLBlockHold it stays under a fixed bound (36 MB) however large the
  // documents were.
  static std::size_t KeptBlockBytes();
  // Gives the kept blocks back to the system (a hold that is still running keeps what is freed
  // afterwards).
  static void ReleaseKeptBlocks();

  const std::u16string& Version() const { return FVersion; }
  void SetVersion(std::u16string v) { FVersion = std::move(v); }
  const std::u16string& Encoding() const { return FEncoding; }
  void SetEncoding(std::u16string v) { FEncoding = std::move(v); }
  int Standalone() const { return FStandalone; }  // -1 none, 0 "no", 1 "yes"
  void SetStandalone(int v) { FStandalone = v; }
  TBcXMLDOMDocumentType* DocumentType() const { return FDocumentType.get(); }
  void SetDocumentType(std::unique_ptr<TBcXMLDOMDocumentType> dt);
  // How many characters entity references may expand to in one write of this document: the
  // budget of the input it was read from (XmlLimits.h), the fixed budget for a built one.
  std::uint64_t EntityExpansionBudget() const { return FEntityExpansionBudget; }

  // Raises EXMLDOMNotSupported "CloneNode isn't implemented for TBcXMLDOMDocument".
  std::unique_ptr<TBcXMLDOMNode> CloneNode(bool deep, TBcXMLDOMDocument* target) const override;
  using TBcXMLDOMNode::CloneNode;

 private:
  friend class TBcXMLParser;
  friend class TBcXMLDOMNode;
  std::unique_ptr<TBcXMLNamePool> FNames;  // the document's names and URIs, one copy of each
  TBcXMLNodeBlock* FBlock = nullptr;        // the block new parsed nodes are placed in
  bool FSmallBlocks = false;                // the reading watcher drops what it is told is whole
  std::u16string FVersion = u"1.0";
  std::u16string FEncoding;
  int FStandalone = -1;
  std::unique_ptr<TBcXMLDOMDocumentType> FDocumentType;
  std::uint64_t FEntityExpansionBudget;
};

// While one of these lives, the node blocks of freed documents are all kept for the documents
// read next (a document read again right after another one reuses its memory instead of having
// the system clear fresh pages); when the last one ends, what is kept goes back to its bound.
class TBcXMLBlockHold {
 public:
  TBcXMLBlockHold();
  ~TBcXMLBlockHold();
  TBcXMLBlockHold(const TBcXMLBlockHold&) = delete;
  TBcXMLBlockHold& operator=(const TBcXMLBlockHold&) = delete;
};

// While one of these lives, node blocks of the largest size are made ready (mapped, their pages
// cleared by the system) on a thread of their own, up to `ahead` blocks before the parser takes
// them. Worth its thread for large documents only; blocks made ready and never taken go back to
// the system when the last of these ends.
class TBcXMLBlockReadying {
 public:
  explicit TBcXMLBlockReadying(std::size_t ahead);
  ~TBcXMLBlockReadying();
  TBcXMLBlockReadying(const TBcXMLBlockReadying&) = delete;
  TBcXMLBlockReadying& operator=(const TBcXMLBlockReadying&) = delete;
};

// The memory a thread keeps for decoding the next document it reads, lent to another thread
// for one read: made on the lending thread (which keeps none meanwhile) and destroyed there,
// which gives the memory back to it; the borrowing thread calls Borrow before it reads and
// GiveBack once it is done. A thread that reads beside one which does not read meanwhile then
// needs no decoding memory of its own.
class TBcXMLLentReadingMemory {
 public:
  TBcXMLLentReadingMemory();
  ~TBcXMLLentReadingMemory();
  TBcXMLLentReadingMemory(const TBcXMLLentReadingMemory&) = delete;
  TBcXMLLentReadingMemory& operator=(const TBcXMLLentReadingMemory&) = delete;
  void Borrow();
  void GiveBack();

 private:
  struct Memory;
  std::unique_ptr<Memory> FMemory;
};

// A live view of the children of one node, optionally filtered by local name and namespace URI
// ("*" accepts every value). A list made as owner destroys its node with itself (taking it out
// of its tree first when it is linked).
class TBcXMLDOMNodeList {
 public:
  TBcXMLDOMNodeList(TBcXMLDOMNode* node, bool ownsNode, std::u16string localName = u"*",
                    std::u16string namespaceURI = u"*");
  ~TBcXMLDOMNodeList();
  TBcXMLDOMNodeList(const TBcXMLDOMNodeList&) = delete;
  TBcXMLDOMNodeList& operator=(const TBcXMLDOMNodeList&) = delete;

  int Count() const;
  TBcXMLDOMNode* Item(int index) const;  // none when out of range
  TBcXMLDOMNode* Node() const { return FNode; }

 private:
  bool Accepts(const TBcXMLDOMNode* n) const;
  TBcXMLDOMNode* FNode;
  bool FOwnsNode;
  std::u16string FLocalName;
  std::u16string FNamespaceURI;
};

// An ordered list of node references; when it owns them, Delete, Clear and its destruction
// destroy them (a node still linked into a tree or map is taken out of it first). A node must
// not be held twice by owning sets.
class TBcXMLNodeSet {
 public:
  explicit TBcXMLNodeSet(bool ownsNodes = false) : FOwnsNodes(ownsNodes) {}
  ~TBcXMLNodeSet();
  TBcXMLNodeSet(const TBcXMLNodeSet&) = delete;
  TBcXMLNodeSet& operator=(const TBcXMLNodeSet&) = delete;

  int Add(TBcXMLDOMNode* node);  // new index, or -1 for none
  void Delete(int index);        // EBcXMLError "Index out of bounds (%d)."
  TBcXMLDOMNode* Item(int index) const;  // EBcXMLError "Index out of bounds (%d)."
  bool Contains(const TBcXMLDOMNode* node) const;
  void Clear();
  int Count() const { return static_cast<int>(FItems.size()); }
  bool OwnsNodes() const { return FOwnsNodes; }

 private:
  bool FOwnsNodes;
  std::vector<TBcXMLDOMNode*> FItems;
};

// Prefix → namespace URI pairs. A new map binds "" to "" and "xml" to the XML namespace.
class TBcXMLNamespaceMap {
 public:
  TBcXMLNamespaceMap();
  // EBcXMLError "Cannot override default prefix" for the empty prefix with a non-empty URI.
  void AddNamespace(const std::u16string& prefix, const std::u16string& uri);
  std::u16string GetNamespaceURI(const std::u16string& prefix) const;  // "" when unknown
  int Count() const { return static_cast<int>(FPrefixes.size()); }
  const std::u16string& Prefixes(int index) const;  // EBcXMLError "Index out of bounds (%d)."
  const std::u16string& URIs(int index) const;

 private:
  std::vector<std::u16string> FPrefixes;
  std::vector<std::u16string> FURIs;
};

}  // namespace esocial::engine

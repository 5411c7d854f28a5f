/*
 * Implements an XML document tree: node memory, names, links, copies, namespace repair, and the
 * lists and sets over nodes. A document's factory methods return unlinked nodes that the caller
 * owns; DoAppendChild and DoInsertBefore check a node, link it, and then bring the prefixes and
 * URIs of its elements into line with the declarations around them. Nodes point to shared name
 * strings, so a copy made for another document must intern its names there. Memory comes from the
 * heap or from a document's blocks, and a pointer in front of each node tells operator delete
 * which. Attributes belong to their element's map, not to the child links.
 */
#include "ElXMLDOM.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <mutex>
#include <new>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include <sys/mman.h>

#include "ElXMLInternal.h"
#include "XmlLimits.h"
#include "XmlNamespaceScope.h"
#include "XmlErrors.h"

namespace esocial::engine {

namespace {

[[noreturn]] void RaiseIndex(int index) {
  // The longest text, the one for -2147483648, has 34 characters, so it fits with its terminator.
  char buf[64];
  std::snprintf(buf, sizeof buf, "Index out of bounds (%d).", index);
  throw EElXMLError(buf);
}

// Splits at the first colon only: "a:b:c" gives "a" and "b:c", and "item" gives an empty prefix.
// "a:" leaves the local name empty, which the callers refuse or, for a namespace declaration,
// accept.
void SplitQualifiedName(const std::u16string& qname, std::u16string& prefix, std::u16string& local) {
  const auto colon = qname.find(u':');
  if (colon == std::u16string::npos) {
    prefix.clear();
    local = qname;
  } else {
    prefix = qname.substr(0, colon);
    local = qname.substr(colon + 1);
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TElXMLDOMNode

// One copy of each name and URI of a document. The set never moves its strings, so pointers to
// them stay valid while the document lives.
struct TElXMLNamePool {
  struct Hash {
    using is_transparent = void;
    // Hashing a view, together with the transparent comparison, lets Intern look a name up without
    // building a string first; a string is made only when the name is new.
    std::size_t operator()(std::u16string_view v) const { return std::hash<std::u16string_view>{}(v); }
  };
  std::unordered_set<std::u16string, Hash, std::equal_to<>> Names;

  const std::u16string* Intern(std::u16string_view v) {
    auto it = Names.find(v);
    if (it == Names.end()) it = Names.emplace(v).first;
    // The address of the stored string is what nodes keep. Entries are never erased one by one, so
    // a name stays in the pool even after the last node that used it has gone.
    return &*it;
  }
};

namespace {

// The names of the node kinds that have a fixed one (one copy each, shared by every node).
enum class FixedKind { Text, CData, Comment, Document };
const std::u16string* FixedName(FixedKind kind) {
  // The order must match FixedKind, because the enumerator is the index into this table.
  static const std::u16string kNames[] = {u"#text", u"#CDATA-section", u"#comment", u"#document"};
  return &kNames[static_cast<int>(kind)];
}

}  // namespace

// A block of memory for nodes the parser makes. Each node is preceded by a header naming its
// block (none for a node on the heap); the block counts its live nodes and is freed when the
// last one goes and the document no longer places nodes in it.
// Blocks grow from kFirst to kSize bytes, so that a small document takes little. Blocks of the
// largest size are whole, aligned huge pages of their own: a large document then costs the
// system one page fault every kSize bytes instead of one every 4 KB, which is most of the time
// a large tree takes to build on a fresh process. A few such blocks are kept for the next
// document once freed (HugeBlockCache), as the heap keeps small freed memory.
struct TElXMLNodeBlock {
  static constexpr std::size_t kFirst = 4 * 1024;
  static constexpr std::size_t kSize = 2 * 1024 * 1024;
  std::size_t Capacity = 0;
  // Live counts the nodes not yet deleted, while Used only grows: the room of a deleted node is
  // not handed out again, and memory comes back only when the whole block is freed.
  std::size_t Live = 0;
  std::size_t Used = 0;
  bool Retired = false;  // no new nodes are placed here
  bool Huge = false;     // a mapping of its own of kSize bytes, header included

  unsigned char* Data() { return reinterpret_cast<unsigned char*>(this + 1); }
  static TElXMLNodeBlock* Make(std::size_t capacity);
  static void Free(TElXMLNodeBlock* b);
  // Called once for each deleted node. Reaching zero is not enough to free the block, since the
  // document may still be placing nodes in it; Release and Retire each test both conditions, so
  // whichever comes last frees it. A retired block with three live nodes goes with the third
  // Release.
  static void Release(TElXMLNodeBlock* b) {
    if (--b->Live == 0 && b->Retired) Free(b);
  }
  // The block may be gone when this returns, so the caller must drop or replace its pointer.
  static void Retire(TElXMLNodeBlock* b) {
    b->Retired = true;
    if (b->Live == 0) Free(b);
  }
};

namespace {

// Freed huge blocks kept for reuse (at most kKept of them), so that documents read one after
// another do not map and fault in fresh memory each time.
class HugeBlockCache {
 public:
  // With blocks of 2 MiB this keeps at most 32 MiB mapped for later documents; a block given back
  // beyond that is unmapped.
  static constexpr std::size_t kKept = 16;
  void* Take() {
    {
      // The lock covers the list only. It is released before Map runs, so one thread waiting for
      // the system to map memory does not hold up the others.
      std::lock_guard<std::mutex> guard(FLock);
      if (!FFree.empty()) {
        void* p = FFree.back();
        FFree.pop_back();
        return p;
      }
    }
    return Map();
  }
  void Give(void* p) {
    {
      std::lock_guard<std::mutex> guard(FLock);
      if (FFree.size() < kKept) {
        FFree.push_back(p);
        return;
      }
    }
    ::munmap(p, TElXMLNodeBlock::kSize);
  }

 private:
  // kSize bytes aligned to kSize (the alignment a huge page needs), or none.
  static void* Map() {
    const std::size_t size = TElXMLNodeBlock::kSize;
    // mmap promises page alignment only, so twice the size is mapped and the surplus cut off. If
    // the mapping covers 3 to 7 MiB, the aligned start is 4 MiB: the part from 3 to 4 and the part
    // from 6 to 7 are unmapped, and 4 to 6 MiB remains.
    void* raw = ::mmap(nullptr, 2 * size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + size - 1) & ~(static_cast<std::uintptr_t>(size) - 1);
    if (aligned > start) ::munmap(raw, aligned - start);
    if (aligned + size < start + 2 * size) ::munmap(reinterpret_cast<void*>(aligned + size), start + 2 * size - aligned - size);
    void* p = reinterpret_cast<void*>(aligned);
    ::madvise(p, size, MADV_HUGEPAGE);  // a hint: without huge pages the block still works
    return p;
  }
  std::mutex FLock;
  std::vector<void*> FFree;
};

HugeBlockCache& HugeBlocks() {
  static HugeBlockCache* cache = new HugeBlockCache;  // never destroyed: blocks may outlive statics
  return *cache;
}

}  // namespace

TElXMLNodeBlock* TElXMLNodeBlock::Make(std::size_t capacity) {
  // A request that would fill a huge page together with the header gets a block of exactly that
  // size, header included, so Capacity is then slightly below the 2 MiB asked for. If no mapping
  // can be had, the code falls through to an ordinary heap block of the requested capacity.
  if (capacity + sizeof(TElXMLNodeBlock) >= kSize) {
    if (void* p = HugeBlocks().Take()) {
      // A block from the cache still holds the bytes of its last use; constructing the header anew
      // resets the counters and the Retired flag.
      auto* b = new (p) TElXMLNodeBlock;
      b->Capacity = kSize - sizeof(TElXMLNodeBlock);
      b->Huge = true;
      return b;
    }
  }
  auto* b = new (::operator new(sizeof(TElXMLNodeBlock) + capacity)) TElXMLNodeBlock;
  b->Capacity = capacity;
  return b;
}

void TElXMLNodeBlock::Free(TElXMLNodeBlock* b) {
  // The flag has to be read before the destructor ends the life of the block, as it decides where
  // the memory goes back to.
  const bool huge = b->Huge;
  b->~TElXMLNodeBlock();
  if (huge) HugeBlocks().Give(b);
  else ::operator delete(b);
}

// Data() starts right behind the header, so a header whose size is a multiple of the strictest
// alignment keeps the first node slot aligned as well.
static_assert(sizeof(TElXMLNodeBlock) % alignof(std::max_align_t) == 0, "node memory follows the block header");

namespace {

// One pointer in front of each node; nodes need no stricter alignment than their pointers.
constexpr std::size_t kNodeHeader = sizeof(void*);
static_assert(alignof(TElXMLDOMElement) <= kNodeHeader && alignof(TElXMLDOMAttr) <= kNodeHeader &&
              alignof(TElXMLDOMText) <= kNodeHeader && alignof(TElXMLDOMDocumentType) <= kNodeHeader,
              "nodes are placed at pointer alignment");

// The header lies in front of the object and not inside it, so operator delete can still read it
// after the destructor has run. It works only for pointers returned by the two operator new forms
// below.
TElXMLNodeBlock*& HeaderOf(void* node) {
  return *reinterpret_cast<TElXMLNodeBlock**>(static_cast<unsigned char*>(node) - kNodeHeader);
}

}  // namespace

// Used by a plain new, as in the Create methods of the document. The null header marks the node as
// heap memory, which makes it independent of any block.
void* TElXMLDOMNode::operator new(std::size_t size) {
  auto* p = static_cast<unsigned char*>(::operator new(size + kNodeHeader)) + kNodeHeader;
  HeaderOf(p) = nullptr;
  return p;
}

void* TElXMLDOMNode::operator new(std::size_t size, TElXMLDOMDocument* blocks) {
  // Rounds the node up to whole pointers and adds one for the header, so that Used stays a
  // multiple of the pointer size and the next node is aligned. With 8-byte pointers a node of 100
  // bytes takes 104 + 8 = 112.
  const std::size_t need = (size + kNodeHeader - 1) / kNodeHeader * kNodeHeader + kNodeHeader;
  if (blocks == nullptr || need > TElXMLNodeBlock::kSize) return operator new(size);
  // A reference to the document's own field: the assignment further down makes the fresh block the
  // current one.
  TElXMLNodeBlock*& b = blocks->FBlock;
  if (b == nullptr || b->Used + need > b->Capacity) {
    // Capacity doubles from 4 KiB: 8 KiB, 16 KiB and so on up to 1 MiB, after which the next
    // request is for 2 MiB and Make turns to the huge blocks.
    const std::size_t capacity = b == nullptr ? TElXMLNodeBlock::kFirst : std::min(2 * b->Capacity, TElXMLNodeBlock::kSize);
    // The new block is made before the old one is retired. If the allocation throws, the document
    // still has its current block and nothing is lost.
    auto* fresh = TElXMLNodeBlock::Make(std::max(capacity, need));
    if (b != nullptr) TElXMLNodeBlock::Retire(b);
    b = fresh;
  }
  unsigned char* p = b->Data() + b->Used + kNodeHeader;
  b->Used += need;
  ++b->Live;
  // The header must be written before the constructor runs, because a constructor that throws
  // leads straight to operator delete, which reads it.
  HeaderOf(p) = b;
  return p;
}

void TElXMLDOMNode::operator delete(void* p) {
  if (p == nullptr) return;
  if (TElXMLNodeBlock* b = HeaderOf(p)) TElXMLNodeBlock::Release(b);
  else ::operator delete(static_cast<unsigned char*>(p) - kNodeHeader);
}

// The language calls this form when a constructor throws after the matching placement new; it
// gives the slot back through the same header test.
void TElXMLDOMNode::operator delete(void* p, TElXMLDOMDocument*) { operator delete(p); }

TElXMLDOMNode::TElXMLDOMNode(TElXMLDOMDocument* owner, int type)
    : FOwnerDocument(owner), FNodeType(type), FLocalName(EmptyName()), FPrefix(FLocalName),
      FNamespaceURI(FLocalName) {}

const std::u16string* TElXMLDOMNode::EmptyName() {
  static const std::u16string kEmpty;
  return &kEmpty;
}

// Returns a pointer that the pool keeps alive, so nodes can share it and never free it. Empty
// names share one static string and stay out of the pools. The pool for nodes without a document
// is common to all threads, hence the lock around it.
const std::u16string* TElXMLDOMNode::Intern(std::u16string_view v) const {
  if (v.empty()) return EmptyName();
  if (FOwnerDocument != nullptr && FOwnerDocument->FNames != nullptr) return FOwnerDocument->FNames->Intern(v);
  // A node without a document (or the document's own name while it is being made).
  static std::mutex lock;
  static TElXMLNamePool shared;
  std::lock_guard<std::mutex> guard(lock);
  return shared.Intern(v);
}

// Copying the pointer is enough within one document. Across documents the name is interned again,
// since the copy would otherwise point into the pool of the source document and dangle once that
// is destroyed.
const std::u16string* TElXMLDOMNode::Adopt(const std::u16string* name, const TElXMLDOMDocument* from) const {
  return from == FOwnerDocument ? name : Intern(*name);
}

namespace {

// The child lists ChildNodes has made, by node: few nodes are ever asked for one, so the lists
// live here rather than a pointer in every node.
struct ChildLists {
  std::mutex Lock;
  std::unordered_map<const TElXMLDOMNode*, std::unique_ptr<TElXMLDOMNodeList>> Lists;
};

ChildLists& AllChildLists() {
  static ChildLists lists;
  return lists;
}

}  // namespace

TElXMLDOMNode::~TElXMLDOMNode() {
  // Destroy the subtree iteratively so that deeply nested trees cannot exhaust the stack:
  // every descendant is unlinked from its parent before it is deleted, so no destructor below
  // ever finds children of its own.
  TElXMLDOMNode* n = FFirstChild;
  while (n) {
    if (n->FFirstChild) {
      n = n->FFirstChild;
      continue;
    }
    // The links are read before the node is deleted. After the last child the walk goes back to
    // the parent, which by then has no children left and is deleted next; under the node being
    // destroyed it stops instead. For a root with child A holding B, B goes first, then A.
    TElXMLDOMNode* parent = n->FParent;
    TElXMLDOMNode* next = n->FNext;
    parent->FFirstChild = next;
    if (next) next->FPrev = nullptr;
    else parent->FLastChild = nullptr;
    n->FParent = n->FNext = nullptr;
    delete n;
    n = next ? next : (parent == this ? nullptr : parent);
  }
  // Only nodes that were asked for a child list carry the flag, so the others are destroyed
  // without taking the global lock. The entry must go, as a later node at the same address would
  // otherwise find it.
  if (Flag(kFlagChildList)) {
    // Declared before the guard, so it is destroyed after the guard has let go of the lock.
    std::unique_ptr<TElXMLDOMNodeList> list;  // destroyed outside the lock
    ChildLists& all = AllChildLists();
    std::lock_guard<std::mutex> guard(all.Lock);
    auto it = all.Lists.find(this);
    if (it != all.Lists.end()) {
      list = std::move(it->second);
      all.Lists.erase(it);
    }
  }
}

std::u16string TElXMLDOMNode::NodeName() const {
  // The separator is written whenever there is a prefix, even before an empty local name: the
  // default namespace declaration is stored as prefix "xmlns" with no local name and is therefore
  // called "xmlns:".
  if (FPrefix->empty()) return *FLocalName;
  std::u16string r = *FPrefix;
  r += u':';
  r += *FLocalName;
  return r;
}

std::u16string TElXMLDOMNode::GetNodeValue() const { return {}; }

void TElXMLDOMNode::SetNodeValue(const std::u16string&) {}

// The list is made on the first call and the same one is returned afterwards. It belongs to the
// global table, so callers must not delete it, and it is valid until this node is destroyed.
TElXMLDOMNodeList* TElXMLDOMNode::ChildNodes() {
  ChildLists& all = AllChildLists();
  std::lock_guard<std::mutex> guard(all.Lock);
  std::unique_ptr<TElXMLDOMNodeList>& list = all.Lists[this];
  if (!list) list = std::make_unique<TElXMLDOMNodeList>(this, false);
  SetFlag(kFlagChildList, true);
  return list.get();
}

// The walk starts at the node itself, so a node counts as its own ancestor. The insertion checks
// rely on that to refuse putting a node into itself.
bool TElXMLDOMNode::IsAncestorOf(const TElXMLDOMNode* node) const {
  for (const TElXMLDOMNode* p = node; p; p = p->FParent)
    if (p == this) return true;
  return false;
}

// Takes over ownership of `node` and checks nothing: the node must be unlinked, and `before` must
// be a child of this node, or null to append. Callers that skip the checks of DoAppendChild pass
// nodes they have just made.
void TElXMLDOMNode::Link(TElXMLDOMNode* node, TElXMLDOMNode* before) {
  node->FParent = this;
  if (!before) {
    node->FPrev = FLastChild;
    node->FNext = nullptr;
    if (FLastChild) FLastChild->FNext = node;
    else FFirstChild = node;
    FLastChild = node;
  } else {
    node->FNext = before;
    node->FPrev = before->FPrev;
    if (before->FPrev) before->FPrev->FNext = node;
    else FFirstChild = node;
    before->FPrev = node;
  }
}

// The child must belong to this node. Clearing all three links matters, as a null FParent is what
// lets the node be inserted again. Ownership passes to the caller.
void TElXMLDOMNode::Unlink(TElXMLDOMNode* child) {
  if (child->FPrev) child->FPrev->FNext = child->FNext;
  else FFirstChild = child->FNext;
  if (child->FNext) child->FNext->FPrev = child->FPrev;
  else FLastChild = child->FPrev;
  child->FParent = child->FPrev = child->FNext = nullptr;
}

static bool IsInUse(const TElXMLDOMNode* node) {
  // An attribute has no FParent; being held by an element shows only in its owner map, so the
  // parent test alone would miss it.
  return node->NodeType() == ntAttribute &&
         static_cast<const TElXMLDOMAttr*>(node)->OwnerMap() != nullptr;
}

void TElXMLDOMNode::DoAppendChild(TElXMLDOMNode* node) {
  // All checks come before Link, so a refused node leaves both it and this tree unchanged. The
  // cycle test stands ahead of the reuse test, which decides the message when both apply.
  if (node->FOwnerDocument != FOwnerDocument) throw EXMLDOMWrongDocument("Node.AppendChild");
  if (node->FNodeType == ntDocument) throw EXMLDOMNotSupported("Node.AppendChild w/ Document");
  if (node->FNodeType == ntDocumentFragment)
    throw EXMLDOMNotSupported("Node.AppendChild w/ DocumentFragments");
  if (node->IsAncestorOf(this))
    throw EXMLDOMHierarchyRequest("Node.AppendChild -> cycled appending");
  if (node->FParent || IsInUse(node))
    throw EXMLDOMHierarchyRequest("Node.AppendChild -> cannot reuse node");
  Link(node, nullptr);
  // The new place may bind other prefixes than the old one, so the element and its descendants are
  // adjusted once the parent link is there to be followed upwards.
  if (node->FNodeType == ntElement) static_cast<TElXMLDOMElement*>(node)->ReconcileNamespaces();
}

void TElXMLDOMNode::DoInsertBefore(TElXMLDOMNode* node, TElXMLDOMNode* refChild) {
  if (node->FOwnerDocument != FOwnerDocument) throw EXMLDOMWrongDocument("Node.InsertBefore");
  if (node->FNodeType == ntDocument) throw EXMLDOMNotSupported("Node.InsertBefore w/ Document");
  if (node->FNodeType == ntDocumentFragment)
    throw EXMLDOMNotSupported("Node.InsertBefore w/ DocumentFragment");
  // A node may not become a descendant of itself (the tree would turn into a cycle).
  if (node->IsAncestorOf(this))
    throw EXMLDOMHierarchyRequest("Node.InsertBefore -> cycled inserting");
  if (node->FParent || IsInUse(node))
    throw EXMLDOMHierarchyRequest("Node.InsertBefore -> cannot reuse node");
  // `refChild` must not be null here; appending is the task of DoAppendChild. Passing the node
  // itself as its own reference has already failed above, because it has a parent.
  if (refChild->FParent != this) throw EXMLDOMHierarchyRequest("Node.InsertBefore");
  Link(node, refChild);
  if (node->FNodeType == ntElement) static_cast<TElXMLDOMElement*>(node)->ReconcileNamespaces();
}

std::unique_ptr<TElXMLDOMNode> TElXMLDOMNode::DetachChild(TElXMLDOMNode* child) {
  if (!child) return nullptr;
  // A null child is answered with null above, but a node from elsewhere is an error. The detached
  // subtree keeps its prefixes and URIs as they are, without reconciliation.
  if (child->FParent != this) throw EXMLDOMHierarchyRequest("Node.RemoveChild");
  Unlink(child);
  return std::unique_ptr<TElXMLDOMNode>(child);
}

void TElXMLDOMNode::RemoveChild(TElXMLDOMNode* child) { DetachChild(child).reset(); }

void TElXMLDOMNode::RemoveAllChildren() {
  while (FFirstChild) RemoveChild(FFirstChild);
}

std::unique_ptr<TElXMLDOMNode> TElXMLDOMNode::CloneNode(bool deep) const {
  return CloneNode(deep, FOwnerDocument);
}

std::unique_ptr<TElXMLDOMNode> TElXMLDOMNode::CloneNode(bool, TElXMLDOMDocument*) const {
  throw EXMLDOMNotSupported("CloneNode isn't implemented for TElXMLDOMNode");
}

void TElXMLDOMNode::CloneChildrenInto(TElXMLDOMNode* copy, TElXMLDOMDocument* target) const {
  // The subtree is walked without recursion: each node is copied alone and linked under the copy
  // of its parent, as it is (no namespace reconciliation while a copy is assembled).
  const TElXMLDOMNode* s = FFirstChild;
  // `d` moves in step with `s`: down to the new copy when `s` has children, up when a level is
  // finished. For children a (holding b) and c, a is copied, b goes under the copy of a, both
  // pointers climb back, and c goes under `copy`.
  TElXMLDOMNode* d = copy;  // the copy of s's parent
  while (s) {
    TElXMLDOMNode* c = s->CloneNode(false, target).release();
    d->Link(c, nullptr);
    if (s->FFirstChild) {
      s = s->FFirstChild;
      d = c;
      continue;
    }
    while (!s->FNext) {
      s = s->FParent;
      // Coming back to the node the walk began at means everything is copied; its own siblings
      // must not be followed.
      if (s == this) return;
      d = d->FParent;
    }
    s = s->FNext;
  }
}

// ---------------------------------------------------------------------------------------------
// TElXMLDOMAttr

std::u16string TElXMLDOMAttr::GetNodeValue() const {
  std::u16string r;
  std::uint64_t expanded = 0;
  for (const TElXMLDOMNode* c = FirstChild(); c; c = c->NextSibling()) {
    if (c->NodeType() == ntEntityReference) {
      const std::size_t before = r.size();
      AppendAttributeReferenceValue(r, c->GetNodeValue(), FOwnerDocument);
      // Only what references add is counted, not literal text, and the total is tested after each
      // reference, so many small references are limited just as one large one is.
      expanded += r.size() - before;
      if (expanded > kMaxAttributeValueExpansion)
        throw EElXMLError("Attribute value too large after entity expansion");
    } else {
      r += c->GetNodeValue();
    }
  }
  return r;
}

void TElXMLDOMAttr::SetNodeValue(const std::u16string& value) {
  // The value is kept as a single text child, and an empty value still makes an empty one. Entity
  // references that were in the old value are gone afterwards.
  RemoveAllChildren();
  auto text = FOwnerDocument->CreateTextNode(value);
  Link(text.release(), nullptr);
}

TElXMLDOMElement* TElXMLDOMAttr::OwnerElement() const {
  return FOwnerMap ? FOwnerMap->OwnerElement() : nullptr;
}

std::unique_ptr<TElXMLDOMNode> TElXMLDOMAttr::CloneNode(bool deep, TElXMLDOMDocument* target) const {
  std::unique_ptr<TElXMLDOMAttr> a(new TElXMLDOMAttr(target));
  a->FPrefix = a->Adopt(FPrefix, FOwnerDocument);
  a->FNamespaceURI = a->Adopt(FNamespaceURI, FOwnerDocument);
  a->FLocalName = a->Adopt(FLocalName, FOwnerDocument);
  a->FQuoteChar = FQuoteChar;
  a->SetDefault(IsDefault());
  // A shallow copy has the name, the quote character and the default flag but no value, since the
  // value lives in the children. Copying an element therefore asks for deep copies of its
  // attributes.
  if (deep) CloneChildrenInto(a.get(), target);
  return a;
}

// ---------------------------------------------------------------------------------------------
// TElXMLDOMNamedNodeMap

TElXMLDOMDocument* TElXMLDOMNamedNodeMap::OwnerDocument() const { return FOwnerElement->OwnerDocument(); }

TElXMLDOMNamedNodeMap::~TElXMLDOMNamedNodeMap() {
  while (!FItems.empty()) {
    TElXMLDOMAttr* a = FItems.back();
    // The attribute leaves the list and loses its back pointer before it is deleted, so it never
    // refers to a map that is being torn down.
    FItems.pop_back();
    a->FOwnerMap = nullptr;
    delete a;
  }
}

TElXMLDOMAttr* TElXMLDOMNamedNodeMap::Item(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return FItems[static_cast<size_t>(index)];
}

int TElXMLDOMNamedNodeMap::IndexOf(const TElXMLDOMAttr* attr) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i] == attr) return static_cast<int>(i);
  return -1;
}

// The index must be in range; it is not tested here. The order of the remaining attributes is
// kept, and the cleared owner map allows the attribute to be added to an element again.
std::unique_ptr<TElXMLDOMAttr> TElXMLDOMNamedNodeMap::Take(int index) {
  TElXMLDOMAttr* a = FItems[static_cast<size_t>(index)];
  FItems.erase(FItems.begin() + index);
  a->FOwnerMap = nullptr;
  return std::unique_ptr<TElXMLDOMAttr>(a);
}

void TElXMLDOMNamedNodeMap::Append(std::unique_ptr<TElXMLDOMAttr> attr) {
  attr->FOwnerMap = this;
  FItems.push_back(attr.release());
}

// Does not look for an attribute of the same name, so the caller must know that there is none;
// SetNamedItemNS is the form that replaces. When it throws, the attribute still belongs to the
// caller.
void TElXMLDOMNamedNodeMap::AppendNew(std::unique_ptr<TElXMLDOMAttr>&& attr) {
  if (!attr) return;
  if (attr->OwnerDocument() != OwnerDocument()) throw EXMLDOMWrongDocument("NamedNodeMap.SetNamedItemNS");
  if (attr->FOwnerMap) throw EXMLDOMInUseAttribute("NamedNodeMap.SetNamedItemNS");
  Append(std::move(attr));
}

std::unique_ptr<TElXMLDOMAttr> TElXMLDOMNamedNodeMap::SetNamedItemNS(
    std::unique_ptr<TElXMLDOMAttr>&& attr) {
  if (!attr) return nullptr;
  if (attr->OwnerDocument() != OwnerDocument())
    throw EXMLDOMWrongDocument("NamedNodeMap.SetNamedItemNS");
  if (attr->FOwnerMap) throw EXMLDOMInUseAttribute("NamedNodeMap.SetNamedItemNS");
  // Attributes match on the local name plus either the same non-empty URI or the same prefix. So
  // q:id replaces p:id if both are in one namespace, and p:id replaces p:id even if their URIs
  // differ, since one element cannot carry the same written name twice. The replacement takes the
  // old position, and the old attribute is returned to the caller.
  for (auto& x : FItems) {
    const bool sameName = x->LocalName() == attr->LocalName();
    const bool sameNs = !attr->NamespaceURI().empty() && x->NamespaceURI() == attr->NamespaceURI();
    if (sameName && (sameNs || x->Prefix() == attr->Prefix())) {
      TElXMLDOMAttr* old = x;
      old->FOwnerMap = nullptr;
      attr->FOwnerMap = this;
      x = attr.release();
      return std::unique_ptr<TElXMLDOMAttr>(old);
    }
  }
  Append(std::move(attr));
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// TElXMLDOMElement

TElXMLDOMElement::TElXMLDOMElement(TElXMLDOMDocument* owner)
    : TElXMLDOMNode(owner, ntElement),
      FAttributes(this) {}

TElXMLDOMElement::~TElXMLDOMElement() = default;

TElXMLDOMAttr* TElXMLDOMElement::GetAttributeNode(const std::u16string& name) const {
  for (TElXMLDOMAttr* a : FAttributes.FItems)
    if (a->NodeName() == name) return a;
  return nullptr;
}

std::u16string TElXMLDOMElement::GetAttribute(const std::u16string& name) const {
  const TElXMLDOMAttr* a = GetAttributeNode(name);
  return a ? a->GetNodeValue() : std::u16string();
}

TElXMLDOMAttr* TElXMLDOMElement::GetAttributeNodeNS(const std::u16string& uri,
                                                    const std::u16string& localName) const {
  for (TElXMLDOMAttr* a : FAttributes.FItems)
    if (a->NamespaceURI() == uri && a->LocalName() == localName) return a;
  return nullptr;
}

void TElXMLDOMElement::SetAttribute(const std::u16string& name, const std::u16string& value) {
  if (TElXMLDOMAttr* a = GetAttributeNode(name)) {
    a->SetNodeValue(value);
    return;
  }
  if (name.empty()) throw EXMLDOMSyntax("SetAttribute w/ empty name");
  std::unique_ptr<TElXMLDOMAttr> a(new TElXMLDOMAttr(FOwnerDocument));
  // The whole name becomes the local name, colon included, with no prefix and no URI. Unlike
  // SetAttributeNS, this method does not reconcile namespaces either.
  a->SetLocalName(name);
  a->SetNodeValue(value);
  FAttributes.Append(std::move(a));
}

void TElXMLDOMElement::SetAttributeNS(const std::u16string& uri, const std::u16string& qualifiedName,
                                      const std::u16string& value) {
  std::u16string prefix, local;
  SplitQualifiedName(qualifiedName, prefix, local);
  // Brings the default declaration into its stored form, prefix "xmlns" and an empty local name.
  // The name to search for is then "xmlns:", just as NodeName builds it.
  if (prefix.empty() && local == u"xmlns") {
    prefix = u"xmlns";
    local.clear();
  }
  const bool isDeclaration = prefix == u"xmlns";
  const std::u16string nodeName = isDeclaration ? u"xmlns:" + local : qualifiedName;
  TElXMLDOMAttr* found = nullptr;
  for (TElXMLDOMAttr* a : FAttributes.FItems) {
    // A namespace declaration is one per prefix, whatever URI the caller filed it under.
    if (a->NodeName() == nodeName && (isDeclaration || a->NamespaceURI() == uri)) {
      found = a;
      break;
    }
  }
  if (found) {
    found->SetNodeValue(value);
    if (isDeclaration && local.empty()) FNamespaceURI = Intern(value);
  } else {
    // An empty local name is legal only for the default namespace declaration.
    if (local.empty() && !isDeclaration) throw EXMLDOMSyntax("SetAttributeNS w/ empty name");
    std::unique_ptr<TElXMLDOMAttr> a(new TElXMLDOMAttr(FOwnerDocument));
    a->SetNamespaceURI(uri);
    a->SetPrefix(prefix);
    a->SetLocalName(local);
    a->SetNodeValue(value);
    if (isDeclaration && local.empty() && FNamespaceURI->empty()) FNamespaceURI = Intern(value);
    FAttributes.Append(std::move(a));
  }
  // A new or changed declaration can alter what prefixes mean for this element and everything
  // below it, so the whole subtree is gone through again.
  ReconcileNamespaces();
}

void TElXMLDOMElement::RemoveAttribute(const std::u16string& name) {
  if (TElXMLDOMAttr* a = GetAttributeNode(name)) FAttributes.Take(FAttributes.IndexOf(a)).reset();
}

std::unique_ptr<TElXMLDOMAttr> TElXMLDOMElement::RemoveAttributeNode(TElXMLDOMAttr* attr) {
  const int i = FAttributes.IndexOf(attr);
  if (i < 0) return nullptr;
  return FAttributes.Take(i);
}

std::u16string TElXMLDOMElement::LookupNamespaceURI(const std::u16string& prefix) const {
  // A declaration of `prefix` is an attribute whose NodeName is "xmlns:" + prefix ("xmlns:" for
  // the default namespace as the parser and SetAttributeNS store it; a plain attribute set with
  // the whole name "xmlns:p" counts too, a plain "xmlns" does not).
  const std::u16string name = u"xmlns:" + prefix;
  for (const TElXMLDOMNode* n = this; n && n->NodeType() == ntElement; n = n->ParentNode()) {
    const auto* e = static_cast<const TElXMLDOMElement*>(n);
    for (const TElXMLDOMAttr* a : e->FAttributes.FItems) {
      const bool match = a->Prefix().empty() ? a->LocalName() == name
                                             : a->Prefix() == u"xmlns" && a->LocalName() == prefix;
      // The nearest declaration decides, even with an empty value: inside an element with xmlns=""
      // the default namespace is none, whatever an outer element declares.
      if (match) return a->GetNodeValue();
    }
  }
  // Reached only when no element on the way up declares the prefix; "xml" is bound without a
  // declaration.
  if (prefix == u"xml") return std::u16string(kXMLNamespace);
  return std::u16string();
}

namespace {

// The first prefix declared (nearest element first, attribute order) for `uri` that still
// resolves to `uri` at `e`; `allowDefault` accepts the default declaration too.
bool FindDeclaredPrefix(const TElXMLDOMElement* e, const std::u16string& uri, bool allowDefault,
                        std::u16string& prefix) {
  for (const TElXMLDOMNode* n = e; n && n->NodeType() == ntElement; n = n->ParentNode()) {
    const TElXMLDOMNamedNodeMap* map = n->Attributes();
    for (int i = 0; i < map->Count(); ++i) {
      const TElXMLDOMAttr* a = map->Item(i);
      if (a->Prefix() != u"xmlns") continue;
      if (!allowDefault && a->LocalName().empty()) continue;
      if (a->GetNodeValue() != uri) continue;
      // Guards against a shadowed prefix. If an outer element binds p to urn:a and an inner one
      // binds p to urn:b, then p found on the outer element for urn:a resolves to urn:b at `e` and
      // must not be chosen.
      if (e->LookupNamespaceURI(a->LocalName()) != uri) continue;
      prefix = a->LocalName();
      return true;
    }
  }
  return false;
}

}  // namespace

void TElXMLDOMElement::ReconcileSelf(const TElXMLNamespaceScope& scope) {
  // A non-empty URI is what the element means, and the prefix is changed to suit it. An element
  // without a URI instead takes the one its prefix is bound to here. Say an element is p:item in
  // urn:a, p is bound to urn:b here, and the default namespace is urn:a: the prefix is dropped. If
  // no declaration fits, both stay as they are.
  const std::u16string bound = scope.Lookup(*FPrefix);
  if (FNamespaceURI->empty() || *FNamespaceURI == bound) {
    if (*FNamespaceURI != bound) FNamespaceURI = Intern(bound);
  } else if (scope.Lookup(std::u16string()) == *FNamespaceURI) {
    FPrefix = EmptyName();
  } else {
    std::u16string p;
    if (FindDeclaredPrefix(this, *FNamespaceURI, true, p)) FPrefix = Intern(p);
  }
  for (TElXMLDOMAttr* a : FAttributes.FItems) {
    // An attribute without a prefix is in no namespace, as the default one does not apply to
    // attributes, and declarations are not themselves subject to bindings.
    if (a->Prefix().empty() || a->Prefix() == u"xmlns") continue;
    const std::u16string b = scope.Lookup(a->Prefix());
    if (a->NamespaceURI().empty() || a->NamespaceURI() == b) {
      a->SetNamespaceURI(b);
    } else {
      std::u16string p;
      // The default declaration is excluded: taking its empty prefix would put the attribute
      // outside the namespace.
      if (FindDeclaredPrefix(this, a->NamespaceURI(), false, p)) a->SetPrefix(p);
    }
  }
}

void TElXMLDOMElement::ReconcileNamespaces() {
  // The bindings in force are kept in a scope while the subtree is walked, so that each element
  // costs its own attributes only, however many declarations its ancestors hold.
  if (ReconciliationSuppressed()) return;
  TElXMLNamespaceScope scope;
  // Loads the declarations of the ancestors first, so that the walk starts with the bindings that
  // hold at this element.
  scope.EnterAncestry(ParentNode());
  ForEachElementInScope(this, scope, [](TElXMLDOMElement* e, TElXMLNamespaceScope& s) {
    if (e->ReconciliationSuppressed()) return false;
    e->ReconcileSelf(s);
    return true;
  });
}

std::unique_ptr<TElXMLDOMNode> TElXMLDOMElement::CloneNode(bool deep,
                                                           TElXMLDOMDocument* target) const {
  std::unique_ptr<TElXMLDOMElement> e(new TElXMLDOMElement(target));
  e->FPrefix = e->Adopt(FPrefix, FOwnerDocument);
  e->FNamespaceURI = e->Adopt(FNamespaceURI, FOwnerDocument);
  e->FLocalName = e->Adopt(FLocalName, FOwnerDocument);
  // Attributes are copied with their values even when `deep` is false, which concerns child nodes
  // only. They are appended directly, in order, since the names were already settled in the
  // source.
  for (const TElXMLDOMAttr* a : FAttributes.FItems) {
    std::unique_ptr<TElXMLDOMNode> ac = a->CloneNode(true, target);
    e->FAttributes.Append(std::unique_ptr<TElXMLDOMAttr>(static_cast<TElXMLDOMAttr*>(ac.release())));
  }
  if (deep) CloneChildrenInto(e.get(), target);
  return e;
}

// ---------------------------------------------------------------------------------------------
// Character data, references, instructions, document type

std::unique_ptr<TElXMLDOMNode> TElXMLDOMCharacterData::CloneNode(bool,
                                                                 TElXMLDOMDocument* target) const {
  std::unique_ptr<TElXMLDOMNode> c;
  switch (FNodeType) {
    case ntCDATASection: c = target->CreateCDATASection(FNodeValue); break;
    case ntComment: c = target->CreateComment(FNodeValue); break;
    default: c = target->CreateTextNode(FNodeValue); break;
  }
  return c;
}

TElXMLDOMText::TElXMLDOMText(TElXMLDOMDocument* owner, int type)
    : TElXMLDOMCharacterData(owner, type) {
  // Overwrites the empty name from the base constructor with a shared static one, so text nodes
  // add nothing to the name pool of a document.
  FLocalName = type == ntCDATASection ? FixedName(FixedKind::CData) : FixedName(FixedKind::Text);
}

TElXMLDOMComment::TElXMLDOMComment(TElXMLDOMDocument* owner)
    : TElXMLDOMCharacterData(owner, ntComment) {
  FLocalName = FixedName(FixedKind::Comment);
}

std::u16string TElXMLDOMEntityReference::ResolvedText(bool inAttribute) const {
  std::u16string r;
  if (inAttribute) AppendAttributeReferenceValue(r, FNodeValue, FOwnerDocument);
  else AppendContentReferenceValue(r, FNodeValue, FOwnerDocument);
  return r;
}

std::unique_ptr<TElXMLDOMNode> TElXMLDOMEntityReference::CloneNode(
    bool, TElXMLDOMDocument* target) const {
  std::unique_ptr<TElXMLDOMEntityReference> r(new TElXMLDOMEntityReference(target));
  r->FNodeValue = FNodeValue;
  return r;
}

std::unique_ptr<TElXMLDOMNode> TElXMLDOMProcessingInstruction::CloneNode(
    bool, TElXMLDOMDocument* target) const {
  std::unique_ptr<TElXMLDOMProcessingInstruction> p(new TElXMLDOMProcessingInstruction(target));
  p->FLocalName = p->Adopt(FLocalName, FOwnerDocument);
  p->FNodeValue = FNodeValue;
  return p;
}

const tRandomData* TElXMLDOMDocumentType::FindEntity(const std::u16string& name) const {
  // An index by name keeps look-ups constant however many entities the subset declares; it
  // grows with the list and is rebuilt when the list was changed behind it.
  for (int attempt = 0; attempt < 2; ++attempt) {
    // A shortened list shows in the count and is rebuilt at once, which also keeps every stored
    // index in range. A list changed without getting shorter shows when the entry found carries
    // another name; the second attempt then builds the index anew.
    if (FIndexed > FEntities.size() || attempt == 1) {
      FEntityIndex.clear();
      FIndexed = 0;
    }
    for (; FIndexed < FEntities.size(); ++FIndexed)
      FEntityIndex.emplace(FEntities[FIndexed].Name, FIndexed);  // the first one is binding
    auto it = FEntityIndex.find(name);
    if (it == FEntityIndex.end()) return nullptr;
    if (FEntities[it->second].Name == name) return &FEntities[it->second];
  }
  return nullptr;
}

std::unique_ptr<TElXMLDOMNode> TElXMLDOMDocumentType::CloneNode(bool,
                                                                TElXMLDOMDocument* target) const {
  std::unique_ptr<TElXMLDOMDocumentType> d(new TElXMLDOMDocumentType(target));
  d->FLocalName = d->Adopt(FLocalName, FOwnerDocument);
  d->FPublicId = FPublicId;
  d->FSystemId = FSystemId;
  return d;
}

// ---------------------------------------------------------------------------------------------
// TElXMLDOMDocument

TElXMLDOMDocument::TElXMLDOMDocument()
    : TElXMLDOMNode(this, ntDocument), FNames(std::make_unique<TElXMLNamePool>()),
      FEntityExpansionBudget(kEntityExpansionFixedBudget) {
  FLocalName = FixedName(FixedKind::Document);
}

TElXMLDOMDocument::~TElXMLDOMDocument() {
  // Done here and not left to the base destructor, which runs only after the members of the
  // document are gone. It also empties the current block as far as possible, so that retiring it
  // can free it immediately.
  RemoveAllChildren();
  FDocumentType.reset();
  // Parsed nodes still held elsewhere keep their block alive.
  if (FBlock != nullptr) TElXMLNodeBlock::Retire(FBlock);
}

TElXMLDOMElement* TElXMLDOMDocument::DocumentElement() const {
  // Skips comments and instructions that stand before the root element; null for a document
  // without one.
  for (TElXMLDOMNode* c = FirstChild(); c; c = c->NextSibling())
    if (c->NodeType() == ntElement) return static_cast<TElXMLDOMElement*>(c);
  return nullptr;
}

std::unique_ptr<TElXMLDOMElement> TElXMLDOMDocument::CreateElement(const std::u16string& tagName) {
  if (tagName.empty()) throw EXMLDOMSyntax("CreateElement w/ empty tag name");
  std::unique_ptr<TElXMLDOMElement> e(new TElXMLDOMElement(this));
  // The tag name is not split: "p:item" becomes a local name with a colon and no prefix.
  // CreateElementNS is the form that separates the two.
  e->FLocalName = e->Intern(tagName);
  return e;
}

std::unique_ptr<TElXMLDOMElement> TElXMLDOMDocument::CreateElementNS(
    const std::u16string& namespaceURI, const std::u16string& qualifiedName) {
  std::u16string prefix, local;
  SplitQualifiedName(qualifiedName, prefix, local);
  if (local.empty()) throw EXMLDOMSyntax("CreateElementNS w/ empty tag name");
  std::unique_ptr<TElXMLDOMElement> e(new TElXMLDOMElement(this));
  e->FPrefix = e->Intern(prefix);
  e->FLocalName = e->Intern(local);
  e->FNamespaceURI = e->Intern(namespaceURI);
  return e;
}

std::unique_ptr<TElXMLDOMAttr> TElXMLDOMDocument::CreateAttribute(const std::u16string& name) {
  if (name.empty()) throw EXMLDOMSyntax("CreateAttributeNS w/ empty name");
  std::unique_ptr<TElXMLDOMAttr> a(new TElXMLDOMAttr(this));
  a->SetLocalName(name);
  return a;
}

std::unique_ptr<TElXMLDOMAttr> TElXMLDOMDocument::CreateAttributeNS(
    const std::u16string& namespaceURI, const std::u16string& qualifiedName) {
  std::u16string prefix, local;
  SplitQualifiedName(qualifiedName, prefix, local);
  if (local.empty()) throw EXMLDOMSyntax("CreateAttributeNS w/ empty name");
  std::unique_ptr<TElXMLDOMAttr> a(new TElXMLDOMAttr(this));
  a->SetPrefix(std::move(prefix));
  a->SetLocalName(std::move(local));
  a->SetNamespaceURI(namespaceURI);
  return a;
}

std::unique_ptr<TElXMLDOMText> TElXMLDOMDocument::CreateTextNode(const std::u16string& text) {
  std::unique_ptr<TElXMLDOMText> t(new TElXMLDOMText(this));
  t->FNodeValue = text;
  return t;
}

std::unique_ptr<TElXMLDOMComment> TElXMLDOMDocument::CreateComment(const std::u16string& text) {
  std::unique_ptr<TElXMLDOMComment> c(new TElXMLDOMComment(this));
  c->FNodeValue = text;
  return c;
}

std::unique_ptr<TElXMLDOMCDATASection> TElXMLDOMDocument::CreateCDATASection(
    const std::u16string& text) {
  std::unique_ptr<TElXMLDOMCDATASection> c(new TElXMLDOMCDATASection(this));
  c->FNodeValue = text;
  return c;
}

std::unique_ptr<TElXMLDOMProcessingInstruction> TElXMLDOMDocument::CreateProcessingInstruction(
    const std::u16string& target, const std::u16string& data) {
  if (target.empty()) throw EXMLDOMSyntax("CreateProcessingInstruction w/ empty target");
  std::unique_ptr<TElXMLDOMProcessingInstruction> p(new TElXMLDOMProcessingInstruction(this));
  p->FLocalName = p->Intern(target);
  p->FNodeValue = data;
  return p;
}

std::unique_ptr<TElXMLDOMEntityReference> TElXMLDOMDocument::CreateEntityReference(
    const std::u16string& name) {
  if (name.empty()) throw EXMLDOMSyntax("CreateEntityReference w/ empty name");
  std::unique_ptr<TElXMLDOMEntityReference> r(new TElXMLDOMEntityReference(this));
  r->FLocalName = r->Intern(name);
  // The name is stored twice on purpose: as the local name for NodeName, and as the node value,
  // which is what the expansion of references reads.
  r->FNodeValue = name;
  return r;
}

std::unique_ptr<TElXMLDOMDocumentType> TElXMLDOMDocument::CreateDocumentType(
    const std::u16string& name) {
  std::unique_ptr<TElXMLDOMDocumentType> d(new TElXMLDOMDocumentType(this));
  d->FLocalName = d->Intern(name);
  return d;
}

void TElXMLDOMDocument::SetDocumentType(std::unique_ptr<TElXMLDOMDocumentType> dt) {
  // A null argument removes the current document type. The type is held apart from the children,
  // so walks over the child list do not meet it.
  if (dt && dt->OwnerDocument() != this) throw EXMLDOMWrongDocument("Document.SetDocumentType");
  FDocumentType = std::move(dt);
}

// Brings the document back to its initial state for another use. The name pool and the current
// node block stay, so nodes still held elsewhere keep valid names and memory, and the budget for
// entity expansion starts afresh.
void TElXMLDOMDocument::Clear() {
  RemoveAllChildren();
  FDocumentType.reset();
  FVersion = u"1.0";
  FEncoding.clear();
  FStandalone = -1;
  FEntityExpansionBudget = kEntityExpansionFixedBudget;
}

std::unique_ptr<TElXMLDOMNode> TElXMLDOMDocument::CloneNode(bool, TElXMLDOMDocument*) const {
  throw EXMLDOMNotSupported("CloneNode isn't implemented for TElXMLDOMDocument");
}

// ---------------------------------------------------------------------------------------------
// Collections

TElXMLDOMNodeList::TElXMLDOMNodeList(TElXMLDOMNode* node, bool ownsNode, std::u16string localName,
                                     std::u16string namespaceURI)
    : FNode(node), FOwnsNode(ownsNode), FLocalName(std::move(localName)),
      FNamespaceURI(std::move(namespaceURI)) {}

namespace {

// Takes a node an owning collection holds out of its tree or attribute map, if it is linked.
void MakeFree(TElXMLDOMNode* n) {
  // Ownership is released, not dropped, in both branches because the caller deletes the node
  // itself; letting the returned pointer destroy it would delete it twice.
  if (TElXMLDOMNode* parent = n->ParentNode()) {
    (void)parent->DetachChild(n).release();
  } else if (n->NodeType() == ntAttribute) {
    auto* a = static_cast<TElXMLDOMAttr*>(n);
    if (TElXMLDOMElement* owner = a->OwnerElement()) (void)owner->RemoveAttributeNode(a).release();
  }
}

void DestroyOwned(TElXMLDOMNode* n) {
  MakeFree(n);
  delete n;
}

}  // namespace

TElXMLDOMNodeList::~TElXMLDOMNodeList() {
  if (FOwnsNode && FNode) DestroyOwned(FNode);
}

bool TElXMLDOMNodeList::Accepts(const TElXMLDOMNode* n) const {
  // "*" stands for any name or any URI, each on its own. An empty URI is no wildcard: it accepts
  // only nodes that are in no namespace.
  if (FLocalName == u"*" && FNamespaceURI == u"*") return true;
  if (FNamespaceURI != u"*" && n->NamespaceURI() != FNamespaceURI) return false;
  if (FLocalName != u"*" && n->LocalName() != FLocalName) return false;
  return true;
}

int TElXMLDOMNodeList::Count() const {
  int count = 0;
  if (!FNode) return 0;
  // Counted afresh on each call, so the list follows changes to the tree. Count and Item both walk
  // the children, and a loop over Item by index grows with the square of their number.
  for (const TElXMLDOMNode* c = FNode->FirstChild(); c; c = c->NextSibling())
    if (Accepts(c)) ++count;
  return count;
}

TElXMLDOMNode* TElXMLDOMNodeList::Item(int index) const {
  if (index < 0 || !FNode) return nullptr;
  for (TElXMLDOMNode* c = FNode->FirstChild(); c; c = c->NextSibling())
    if (Accepts(c) && index-- == 0) return c;
  return nullptr;
}

TElXMLNodeSet::~TElXMLNodeSet() { Clear(); }

int TElXMLNodeSet::Add(TElXMLDOMNode* node) {
  // Null is ignored and answered with -1. Otherwise the result is the index of the new entry; a
  // node that is already in the set is added once more.
  if (!node) return -1;
  FItems.push_back(node);
  return Count() - 1;
}

void TElXMLNodeSet::Delete(int index) {
  // An index out of range throws in the set, whereas TElXMLDOMNodeList and the attribute map
  // return null for it.
  if (index < 0 || index >= Count()) RaiseIndex(index);
  TElXMLDOMNode* n = FItems[static_cast<size_t>(index)];
  FItems.erase(FItems.begin() + index);
  if (FOwnsNodes) DestroyOwned(n);
}

TElXMLDOMNode* TElXMLNodeSet::Item(int index) const {
  if (index < 0 || index >= Count()) RaiseIndex(index);
  return FItems[static_cast<size_t>(index)];
}

bool TElXMLNodeSet::Contains(const TElXMLDOMNode* node) const {
  for (const TElXMLDOMNode* n : FItems)
    if (n == node) return true;
  return false;
}

void TElXMLNodeSet::Clear() {
  std::vector<TElXMLDOMNode*> items;
  // The set is already empty while its nodes are taken apart, so it never holds pointers to
  // deleted ones.
  items.swap(FItems);
  if (!FOwnsNodes) return;
  // Every node is made free before any is destroyed, so that a node held together with one of
  // its ancestors is not destroyed twice; a node held twice is destroyed once.
  std::sort(items.begin(), items.end());
  items.erase(std::unique(items.begin(), items.end()), items.end());
  for (TElXMLDOMNode* n : items) MakeFree(n);
  for (TElXMLDOMNode* n : items) delete n;
}

TElXMLNamespaceMap::TElXMLNamespaceMap() {
  // The two vectors run in parallel, a prefix and its URI sharing an index. Entry 0 is always the
  // empty prefix and entry 1 is "xml", so Count is 2 for a map nothing was added to.
  FPrefixes.emplace_back();
  FURIs.emplace_back();
  FPrefixes.emplace_back(u"xml");
  FURIs.emplace_back(kXMLNamespace);
}

void TElXMLNamespaceMap::AddNamespace(const std::u16string& prefix, const std::u16string& uri) {
  // The empty prefix stays bound to no namespace: giving it a URI throws, and giving it an empty
  // one only rewrites entry 0.
  if (prefix.empty() && !uri.empty()) throw EElXMLError("Cannot override default prefix");
  for (size_t i = 0; i < FPrefixes.size(); ++i)
    if (FPrefixes[i] == prefix) {
      // A prefix added again gets the new URI in its old place, so prefixes stay unique and
      // existing indexes keep their meaning.
      FURIs[i] = uri;
      return;
    }
  FPrefixes.push_back(prefix);
  FURIs.push_back(uri);
}

std::u16string TElXMLNamespaceMap::GetNamespaceURI(const std::u16string& prefix) const {
  for (size_t i = 0; i < FPrefixes.size(); ++i)
    if (FPrefixes[i] == prefix) return FURIs[i];
  // An unknown prefix gives the same empty result as the empty prefix, so the caller cannot tell
  // the two apart from the value alone.
  return std::u16string();
}

const std::u16string& TElXMLNamespaceMap::Prefixes(int index) const {
  if (index < 0 || index >= Count()) RaiseIndex(index);
  return FPrefixes[static_cast<size_t>(index)];
}

const std::u16string& TElXMLNamespaceMap::URIs(int index) const {
  if (index < 0 || index >= Count()) RaiseIndex(index);
  return FURIs[static_cast<size_t>(index)];
}

}  // namespace esocial::engine

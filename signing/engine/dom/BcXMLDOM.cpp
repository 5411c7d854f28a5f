#include "BcXMLDOM.h"

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include <sys/mman.h>

#include "BcXMLInternal.h"
#include "XmlLimits.h"
#include "XmlNamespaceScope.h"
#include "XmlErrors.h"

namespace esocial::engine {

namespace {

[[noreturn]] void RaiseIndex(int index) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "Index out of bounds (%d).", index);
  throw EBcXMLError(buf);
}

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
// TBcXMLDOMNode

// One copy of each name and URI of a document. The set never moves its strings, so pointers to
// them stay valid while the document lives.
struct TBcXMLNamePool {
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view v) const { return std::hash<std::u16string_view>{}(v); }
  };
  std::unordered_set<std::u16string, Hash, std::equal_to<>> Names;

  const std::u16string* Intern(std::u16string_view v) {
    auto it = Names.find(v);
    if (it == Names.end()) it = Names.emplace(v).first;
    return &*it;
  }
};

namespace {

// The names of the node kinds that have a fixed one (one copy each, shared by every node).
enum class FixedKind { Text, CData, Comment, Document };
const std::u16string* FixedName(FixedKind kind) {
  static const std::u16string kNames[] = {u"#text", u"#CDATA-section", u"#comment", u"#document"};
  return &kNames[static_cast<int>(kind)];
}

}  // namespace

// A block of memory for nodes the parser makes. Each node is preceded by a header naming its
// block (none for a node on the heap); the block counts its live nodes and is freed when the
// last one goes and the document no longer places nodes in it.
// Blocks grow from kFirst to kSize bytes, doubling, so that a small document takes little.
// Blocks of the largest size are whole, aligned huge pages of their own: a large document then
// costs the system one page fault every kSize bytes instead of one every 4 KB, which is most of
// the time a large tree takes to build on a fresh process.
// Freed blocks are kept for the next document (KeptBlocks) up to a bound, so that documents read
// one after another reuse memory already touched instead of having the system clear fresh pages
// each time (the C library would hand the larger ones back to the system at once).
struct TBcXMLNodeBlock {
  static constexpr std::size_t kFirst = 4 * 1024;
  static constexpr std::size_t kSize = 2 * 1024 * 1024;
  // The largest block of a document whose nodes are dropped as they are read.
  static constexpr std::size_t kDropped = 16 * 1024;
  std::size_t Capacity = 0;
  std::size_t Live = 0;
  std::size_t Used = 0;
  bool Retired = false;  // no new nodes are placed here
  bool Huge = false;     // a mapping of its own of kSize bytes, header included

  unsigned char* Data() { return reinterpret_cast<unsigned char*>(this + 1); }
  static TBcXMLNodeBlock* Make(std::size_t capacity);
  static void Free(TBcXMLNodeBlock* b);
  static void Release(TBcXMLNodeBlock* b) {
    if (--b->Live == 0 && b->Retired) Free(b);
  }
  static void Retire(TBcXMLNodeBlock* b) {
    b->Retired = true;
    if (b->Live == 0) Free(b);
  }
};

namespace {

// Freed blocks kept for reuse: huge blocks up to kHugeKept of them, smaller blocks (one list per
// size, the sizes being kFirst doubled) up to kSmallKeptBytes in all. What goes beyond is given
// back to the system at once.
class KeptBlocks {
 public:
  static constexpr std::size_t kHugeKept = 16;
  static constexpr std::size_t kSmallKeptBytes = 4 * 1024 * 1024;
  static constexpr int kClasses = 9;  // kFirst to kFirst << 8 (1 MB)

  // A kept huge block, else one made ready ahead, else a fresh mapping; null when none can be
  // made.
  void* TakeHuge() {
    {
      std::lock_guard<std::mutex> guard(FLock);
      if (!FHuge.empty()) {
        void* p = FHuge.back();
        FHuge.pop_back();
        return p;
      }
      if (!FReady.empty()) {
        void* p = FReady.front();
        FReady.pop_front();
        FReadyWake.notify_one();
        return p;
      }
    }
    return MapHuge();
  }
  // While readying is asked for, a thread of its own maps huge blocks and has the system clear
  // their pages, up to `ahead` blocks before they are taken: a fresh page costs the thread that
  // first touches it the clearing (and, in a virtual machine, the host's backing of it), which
  // then happens beside the parse instead of in it.
  void StartReadying(std::size_t ahead) {
    std::lock_guard<std::mutex> guard(FLock);
    FReadyAhead = std::max(FReadyAhead, ahead);
    if (FReadiers++ > 0) return;
    FReadyStop = false;
    try {
      FReadier = std::thread([this] { ReadyLoop(); });
    } catch (const std::system_error&) {
      // No thread to spare: the blocks are mapped when they are taken, as without readying.
    }
  }
  // Ends readying when nobody else asks for it; blocks made ready and not taken go back to the
  // system (keeping them would only add to what the process holds).
  void StopReadying() {
    std::thread readier;
    std::deque<void*> left;
    {
      std::lock_guard<std::mutex> guard(FLock);
      if (--FReadiers > 0) return;
      FReadyStop = true;
      FReadyAhead = 0;
      readier.swap(FReadier);
      FReadyWake.notify_all();
    }
    if (readier.joinable()) readier.join();
    {
      std::lock_guard<std::mutex> guard(FLock);
      if (FReadiers == 0) left.swap(FReady);
    }
    for (void* p : left) ::munmap(p, TBcXMLNodeBlock::kSize);
  }
  // Room for a block header and `capacity` bytes: a kept block of that size, else fresh memory.
  void* TakeSmall(std::size_t capacity) {
    if (const int c = ClassOf(capacity); c >= 0) {
      std::lock_guard<std::mutex> guard(FLock);
      if (!FSmall[c].empty()) {
        void* p = FSmall[c].back();
        FSmall[c].pop_back();
        FSmallBytes -= capacity;
        return p;
      }
    }
    return ::operator new(sizeof(TBcXMLNodeBlock) + capacity);
  }
  void Give(void* p, std::size_t capacity, bool huge) {
    const int c = huge ? -1 : ClassOf(capacity);
    {
      std::lock_guard<std::mutex> guard(FLock);
      if (huge && (FHolds > 0 || FHuge.size() < kHugeKept)) {
        FHuge.push_back(p);
        return;
      }
      if (c >= 0 && FSmallBytes + capacity <= kSmallKeptBytes) {
        FSmall[c].push_back(p);
        FSmallBytes += capacity;
        return;
      }
    }
    if (huge) ::munmap(p, TBcXMLNodeBlock::kSize);
    else ::operator delete(p);
  }
  std::size_t KeptBytes() {
    std::lock_guard<std::mutex> guard(FLock);
    return FSmallBytes + FHuge.size() * TBcXMLNodeBlock::kSize;
  }
  // Gives every kept block back to the system.
  void Drop() {
    std::vector<void*> huge, small;
    {
      std::lock_guard<std::mutex> guard(FLock);
      huge.swap(FHuge);
      for (std::vector<void*>& list : FSmall) {
        small.insert(small.end(), list.begin(), list.end());
        list.clear();
      }
      FSmallBytes = 0;
    }
    for (void* p : huge) ::munmap(p, TBcXMLNodeBlock::kSize);
    for (void* p : small) ::operator delete(p);
  }
  // While a hold lasts every freed huge block is kept; when the last hold ends, what is kept
  // beyond the bound goes back to the system.
  void Hold() {
    std::lock_guard<std::mutex> guard(FLock);
    ++FHolds;
  }
  void EndHold() {
    std::vector<void*> extra;
    {
      std::lock_guard<std::mutex> guard(FLock);
      if (--FHolds > 0) return;
      while (FHuge.size() > kHugeKept) {
        extra.push_back(FHuge.back());
        FHuge.pop_back();
      }
    }
    for (void* p : extra) ::munmap(p, TBcXMLNodeBlock::kSize);
  }

 private:
  static int ClassOf(std::size_t capacity) {
    for (int c = 0; c < kClasses; ++c)
      if (capacity == TBcXMLNodeBlock::kFirst << c) return c;
    return -1;
  }
  // kSize bytes aligned to kSize (the alignment a huge page needs), or none.
  static void* MapHuge() {
    const std::size_t size = TBcXMLNodeBlock::kSize;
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
  void ReadyLoop() {
    std::unique_lock<std::mutex> lock(FLock);
    while (!FReadyStop) {
      if (FReady.size() >= FReadyAhead) {
        FReadyWake.wait(lock);
        continue;
      }
      lock.unlock();
      void* p = MapHuge();
      if (p != nullptr) {
        // One write a page: the whole block when the system gave it a huge page, else each page.
        auto* bytes = static_cast<volatile unsigned char*>(p);
        for (std::size_t at = 0; at < TBcXMLNodeBlock::kSize; at += 4096) bytes[at] = 0;
      }
      lock.lock();
      if (p == nullptr) break;
      FReady.push_back(p);
    }
  }

  std::mutex FLock;
  std::condition_variable FReadyWake;
  std::thread FReadier;
  std::deque<void*> FReady;  // faulted in, never used
  std::size_t FReadyAhead = 0;
  int FReadiers = 0;
  bool FReadyStop = false;
  std::vector<void*> FHuge;
  std::vector<void*> FSmall[kClasses];
  std::size_t FSmallBytes = 0;
  int FHolds = 0;
};

KeptBlocks& Kept() {
  static KeptBlocks* kept = new KeptBlocks;  // never destroyed: blocks may outlive statics
  return *kept;
}

}  // namespace

TBcXMLNodeBlock* TBcXMLNodeBlock::Make(std::size_t capacity) {
  if (capacity + sizeof(TBcXMLNodeBlock) >= kSize) {
    if (void* p = Kept().TakeHuge()) {
      auto* b = new (p) TBcXMLNodeBlock;
      b->Capacity = kSize - sizeof(TBcXMLNodeBlock);
      b->Huge = true;
      return b;
    }
  }
  auto* b = new (Kept().TakeSmall(capacity)) TBcXMLNodeBlock;
  b->Capacity = capacity;
  return b;
}

void TBcXMLNodeBlock::Free(TBcXMLNodeBlock* b) {
  const bool huge = b->Huge;
  const std::size_t capacity = b->Capacity;
  b->~TBcXMLNodeBlock();
  Kept().Give(b, capacity, huge);
}

std::size_t TBcXMLDOMDocument::KeptBlockBytes() { return Kept().KeptBytes(); }

void TBcXMLDOMDocument::ReleaseKeptBlocks() { Kept().Drop(); }

TBcXMLBlockReadying::TBcXMLBlockReadying(std::size_t ahead) { Kept().StartReadying(ahead); }
TBcXMLBlockReadying::~TBcXMLBlockReadying() { Kept().StopReadying(); }

TBcXMLBlockHold::TBcXMLBlockHold() { Kept().Hold(); }
TBcXMLBlockHold::~TBcXMLBlockHold() { Kept().EndHold(); }

static_assert(sizeof(TBcXMLNodeBlock) % alignof(std::max_align_t) == 0, "node memory follows the block header");

namespace {

// One pointer in front of each node; nodes need no stricter alignment than their pointers.
constexpr std::size_t kNodeHeader = sizeof(void*);
static_assert(alignof(TBcXMLDOMElement) <= kNodeHeader && alignof(TBcXMLDOMAttr) <= kNodeHeader &&
              alignof(TBcXMLDOMText) <= kNodeHeader && alignof(TBcXMLDOMDocumentType) <= kNodeHeader,
              "nodes are placed at pointer alignment");

TBcXMLNodeBlock*& HeaderOf(void* node) {
  return *reinterpret_cast<TBcXMLNodeBlock**>(static_cast<unsigned char*>(node) - kNodeHeader);
}

}  // namespace

void* TBcXMLDOMNode::operator new(std::size_t size) {
  auto* p = static_cast<unsigned char*>(::operator new(size + kNodeHeader)) + kNodeHeader;
  HeaderOf(p) = nullptr;
  return p;
}

void* TBcXMLDOMNode::operator new(std::size_t size, TBcXMLDOMDocument* blocks) {
  return operator new(size, blocks, 0);
}

void* TBcXMLDOMNode::operator new(std::size_t size, TBcXMLDOMDocument* blocks, std::size_t extra) {
  size += extra;
  const std::size_t need = (size + kNodeHeader - 1) / kNodeHeader * kNodeHeader + kNodeHeader;
  if (blocks == nullptr || need > TBcXMLNodeBlock::kSize / 4) return operator new(size);
  TBcXMLNodeBlock*& b = blocks->FBlock;
  if (b == nullptr || b->Used + need > b->Capacity) {
    const std::size_t largest = blocks->FSmallBlocks ? TBcXMLNodeBlock::kDropped : TBcXMLNodeBlock::kSize;
    const std::size_t capacity = b == nullptr ? TBcXMLNodeBlock::kFirst : std::min(2 * b->Capacity, largest);
    auto* fresh = TBcXMLNodeBlock::Make(std::max(capacity, need));
    if (b != nullptr) TBcXMLNodeBlock::Retire(b);
    b = fresh;
  }
  unsigned char* p = b->Data() + b->Used + kNodeHeader;
  b->Used += need;
  ++b->Live;
  HeaderOf(p) = b;
  return p;
}

const unsigned char* TBcXMLDOMNode::Behind() const {
  return reinterpret_cast<const unsigned char*>(this) +
         (FNodeType == ntElement ? sizeof(TBcXMLDOMElement) : sizeof(TBcXMLDOMAttr));
}

bool TBcXMLDOMNode::PlaceValueBehind(TBcXMLDOMDocument* blocks, std::u16string_view text) {
  // The text's length, then its units.
  const std::size_t length = text.size();
  const std::size_t size = static_cast<std::size_t>(Behind() - reinterpret_cast<const unsigned char*>(this));
  const std::size_t extra = sizeof length + length * sizeof(char16_t);
  TBcXMLNodeBlock* b = HeaderOf(this);
  if (blocks == nullptr || b == nullptr || b != blocks->FBlock) return false;
  auto round = [](std::size_t n) { return (n + kNodeHeader - 1) / kNodeHeader * kNodeHeader; };
  auto* start = reinterpret_cast<unsigned char*>(this) - kNodeHeader;
  if (start + round(size) + kNodeHeader != b->Data() + b->Used) return false;
  const std::size_t more = round(size + extra) - round(size);
  if (size + extra > TBcXMLNodeBlock::kSize / 4 || b->Used + more > b->Capacity) return false;
  b->Used += more;
  auto* behind = const_cast<unsigned char*>(Behind());
  std::memcpy(behind, &length, sizeof length);
  std::memcpy(behind + sizeof length, text.data(), length * sizeof(char16_t));
  SetFlag(kFlagValueBehind, true);
  return true;
}

void TBcXMLDOMNode::operator delete(void* p) {
  if (p == nullptr) return;
  if (TBcXMLNodeBlock* b = HeaderOf(p)) TBcXMLNodeBlock::Release(b);
  else ::operator delete(static_cast<unsigned char*>(p) - kNodeHeader);
}

void TBcXMLDOMNode::operator delete(void* p, TBcXMLDOMDocument*) { operator delete(p); }

void TBcXMLDOMNode::operator delete(void* p, TBcXMLDOMDocument*, std::size_t) { operator delete(p); }

TBcXMLDOMNode::TBcXMLDOMNode(TBcXMLDOMDocument* owner, int type)
    : FOwnerDocument(owner), FNodeType(type), FLocalName(EmptyName()), FPrefix(FLocalName),
      FNamespaceURI(FLocalName) {}

const std::u16string* TBcXMLDOMNode::EmptyName() {
  static const std::u16string kEmpty;
  return &kEmpty;
}

const std::u16string* TBcXMLDOMNode::Intern(std::u16string_view v) const {
  if (v.empty()) return EmptyName();
  if (FOwnerDocument != nullptr && FOwnerDocument->FNames != nullptr) return FOwnerDocument->FNames->Intern(v);
  // A node without a document (or the document's own name while it is being made).
  static std::mutex lock;
  static TBcXMLNamePool shared;
  std::lock_guard<std::mutex> guard(lock);
  return shared.Intern(v);
}

const std::u16string* TBcXMLDOMNode::Adopt(const std::u16string* name, const TBcXMLDOMDocument* from) const {
  return from == FOwnerDocument ? name : Intern(*name);
}

namespace {

// The child lists ChildNodes has made, by node: few nodes are ever asked for one, so the lists
// live here rather than a pointer in every node.
struct ChildLists {
  std::mutex Lock;
  std::unordered_map<const TBcXMLDOMNode*, std::unique_ptr<TBcXMLDOMNodeList>> Lists;
};

ChildLists& AllChildLists() {
  static ChildLists lists;
  return lists;
}

}  // namespace

TBcXMLDOMNode::~TBcXMLDOMNode() {
  // Destroy the subtree iteratively so that deeply nested trees cannot exhaust the stack:
  // every descendant is unlinked from its parent before it is deleted, so no destructor below
  // ever finds children of its own.
  TBcXMLDOMNode* n = FFirstChild;
  while (n) {
    // Parsed nodes lie in their blocks in about the order this walk visits them: asking for the
    // memory a page ahead lets the loads overlap instead of waiting on each node in turn.
    __builtin_prefetch(reinterpret_cast<const char*>(n) + 4096);
    if (n->FFirstChild) {
      n = n->FFirstChild;
      continue;
    }
    TBcXMLDOMNode* parent = n->FParent;
    TBcXMLDOMNode* next = n->FNext;
    parent->FFirstChild = next;
    if (next) next->FPrev = nullptr;
    else parent->FLastChild = nullptr;
    n->FParent = n->FNext = nullptr;
    delete n;
    n = next ? next : (parent == this ? nullptr : parent);
  }
  if (Flag(kFlagChildList)) {
    std::unique_ptr<TBcXMLDOMNodeList> list;  // destroyed outside the lock
    ChildLists& all = AllChildLists();
    std::lock_guard<std::mutex> guard(all.Lock);
    auto it = all.Lists.find(this);
    if (it != all.Lists.end()) {
      list = std::move(it->second);
      all.Lists.erase(it);
    }
  }
}

std::u16string TBcXMLDOMNode::NodeName() const {
  if (FPrefix->empty()) return *FLocalName;
  std::u16string r = *FPrefix;
  r += u':';
  r += *FLocalName;
  return r;
}

std::u16string TBcXMLDOMNode::GetNodeValue() const { return {}; }

void TBcXMLDOMNode::SetNodeValue(const std::u16string&) {}

TBcXMLDOMNodeList* TBcXMLDOMNode::ChildNodes() {
  ChildLists& all = AllChildLists();
  std::lock_guard<std::mutex> guard(all.Lock);
  std::unique_ptr<TBcXMLDOMNodeList>& list = all.Lists[this];
  if (!list) list = std::make_unique<TBcXMLDOMNodeList>(this, false);
  SetFlag(kFlagChildList, true);
  return list.get();
}

bool TBcXMLDOMNode::IsAncestorOf(const TBcXMLDOMNode* node) const {
  for (const TBcXMLDOMNode* p = node; p; p = p->FParent)
    if (p == this) return true;
  return false;
}

std::u16string_view TBcXMLDOMNode::ValueBehind() const {
  const unsigned char* behind = Behind();
  std::size_t length;
  std::memcpy(&length, behind, sizeof length);
  return {reinterpret_cast<const char16_t*>(behind + sizeof length), length};
}

void TBcXMLDOMNode::MakeValueChild() const {
  auto* self = const_cast<TBcXMLDOMNode*>(this);
  const std::u16string_view value = ValueBehind();
  self->SetFlag(kFlagValueBehind, false);
  auto text = FOwnerDocument->CreateTextNode(std::u16string(value));
  self->Link(text.release(), nullptr);
}

void TBcXMLDOMNode::Link(TBcXMLDOMNode* node, TBcXMLDOMNode* before) {
  if (Flag(kFlagValueBehind)) MakeValueChild();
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

void TBcXMLDOMNode::Unlink(TBcXMLDOMNode* child) {
  if (child->FPrev) child->FPrev->FNext = child->FNext;
  else FFirstChild = child->FNext;
  if (child->FNext) child->FNext->FPrev = child->FPrev;
  else FLastChild = child->FPrev;
  child->FParent = child->FPrev = child->FNext = nullptr;
}

static bool IsInUse(const TBcXMLDOMNode* node) {
  return node->NodeType() == ntAttribute &&
         static_cast<const TBcXMLDOMAttr*>(node)->OwnerMap() != nullptr;
}

void TBcXMLDOMNode::DoAppendChild(TBcXMLDOMNode* node) {
  if (node->FOwnerDocument != FOwnerDocument) throw EXMLDOMWrongDocument("Node.AppendChild");
  if (node->FNodeType == ntDocument) throw EXMLDOMNotSupported("Node.AppendChild w/ Document");
  if (node->FNodeType == ntDocumentFragment)
    throw EXMLDOMNotSupported("Node.AppendChild w/ DocumentFragments");
  if (node->IsAncestorOf(this))
    throw EXMLDOMHierarchyRequest("Node.AppendChild -> cycled appending");
  if (node->FParent || IsInUse(node))
    throw EXMLDOMHierarchyRequest("Node.AppendChild -> cannot reuse node");
  Link(node, nullptr);
  if (node->FNodeType == ntElement) static_cast<TBcXMLDOMElement*>(node)->ReconcileNamespaces();
}

void TBcXMLDOMNode::DoInsertBefore(TBcXMLDOMNode* node, TBcXMLDOMNode* refChild) {
  if (node->FOwnerDocument != FOwnerDocument) throw EXMLDOMWrongDocument("Node.InsertBefore");
  if (node->FNodeType == ntDocument) throw EXMLDOMNotSupported("Node.InsertBefore w/ Document");
  if (node->FNodeType == ntDocumentFragment)
    throw EXMLDOMNotSupported("Node.InsertBefore w/ DocumentFragment");
  // A node may not become a descendant of itself (the tree would turn into a cycle).
  if (node->IsAncestorOf(this))
    throw EXMLDOMHierarchyRequest("Node.InsertBefore -> cycled inserting");
  if (node->FParent || IsInUse(node))
    throw EXMLDOMHierarchyRequest("Node.InsertBefore -> cannot reuse node");
  if (refChild->FParent != this) throw EXMLDOMHierarchyRequest("Node.InsertBefore");
  Link(node, refChild);
  if (node->FNodeType == ntElement) static_cast<TBcXMLDOMElement*>(node)->ReconcileNamespaces();
}

std::unique_ptr<TBcXMLDOMNode> TBcXMLDOMNode::DetachChild(TBcXMLDOMNode* child) {
  if (!child) return nullptr;
  if (child->FParent != this) throw EXMLDOMHierarchyRequest("Node.RemoveChild");
  Unlink(child);
  return std::unique_ptr<TBcXMLDOMNode>(child);
}

void TBcXMLDOMNode::RemoveChild(TBcXMLDOMNode* child) { DetachChild(child).reset(); }

void TBcXMLDOMNode::RemoveAllChildren() {
  SetFlag(kFlagValueBehind, false);
  while (FFirstChild) RemoveChild(FFirstChild);
}

std::unique_ptr<TBcXMLDOMNode> TBcXMLDOMNode::CloneNode(bool deep) const {
  return CloneNode(deep, FOwnerDocument);
}

std::unique_ptr<TBcXMLDOMNode> TBcXMLDOMNode::CloneNode(bool, TBcXMLDOMDocument*) const {
  throw EXMLDOMNotSupported("CloneNode isn't implemented for TBcXMLDOMNode");
}

void TBcXMLDOMNode::CloneChildrenInto(TBcXMLDOMNode* copy, TBcXMLDOMDocument* target) const {
  // The subtree is walked without recursion: each node is copied alone and linked under the copy
  // of its parent, as it is (no namespace reconciliation while a copy is assembled).
  // Text kept in place in a node is copied as the text node it stands for.
  auto copyTextInPlace = [target](const TBcXMLDOMNode* from, TBcXMLDOMNode* to) {
    if (from->Flag(kFlagValueBehind)) to->Link(target->CreateTextNode(std::u16string(from->ValueBehind())).release(), nullptr);
  };
  copyTextInPlace(this, copy);
  const TBcXMLDOMNode* s = FFirstChild;
  TBcXMLDOMNode* d = copy;  // the copy of s's parent
  while (s) {
    TBcXMLDOMNode* c = s->CloneNode(false, target).release();
    d->Link(c, nullptr);
    copyTextInPlace(s, c);
    if (s->FFirstChild) {
      s = s->FFirstChild;
      d = c;
      continue;
    }
    while (!s->FNext) {
      s = s->FParent;
      if (s == this) return;
      d = d->FParent;
    }
    s = s->FNext;
  }
}

// ---------------------------------------------------------------------------------------------
// TBcXMLDOMAttr

bool TBcXMLDOMAttr::PlainValue(std::u16string_view& value) const {
  if (Flag(kFlagValueBehind)) {
    value = ValueBehind();
    return true;
  }
  if (FFirstChild == nullptr) {
    value = {};
    return true;
  }
  if (FFirstChild != FLastChild || FFirstChild->FNodeType != ntText) return false;
  value = static_cast<const TBcXMLDOMText*>(FFirstChild)->Data();
  return true;
}

std::u16string TBcXMLDOMAttr::GetNodeValue() const {
  if (std::u16string_view plain; PlainValue(plain)) return std::u16string(plain);
  std::u16string r;
  std::uint64_t expanded = 0;
  for (const TBcXMLDOMNode* c = FirstChild(); c; c = c->NextSibling()) {
    if (c->NodeType() == ntEntityReference) {
      const std::size_t before = r.size();
      AppendAttributeReferenceValue(r, c->GetNodeValue(), FOwnerDocument);
      expanded += r.size() - before;
      if (expanded > kMaxAttributeValueExpansion)
        throw EBcXMLError("Attribute value too large after entity expansion");
    } else {
      r += c->GetNodeValue();
    }
  }
  return r;
}

void TBcXMLDOMAttr::SetNodeValue(const std::u16string& value) {
  RemoveAllChildren();
  auto text = FOwnerDocument->CreateTextNode(value);
  Link(text.release(), nullptr);
}

TBcXMLDOMElement* TBcXMLDOMAttr::OwnerElement() const {
  return FOwnerMap ? FOwnerMap->OwnerElement() : nullptr;
}

std::unique_ptr<TBcXMLDOMNode> TBcXMLDOMAttr::CloneNode(bool deep, TBcXMLDOMDocument* target) const {
  std::unique_ptr<TBcXMLDOMAttr> a(new TBcXMLDOMAttr(target));
  a->FPrefix = a->Adopt(FPrefix, FOwnerDocument);
  a->FNamespaceURI = a->Adopt(FNamespaceURI, FOwnerDocument);
  a->FLocalName = a->Adopt(FLocalName, FOwnerDocument);
  a->FQuoteChar = FQuoteChar;
  a->SetDefault(IsDefault());
  if (deep) CloneChildrenInto(a.get(), target);
  return a;
}

// ---------------------------------------------------------------------------------------------
// TBcXMLDOMNamedNodeMap

TBcXMLDOMDocument* TBcXMLDOMNamedNodeMap::OwnerDocument() const { return FOwnerElement->OwnerDocument(); }

TBcXMLDOMNamedNodeMap::~TBcXMLDOMNamedNodeMap() {
  while (!FItems.empty()) {
    TBcXMLDOMAttr* a = FItems.back();
    FItems.pop_back();
    a->FOwnerMap = nullptr;
    delete a;
  }
}

TBcXMLDOMAttr* TBcXMLDOMNamedNodeMap::Item(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return FItems[static_cast<size_t>(index)];
}

int TBcXMLDOMNamedNodeMap::IndexOf(const TBcXMLDOMAttr* attr) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i] == attr) return static_cast<int>(i);
  return -1;
}

std::unique_ptr<TBcXMLDOMAttr> TBcXMLDOMNamedNodeMap::Take(int index) {
  TBcXMLDOMAttr* a = FItems[static_cast<size_t>(index)];
  FItems.erase(FItems.begin() + index);
  a->FOwnerMap = nullptr;
  return std::unique_ptr<TBcXMLDOMAttr>(a);
}

void TBcXMLAttrItems::Grow(TBcXMLDOMDocument* blocks) {
  const std::uint32_t capacity = FCapacity == 0 ? 4 : 2 * FCapacity;
  auto* grown = static_cast<TBcXMLDOMAttr**>(TBcXMLDOMNode::operator new(capacity * sizeof(TBcXMLDOMAttr*), blocks));
  if (FSize > 0) std::memcpy(grown, FData, FSize * sizeof(TBcXMLDOMAttr*));
  Free(std::exchange(FData, grown));
  FCapacity = capacity;
}

void TBcXMLAttrItems::Free(TBcXMLDOMAttr** data) { TBcXMLDOMNode::operator delete(data); }

void TBcXMLDOMNamedNodeMap::Append(std::unique_ptr<TBcXMLDOMAttr> attr) {
  attr->FOwnerMap = this;
  // The attributes of an element the parser placed in a block are listed in the blocks too: no
  // allocation of their own to make as the document is read, nor to give back as it goes.
  TBcXMLDOMDocument* blocks =
      FOwnerElement != nullptr && HeaderOf(FOwnerElement) != nullptr ? FOwnerElement->OwnerDocument() : nullptr;
  FItems.push_back(attr.release(), blocks);
}

void TBcXMLDOMNamedNodeMap::AppendNew(std::unique_ptr<TBcXMLDOMAttr>&& attr) {
  if (!attr) return;
  if (attr->OwnerDocument() != OwnerDocument()) throw EXMLDOMWrongDocument("NamedNodeMap.SetNamedItemNS");
  if (attr->FOwnerMap) throw EXMLDOMInUseAttribute("NamedNodeMap.SetNamedItemNS");
  Append(std::move(attr));
}

std::unique_ptr<TBcXMLDOMAttr> TBcXMLDOMNamedNodeMap::SetNamedItemNS(
    std::unique_ptr<TBcXMLDOMAttr>&& attr) {
  if (!attr) return nullptr;
  if (attr->OwnerDocument() != OwnerDocument())
    throw EXMLDOMWrongDocument("NamedNodeMap.SetNamedItemNS");
  if (attr->FOwnerMap) throw EXMLDOMInUseAttribute("NamedNodeMap.SetNamedItemNS");
  for (auto& x : FItems) {
    const bool sameName = x->LocalName() == attr->LocalName();
    const bool sameNs = !attr->NamespaceURI().empty() && x->NamespaceURI() == attr->NamespaceURI();
    if (sameName && (sameNs || x->Prefix() == attr->Prefix())) {
      TBcXMLDOMAttr* old = x;
      old->FOwnerMap = nullptr;
      attr->FOwnerMap = this;
      x = attr.release();
      return std::unique_ptr<TBcXMLDOMAttr>(old);
    }
  }
  Append(std::move(attr));
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// TBcXMLDOMElement

TBcXMLDOMElement::TBcXMLDOMElement(TBcXMLDOMDocument* owner)
    : TBcXMLDOMNode(owner, ntElement),
      FAttributes(this) {}

TBcXMLDOMElement::~TBcXMLDOMElement() = default;

TBcXMLDOMAttr* TBcXMLDOMElement::GetAttributeNode(const std::u16string& name) const {
  for (TBcXMLDOMAttr* a : FAttributes.FItems)
    if (a->NodeName() == name) return a;
  return nullptr;
}

std::u16string TBcXMLDOMElement::GetAttribute(const std::u16string& name) const {
  const TBcXMLDOMAttr* a = GetAttributeNode(name);
  return a ? a->GetNodeValue() : std::u16string();
}

TBcXMLDOMAttr* TBcXMLDOMElement::GetAttributeNodeNS(const std::u16string& uri,
                                                    const std::u16string& localName) const {
  for (TBcXMLDOMAttr* a : FAttributes.FItems)
    if (a->NamespaceURI() == uri && a->LocalName() == localName) return a;
  return nullptr;
}

void TBcXMLDOMElement::SetAttribute(const std::u16string& name, const std::u16string& value) {
  if (TBcXMLDOMAttr* a = GetAttributeNode(name)) {
    a->SetNodeValue(value);
    return;
  }
  if (name.empty()) throw EXMLDOMSyntax("SetAttribute w/ empty name");
  std::unique_ptr<TBcXMLDOMAttr> a(new TBcXMLDOMAttr(FOwnerDocument));
  a->SetLocalName(name);
  a->SetNodeValue(value);
  FAttributes.Append(std::move(a));
}

void TBcXMLDOMElement::SetAttributeNS(const std::u16string& uri, const std::u16string& qualifiedName,
                                      const std::u16string& value) {
  std::u16string prefix, local;
  SplitQualifiedName(qualifiedName, prefix, local);
  if (prefix.empty() && local == u"xmlns") {
    prefix = u"xmlns";
    local.clear();
  }
  const bool isDeclaration = prefix == u"xmlns";
  const std::u16string nodeName = isDeclaration ? u"xmlns:" + local : qualifiedName;
  TBcXMLDOMAttr* found = nullptr;
  for (TBcXMLDOMAttr* a : FAttributes.FItems) {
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
    if (local.empty() && !isDeclaration) throw EXMLDOMSyntax("SetAttributeNS w/ empty name");
    std::unique_ptr<TBcXMLDOMAttr> a(new TBcXMLDOMAttr(FOwnerDocument));
    a->SetNamespaceURI(uri);
    a->SetPrefix(prefix);
    a->SetLocalName(local);
    a->SetNodeValue(value);
    if (isDeclaration && local.empty() && FNamespaceURI->empty()) FNamespaceURI = Intern(value);
    FAttributes.Append(std::move(a));
  }
  ReconcileNamespaces();
}

void TBcXMLDOMElement::RemoveAttribute(const std::u16string& name) {
  if (TBcXMLDOMAttr* a = GetAttributeNode(name)) FAttributes.Take(FAttributes.IndexOf(a)).reset();
}

std::unique_ptr<TBcXMLDOMAttr> TBcXMLDOMElement::RemoveAttributeNode(TBcXMLDOMAttr* attr) {
  const int i = FAttributes.IndexOf(attr);
  if (i < 0) return nullptr;
  return FAttributes.Take(i);
}

std::u16string TBcXMLDOMElement::LookupNamespaceURI(const std::u16string& prefix) const {
  // A declaration of `prefix` is an attribute whose NodeName is "xmlns:" + prefix ("xmlns:" for
  // the default namespace as the parser and SetAttributeNS store it; a plain attribute set with
  // the whole name "xmlns:p" counts too, a plain "xmlns" does not).
  const std::u16string name = u"xmlns:" + prefix;
  for (const TBcXMLDOMNode* n = this; n && n->NodeType() == ntElement; n = n->ParentNode()) {
    const auto* e = static_cast<const TBcXMLDOMElement*>(n);
    for (const TBcXMLDOMAttr* a : e->FAttributes.FItems) {
      const bool match = a->Prefix().empty() ? a->LocalName() == name
                                             : a->Prefix() == u"xmlns" && a->LocalName() == prefix;
      if (match) return a->GetNodeValue();
    }
  }
  if (prefix == u"xml") return std::u16string(kXMLNamespace);
  return std::u16string();
}

namespace {

// The first prefix declared (nearest element first, attribute order) for `uri` that still
// resolves to `uri` at `e`; `allowDefault` accepts the default declaration too.
bool FindDeclaredPrefix(const TBcXMLDOMElement* e, const std::u16string& uri, bool allowDefault,
                        std::u16string& prefix) {
  for (const TBcXMLDOMNode* n = e; n && n->NodeType() == ntElement; n = n->ParentNode()) {
    const TBcXMLDOMNamedNodeMap* map = n->Attributes();
    for (int i = 0; i < map->Count(); ++i) {
      const TBcXMLDOMAttr* a = map->Item(i);
      if (a->Prefix() != u"xmlns") continue;
      if (!allowDefault && a->LocalName().empty()) continue;
      if (a->GetNodeValue() != uri) continue;
      if (e->LookupNamespaceURI(a->LocalName()) != uri) continue;
      prefix = a->LocalName();
      return true;
    }
  }
  return false;
}

}  // namespace

void TBcXMLDOMElement::ReconcileSelf(const TBcXMLNamespaceScope& scope) {
  const std::u16string bound = scope.Lookup(*FPrefix);
  if (FNamespaceURI->empty() || *FNamespaceURI == bound) {
    if (*FNamespaceURI != bound) FNamespaceURI = Intern(bound);
  } else if (scope.Lookup(std::u16string()) == *FNamespaceURI) {
    FPrefix = EmptyName();
  } else {
    std::u16string p;
    if (FindDeclaredPrefix(this, *FNamespaceURI, true, p)) FPrefix = Intern(p);
  }
  for (TBcXMLDOMAttr* a : FAttributes.FItems) {
    if (a->Prefix().empty() || a->Prefix() == u"xmlns") continue;
    const std::u16string b = scope.Lookup(a->Prefix());
    if (a->NamespaceURI().empty() || a->NamespaceURI() == b) {
      a->SetNamespaceURI(b);
    } else {
      std::u16string p;
      if (FindDeclaredPrefix(this, a->NamespaceURI(), false, p)) a->SetPrefix(p);
    }
  }
}

void TBcXMLDOMElement::ReconcileNamespaces() {
  // The bindings in force are kept in a scope while the subtree is walked, so that each element
  // costs its own attributes only, however many declarations its ancestors hold.
  if (ReconciliationSuppressed()) return;
  TBcXMLNamespaceScope scope;
  scope.EnterAncestry(ParentNode());
  ForEachElementInScope(this, scope, [](TBcXMLDOMElement* e, TBcXMLNamespaceScope& s) {
    if (e->ReconciliationSuppressed()) return false;
    e->ReconcileSelf(s);
    return true;
  });
}

std::unique_ptr<TBcXMLDOMNode> TBcXMLDOMElement::CloneNode(bool deep,
                                                           TBcXMLDOMDocument* target) const {
  std::unique_ptr<TBcXMLDOMElement> e(new TBcXMLDOMElement(target));
  e->FPrefix = e->Adopt(FPrefix, FOwnerDocument);
  e->FNamespaceURI = e->Adopt(FNamespaceURI, FOwnerDocument);
  e->FLocalName = e->Adopt(FLocalName, FOwnerDocument);
  for (const TBcXMLDOMAttr* a : FAttributes.FItems) {
    std::unique_ptr<TBcXMLDOMNode> ac = a->CloneNode(true, target);
    e->FAttributes.Append(std::unique_ptr<TBcXMLDOMAttr>(static_cast<TBcXMLDOMAttr*>(ac.release())));
  }
  if (deep) CloneChildrenInto(e.get(), target);
  return e;
}

// ---------------------------------------------------------------------------------------------
// Character data, references, instructions, document type

std::unique_ptr<TBcXMLDOMNode> TBcXMLDOMCharacterData::CloneNode(bool,
                                                                 TBcXMLDOMDocument* target) const {
  std::unique_ptr<TBcXMLDOMNode> c;
  switch (FNodeType) {
    case ntCDATASection: c = target->CreateCDATASection(FNodeValue.Str()); break;
    case ntComment: c = target->CreateComment(FNodeValue.Str()); break;
    default: c = target->CreateTextNode(FNodeValue.Str()); break;
  }
  return c;
}

TBcXMLDOMText::TBcXMLDOMText(TBcXMLDOMDocument* owner, int type)
    : TBcXMLDOMCharacterData(owner, type) {
  FLocalName = type == ntCDATASection ? FixedName(FixedKind::CData) : FixedName(FixedKind::Text);
}

TBcXMLDOMComment::TBcXMLDOMComment(TBcXMLDOMDocument* owner)
    : TBcXMLDOMCharacterData(owner, ntComment) {
  FLocalName = FixedName(FixedKind::Comment);
}

void TBcXMLDOMEntityReference::SetNodeValue(const std::u16string& value) {
  if (!IsEntityReferenceText(value))
    throw EXMLDOMSyntax("SetNodeValue: invalid entity reference [" + ToUTF8(value) + "]");
  FNodeValue = value;
}

std::u16string TBcXMLDOMEntityReference::ResolvedText(bool inAttribute) const {
  std::u16string r;
  if (inAttribute) AppendAttributeReferenceValue(r, FNodeValue.Str(), FOwnerDocument);
  else AppendContentReferenceValue(r, FNodeValue.Str(), FOwnerDocument);
  return r;
}

std::unique_ptr<TBcXMLDOMNode> TBcXMLDOMEntityReference::CloneNode(
    bool, TBcXMLDOMDocument* target) const {
  std::unique_ptr<TBcXMLDOMEntityReference> r(new TBcXMLDOMEntityReference(target));
  r->FNodeValue = FNodeValue.View();
  return r;
}

std::unique_ptr<TBcXMLDOMNode> TBcXMLDOMProcessingInstruction::CloneNode(
    bool, TBcXMLDOMDocument* target) const {
  std::unique_ptr<TBcXMLDOMProcessingInstruction> p(new TBcXMLDOMProcessingInstruction(target));
  p->FLocalName = p->Adopt(FLocalName, FOwnerDocument);
  p->FNodeValue = FNodeValue.View();
  return p;
}

const tRandomData* TBcXMLDOMDocumentType::FindEntity(const std::u16string& name) const {
  // An index by name keeps look-ups constant however many entities the subset declares; it
  // grows with the list and is rebuilt when the list was changed behind it.
  for (int attempt = 0; attempt < 2; ++attempt) {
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

std::unique_ptr<TBcXMLDOMNode> TBcXMLDOMDocumentType::CloneNode(bool,
                                                                TBcXMLDOMDocument* target) const {
  std::unique_ptr<TBcXMLDOMDocumentType> d(new TBcXMLDOMDocumentType(target));
  d->FLocalName = d->Adopt(FLocalName, FOwnerDocument);
  d->FPublicId = FPublicId;
  d->FSystemId = FSystemId;
  d->FUndeclaredReferences = FUndeclaredReferences;
  return d;
}

// ---------------------------------------------------------------------------------------------
// TBcXMLDOMDocument

TBcXMLDOMDocument::TBcXMLDOMDocument()
    : TBcXMLDOMNode(this, ntDocument), FNames(std::make_unique<TBcXMLNamePool>()),
      FEntityExpansionBudget(kEntityExpansionFixedBudget) {
  FLocalName = FixedName(FixedKind::Document);
}

TBcXMLDOMDocument::~TBcXMLDOMDocument() {
  RemoveAllChildren();
  FDocumentType.reset();
  // Parsed nodes still held elsewhere keep their block alive.
  if (FBlock != nullptr) TBcXMLNodeBlock::Retire(FBlock);
}

TBcXMLDOMElement* TBcXMLDOMDocument::DocumentElement() const {
  for (TBcXMLDOMNode* c = FirstChild(); c; c = c->NextSibling())
    if (c->NodeType() == ntElement) return static_cast<TBcXMLDOMElement*>(c);
  return nullptr;
}

std::unique_ptr<TBcXMLDOMElement> TBcXMLDOMDocument::CreateElement(const std::u16string& tagName) {
  if (tagName.empty()) throw EXMLDOMSyntax("CreateElement w/ empty tag name");
  std::unique_ptr<TBcXMLDOMElement> e(new TBcXMLDOMElement(this));
  e->FLocalName = e->Intern(tagName);
  return e;
}

std::unique_ptr<TBcXMLDOMElement> TBcXMLDOMDocument::CreateElementNS(
    const std::u16string& namespaceURI, const std::u16string& qualifiedName) {
  std::u16string prefix, local;
  SplitQualifiedName(qualifiedName, prefix, local);
  if (local.empty()) throw EXMLDOMSyntax("CreateElementNS w/ empty tag name");
  std::unique_ptr<TBcXMLDOMElement> e(new TBcXMLDOMElement(this));
  e->FPrefix = e->Intern(prefix);
  e->FLocalName = e->Intern(local);
  e->FNamespaceURI = e->Intern(namespaceURI);
  return e;
}

std::unique_ptr<TBcXMLDOMAttr> TBcXMLDOMDocument::CreateAttribute(const std::u16string& name) {
  if (name.empty()) throw EXMLDOMSyntax("CreateAttributeNS w/ empty name");
  std::unique_ptr<TBcXMLDOMAttr> a(new TBcXMLDOMAttr(this));
  a->SetLocalName(name);
  return a;
}

std::unique_ptr<TBcXMLDOMAttr> TBcXMLDOMDocument::CreateAttributeNS(
    const std::u16string& namespaceURI, const std::u16string& qualifiedName) {
  std::u16string prefix, local;
  SplitQualifiedName(qualifiedName, prefix, local);
  if (local.empty()) throw EXMLDOMSyntax("CreateAttributeNS w/ empty name");
  std::unique_ptr<TBcXMLDOMAttr> a(new TBcXMLDOMAttr(this));
  a->SetPrefix(std::move(prefix));
  a->SetLocalName(std::move(local));
  a->SetNamespaceURI(namespaceURI);
  return a;
}

std::unique_ptr<TBcXMLDOMText> TBcXMLDOMDocument::CreateTextNode(const std::u16string& text) {
  std::unique_ptr<TBcXMLDOMText> t(new TBcXMLDOMText(this));
  t->FNodeValue = text;
  return t;
}

std::unique_ptr<TBcXMLDOMComment> TBcXMLDOMDocument::CreateComment(const std::u16string& text) {
  std::unique_ptr<TBcXMLDOMComment> c(new TBcXMLDOMComment(this));
  c->FNodeValue = text;
  return c;
}

std::unique_ptr<TBcXMLDOMCDATASection> TBcXMLDOMDocument::CreateCDATASection(
    const std::u16string& text) {
  std::unique_ptr<TBcXMLDOMCDATASection> c(new TBcXMLDOMCDATASection(this));
  c->FNodeValue = text;
  return c;
}

std::unique_ptr<TBcXMLDOMProcessingInstruction> TBcXMLDOMDocument::CreateProcessingInstruction(
    const std::u16string& target, const std::u16string& data) {
  if (target.empty()) throw EXMLDOMSyntax("CreateProcessingInstruction w/ empty target");
  std::unique_ptr<TBcXMLDOMProcessingInstruction> p(new TBcXMLDOMProcessingInstruction(this));
  p->FLocalName = p->Intern(target);
  p->FNodeValue = data;
  return p;
}

std::unique_ptr<TBcXMLDOMEntityReference> TBcXMLDOMDocument::CreateEntityReference(
    const std::u16string& name) {
  if (name.empty()) throw EXMLDOMSyntax("CreateEntityReference w/ empty name");
  if (!IsEntityReferenceText(name))
    throw EXMLDOMSyntax("CreateEntityReference w/ invalid name [" + ToUTF8(name) + "]");
  std::unique_ptr<TBcXMLDOMEntityReference> r(new TBcXMLDOMEntityReference(this));
  r->FLocalName = r->Intern(name);
  r->FNodeValue = name;
  return r;
}

std::unique_ptr<TBcXMLDOMDocumentType> TBcXMLDOMDocument::CreateDocumentType(
    const std::u16string& name) {
  std::unique_ptr<TBcXMLDOMDocumentType> d(new TBcXMLDOMDocumentType(this));
  d->FLocalName = d->Intern(name);
  return d;
}

void TBcXMLDOMDocument::SetDocumentType(std::unique_ptr<TBcXMLDOMDocumentType> dt) {
  if (dt && dt->OwnerDocument() != this) throw EXMLDOMWrongDocument("Document.SetDocumentType");
  FDocumentType = std::move(dt);
}

void TBcXMLDOMDocument::Clear() {
  RemoveAllChildren();
  FDocumentType.reset();
  FVersion = u"1.0";
  FEncoding.clear();
  FStandalone = -1;
  FEntityExpansionBudget = kEntityExpansionFixedBudget;
}

std::unique_ptr<TBcXMLDOMNode> TBcXMLDOMDocument::CloneNode(bool, TBcXMLDOMDocument*) const {
  throw EXMLDOMNotSupported("CloneNode isn't implemented for TBcXMLDOMDocument");
}

// ---------------------------------------------------------------------------------------------
// Collections

TBcXMLDOMNodeList::TBcXMLDOMNodeList(TBcXMLDOMNode* node, bool ownsNode, std::u16string localName,
                                     std::u16string namespaceURI)
    : FNode(node), FOwnsNode(ownsNode), FLocalName(std::move(localName)),
      FNamespaceURI(std::move(namespaceURI)) {}

namespace {

// Takes a node an owning collection holds out of its tree or attribute map, if it is linked.
void MakeFree(TBcXMLDOMNode* n) {
  if (TBcXMLDOMNode* parent = n->ParentNode()) {
    (void)parent->DetachChild(n).release();
  } else if (n->NodeType() == ntAttribute) {
    auto* a = static_cast<TBcXMLDOMAttr*>(n);
    if (TBcXMLDOMElement* owner = a->OwnerElement()) (void)owner->RemoveAttributeNode(a).release();
  }
}

void DestroyOwned(TBcXMLDOMNode* n) {
  MakeFree(n);
  delete n;
}

}  // namespace

TBcXMLDOMNodeList::~TBcXMLDOMNodeList() {
  if (FOwnsNode && FNode) DestroyOwned(FNode);
}

bool TBcXMLDOMNodeList::Accepts(const TBcXMLDOMNode* n) const {
  if (FLocalName == u"*" && FNamespaceURI == u"*") return true;
  if (FNamespaceURI != u"*" && n->NamespaceURI() != FNamespaceURI) return false;
  if (FLocalName != u"*" && n->LocalName() != FLocalName) return false;
  return true;
}

int TBcXMLDOMNodeList::Count() const {
  int count = 0;
  if (!FNode) return 0;
  for (const TBcXMLDOMNode* c = FNode->FirstChild(); c; c = c->NextSibling())
    if (Accepts(c)) ++count;
  return count;
}

TBcXMLDOMNode* TBcXMLDOMNodeList::Item(int index) const {
  if (index < 0 || !FNode) return nullptr;
  for (TBcXMLDOMNode* c = FNode->FirstChild(); c; c = c->NextSibling())
    if (Accepts(c) && index-- == 0) return c;
  return nullptr;
}

TBcXMLNodeSet::~TBcXMLNodeSet() { Clear(); }

int TBcXMLNodeSet::Add(TBcXMLDOMNode* node) {
  if (!node) return -1;
  FItems.push_back(node);
  return Count() - 1;
}

void TBcXMLNodeSet::Delete(int index) {
  if (index < 0 || index >= Count()) RaiseIndex(index);
  TBcXMLDOMNode* n = FItems[static_cast<size_t>(index)];
  FItems.erase(FItems.begin() + index);
  if (FOwnsNodes) DestroyOwned(n);
}

TBcXMLDOMNode* TBcXMLNodeSet::Item(int index) const {
  if (index < 0 || index >= Count()) RaiseIndex(index);
  return FItems[static_cast<size_t>(index)];
}

bool TBcXMLNodeSet::Contains(const TBcXMLDOMNode* node) const {
  for (const TBcXMLDOMNode* n : FItems)
    if (n == node) return true;
  return false;
}

void TBcXMLNodeSet::Clear() {
  std::vector<TBcXMLDOMNode*> items;
  items.swap(FItems);
  if (!FOwnsNodes) return;
  // Every node is made free before any is destroyed, so that a node held together with one of
  // its ancestors is not destroyed twice; a node held twice is destroyed once.
  std::sort(items.begin(), items.end());
  items.erase(std::unique(items.begin(), items.end()), items.end());
  for (TBcXMLDOMNode* n : items) MakeFree(n);
  for (TBcXMLDOMNode* n : items) delete n;
}

TBcXMLNamespaceMap::TBcXMLNamespaceMap() {
  FPrefixes.emplace_back();
  FURIs.emplace_back();
  FPrefixes.emplace_back(u"xml");
  FURIs.emplace_back(kXMLNamespace);
}

void TBcXMLNamespaceMap::AddNamespace(const std::u16string& prefix, const std::u16string& uri) {
  if (prefix.empty() && !uri.empty()) throw EBcXMLError("Cannot override default prefix");
  for (size_t i = 0; i < FPrefixes.size(); ++i)
    if (FPrefixes[i] == prefix) {
      FURIs[i] = uri;
      return;
    }
  FPrefixes.push_back(prefix);
  FURIs.push_back(uri);
}

std::u16string TBcXMLNamespaceMap::GetNamespaceURI(const std::u16string& prefix) const {
  for (size_t i = 0; i < FPrefixes.size(); ++i)
    if (FPrefixes[i] == prefix) return FURIs[i];
  return std::u16string();
}

const std::u16string& TBcXMLNamespaceMap::Prefixes(int index) const {
  if (index < 0 || index >= Count()) RaiseIndex(index);
  return FPrefixes[static_cast<size_t>(index)];
}

const std::u16string& TBcXMLNamespaceMap::URIs(int index) const {
  if (index < 0 || index >= Count()) RaiseIndex(index);
  return FURIs[static_cast<size_t>(index)];
}

}  // namespace esocial::engine

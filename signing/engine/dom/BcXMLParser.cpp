// The XML 1.0 parser with namespaces: reads a document (or element content) into the tree.
//
// Every well-formedness error is fatal: the parse stops at the first one with EXMLDOMSyntax
// "XML parse error at position N (0xHEX): <message>", N being the position after the character
// the parser was looking at, and the document is left empty. Nothing outside the input is ever
// read: external identifiers are recorded and never fetched.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

#include "BcXMLDOM.h"
#include "BcXMLInternal.h"
#include "CharsetRegistry.h"
#include "BcXMLSource.h"
#include "XmlErrors.h"
#include "XmlLimits.h"
#include "XmlNamespaceScope.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace esocial::engine {

namespace {

// Inputs from this size on have their node memory made ready on a second thread.
constexpr std::size_t kReadyBlocksFrom = 2 * 1024 * 1024;

std::string Bracketed(const std::u16string& s) {
  std::string r(1, '[');
  r += ToUTF8(s);
  r += ']';
  return r;
}

// The message for a literal of the internal subset that is never closed.
std::string Missed(char16_t q) { return q == u'\'' ? "' missed" : "\" missed"; }

// Names of the UTF-16 and UTF-32 forms (which an input read as 8-bit text cannot be in).
bool IsWideEncodingName(const std::u16string& name) {
  std::string n = ToUTF8(name);
  for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* p : {"utf-16", "utf16", "utf-32", "utf32", "ucs-2", "ucs2", "ucs-4", "ucs4"})
    if (n.rfind(p, 0) == 0) return true;
  return false;
}

// Trims blanks and collapses runs of them (the values of attributes of a tokenized type).
std::u16string CollapseBlanks(const std::u16string& v) {
  std::u16string r;
  for (char16_t c : v)
    if (!(c == u' ' && (r.empty() || r.back() == u' '))) r += c;
  if (!r.empty() && r.back() == u' ') r.pop_back();
  return r;
}

// UTF-8 is decoded from memory in batches, other encodings unit by unit through their codec.
std::unique_ptr<TBcXMLCodecSource> MakeSource(TBcXMLCodecPtr codec) {
  if (std::unique_ptr<TBcXMLCodecSource> batched = MakeBatchedSource(codec)) return batched;
  return std::make_unique<TBcXMLCodecSource>(std::move(codec));
}

// Whether the n units at a and b are the same; names and markup are short, and a loop beats a
// call to memcmp on them.
bool SameUnits(const char16_t* a, const char16_t* b, size_t n) {
  for (size_t k = 0; k < n; ++k)
    if (a[k] != b[k]) return false;
  return true;
}

bool IsUTF16Name(const std::u16string& name) {
  std::string n = ToUTF8(name);
  for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return n.rfind("utf-16", 0) == 0 || n.rfind("utf16", 0) == 0;
}

}  // namespace

class TBcXMLParser {
 public:
  TBcXMLParser(TBcXMLDOMDocument* doc, TBcXMLInput& in, TBcXMLParseWatcher* watcher = nullptr)
      : FDoc(doc), FIn(&in), FWatcher(watcher) {}

  // The whole document read through `source`, which the declared encoding may replace.
  void ParseDocument(TBcXMLCodecSource* source);
  // Element content into `e` up to the end of the input.
  void ParseContent(TBcXMLDOMElement* e);

 private:
  // --- scanner
  bool AtEnd() { return FPos >= FIn->Decoded() && !FIn->Has(FPos); }
  char16_t Cur() { return FPos < FIn->Decoded() || FIn->Has(FPos) ? FIn->At(FPos) : 0; }
  void Advance() { ++FPos; }
  bool Match(std::u16string_view text, bool lookAhead = false) {
    // Compared in place when the units are decoded already, else unit by unit as they come.
    if (FPos + text.size() <= FIn->Decoded()) {
      size_t count;
      const char16_t* p = FIn->Run(FPos, count);
      if (!SameUnits(text.data(), p, text.size())) return false;
    } else if (!MatchAhead(text)) {
      return false;
    }
    if (!lookAhead) FPos += text.size();
    return true;
  }
  bool MatchAhead(std::u16string_view text);
  void Expect(std::u16string_view text);
  bool SkipSpace();
  bool ReadName(std::u16string& name);
  [[noreturn]] void Fail(const std::string& message);
  // Checks the character at the current position (and its partner when it is a surrogate) and
  // appends it to `out`, advancing.
  void TakeChar(std::u16string& out);

  // --- document
  void ParseStartUp();
  void SwitchEncoding(const std::u16string& name);
  void ParseElement(TBcXMLDOMNode* container);
  TBcXMLDOMElement* ParseStartTag(TBcXMLDOMNode* container, bool& empty);
  void ParseAttribute(TBcXMLDOMElement* e);
  void ReadAttributeValue(TBcXMLDOMAttr* a, bool inDTD);
  void ResolveNames(TBcXMLDOMElement* e);
  // The namespace declarations the internal subset gives the start tag being read by default and
  // that it does not write, added to it (marked as defaults): they bind like written ones.
  void AddDefaultDeclarations(TBcXMLDOMElement* e);
  void CollapseTokenizedValue(TBcXMLDOMAttr* a);
  void CheckDeclaration(const std::u16string& name, const TBcXMLDOMAttr* a);
  bool ParseContentItem(TBcXMLDOMElement* parent);
  // Returns how many characters the reference stands for.
  uint64_t ParseReference(TBcXMLDOMNode* parent);
  void CheckQualifiedName(const std::u16string& name);
  // Entity names, instruction targets and notation names hold no colon in a namespace-aware parse.
  void CheckNoColon(const std::u16string& name, const char* what);
  // The document's copy of the URI bound to `prefix` (as TBcXMLNamespaceScope::Lookup).
  const std::u16string* NamespaceOf(const std::u16string& prefix);
  // Leaves the innermost open element's namespace level.
  void LeaveElement();
  // Tell the watcher, when there is one, that `e`'s start tag is read (and, for an empty
  // element, that it is whole), or that `e` is read whole.
  void Started(TBcXMLDOMElement* e, bool empty) {
    if (!FWatcher) return;
    FWatcher->ElementStarted(e);
    if (empty) FWatcher->ElementEnded(e);
  }
  void Ended(TBcXMLDOMElement* e) {
    if (FWatcher) FWatcher->ElementEnded(e);
  }
  // Reads the end-tag name when it is `e`'s name (compared in place); false, having read
  // nothing, when it is not.
  bool ReadEndName(const TBcXMLDOMElement* e);
  const std::u16string* BlankName(TBcXMLDOMNode* n) { return FBlankName ? FBlankName : (FBlankName = n->Intern(u" ")); }
  // Splits `qname` into the node's prefix and local name (the document's copies); true when the
  // name has a colon first or last (see CheckQualifiedName).
  bool SetQualifiedName(TBcXMLDOMNode* n, const std::u16string& qname);
  // A new text node holding `text` (taken), linked last under `parent`.
  void LinkText(TBcXMLDOMNode* parent, std::u16string& text);
  // Places `text` (taken) right behind `node`, the last thing placed in its block, as its one
  // child, without a node of its own; false, with nothing done, when it does not fit.
  bool PlaceBehind(TBcXMLDOMNode* node, std::u16string& text) {
    if (!node->PlaceValueBehind(FDoc, text)) return false;
    text.clear();
    return true;
  }
  bool DuplicateTagName(const std::u16string& name);
  void ParseText(TBcXMLDOMNode* parent);
  void ParseCDATA(TBcXMLDOMNode* parent);
  std::unique_ptr<TBcXMLDOMComment> ParseComment();
  std::unique_ptr<TBcXMLDOMProcessingInstruction> ParsePI();
  // What a reference to a general entity stands for: the characters it adds, and whether its
  // replacement text holds markup (then, in content, it is read as content where it is used).
  struct EntityFacts {
    uint64_t Length = 0;
    bool Markup = false;
  };
  EntityFacts FactsOf(const std::u16string& name, std::set<std::u16string>& open);
  bool MayStayUndeclared(const TBcXMLDOMNode* parent, const std::u16string& name) const;
  // Reads the replacement text `value` of entity `name` with `read`, in place of the input.
  template <class Read>
  void ReadReplacementText(const std::u16string& name, const std::u16string& value, Read read);
  // The replacement text of a general entity that holds markup, read as content of `parent`.
  void ExpandInContent(TBcXMLDOMElement* parent, const std::u16string& name);
  // The position in the document itself (not in a replacement text being read).
  size_t DocumentPos() const { return FExpanding.empty() ? FPos : FDocumentPos; }

  // --- document type
  void ParseDocType();
  void ParseInternalSubset(TBcXMLDOMDocumentType* dt);
  void ParseParameterReference(TBcXMLDOMDocumentType* dt);
  void ParseEntityDecl(TBcXMLDOMDocumentType* dt);
  void ParseElementDecl();
  void ParseGroup(size_t depth);
  void ParseContentParticle(size_t depth);
  void ParseNotationDecl();
  void ParseAttlistDecl(TBcXMLDOMDocumentType* dt);
  char16_t OpenQuote();
  bool NextInLiteral(char16_t quote, char16_t& c);
  std::u16string ReadPubidLiteral();
  std::u16string ReadSystemLiteral();
  void RequireSpace();
  bool ReadExternalId(bool systemOptional, std::u16string* publicId, std::u16string* systemId);
  std::u16string ReadEntityValue();
  std::u16string ReadDefaultValue();

  TBcXMLDOMDocument* FDoc;
  TBcXMLInput* FIn;
  TBcXMLParseWatcher* FWatcher;  // told of the elements as they are read, when there is one
  std::u16string FTextRun;       // the memory ParseText gathers a run of text in
  std::u16string FValueRun;      // the memory ReadAttributeValue gathers a value in  // the document, or the replacement text of an entity being read
  TBcXMLCodecSource* FCodecSource = nullptr;
  size_t FPos = 0;
  // Attributes whose declared type is not CDATA: element name -> attribute names.
  std::map<std::u16string, std::set<std::u16string>> FTokenized;
  // General entities declared as outside (external or unparsed): never read, so never referred to.
  std::set<std::u16string> FOutsideEntities;
  // Every attribute the internal subset declares, by element: the first declaration binds.
  std::map<std::u16string, std::set<std::u16string>> FDeclared;
  // Namespace declarations the internal subset gives by default, by element: (name, value).
  std::map<std::u16string, std::vector<std::pair<std::u16string, std::u16string>>> FDefaultDeclarations;
  // Element name -> the prefixed attributes (other than xml: ones) the internal subset gives it by
  // default: their prefixes must be bound where such an element stands, as a written one's.
  std::map<std::u16string, std::vector<std::u16string>> FPrefixedDefaults;
  std::map<std::u16string, EntityFacts> FEntityFacts;
  // Parameter entities of the internal subset: replacement texts, and the names of outside ones.
  std::map<std::u16string, std::u16string> FParameterEntities;
  std::set<std::u16string> FOutsideParameterEntities;
  bool FParameterReferences = false;  // the internal subset refers to a parameter entity
  // A parameter entity that is not read was referred to: the entity and attribute-list
  // declarations after it are read but not applied (it might have declared them otherwise).
  bool FUnreadDeclarations = false;
  // The entities whose replacement text is being read, outermost first, and where the document's
  // own input stands meanwhile.
  std::vector<std::u16string> FExpanding;
  TBcXMLInput* FDocumentIn = nullptr;
  size_t FDocumentPos = 0;
  // Attribute names of the start tag being read: the first few compared in place (their strings
  // reused from tag to tag), all of them in a set once there are many.
  static constexpr size_t kTagNamesInPlace = 16;
  std::vector<std::u16string> FTagNames;
  size_t FTagCount = 0;
  std::set<std::u16string> FTagNameSet;
  std::u16string FElementName;  // the qualified name of the start tag being read
  std::u16string FAttrName;     // the attribute name being read
  std::u16string FEndName;      // the end-tag name being read
  const std::u16string* FLastURI = nullptr;  // the namespace URI found last (shared copy)
  // Qualified names read lately with the document's copies of their parts: a document uses few
  // names many times, and comparing one is cheaper than looking its parts up.
  struct CachedName {
    std::u16string QName;
    const std::u16string* Prefix = nullptr;
    const std::u16string* Local = nullptr;
    bool Suspect = false;
  };
  static constexpr size_t kNameCacheSize = 256;
  std::vector<CachedName> FNameCache = std::vector<CachedName>(kNameCacheSize);
  const std::u16string* FBlankName = nullptr;  // the name of references and instructions
  // The last look-up of NamespaceOf, good while no element entered or left declares anything.
  const std::u16string* FFoundPrefix = nullptr;
  const std::u16string* FFoundURI = nullptr;
  uint64_t FFoundIn = 0;
  uint64_t FBindingsChanged = 1;        // counts entries and exits of declaring elements
  // Only the elements that declare a namespace open a level of FScope (the others would add
  // nothing to it): the depths, among the elements read, of the open ones that do.
  size_t FOpenDepth = 0;
  std::vector<size_t> FDeclaringDepths;
  bool FTagDeclares = false;             // the start tag being read declares a namespace
  // Namespace bindings of the open elements (and, for element content, of its context).
  TBcXMLNamespaceScope FScope;
  size_t FBaseDepth = 0;          // elements above the content being read
  size_t FContextDepth = 0;       // elements above the element content the parse began in
  uint64_t FExpanded = 0;         // characters entity references stood for so far
};

// ---------------------------------------------------------------------------------------------
// Scanner

void TBcXMLParser::Fail(const std::string& message) {
  // Inside a replacement text the position is the end of the outermost reference.
  const int64_t p = FExpanding.empty() ? FIn->PositionAfter(FPos) : FDocumentIn->PositionBefore(FDocumentPos);
  char buf[96];
  std::snprintf(buf, sizeof buf, "XML parse error at position %lld (0x%llX): ",
                static_cast<long long>(p), static_cast<unsigned long long>(p));
  std::string where;
  if (!FExpanding.empty()) where = " (in the replacement text of entity " + Bracketed(FExpanding.back()) + ")";
  throw EXMLDOMSyntax(buf + message + where);
}

namespace {

// The scans over runs of units: how many units from the start of [p, p + count) the parser takes
// as they are in a name, an attribute value or character data. Eight units are tested at a time;
// the rest (and any unit past ASCII in a name) one by one, with the same rules.
#if defined(__SSE2__)
// A mask with two bits for each of the eight units where `stop` holds.
inline unsigned StopBits(__m128i stop) { return static_cast<unsigned>(_mm_movemask_epi8(stop)); }
// Units of 0xD800 and above (surrogates, and what follows them, are checked one by one).
inline __m128i AtOrAboveD800(__m128i v) {
  return _mm_cmpgt_epi16(_mm_xor_si128(v, _mm_set1_epi16(static_cast<short>(0x8000))), _mm_set1_epi16(0x57FF));
}
// Units below 0x20.
inline __m128i Control(__m128i v) {
  return _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(static_cast<short>(0xFFE0))), _mm_setzero_si128());
}
inline __m128i Is(__m128i v, char16_t c) { return _mm_cmpeq_epi16(v, _mm_set1_epi16(static_cast<short>(c))); }
// Units in [low, low + n) (unsigned).
inline __m128i InRange(__m128i v, char16_t low, short n) {
  const __m128i bias = _mm_set1_epi16(static_cast<short>(0x8000 - low));
  return _mm_cmplt_epi16(_mm_add_epi16(v, bias), _mm_set1_epi16(static_cast<short>(-0x8000 + n)));
}
#endif

// Name characters.
size_t NameRunEnd(const char16_t* p, size_t count) {
  size_t k = 0;
#if defined(__SSE2__)
  for (; k + 8 <= count; k += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
    // ASCII letters (either case), digits, ":", ".", "-" and "_"; anything else ends the fast
    // scan (a unit past ASCII is then judged on its own).
    const __m128i letter = InRange(_mm_or_si128(v, _mm_set1_epi16(0x20)), u'a', 26);
    const __m128i digitOrColon = InRange(v, u'0', 11);
    const __m128i dashOrDot = InRange(v, u'-', 2);
    const __m128i name = _mm_or_si128(_mm_or_si128(letter, digitOrColon), _mm_or_si128(dashOrDot, Is(v, u'_')));
    if (const unsigned stop = ~StopBits(name) & 0xFFFFu; stop != 0) {
      k += static_cast<size_t>(__builtin_ctz(stop)) / 2;
      break;
    }
  }
#endif
  while (k < count && IsXMLNameChar(p[k])) ++k;
  return k;
}

// Characters of an attribute value quoted with `quote`: none below 0x20, none from 0xD800, and
// neither the quote, "<" nor "&".
size_t AttributeRunEnd(const char16_t* p, size_t count, char16_t quote) {
  size_t k = 0;
#if defined(__SSE2__)
  for (; k + 8 <= count; k += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
    const __m128i stop = _mm_or_si128(_mm_or_si128(Control(v), AtOrAboveD800(v)),
                                      _mm_or_si128(Is(v, quote), _mm_or_si128(Is(v, u'<'), Is(v, u'&'))));
    if (const unsigned bits = StopBits(stop); bits != 0) return k + static_cast<size_t>(__builtin_ctz(bits)) / 2;
  }
#endif
  while (k < count && p[k] >= 0x20 && p[k] < 0xD800 && p[k] != quote && p[k] != u'<' && p[k] != u'&') ++k;
  return k;
}

// Character data: line feeds, tabs, and the characters from 0x20 below 0xD800 other than "<", "&"
// and "]".
size_t TextRunEnd(const char16_t* p, size_t count) {
  size_t k = 0;
#if defined(__SSE2__)
  for (; k + 8 <= count; k += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
    const __m128i control = _mm_andnot_si128(_mm_or_si128(Is(v, u'\n'), Is(v, u'\t')), Control(v));
    const __m128i stop = _mm_or_si128(_mm_or_si128(control, AtOrAboveD800(v)),
                                      _mm_or_si128(Is(v, u'<'), _mm_or_si128(Is(v, u'&'), Is(v, u']'))));
    if (const unsigned bits = StopBits(stop); bits != 0) return k + static_cast<size_t>(__builtin_ctz(bits)) / 2;
  }
#endif
  while (k < count && ((p[k] >= 0x20 && p[k] < 0xD800 && p[k] != u'<' && p[k] != u'&' && p[k] != u']') ||
                       p[k] == u'\n' || p[k] == u'\t'))
    ++k;
  return k;
}

}  // namespace

bool TBcXMLParser::MatchAhead(std::u16string_view text) {
  for (size_t k = 0; k < text.size(); ++k)
    if (!FIn->Has(FPos + k) || FIn->At(FPos + k) != text[k]) return false;
  return true;
}

void TBcXMLParser::Expect(std::u16string_view text) {
  if (!Match(text)) Fail("got unexpected string instead of '" + ToUTF8(text) + "'");
}

bool TBcXMLParser::SkipSpace() {
  const size_t from = FPos;
  while (FIn->Has(FPos)) {
    size_t count;
    const char16_t* p = FIn->Run(FPos, count);
    size_t k = 0;
    while (k < count && IsXMLSpace(p[k])) ++k;
    FPos += k;
    if (k < count) break;
  }
  return FPos != from;
}

bool TBcXMLParser::ReadName(std::u16string& name) {
  name.clear();
  if (AtEnd() || !IsXMLNameStartChar(Cur())) return false;
  // Whole runs of name characters at a time.
  while (FIn->Has(FPos)) {
    size_t count;
    const char16_t* p = FIn->Run(FPos, count);
    const size_t k = NameRunEnd(p, count);
    if (name.size() + k > kMaxNameLength) {
      FPos += kMaxNameLength - name.size();
      Fail("name longer than the limit");
    }
    name.append(p, k);
    FPos += k;
    if (k < count) break;
  }
  return true;
}

const std::u16string* TBcXMLParser::NamespaceOf(const std::u16string& prefix) {
  if (&prefix == FFoundPrefix && FFoundIn == FBindingsChanged) return FFoundURI;
  FFoundPrefix = &prefix;  // the document's copy: one per name
  FFoundIn = FBindingsChanged;
  const std::u16string* uri = FScope.Find(prefix);
  if (uri == nullptr) return FFoundURI = FDoc->Intern(prefix == u"xml" ? kXMLNamespace : std::u16string_view());
  // Neighbouring elements mostly share one namespace: comparing is cheaper than looking it up.
  if (FLastURI == nullptr || *FLastURI != *uri) FLastURI = FDoc->Intern(*uri);
  return FFoundURI = FLastURI;
}

void TBcXMLParser::LeaveElement() {
  if (!FDeclaringDepths.empty() && FDeclaringDepths.back() == FOpenDepth) {
    FDeclaringDepths.pop_back();
    ++FBindingsChanged;
    FScope.Leave();
  }
  --FOpenDepth;
}

bool TBcXMLParser::ReadEndName(const TBcXMLDOMElement* e) {
  const std::u16string& prefix = *e->FPrefix;
  const std::u16string& local = *e->FLocalName;
  const size_t length = prefix.empty() ? local.size() : prefix.size() + 1 + local.size();
  if (!FIn->Has(FPos + length - 1)) return false;
  size_t count;
  const char16_t* p = FIn->Run(FPos, count);
  if (!prefix.empty()) {
    if (!SameUnits(prefix.data(), p, prefix.size()) || p[prefix.size()] != u':') return false;
    p += prefix.size() + 1;
  }
  if (!SameUnits(local.data(), p, local.size())) return false;
  // A longer name is another name.
  if (FIn->Has(FPos + length) && IsXMLNameChar(FIn->At(FPos + length))) return false;
  FPos += length;
  return true;
}

bool TBcXMLParser::SetQualifiedName(TBcXMLDOMNode* n, const std::u16string& qname) {
  // Keyed by the length and three of the units: cheap, and enough to tell a document's names apart.
  const size_t size = qname.size();
  const size_t h = size == 0 ? 0 : ((size * 31 + qname[0]) * 31 + qname[size / 2]) * 31 + qname[size - 1];
  CachedName& cached = FNameCache[(h ^ (h >> 8)) % kNameCacheSize];
  if (cached.Local != nullptr && cached.QName.size() == size && SameUnits(cached.QName.data(), qname.data(), size)) {
    n->FPrefix = cached.Prefix;
    n->FLocalName = cached.Local;
    return cached.Suspect;
  }
  const size_t colon = qname.find(u':');
  if (colon == std::u16string::npos) {
    n->FPrefix = TBcXMLDOMNode::EmptyName();
    n->FLocalName = n->Intern(qname);
  } else {
    const std::u16string_view q(qname);
    n->FPrefix = n->Intern(q.substr(0, colon));
    n->FLocalName = n->Intern(q.substr(colon + 1));
  }
  cached.QName = qname;
  cached.Prefix = n->FPrefix;
  cached.Local = n->FLocalName;
  cached.Suspect = colon != std::u16string::npos && (colon == 0 || colon + 1 == size);
  return cached.Suspect;
}

void TBcXMLParser::LinkText(TBcXMLDOMNode* parent, std::u16string& text) {
  // The text goes right behind the node, in the same block.
  const std::size_t bytes = text.size() * sizeof(char16_t);
  std::unique_ptr<TBcXMLDOMText> t(new (FDoc, bytes) TBcXMLDOMText(FDoc));
  t->FNodeValue.Place(reinterpret_cast<char16_t*>(reinterpret_cast<unsigned char*>(t.get()) + sizeof(TBcXMLDOMText)), text);
  text.clear();
  parent->Link(t.release(), nullptr);
}

bool TBcXMLParser::DuplicateTagName(const std::u16string& name) {
  if (FTagCount < kTagNamesInPlace) {
    for (size_t i = 0; i < FTagCount; ++i)
      if (FTagNames[i] == name) return true;
    if (FTagNames.size() <= FTagCount) FTagNames.resize(FTagCount + 1);
    FTagNames[FTagCount++] = name;
    return false;
  }
  if (FTagCount++ == kTagNamesInPlace) {
    FTagNameSet.clear();
    FTagNameSet.insert(FTagNames.begin(), FTagNames.end());
  }
  return !FTagNameSet.insert(name).second;
}

// A name read in a namespace-aware parse has a non-empty prefix and local part when it has a
// colon: ":b", "a:" and a lone ":" would not be written back the way they were read.
void TBcXMLParser::CheckQualifiedName(const std::u16string& name) {
  if (name == u"xmlns:") return;  // a declaration without a prefix has its own message, below
  const size_t colon = name.find(u':');
  if (colon != std::u16string::npos && (colon == 0 || colon + 1 == name.size()))
    Fail("name with an empty prefix or local part " + Bracketed(name));
}

void TBcXMLParser::CheckNoColon(const std::u16string& name, const char* what) {
  if (name.find(u':') != std::u16string::npos)
    Fail(std::string(what) + " " + Bracketed(name) + " holds a colon, which namespaces reserve for prefixes");
}

void TBcXMLParser::TakeChar(std::u16string& out) {
  const char16_t c = Cur();
  if (c >= 0xD800 && c <= 0xDBFF) {
    const char16_t low = FIn->Has(FPos + 1) ? FIn->At(FPos + 1) : 0;
    if (low < 0xDC00 || low > 0xDFFF) Fail("invalid character (unpaired surrogate)");
    out += c;
    out += low;
    FPos += 2;
    return;
  }
  if (!IsXMLCharCode(c)) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "character U+%04X is not allowed in XML", static_cast<unsigned>(c));
    Fail(buf);
  }
  out += c;
  Advance();
}

// ---------------------------------------------------------------------------------------------
// Document

void TBcXMLParser::ParseDocument(TBcXMLCodecSource* source) {
  FCodecSource = source;
  ParseStartUp();
  bool haveRoot = false;
  for (;;) {
    SkipSpace();
    if (AtEnd()) break;
    if (Match(u"<!DOCTYPE", true)) {
      if (FDoc->FDocumentType) Fail("TBcXMLDOMDocument: duplicate DTD");
      if (haveRoot) Fail("TBcXMLDOMDocument: DTD after the document element");
      ParseDocType();
    } else if (Match(u"<?", true)) {
      FDoc->Link(ParsePI().release(), nullptr);
    } else if (Match(u"<!--", true)) {
      FDoc->Link(ParseComment().release(), nullptr);
    } else if (Cur() == u'<') {
      if (haveRoot) Fail("TBcXMLDOMDocument: more than one document element");
      ParseElement(FDoc);
      haveRoot = true;
    } else {
      Fail("TBcXMLDOMDocument: element expected");
    }
  }
  if (!haveRoot) Fail("TBcXMLDOMDocument: element expected");
  // Writing may expand the references as far as reading let them go.
  FDoc->FEntityExpansionBudget = EntityExpansionBudget(FPos);
}

void TBcXMLParser::ParseStartUp() {
  FDoc->FVersion.clear();
  FDoc->FEncoding.clear();
  FDoc->FStandalone = -1;
  // A declaration is "<?xml" followed by white space ("<?xml-stylesheet" is an instruction).
  if (!Match(u"<?xml", true) || !FIn->Has(FPos + 5) ||
      !(IsXMLSpace(FIn->At(FPos + 5)) || FIn->At(FPos + 5) == u'?')) {
    // Without a declaration the bytes must not claim a form the caller's name contradicts.
    return;
  }
  FPos += 5;
  SkipSpace();
  Expect(u"version");
  SkipSpace();
  if (!Match(u"=")) Fail("ParseStartUp: \"=\" expected");
  SkipSpace();
  char16_t q = Cur();
  if (AtEnd() || (q != u'"' && q != u'\'')) Fail("ParseStartUp: quote expected");
  Advance();
  auto isVersionChar = [](char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'.' || c == u'_' || c == u'-' || c == u':';
  };
  while (!AtEnd() && isVersionChar(Cur())) {
    FDoc->FVersion += Cur();
    Advance();
  }
  Expect(std::u16string(1, q));
  // Only "1." followed by digits names a version of XML this parser reads.
  const std::u16string& v = FDoc->FVersion;
  if (v.size() < 3 || v.compare(0, 2, u"1.") != 0 ||
      !std::all_of(v.begin() + 2, v.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; }))
    Fail("ParseStartUp: unsupported XML version \"" + ToUTF8(v) + "\"");
  bool space = SkipSpace();
  if (space && Match(u"encoding")) {
    SkipSpace();
    if (!Match(u"=")) Fail("ParseStartUp: \"=\" expected");
    SkipSpace();
    q = Cur();
    if (AtEnd() || (q != u'"' && q != u'\'')) Fail("ParseStartUp: quote expected");
    Advance();
    const char16_t f = Cur();
    if (!((f >= u'a' && f <= u'z') || (f >= u'A' && f <= u'Z')))
      Fail("ParseStartUp: expected letter (A-Z,a-z)");
    while (!AtEnd()) {
      const char16_t c = Cur();
      if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
            c == u'.' || c == u'_' || c == u'-'))
        break;
      FDoc->FEncoding += c;
      Advance();
    }
    Expect(std::u16string(1, q));
    SwitchEncoding(FDoc->FEncoding);
    space = SkipSpace();
  }
  if (space && Match(u"standalone")) {
    SkipSpace();
    if (!Match(u"=")) Fail("ParseStartUp: \"=\" expected");
    SkipSpace();
    q = Cur();
    if (AtEnd() || (q != u'"' && q != u'\'')) Fail("ParseStartUp: quote expected");
    Advance();
    const std::u16string qs(1, q);
    if (Match(u"yes" + qs)) FDoc->FStandalone = 1;
    else if (Match(u"no" + qs)) FDoc->FStandalone = 0;
    else {
      const std::string q8 = ToUTF8(qs);
      Fail(q8 + "yes" + q8 + " or " + q8 + "no" + q8 + " expected");
    }
    SkipSpace();
  }
  Expect(u"?>");
}

void TBcXMLParser::SwitchEncoding(const std::u16string& name) {
  if (!FCodecSource) return;  // a text has no bytes to decode again
  TBcXMLCodec& current = FCodecSource->Codec();
  const std::string n8 = ToUTF8(name);
  switch (current.Origin()) {
    case TBcXMLCodecOrigin::ByteOrderMark:
      // The mark decides; a declaration may only name the same encoding.
      try {
        if (!SwitchCodecForDeclaration(current, n8)) return;
      } catch (const EBcXMLEncodingError& e) {
        Fail("ParseStartUp: " + e.Message());
      }
      Fail("ParseStartUp: encoding \"" + n8 + "\" contradicts the byte-order mark");
    case TBcXMLCodecOrigin::Pattern:
      if (!IsUTF16Name(name)) Fail("ParseStartUp: encoding \"" + n8 + "\" contradicts the UTF-16 input");
      return;
    case TBcXMLCodecOrigin::Name: break;
  }
  if (IsWideEncodingName(name))
    Fail("ParseStartUp: encoding \"" + n8 + "\" without its byte-order mark");
  if (!IsKnownCharsetName(n8)) Fail("ParseStartUp: unknown encoding \"" + n8 + "\"");
  // The declared encoding takes over from the character after the declaration's quote.
  current.SetPosition(FIn->PositionBefore(FPos));
  TBcXMLCodecPtr next = SwitchCodecForDeclaration(current, n8);
  std::unique_ptr<TBcXMLCodecSource> source = MakeSource(std::move(next));
  TBcXMLCodecSource* raw = source.get();
  FIn->Restart(FPos, std::move(source));
  FCodecSource = raw;
}

// ---------------------------------------------------------------------------------------------
// Elements

void TBcXMLParser::ParseElement(TBcXMLDOMNode* container) {
  bool empty = false;
  if (FBaseDepth >= kMaxElementDepth) Fail("TBcXMLDOMElement: elements nested too deeply");
  TBcXMLDOMElement* first = ParseStartTag(container, empty);
  if (!first) Fail("TBcXMLDOMDocument: parsing error");
  Started(first, empty);
  if (empty) return;
  std::vector<TBcXMLDOMElement*> open{first};
  while (!open.empty()) {
    FIn->Release(FPos);
    TBcXMLDOMElement* top = open.back();
    if (AtEnd()) Fail("TBcXMLDOMElement: end of input inside element " + Bracketed(top->NodeName()));
    // What the next one or two characters start: text, an end tag, a start tag, or another item.
    const char16_t c = FIn->At(FPos);
    if (c != u'<' && c != u'&') {
      ParseText(top);
      continue;
    }
    const char16_t next = c == u'<' && FIn->Has(FPos + 1) ? FIn->At(FPos + 1) : 0;
    if (next == u'/') {
      FPos += 2;
      if (ReadEndName(top)) {
        SkipSpace();
        if (!Match(u">")) Fail("TBcXMLDOMElement: \">\" expected");
        open.pop_back();
        LeaveElement();
        Ended(top);
        continue;
      }
      if (!ReadName(FEndName)) Fail("TBcXMLDOMElement: end-tag name expected");
      const std::u16string& prefix = top->Prefix();
      const std::u16string& local = top->LocalName();
      const bool same = prefix.empty() ? FEndName == local
                                       : FEndName.size() == prefix.size() + 1 + local.size() &&
                                             FEndName.compare(0, prefix.size(), prefix) == 0 &&
                                             FEndName[prefix.size()] == u':' &&
                                             FEndName.compare(prefix.size() + 1, local.size(), local) == 0;
      if (!same)
        Fail("TBcXMLDOMElement: closing tag name mismatch: " + Bracketed(top->NodeName()) + " vs " +
             Bracketed(FEndName));
      SkipSpace();
      if (!Match(u">")) Fail("TBcXMLDOMElement: \">\" expected");
      open.pop_back();
      LeaveElement();
      Ended(top);
      continue;
    }
    if (c == u'<' && next != u'?' && next != u'!') {
      if (FBaseDepth + open.size() >= kMaxElementDepth)
        Fail("TBcXMLDOMElement: elements nested too deeply");
      TBcXMLDOMElement* child = ParseStartTag(top, empty);
      if (!child) Fail("TBcXMLDOMElement: name expected");
      Started(child, empty);
      if (!empty) open.push_back(child);
      continue;
    }
    if (!ParseContentItem(top)) Fail("TBcXMLDOMElement: name expected");
  }
}

// One non-element content item (text, reference, CDATA, comment, instruction); false when the
// input there starts none of them.
bool TBcXMLParser::ParseContentItem(TBcXMLDOMElement* parent) {
  if (Match(u"<?", true)) {
    parent->Link(ParsePI().release(), nullptr);
  } else if (Match(u"<![CDATA[", true)) {
    ParseCDATA(parent);
  } else if (Match(u"<!--", true)) {
    parent->Link(ParseComment().release(), nullptr);
  } else if (Cur() == u'&') {
    ParseReference(parent);
  } else if (Cur() == u'<') {
    return false;
  } else {
    ParseText(parent);
  }
  return true;
}

void TBcXMLParser::ParseContent(TBcXMLDOMElement* e) {
  // What is read here stands inside `e`: its bindings are in force and its depth counts.
  FScope.EnterAncestry(e);
  FBaseDepth = FContextDepth = FScope.Depth();
  while (!AtEnd()) {
    if (Match(u"</", true)) {
      Advance();
      Advance();
      std::u16string name;
      if (!ReadName(name)) Fail("TBcXMLDOMElement: end-tag name expected");
      Fail("TBcXMLDOMElement: closing tag name mismatch: " + Bracketed(e->NodeName()) + " vs " +
           Bracketed(name));
    }
    if (Cur() == u'<' && !Match(u"<?", true) && !Match(u"<!", true)) {
      ParseElement(e);
      continue;
    }
    if (!ParseContentItem(e)) Fail("TBcXMLDOMElement: name expected");
  }
}

TBcXMLDOMElement* TBcXMLParser::ParseStartTag(TBcXMLDOMNode* container, bool& empty) {
  const size_t start = FPos;
  if (!Match(u"<") || !ReadName(FElementName)) {
    FPos = start;
    return nullptr;
  }
  std::unique_ptr<TBcXMLDOMElement> owned(new (FDoc) TBcXMLDOMElement(FDoc));
  TBcXMLDOMElement* e = owned.get();  // named once the attributes are known
  container->Link(owned.release(), nullptr);
  empty = false;
  FTagCount = 0;
  FTagDeclares = false;
  for (;;) {
    const bool space = SkipSpace();
    if (Match(u"/>")) {
      empty = true;
      break;
    }
    if (Match(u">")) break;
    if (AtEnd() || !IsXMLNameStartChar(Cur())) Fail("TBcXMLDOMElement: name expected");
    if (!space) Fail("TBcXMLDOMElement: white space expected before an attribute");
    if (static_cast<size_t>(e->FAttributes.Count()) >= kMaxAttributesPerElement)
      Fail("TBcXMLDOMElement: more attributes than the limit");
    ParseAttribute(e);
  }
  if (!FDefaultDeclarations.empty()) AddDefaultDeclarations(e);
  ResolveNames(e);
  if (empty) LeaveElement();
  return e;
}

// A quoted attribute value (or attribute default of the internal subset, `inDTD`) into the
// children of `a`: text runs and references. White space becomes blanks.
void TBcXMLParser::ReadAttributeValue(TBcXMLDOMAttr* a, bool inDTD) {
  const char16_t q = Cur();
  if (AtEnd() || (q != u'"' && q != u'\''))
    Fail(inDTD ? "quotes missed" : "TBcXMLDOMAttr: quotes expected");
  a->FQuoteChar = q;
  Advance();
  std::u16string text = std::move(FValueRun);  // as ParseText gathers its runs
  text.clear();
  uint64_t expanded = 0;  // what the references of this value stand for
  bool referred = false;
  auto flushText = [&]() {
    if (!text.empty()) LinkText(a, text);
  };
  for (;;) {
    if (AtEnd()) Fail(inDTD ? Missed(q) : "TBcXMLDOMAttr: end of input inside an attribute value");
    {
      // A run of plain characters at once.
      size_t count;
      const char16_t* p = FIn->Run(FPos, count);
      const size_t k = AttributeRunEnd(p, count, q);
      if (k > 0) {
        text.append(p, k);
        FPos += k;
        continue;
      }
    }
    const char16_t c = Cur();
    if (c == q) {
      Advance();
      break;
    }
    if (c == u'<') Fail("TBcXMLDOMAttr: '<' in an attribute value");
    if (c == u'&') {
      flushText();
      referred = true;
      expanded += ParseReference(a);
      if (expanded > kMaxAttributeValueExpansion)
        Fail("TBcXMLDOMAttr: attribute value too large after entity expansion");
      continue;
    }
    if (IsXMLSpace(c)) {
      text += u' ';
      Advance();
    } else {
      TakeChar(text);
    }
  }
  // A value without references goes right behind its attribute when nothing was placed after
  // the attribute in its block: no node of its own.
  if (!referred && !text.empty()) PlaceBehind(a, text);
  flushText();
  FValueRun = std::move(text);
}

// A value of an attribute declared with a tokenized type is trimmed and its blanks collapsed,
// after references are replaced (a reference to a blank counts as a blank). A value that held
// references is stored as text with the characters that plain output cannot hold as text
// (markup, quotes, white space other than blanks) kept as character references.
void TBcXMLParser::CollapseTokenizedValue(TBcXMLDOMAttr* a) {
  const std::u16string value = CollapseBlanks(a->GetNodeValue());
  bool references = false;
  for (const TBcXMLDOMNode* c = a->FirstChild(); c; c = c->NextSibling())
    references = references || c->NodeType() == ntEntityReference;
  if (!references) {
    a->SetNodeValue(value);
    return;
  }
  a->RemoveAllChildren();
  std::u16string text;
  for (char16_t c : value) {
    const bool special = c == u'<' || c == u'&' || c == u'"' || c == u'\'' || c == u'\t' || c == u'\n' || c == u'\r';
    if (!special) {
      text += c;
      continue;
    }
    if (!text.empty()) LinkText(a, text);
    std::unique_ptr<TBcXMLDOMEntityReference> r(new (FDoc) TBcXMLDOMEntityReference(FDoc));
    r->FLocalName = r->Intern(u" ");
    std::u16string digits;
    for (char digit : std::to_string(static_cast<unsigned>(c))) digits += static_cast<char16_t>(digit);
    r->FNodeValue = digits;
    a->Link(r.release(), nullptr);
  }
  if (!text.empty()) LinkText(a, text);
}

void TBcXMLParser::ParseAttribute(TBcXMLDOMElement* e) {
  std::u16string& name = FAttrName;
  ReadName(name);
  std::unique_ptr<TBcXMLDOMAttr> a(new (FDoc) TBcXMLDOMAttr(FDoc));
  if (name == u"xmlns") a->FPrefix = a->Intern(u"xmlns");
  else if (SetQualifiedName(a.get(), name)) CheckQualifiedName(name);
  if (DuplicateTagName(name)) Fail("TBcXMLDOMAttr: duplicate attribute " + Bracketed(name));
  SkipSpace();
  if (!Match(u"=")) Fail("TBcXMLDOMAttr: missing '='");
  SkipSpace();
  ReadAttributeValue(a.get(), false);
  if (*a->FPrefix == u"xmlns") {
    CheckDeclaration(name, a.get());
    FTagDeclares = true;
  }
  // Values of attributes declared with a tokenized type are trimmed and their blanks collapsed.
  if (!FTokenized.empty()) {
    auto tok = FTokenized.find(FElementName);
    if (tok != FTokenized.end() && tok->second.count(name)) CollapseTokenizedValue(a.get());
  }
  e->FAttributes.Append(std::move(a));
}

// The namespace rules of a declaration ("xmlns" or "xmlns:p"): "xmlns:" must name a prefix, a
// prefix cannot be undeclared with an empty name, "xml" keeps its own namespace, "xmlns" is never
// declared, and neither reserved namespace is bound to anything else.
void TBcXMLParser::CheckDeclaration(const std::u16string& name, const TBcXMLDOMAttr* a) {
  const std::u16string& prefix = *a->FLocalName;  // empty for the default namespace
  const std::u16string value = a->GetNodeValue();
  if (name == u"xmlns:")
    Fail("TBcXMLDOMAttr: namespace declaration [xmlns:] names no prefix");
  if (prefix == u"xmlns") Fail("TBcXMLDOMAttr: prefix [xmlns] cannot be declared");
  if (prefix == u"xml") {
    if (value != kXMLNamespace)
      Fail("TBcXMLDOMAttr: prefix [xml] can only be bound to " + ToUTF8(kXMLNamespace));
    return;
  }
  if (value == kXMLNamespace || value == kXMLNSNamespace)
    Fail("TBcXMLDOMAttr: namespace " + Bracketed(value) + " is reserved");
  if (!prefix.empty() && value.empty())
    Fail("TBcXMLDOMAttr: namespace prefix " + Bracketed(prefix) + " cannot be bound to an empty name");
}

void TBcXMLParser::AddDefaultDeclarations(TBcXMLDOMElement* e) {
  auto defaults = FDefaultDeclarations.find(FElementName);
  if (defaults == FDefaultDeclarations.end()) return;
  for (const auto& [name, value] : defaults->second) {
    const std::u16string local = name.size() > 6 ? name.substr(6) : std::u16string();  // after "xmlns:"
    bool given = false;
    for (const TBcXMLDOMAttr* a : e->FAttributes.FItems) given = given || (*a->FPrefix == u"xmlns" && *a->FLocalName == local);
    if (given) continue;
    std::unique_ptr<TBcXMLDOMAttr> a(new (FDoc) TBcXMLDOMAttr(FDoc));
    a->FPrefix = a->Intern(u"xmlns");
    a->FLocalName = a->Intern(local);
    std::u16string text = value;
    if (!text.empty()) LinkText(a.get(), text);
    a->SetDefault(true);
    CheckDeclaration(name, a.get());
    FTagDeclares = true;
    e->FAttributes.Append(std::move(a));
  }
}

void TBcXMLParser::ResolveNames(TBcXMLDOMElement* e) {
  const std::u16string& qname = FElementName;
  if (SetQualifiedName(e, qname)) CheckQualifiedName(qname);
  // The element's own declarations count for its name and attributes.
  ++FOpenDepth;
  if (FTagDeclares) {
    FScope.Enter(e);
    FDeclaringDepths.push_back(FOpenDepth);
    ++FBindingsChanged;
  }
  e->FNamespaceURI = NamespaceOf(*e->FPrefix);
  if (*e->FPrefix == u"xmlns") Fail("TBcXMLDOMElement: prefix [xmlns] is reserved for declarations");
  if (!e->FPrefix->empty() && e->FNamespaceURI->empty())
    Fail("TBcXMLDOMElement: namespace prefix " + Bracketed(*e->FPrefix) + " is not declared");
  auto& items = e->FAttributes.FItems;
  for (TBcXMLDOMAttr* a : items)
    if (!a->FPrefix->empty() && *a->FPrefix != u"xmlns") {
      a->FNamespaceURI = NamespaceOf(*a->FPrefix);
      if (a->FNamespaceURI->empty())
        Fail("TBcXMLDOMAttr: namespace prefix " + Bracketed(*a->FPrefix) + " is not declared");
    }
  // An attribute given by default belongs to the element as a written one does (its canonical
  // form carries it), so its prefix must be bound here too.
  if (!FPrefixedDefaults.empty()) {
    auto defaults = FPrefixedDefaults.find(qname);
    if (defaults != FPrefixedDefaults.end())
      for (const std::u16string& name : defaults->second) {
        const std::u16string prefix = name.substr(0, name.find(u':'));
        const bool written = std::any_of(items.begin(), items.end(), [&](const TBcXMLDOMAttr* a) {
          return *a->FPrefix == prefix && a->FPrefix->size() + 1 + a->FLocalName->size() == name.size() &&
                 name.compare(prefix.size() + 1, std::u16string::npos, *a->FLocalName) == 0;
        });
        const std::u16string* uri = written ? nullptr : FScope.Find(prefix);
        if (!written && (uri == nullptr || uri->empty()))
          Fail("TBcXMLDOMAttr: namespace prefix " + Bracketed(prefix) + " of the default attribute " +
               Bracketed(name) + " is not declared");
      }
  }
  // Two attributes may not share a namespace and a local name under different prefixes.
  size_t qualified = 0;
  for (const TBcXMLDOMAttr* a : items) qualified += a->FNamespaceURI->empty() ? 0 : 1;
  if (qualified < 2) return;
  std::set<std::pair<std::u16string, std::u16string>> expanded;
  for (const TBcXMLDOMAttr* a : items)
    if (!a->FNamespaceURI->empty() && !expanded.emplace(*a->FNamespaceURI, *a->FLocalName).second)
      Fail("TBcXMLDOMAttr: duplicate attribute " + Bracketed(a->NodeName()));
}

// ---------------------------------------------------------------------------------------------
// Character data, references, comments, instructions

void TBcXMLParser::ParseText(TBcXMLDOMNode* parent) {
  // The run is gathered in the parser's buffer (its memory kept from one run to the next) and
  // copied into the node that holds it.
  std::u16string text = std::move(FTextRun);
  text.clear();
  while (FIn->Has(FPos)) {
    // A run of plain characters at once; markup, "]", controls and surrogates one by one.
    size_t count;
    const char16_t* p = FIn->Run(FPos, count);
    const size_t k = TextRunEnd(p, count);
    if (k > 0) {
      text.append(p, k);
      FPos += k;
      continue;
    }
    const char16_t c = p[0];
    if (c == u'<' || c == u'&') break;
    if (c == u']' && Match(u"]]>", true)) Fail("TBcXMLDOMElement: \"]]>\" in character data");
    TakeChar(text);
  }
  // The whole content of an element that is the last thing placed in its block (a leaf without
  // attributes, as most of an event's data is) goes right behind the element.
  const bool whole = parent->FFirstChild == nullptr && parent->FNodeType == ntElement &&
                     !parent->Flag(TBcXMLDOMNode::kFlagValueBehind) && FIn->Has(FPos + 1) &&
                     FIn->At(FPos) == u'<' && FIn->At(FPos + 1) == u'/';
  if (!whole || !PlaceBehind(parent, text)) LinkText(parent, text);
  FTextRun = std::move(text);
}

void TBcXMLParser::ParseCDATA(TBcXMLDOMNode* parent) {
  if (!Match(u"<![CDATA[")) Fail("TBcXMLDOMCDATASection: invalid CDATA signature");
  std::u16string text;
  while (!Match(u"]]>")) {
    if (AtEnd()) Fail("TBcXMLDOMCDATASection: end of input inside a CDATA section");
    TakeChar(text);
  }
  parent->Link(FDoc->CreateCDATASection(text).release(), nullptr);
}

std::unique_ptr<TBcXMLDOMComment> TBcXMLParser::ParseComment() {
  if (!Match(u"<!--")) Fail("TBcXMLDOMComment: invalid comment signature");
  std::u16string text;
  for (;;) {
    if (AtEnd()) Fail("TBcXMLDOMComment: end of input inside a comment");
    {
      // A run of plain characters at once; "-", controls and surrogates one by one.
      size_t count;
      const char16_t* p = FIn->Run(FPos, count);
      size_t k = 0;
      while (k < count && ((p[k] >= 0x20 && p[k] < 0xD800 && p[k] != u'-') || p[k] == u'\n' || p[k] == u'\t')) ++k;
      if (k > 0) {
        text.append(p, k);
        FPos += k;
        continue;
      }
    }
    if (Match(u"--", true)) {
      if (Match(u"-->")) break;
      Advance();
      Fail("TBcXMLDOMComment: \"--\" inside a comment");
    }
    TakeChar(text);
  }
  std::unique_ptr<TBcXMLDOMComment> comment(new (FDoc) TBcXMLDOMComment(FDoc));
  comment->FNodeValue = text;
  return comment;
}

std::unique_ptr<TBcXMLDOMProcessingInstruction> TBcXMLParser::ParsePI() {
  if (!Match(u"<?")) Fail("TBcXMLDOMProcessingInstruction: invalid PI signature");
  std::u16string text;
  if (AtEnd() || !IsXMLNameStartChar(Cur()))
    Fail("TBcXMLDOMProcessingInstruction: target name expected");
  while (!Match(u"?>")) {
    if (AtEnd()) Fail("TBcXMLDOMProcessingInstruction: end of input inside an instruction");
    TakeChar(text);
  }
  // The target "xml" (in any case) is reserved for the declaration at the very start.
  size_t t = 0;
  while (t < text.size() && IsXMLNameChar(text[t])) ++t;
  std::u16string target = text.substr(0, t);
  for (char16_t& c : target)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  if (target == u"xml") Fail("you can't use \"<?xml\" here");
  CheckNoColon(text.substr(0, t), "TBcXMLDOMProcessingInstruction: target");
  if (t < text.size() && !IsXMLSpace(text[t]))
    Fail("TBcXMLDOMProcessingInstruction: white space expected after the target");
  std::unique_ptr<TBcXMLDOMProcessingInstruction> pi(new (FDoc) TBcXMLDOMProcessingInstruction(FDoc));
  pi->FLocalName = pi->Intern(u" ");
  pi->FNodeValue = text;
  return pi;
}

uint64_t TBcXMLParser::ParseReference(TBcXMLDOMNode* parent) {
  Advance();  // "&"
  std::u16string ref;
  bool isChar = true;
  if (Match(u"#x")) {
    ref.assign(1, u'$');
    while (!AtEnd() && ((Cur() >= u'0' && Cur() <= u'9') || (Cur() >= u'a' && Cur() <= u'f') ||
                        (Cur() >= u'A' && Cur() <= u'F'))) {
      ref += Cur();
      Advance();
    }
    if (ref.size() == 1) Fail("TBcXMLDOMElement: entity is empty");
  } else if (Match(u"#")) {
    while (!AtEnd() && Cur() >= u'0' && Cur() <= u'9') {
      ref += Cur();
      Advance();
    }
    if (ref.empty()) Fail("TBcXMLDOMElement: entity is empty");
  } else {
    isChar = false;
    if (!ReadName(ref)) Fail("TBcXMLDOMElement: entity name expected");
    CheckNoColon(ref, "TBcXMLDOMElement: entity name");
  }
  Expect(u";");
  uint64_t length = 1;
  if (isChar) {
    uint32_t cp;
    if (!CharReferenceValue(ref, cp) || !IsXMLCharCode(cp))
      Fail("TBcXMLDOMElement: character reference to a character XML does not allow");
  } else if (!PredefinedEntity(ref) && MayStayUndeclared(parent, ref)) {
    // Kept as written, with no replacement text: nothing here says what it stands for.
    FDoc->FDocumentType->FUndeclaredReferences = true;
  } else if (!PredefinedEntity(ref)) {
    std::set<std::u16string> open;
    const EntityFacts facts = FactsOf(ref, open);
    length = facts.Length;
    // Every use counts, so that a small document cannot stand for a huge one.
    FExpanded += length + kEntityReferenceCost;
    if (FExpanded > EntityExpansionBudget(DocumentPos()))
      Fail("TBcXMLDOMElement: entity references expand beyond the limit for this document");
    if (facts.Markup) {
      if (parent->NodeType() != ntElement)
        Fail("TBcXMLDOMAttr: '<' in an attribute value, from entity " + Bracketed(ref));
      ExpandInContent(static_cast<TBcXMLDOMElement*>(parent), ref);
      return length;
    }
  }
  std::unique_ptr<TBcXMLDOMEntityReference> r(new (FDoc) TBcXMLDOMEntityReference(FDoc));
  r->FLocalName = BlankName(r.get());
  r->FNodeValue = ref;
  parent->Link(r.release(), nullptr);
  return length;
}

// A reference in content to an entity that nothing read declares, where the document type may
// hold declarations that are not read (an outside subset, or a parameter-entity reference) and the
// document does not say it stands alone. Elsewhere such a reference is refused: inside an attribute
// value (its value would be unknown, and so the namespaces and tokens it might give) or inside a
// replacement text.
bool TBcXMLParser::MayStayUndeclared(const TBcXMLDOMNode* parent, const std::u16string& name) const {
  const TBcXMLDOMDocumentType* dt = FDoc->FDocumentType.get();
  if (!dt || FDoc->FStandalone == 1 || !FExpanding.empty() || parent->NodeType() != ntElement) return false;
  if (!FParameterReferences && dt->FSystemId.empty()) return false;
  return !dt->FindEntity(name) && !FOutsideEntities.count(name);
}

TBcXMLParser::EntityFacts TBcXMLParser::FactsOf(const std::u16string& name, std::set<std::u16string>& open) {
  if (PredefinedEntity(name)) return {1, false};
  auto known = FEntityFacts.find(name);
  if (known != FEntityFacts.end()) return known->second;
  const TBcXMLDOMDocumentType* dt = FDoc->FDocumentType.get();
  const tRandomData* ent = dt ? dt->FindEntity(name) : nullptr;
  if (!ent && FOutsideEntities.count(name))
    Fail("TBcXMLDOMElement: outside entity " + Bracketed(name) + " is never read");
  if (!ent) Fail("TBcXMLDOMElement: undeclared entity " + Bracketed(name));
  if (!open.insert(name).second) Fail("TBcXMLDOMElement: recursive entity " + Bracketed(name));
  if (open.size() > kMaxEntityNesting) Fail("TBcXMLDOMElement: entities nested too deeply");
  EntityFacts facts;
  const std::u16string v = ent->Value;  // a copy: the recursion may look up other entities
  std::u16string ref;
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i] == u'<') {
      // Markup: the text is read as content where it is used, references included (those in
      // a CDATA section or a comment are none), and they count as they are read.
      facts.Length = v.size();
      facts.Markup = true;
      break;
    }
    if (v[i] == u'&') {
      const size_t length = ReadWrittenReference(std::u16string_view(v).substr(i), ref);
      if (length == 0) Fail("TBcXMLDOMElement: entity " + Bracketed(name) + " holds an '&' that starts no reference");
      if (v[i + 1] == u'#') {
        uint32_t cp;
        if (!CharReferenceValue(ref, cp) || !IsXMLCharCode(cp))
          Fail("TBcXMLDOMElement: character reference to a character XML does not allow");
        ++facts.Length;
      } else {
        const EntityFacts inner = FactsOf(ref, open);
        facts.Length += inner.Length;
        facts.Markup = facts.Markup || inner.Markup;
      }
      i += length - 1;
    } else {
      ++facts.Length;
    }
    if (facts.Length > kMaxEntityReferenceExpansion) Fail("TBcXMLDOMElement: entity expansion too large");
  }
  open.erase(name);
  FEntityFacts[name] = facts;
  return facts;
}

template <class Read>
void TBcXMLParser::ReadReplacementText(const std::u16string& name, const std::u16string& value, Read read) {
  if (std::find(FExpanding.begin(), FExpanding.end(), name) != FExpanding.end())
    Fail("TBcXMLDOMElement: recursive entity " + Bracketed(name));
  if (FExpanding.size() >= kMaxEntityNesting) Fail("TBcXMLDOMElement: entities nested too deeply");
  TBcXMLInput text(value, true);  // line ends were normalised where the entity was declared
  if (FExpanding.empty()) {
    FDocumentIn = FIn;
    FDocumentPos = FPos;
  }
  TBcXMLInput* const in = FIn;
  const size_t pos = FPos;
  FExpanding.push_back(name);
  FIn = &text;
  FPos = 0;
  read();
  FExpanding.pop_back();
  FIn = in;
  FPos = pos;
}

void TBcXMLParser::ExpandInContent(TBcXMLDOMElement* parent, const std::u16string& name) {
  const std::u16string value = FDoc->FDocumentType->FindEntity(name)->Value;
  ReadReplacementText(name, value, [&] {
    // Elements of the replacement text stand below the open ones; each must end in it.
    const size_t base = FBaseDepth;
    FBaseDepth = FContextDepth + FOpenDepth;
    while (!AtEnd()) {
      if (Match(u"</", true)) Fail("TBcXMLDOMElement: end tag of an element the entity did not start");
      if (Cur() == u'<' && !Match(u"<?", true) && !Match(u"<!", true)) {
        ParseElement(parent);
        continue;
      }
      if (!ParseContentItem(parent)) Fail("TBcXMLDOMElement: name expected");
    }
    FBaseDepth = base;
  });
}

// ---------------------------------------------------------------------------------------------
// Document type

void TBcXMLParser::ParseDocType() {
  Expect(u"<!DOCTYPE");
  std::u16string name;
  if (!SkipSpace() || !ReadName(name)) Fail("TBcXMLDOMDocument: DTD parsing error");
  std::unique_ptr<TBcXMLDOMDocumentType> dt(new TBcXMLDOMDocumentType(FDoc));
  dt->FLocalName = dt->Intern(name);
  SkipSpace();
  ReadExternalId(false, &dt->FPublicId, &dt->FSystemId);
  SkipSpace();
  TBcXMLDOMDocumentType* raw = dt.get();
  FDoc->FDocumentType = std::move(dt);
  if (Match(u"[")) {
    ParseInternalSubset(raw);
    SkipSpace();
  }
  if (!Match(u">")) Fail("TBcXMLDOMDocumentType: invalid DTD signature [1]");
}

// The declarations of the internal subset up to its "]", or those of a parameter entity's
// replacement text up to its end.
void TBcXMLParser::ParseInternalSubset(TBcXMLDOMDocumentType* dt) {
  for (;;) {
    SkipSpace();
    if (AtEnd() && !FExpanding.empty()) return;
    if (AtEnd()) Fail("TBcXMLDOMDocumentType: premature end of stream");
    if (FExpanding.empty() && Match(u"]")) return;
    if (Cur() == u'%') ParseParameterReference(dt);
    else if (Match(u"<!ENTITY", true)) ParseEntityDecl(dt);
    else if (Match(u"<!ELEMENT", true)) ParseElementDecl();
    else if (Match(u"<!ATTLIST", true)) ParseAttlistDecl(dt);
    else if (Match(u"<!NOTATION", true)) ParseNotationDecl();
    else if (Match(u"<?", true)) ParsePI();
    else if (Match(u"<!--", true)) ParseComment();
    else Fail("TBcXMLDOMDocumentType: invalid DTD node");
  }
}

// A parameter-entity reference between declarations: the declarations its replacement text holds.
void TBcXMLParser::ParseParameterReference(TBcXMLDOMDocumentType* dt) {
  Advance();  // "%"
  std::u16string name;
  if (!ReadName(name)) Fail("TBcXMLDOMDocumentType: parameter entity name expected");
  CheckNoColon(name, "TBcXMLDOMDocumentType: entity name");
  Expect(u";");
  // Without an outside subset and an earlier reference, the entity must be declared.
  const bool mayBeOutside = FParameterReferences || !dt->FSystemId.empty();
  FParameterReferences = true;
  auto pe = FParameterEntities.find(name);
  if (pe == FParameterEntities.end()) {
    if (!FOutsideParameterEntities.count(name) && (!mayBeOutside || FDoc->FStandalone == 1))
      Fail("TBcXMLDOMDocumentType: undeclared parameter entity " + Bracketed(name));
    FUnreadDeclarations = true;  // never fetched
    return;
  }
  FExpanded += pe->second.size() + kEntityReferenceCost;
  if (FExpanded > EntityExpansionBudget(DocumentPos()))
    Fail("TBcXMLDOMElement: entity references expand beyond the limit for this document");
  const std::u16string value = pe->second;
  ReadReplacementText(u"%" + name, value, [&] { ParseInternalSubset(dt); });
}

char16_t TBcXMLParser::OpenQuote() {
  const char16_t q = Cur();
  if (AtEnd() || (q != u'"' && q != u'\'')) Fail("quotes missed");
  Advance();
  return q;
}


// The character at the current position inside a literal opened with `quote`; false, with the
// closing quote consumed, at the literal's end.
bool TBcXMLParser::NextInLiteral(char16_t quote, char16_t& c) {
  if (AtEnd()) Fail(Missed(quote));
  c = Cur();
  if (c != quote) return true;
  Advance();
  return false;
}

std::u16string TBcXMLParser::ReadPubidLiteral() {
  const char16_t q = OpenQuote();
  std::u16string v;
  while (!AtEnd() && Cur() != q && IsPubidChar(Cur())) {
    v += Cur();
    Advance();
  }
  if (!Match(std::u16string(1, q))) Fail(Missed(q));
  return v;
}

void TBcXMLParser::RequireSpace() {
  if (!SkipSpace()) Fail("TBcXMLDOMDocumentType: white space expected");
}

// "SYSTEM" and its literal, or "PUBLIC" and its literals, with the blanks between them; false
// when neither keyword stands here. A notation may give its public identifier alone.
bool TBcXMLParser::ReadExternalId(bool systemOptional, std::u16string* publicId, std::u16string* systemId) {
  if (Match(u"SYSTEM")) {
    RequireSpace();
    *systemId = ReadSystemLiteral();
    return true;
  }
  if (!Match(u"PUBLIC")) return false;
  RequireSpace();
  *publicId = ReadPubidLiteral();
  if (systemOptional) {
    const size_t at = FPos;
    if (SkipSpace() && !AtEnd() && (Cur() == u'"' || Cur() == u'\'')) *systemId = ReadSystemLiteral();
    else FPos = at;
    return true;
  }
  RequireSpace();
  *systemId = ReadSystemLiteral();
  return true;
}

std::u16string TBcXMLParser::ReadSystemLiteral() {
  const char16_t q = OpenQuote();
  std::u16string v;
  while (!AtEnd() && Cur() != q) TakeChar(v);
  if (!Match(std::u16string(1, q))) Fail(Missed(q));
  return v;
}

// An entity's replacement text: character references are replaced by their character, entity
// references are kept as "&name;" (resolved where the entity is used, where markup is read too).
std::u16string TBcXMLParser::ReadEntityValue() {
  const char16_t q = OpenQuote();
  std::u16string v;
  char16_t c;
  while (NextInLiteral(q, c)) {
    if (c == u'%') Fail("TBcXMLDOMDocumentType: parameter-entity reference in an entity value");
    if (c != u'&') {
      TakeChar(v);
      continue;
    }
    Advance();
    std::u16string ref;
    if (Match(u"#")) {
      if (Match(u"x")) ref.assign(1, u'$');
      while (!AtEnd() && Cur() != u';') {
        ref += Cur();
        Advance();
      }
      Expect(u";");
      uint32_t cp;
      if (!CharReferenceValue(ref, cp) || !IsXMLCharCode(cp))
        Fail("TBcXMLDOMElement: character reference to a character XML does not allow");
      AppendCodePoint(v, cp);
    } else {
      if (!ReadName(ref)) Fail("TBcXMLDOMElement: entity name expected");
      Expect(u";");
      v += u'&';
      v += ref;
      v += u';';
    }
  }
  return v;
}

void TBcXMLParser::ParseEntityDecl(TBcXMLDOMDocumentType* dt) {
  Expect(u"<!ENTITY");
  RequireSpace();
  bool parameter = false;
  if (Match(u"%")) {
    parameter = true;
    RequireSpace();
  }
  std::u16string name;
  if (!ReadName(name)) Fail("TBcXMLDOMDocumentType: entity name expected");
  CheckNoColon(name, "TBcXMLDOMDocumentType: entity name");
  RequireSpace();
  // An outside entity (an external identifier, for a general entity perhaps an NDATA notation)
  // is only declared: it is never fetched, and a reference to it is refused where it is used.
  std::u16string publicId, systemId;
  const bool outside = ReadExternalId(false, &publicId, &systemId);
  std::u16string value;
  if (!outside) value = ReadEntityValue();
  const bool space = SkipSpace();
  if (outside && !parameter && Match(u"NDATA", true)) {
    if (!space) Fail("TBcXMLDOMDocumentType: white space expected");
    Expect(u"NDATA");
    RequireSpace();
    std::u16string notation;
    if (!ReadName(notation)) Fail("TBcXMLDOMDocumentType: notation name expected");
    SkipSpace();
  }
  Expect(u">");
  // The first declaration of an entity is binding; none after an unread parameter entity is.
  if (FUnreadDeclarations) return;
  if (parameter) {
    if (FParameterEntities.count(name) || FOutsideParameterEntities.count(name)) return;
    if (outside) FOutsideParameterEntities.insert(name);
    else FParameterEntities.emplace(name, value);
    return;
  }
  if (dt->FindEntity(name) || FOutsideEntities.count(name)) return;
  if (outside) FOutsideEntities.insert(name);
  else dt->FEntities.push_back({name, value});
}

void TBcXMLParser::ParseElementDecl() {
  Expect(u"<!ELEMENT");
  RequireSpace();
  std::u16string name;
  if (!ReadName(name)) Fail("TBcXMLDOMDocumentType: element name omitted");
  RequireSpace();
  if (Match(u"EMPTY") || Match(u"ANY")) {
  } else if (Match(u"(")) {
    SkipSpace();
    if (Match(u"#PCDATA")) {
      SkipSpace();
      if (Match(u")")) {
        Match(u"*");
      } else {
        for (;;) {
          if (!Match(u"|")) Fail("TBcXMLDOMDocumentType: '|' expected");
          SkipSpace();
          if (!ReadName(name)) Fail("TBcXMLDOMDocumentType: name omitted");
          SkipSpace();
          if (Match(u")")) {
            Expect(u"*");
            break;
          }
        }
      }
    } else {
      ParseGroup(1);
    }
  } else {
    Fail("Invalid content model");
  }
  SkipSpace();
  Expect(u">");
}

// After "(" and blanks: particles separated by one kind of separator, then ")" and an
// optional occurrence mark.
void TBcXMLParser::ParseGroup(size_t depth) {
  if (depth > kMaxContentModelDepth) Fail("Invalid content model");
  ParseContentParticle(depth);
  SkipSpace();
  if (!Match(u")")) {
    const char16_t sep = Cur();
    if (sep != u'|' && sep != u',') Fail("TBcXMLDOMDocumentType: \"|\" or \",\" expected");
    for (;;) {
      Expect(std::u16string(1, sep));
      SkipSpace();
      ParseContentParticle(depth);
      SkipSpace();
      if (Match(u")")) break;
    }
  }
  if (Cur() == u'?' || Cur() == u'*' || Cur() == u'+') Advance();
}

void TBcXMLParser::ParseContentParticle(size_t depth) {
  if (Match(u"(")) {
    SkipSpace();
    ParseGroup(depth + 1);
    return;
  }
  std::u16string name;
  if (!ReadName(name)) Fail("TBcXMLDOMDocumentType: name omitted");
  if (Cur() == u'?' || Cur() == u'*' || Cur() == u'+') Advance();
}

void TBcXMLParser::ParseNotationDecl() {
  Expect(u"<!NOTATION");
  RequireSpace();
  std::u16string name;
  if (!ReadName(name)) Fail("TBcXMLDOMDocumentType: notation name expected");
  CheckNoColon(name, "TBcXMLDOMDocumentType: notation name");
  RequireSpace();
  std::u16string publicId, systemId;
  if (!ReadExternalId(true, &publicId, &systemId)) Fail("TBcXMLDOMDocumentType: external or public ID expected");
  SkipSpace();
  Expect(u">");
}

// An attribute default: like an attribute value (white space becomes blanks, references are
// replaced), without markup.
std::u16string TBcXMLParser::ReadDefaultValue() {
  std::unique_ptr<TBcXMLDOMAttr> holder(new (FDoc) TBcXMLDOMAttr(FDoc));
  ReadAttributeValue(holder.get(), true);
  return holder->GetNodeValue();
}

void TBcXMLParser::ParseAttlistDecl(TBcXMLDOMDocumentType* dt) {
  Expect(u"<!ATTLIST");
  RequireSpace();
  std::u16string element;
  if (!ReadName(element)) Fail("TBcXMLDOMDocumentType: element name missed");
  auto keyword = [&](std::u16string_view k) {
    if (!Match(k, true)) return false;
    if (FIn->Has(FPos + k.size()) && IsXMLNameChar(FIn->At(FPos + k.size()))) return false;
    FPos += k.size();
    return true;
  };
  for (;;) {
    const bool space = SkipSpace();
    if (Match(u">")) break;
    std::u16string attr;
    if (!ReadName(attr)) Fail("TBcXMLDOMDocumentType: attribute name missed");
    CheckQualifiedName(attr);  // its default is written onto elements
    if (!space) Fail("TBcXMLDOMDocumentType: white space expected");
    RequireSpace();
    bool tokenized = true;
    if (keyword(u"CDATA")) {
      tokenized = false;
    } else if (keyword(u"ID") || keyword(u"IDREF") || keyword(u"IDREFS") || keyword(u"ENTITY") ||
               keyword(u"ENTITIES") || keyword(u"NMTOKEN") || keyword(u"NMTOKENS")) {
    } else if (const bool notation = keyword(u"NOTATION"); notation || Cur() == u'(') {
      if (notation) RequireSpace();
      Expect(u"(");
      for (;;) {
        SkipSpace();
        std::u16string token;
        while (!AtEnd() && IsXMLNameChar(Cur())) {
          token += Cur();
          Advance();
        }
        if (token.empty() || (notation && !IsXMLNameStartChar(token[0])))
          Fail("TBcXMLDOMDocumentType: name missed");
        SkipSpace();
        if (Match(u")")) break;
        Expect(u"|");
      }
    } else {
      Fail("TBcXMLDOMDocumentType: invalid tokenized type");
    }
    RequireSpace();
    if (Match(u"#REQUIRED") || Match(u"#IMPLIED")) {
    } else {
      if (Match(u"#FIXED")) RequireSpace();
      std::u16string value = ReadDefaultValue();
      if (tokenized) value = CollapseBlanks(value);
      if (!FUnreadDeclarations && !FDeclared[element].count(attr)) {
        dt->FDefaults.push_back({element, attr, value});
        if (attr == u"xmlns" || attr.starts_with(u"xmlns:")) FDefaultDeclarations[element].emplace_back(attr, value);
        else if (attr.find(u':') != std::u16string::npos && !attr.starts_with(u"xml:")) FPrefixedDefaults[element].push_back(attr);
      }
    }
    // Only the first declaration of an attribute counts (its type and its default).
    if (!FUnreadDeclarations && FDeclared[element].insert(attr).second && tokenized) FTokenized[element].insert(attr);
  }
}

// ---------------------------------------------------------------------------------------------
// Entry points

void TBcXMLDOMDocument::LoadFromStream(TBcStream& stream, const std::u16string& encodingName,
                                       bool /*normalizeEOL: always done*/, TBcXMLParseWatcher* watcher) {
  Clear();
  try {
    const std::string name = encodingName.empty() ? std::string("utf-8") : ToUTF8(encodingName);
    TBcXMLCodecPtr codec = CreateCodecForStream(stream, name);
    // A name no character set answers to is refused, not read as ISO-8859-1.
    if (codec->Origin() == TBcXMLCodecOrigin::Name && !IsKnownCharsetName(name))
      throw EBcXMLEncodingError("Unknown encoding \"" + name + "\"");
    const int64_t start = codec->GetPosition();
    std::unique_ptr<TBcXMLCodecSource> source = MakeSource(std::move(codec));
    TBcXMLCodecSource* raw = source.get();
    TBcXMLInput input(std::move(source), start);
    FSmallBlocks = watcher != nullptr && watcher->DropsWhatIsRead();
    TBcXMLParser parser(this, input, watcher);
    parser.ParseDocument(raw);
  } catch (...) {
    Clear();  // no partial tree is handed on
    throw;
  }
}

void TBcXMLDOMDocument::LoadFromStream(TBcStream& stream) { LoadFromStream(stream, u"", false); }

void TBcXMLDOMDocument::LoadFromBytes(std::string_view bytes, const std::u16string& encodingName,
                                      bool normalizeEOL, TBcXMLParseWatcher* watcher) {
  TBcXMLByteView stream(bytes);  // read in place, not copied
  // A tree takes several times the bytes it is read from: from a few megabytes on, its memory is
  // made ready beside the parse (a watcher may drop what is read, and then needs little).
  std::optional<TBcXMLBlockReadying> readying;
  if (watcher == nullptr && bytes.size() >= kReadyBlocksFrom) readying.emplace(bytes.size() >= 8 * kReadyBlocksFrom ? 4 : 1);
  LoadFromStream(stream, encodingName, normalizeEOL, watcher);
}

void TBcXMLDOMElement::SetInnerXML(const std::u16string& text) {
  // The old children are kept aside until the new content is read whole, and put back when the
  // text turns out to be malformed: a failed call leaves the element as it was.
  std::vector<std::unique_ptr<TBcXMLDOMNode>> old;
  while (FirstChild()) old.push_back(DetachChild(FirstChild()));
  if (text.empty()) return;
  TBcXMLInput input(text);
  TBcXMLParser parser(FOwnerDocument, input);
  try {
    parser.ParseContent(this);
  } catch (...) {
    RemoveAllChildren();
    for (auto& n : old) Link(n.release(), nullptr);
    throw;
  }
}

std::unique_ptr<TBcXMLDOMElement> TBcXMLDOMDocument::ElementFromXML(const std::u16string& text) {
  std::unique_ptr<TBcXMLDOMElement> holder = CreateElement(u" ");
  holder->SetInnerXML(text);
  TBcXMLDOMNode* only = holder->FirstChild();
  if (!only || only != holder->LastChild() || only->NodeType() != ntElement) return nullptr;
  std::unique_ptr<TBcXMLDOMNode> copy = only->CloneNode(true);
  return std::unique_ptr<TBcXMLDOMElement>(static_cast<TBcXMLDOMElement*>(copy.release()));
}

std::unique_ptr<TBcXMLDOMNodeList> TBcXMLDOMDocument::NodesFromXML(const std::u16string& text) {
  std::unique_ptr<TBcXMLDOMElement> holder = CreateElement(u" ");
  holder->SetInnerXML(text);
  if (!holder->HasChildNodes()) return nullptr;
  return std::make_unique<TBcXMLDOMNodeList>(holder.release(), true);
}

}  // namespace esocial::engine

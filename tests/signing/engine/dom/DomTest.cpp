// Tree operations, their errors, namespace reconciliation and the collections.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "DomTestUtil.h"

namespace esocial::engine::testing {
namespace {

const std::u16string kDs = u"http://www.w3.org/2000/09/xmldsig#";

class Dom : public ::testing::Test {
 protected:
  TBcXMLDOMDocument doc;
  TBcXMLDOMElement* Root(const std::u16string& name = u"root") {
    return doc.AppendChild(doc.CreateElement(name));
  }
};

TEST_F(Dom, NewDocumentIsEmpty) {
  EXPECT_EQ(doc.NodeType(), ntDocument);
  EXPECT_EQ(A(doc.NodeName()), "#document");
  EXPECT_EQ(A(doc.Version()), "1.0");
  EXPECT_TRUE(doc.Encoding().empty());
  EXPECT_EQ(doc.Standalone(), -1);
  EXPECT_EQ(doc.DocumentType(), nullptr);
  EXPECT_EQ(doc.DocumentElement(), nullptr);
  EXPECT_EQ(doc.OwnerDocument(), &doc);
}

TEST_F(Dom, FactoriesSplitNamesAndNameNodes) {
  auto e = doc.CreateElementNS(kDs, u"ds:Signature");
  EXPECT_EQ(A(e->Prefix()), "ds");
  EXPECT_EQ(A(e->LocalName()), "Signature");
  EXPECT_EQ(A(e->NodeName()), "ds:Signature");
  EXPECT_EQ(e->NamespaceURI(), kDs);
  auto plain = doc.CreateElement(u"a:b");  // not split
  EXPECT_EQ(A(plain->LocalName()), "a:b");
  EXPECT_TRUE(plain->Prefix().empty());
  EXPECT_EQ(A(doc.CreateTextNode(u"x")->NodeName()), "#text");
  EXPECT_EQ(A(doc.CreateCDATASection(u"x")->NodeName()), "#CDATA-section");
  EXPECT_EQ(A(doc.CreateComment(u"x")->NodeName()), "#comment");
  auto pi = doc.CreateProcessingInstruction(u"t", u"d");
  EXPECT_EQ(A(pi->NodeName()), "t");
  EXPECT_EQ(A(pi->GetNodeValue()), "d");
  auto ref = doc.CreateEntityReference(u"ent");
  EXPECT_EQ(ref->NodeType(), ntEntityReference);
  EXPECT_EQ(A(ref->GetNodeValue()), "ent");
}

TEST_F(Dom, FactoryErrors) {
  struct Case {
    std::function<void()> call;
    const char* error;
  } cases[] = {
      {[&] { doc.CreateElement(u""); }, "EXMLDOMSyntax: CreateElement w/ empty tag name"},
      {[&] { doc.CreateElementNS(u"u", u"p:"); }, "EXMLDOMSyntax: CreateElementNS w/ empty tag name"},
      {[&] { doc.CreateAttribute(u""); }, "EXMLDOMSyntax: CreateAttributeNS w/ empty name"},
      {[&] { doc.CreateAttributeNS(u"u", u"p:"); }, "EXMLDOMSyntax: CreateAttributeNS w/ empty name"},
      {[&] { doc.CreateProcessingInstruction(u"", u"d"); },
       "EXMLDOMSyntax: CreateProcessingInstruction w/ empty target"},
      {[&] { doc.CreateEntityReference(u""); }, "EXMLDOMSyntax: CreateEntityReference w/ empty name"},
      {[&] { Root()->SetAttribute(u"", u"v"); }, "EXMLDOMSyntax: SetAttribute w/ empty name"},
      {[&] { doc.DocumentElement()->SetAttributeNS(u"u", u"p:", u"v"); },
       "EXMLDOMSyntax: SetAttributeNS w/ empty name"},
      {[&] { doc.CloneNode(true); },
       "EXMLDOMNotSupported: CloneNode isn't implemented for TBcXMLDOMDocument"},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.call), c.error);
}

TEST_F(Dom, AppendInsertRemoveKeepTheLinksRight) {
  TBcXMLDOMElement* r = Root();
  auto* b = r->AppendChild(doc.CreateElement(u"b"));
  auto* a = r->InsertBefore(doc.CreateElement(u"a"), b);
  auto* c = r->InsertBefore(doc.CreateElement(u"c"), nullptr);  // none: append
  EXPECT_EQ(r->FirstChild(), a);
  EXPECT_EQ(r->LastChild(), c);
  EXPECT_EQ(a->NextSibling(), b);
  EXPECT_EQ(b->PreviousSibling(), a);
  EXPECT_EQ(a->PreviousSibling(), nullptr);
  EXPECT_EQ(c->NextSibling(), nullptr);
  EXPECT_EQ(r->ChildNodes()->Count(), 3);
  EXPECT_EQ(r->ChildNodes()->Item(1), b);
  EXPECT_EQ(r->ChildNodes()->Item(3), nullptr);
  auto* x = r->ReplaceChild(doc.CreateElement(u"x"), b);
  EXPECT_EQ(a->NextSibling(), x);
  EXPECT_EQ(x->NextSibling(), c);
  r->RemoveChild(a);
  r->RemoveChild(c);
  EXPECT_EQ(r->FirstChild(), x);
  EXPECT_EQ(r->LastChild(), x);
  r->RemoveChild(x);
  EXPECT_FALSE(r->HasChildNodes());
  EXPECT_EQ(r->FirstChild(), nullptr);
  EXPECT_EQ(r->LastChild(), nullptr);
  r->RemoveChild(nullptr);  // nothing happens
  EXPECT_EQ(r->AppendChild(std::unique_ptr<TBcXMLDOMElement>()), nullptr);
  EXPECT_EQ(r->InsertBefore(std::unique_ptr<TBcXMLDOMElement>(), r), nullptr);
  auto detached = doc.DetachChild(r);
  EXPECT_EQ(doc.DocumentElement(), nullptr);
  EXPECT_EQ(detached->ParentNode(), nullptr);
}

TEST_F(Dom, TreeOperationErrorsLeaveTheTreeAndTheCallersNode) {
  TBcXMLDOMElement* r = Root();
  TBcXMLDOMElement* child = r->AppendChild(doc.CreateElement(u"child"));
  TBcXMLDOMElement* grand = child->AppendChild(doc.CreateElement(u"grand"));
  TBcXMLDOMDocument other;
  auto foreign = other.CreateElement(u"f");
  auto free = doc.CreateElement(u"free");
  TBcXMLDOMElement* freeChild = free->AppendChild(doc.CreateElement(u"inner"));
  // A free node whose subtree holds the target: cycle through the caller-owned node.
  EXPECT_EQ(ErrorOf([&] { freeChild->AppendChild(std::move(free)); }),
            "EXMLDOMHierarchyRequest: Node.AppendChild -> cycled appending");
  ASSERT_TRUE(free);  // still the caller's
  EXPECT_EQ(ErrorOf([&] { freeChild->InsertBefore(std::move(free), nullptr); }),
            "EXMLDOMHierarchyRequest: Node.AppendChild -> cycled appending");
  auto innerDoc = doc.CreateElement(u"x");
  TBcXMLDOMElement* x = innerDoc->AppendChild(doc.CreateElement(u"y"));
  TBcXMLDOMElement* z = x->AppendChild(doc.CreateElement(u"z"));
  EXPECT_EQ(ErrorOf([&] { x->InsertBefore(std::move(innerDoc), z); }),
            "EXMLDOMHierarchyRequest: Node.InsertBefore -> cycled inserting");
  ASSERT_TRUE(innerDoc);
  EXPECT_EQ(ErrorOf([&] { r->AppendChild(std::move(foreign)); }),
            "EXMLDOMWrongDocument: Node.AppendChild");
  EXPECT_EQ(ErrorOf([&] { r->InsertBefore(std::move(foreign), child); }),
            "EXMLDOMWrongDocument: Node.InsertBefore");
  ASSERT_TRUE(foreign);
  EXPECT_EQ(ErrorOf([&] { r->InsertBefore(std::move(free), grand); }),
            "EXMLDOMHierarchyRequest: Node.InsertBefore");
  ASSERT_TRUE(free);
  // A node already in the tree, wrapped by mistake, is refused and handed back untouched.
  std::unique_ptr<TBcXMLDOMNode> misuse(grand);
  EXPECT_EQ(ErrorOf([&] { r->AppendChild(std::move(misuse)); }),
            "EXMLDOMHierarchyRequest: Node.AppendChild -> cannot reuse node");
  EXPECT_EQ(ErrorOf([&] { r->InsertBefore(std::move(misuse), child); }),
            "EXMLDOMHierarchyRequest: Node.InsertBefore -> cannot reuse node");
  (void)misuse.release();
  EXPECT_EQ(ErrorOf([&] { r->RemoveChild(grand); }), "EXMLDOMHierarchyRequest: Node.RemoveChild");
  EXPECT_EQ(ErrorOf([&] { r->ReplaceChild(doc.CreateElement(u"n"), grand); }),
            "EXMLDOMHierarchyRequest: Node.InsertBefore");
  EXPECT_EQ(r->FirstChild(), child);
  EXPECT_EQ(r->LastChild(), child);
  EXPECT_EQ(child->FirstChild(), grand);
  // Appending a node to itself.
  EXPECT_EQ(ErrorOf([&] {
              auto self = doc.CreateElement(u"s");
              TBcXMLDOMElement* raw = self.get();
              raw->AppendChild(std::move(self));
            }),
            "EXMLDOMHierarchyRequest: Node.AppendChild -> cycled appending");
}

TEST_F(Dom, AttributesByNameAndNamespace) {
  TBcXMLDOMElement* r = Root();
  r->SetAttribute(u"Id", u"ID1");
  r->SetAttribute(u"Id", u"ID2");  // same attribute
  EXPECT_EQ(r->Attributes()->Count(), 1);
  EXPECT_EQ(A(r->GetAttribute(u"Id")), "ID2");
  EXPECT_TRUE(r->HasAttribute(u"Id"));
  EXPECT_TRUE(r->HasAttributes());
  EXPECT_EQ(A(r->GetAttribute(u"missing")), "");
  r->SetAttributeNS(u"urn:x", u"x:a", u"1");
  r->SetAttributeNS(u"urn:x", u"x:a", u"2");
  EXPECT_EQ(r->Attributes()->Count(), 2);
  EXPECT_EQ(A(r->GetAttributeNodeNS(u"urn:x", u"a")->Value()), "2");
  r->RemoveAttribute(u"Id");
  r->RemoveAttribute(u"Id");  // nothing
  EXPECT_EQ(r->Attributes()->Count(), 1);
  TBcXMLDOMAttr* xa = r->GetAttributeNode(u"x:a");
  auto taken = r->RemoveAttributeNode(xa);
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->OwnerMap(), nullptr);
  EXPECT_EQ(r->RemoveAttributeNode(taken.get()), nullptr);
  EXPECT_FALSE(r->HasAttributes());
}

TEST_F(Dom, SetNamedItemReplacesInPlace) {
  TBcXMLDOMElement* r = Root();
  r->SetAttribute(u"a", u"1");
  r->SetAttribute(u"b", u"2");
  r->SetAttribute(u"c", u"3");
  auto nb = doc.CreateAttribute(u"b");
  nb->SetNodeValue(u"new");
  TBcXMLDOMAttr* raw = nb.get();
  auto old = r->Attributes()->SetNamedItemNS(std::move(nb));
  ASSERT_TRUE(old);
  EXPECT_EQ(A(old->Value()), "2");
  EXPECT_EQ(r->Attributes()->Item(1), raw);
  EXPECT_EQ(raw->OwnerElement(), r);
  std::unique_ptr<TBcXMLDOMAttr> misuse(raw);  // an attribute that already has its map
  EXPECT_EQ(ErrorOf([&] { r->Attributes()->SetNamedItemNS(std::move(misuse)); }),
            "EXMLDOMInUseAttribute: NamedNodeMap.SetNamedItemNS");
  (void)misuse.release();
  TBcXMLDOMDocument other;
  auto foreign = other.CreateAttribute(u"z");
  EXPECT_EQ(ErrorOf([&] { r->Attributes()->SetNamedItemNS(std::move(foreign)); }),
            "EXMLDOMWrongDocument: NamedNodeMap.SetNamedItemNS");
  ASSERT_TRUE(foreign);
  EXPECT_EQ(r->Attributes()->SetNamedItemNS(doc.CreateAttribute(u"d")), nullptr);
  EXPECT_EQ(r->Attributes()->Count(), 4);
}

TEST_F(Dom, AttributeValueFromItsChildren) {
  TBcXMLDOMElement* r = Root();
  r->SetAttribute(u"v", u"");
  TBcXMLDOMAttr* a = r->GetAttributeNode(u"v");
  a->RemoveAllChildren();
  a->AppendChild(doc.CreateTextNode(u"x"));
  a->AppendChild(doc.CreateEntityReference(u"amp"));
  a->AppendChild(doc.CreateTextNode(u"y"));
  a->AppendChild(doc.CreateEntityReference(u"ent"));  // declared nowhere
  EXPECT_EQ(A(a->Value()), "x&y&ent;");
  for (const char* n : {"lt", "gt", "apos", "quot"}) a->AppendChild(doc.CreateEntityReference(U(n)));
  EXPECT_EQ(A(a->Value()), "x&y&ent;<>'\"");
  a->SetNodeValue(u"plain");
  EXPECT_EQ(a->FirstChild(), a->LastChild());
  EXPECT_EQ(A(a->Value()), "plain");
}

// The parser keeps a plain attribute value in the attribute's own memory; the value still
// answers as a text child to every tree operation, whichever comes first.
TEST_F(Dom, ParsedAttributeValuesAnswerAsTextChildren) {
  const std::string bytes = "<r a='v' e='' m='x&amp;y' s='  sp\taced\n'/>";
  struct Case {
    const char* name;
    std::function<void(TBcXMLDOMAttr*)> act;
    const char* value;
    int children;
  };
  const Case cases[] = {
      {"read", [](TBcXMLDOMAttr*) {}, "v", 1},
      {"append", [](TBcXMLDOMAttr* a) { a->AppendChild(a->OwnerDocument()->CreateTextNode(u"w")); }, "vw", 2},
      {"insert before the first",
       [](TBcXMLDOMAttr* a) { a->InsertBefore(a->OwnerDocument()->CreateTextNode(u"w"), a->FirstChild()); }, "wv", 2},
      {"set", [](TBcXMLDOMAttr* a) { a->SetNodeValue(u"z"); }, "z", 1},
      {"remove all", [](TBcXMLDOMAttr* a) { a->RemoveAllChildren(); }, "", 0},
      {"remove the last", [](TBcXMLDOMAttr* a) { a->RemoveChild(a->LastChild()); }, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TBcXMLDOMDocument parsed;
    parsed.LoadFromBytes(bytes);
    TBcXMLDOMAttr* a = parsed.DocumentElement()->GetAttributeNode(u"a");
    EXPECT_TRUE(a->HasChildNodes());
    c.act(a);
    EXPECT_EQ(A(a->Value()), c.value);
    int children = 0;
    for (TBcXMLDOMNode* n = a->FirstChild(); n; n = n->NextSibling()) {
      EXPECT_EQ(n->NodeType(), ntText);
      EXPECT_EQ(n->ParentNode(), a);
      ++children;
    }
    EXPECT_EQ(children, c.children);
    EXPECT_EQ(a->HasChildNodes(), children > 0);
    std::u16string_view plain;
    EXPECT_EQ(a->PlainValue(plain), children < 2);
  }
  TBcXMLDOMDocument parsed;
  parsed.LoadFromBytes(bytes);
  TBcXMLDOMElement* r = parsed.DocumentElement();
  EXPECT_FALSE(r->GetAttributeNode(u"e")->HasChildNodes());
  EXPECT_EQ(A(r->GetAttribute(u"s")), "  sp aced ");  // white space made blanks
  std::u16string_view plain;
  EXPECT_FALSE(r->GetAttributeNode(u"m")->PlainValue(plain));  // text, reference, text
  EXPECT_EQ(A(r->GetAttribute(u"m")), "x&y");
  // Copies, in this document and in another, carry the value as a child of their own.
  TBcXMLDOMDocument other;
  for (TBcXMLDOMDocument* target : {&parsed, &other}) {
    auto copy = r->CloneNode(true, target);
    auto* e = static_cast<TBcXMLDOMElement*>(copy.get());
    EXPECT_EQ(A(e->GetAttribute(u"a")), "v");
    EXPECT_EQ(A(e->GetAttribute(u"m")), "x&y");
    EXPECT_EQ(A(e->GetAttributeNode(u"a")->FirstChild()->GetNodeValue()), "v");
    auto shallow = r->GetAttributeNode(u"a")->CloneNode(false, target);
    EXPECT_FALSE(shallow->HasChildNodes());
  }
  // The text node handed out outlives the attribute and its document.
  std::unique_ptr<TBcXMLDOMNode> kept;
  {
    TBcXMLDOMDocument gone;
    gone.LoadFromBytes(bytes);
    TBcXMLDOMAttr* a = gone.DocumentElement()->GetAttributeNode(u"a");
    kept = a->DetachChild(a->FirstChild());
  }
  EXPECT_EQ(A(kept->GetNodeValue()), "v");
}

// The parser keeps the text of a leaf element in the element's memory too; it answers as the
// element's one text child to every operation, and content of any other form keeps its nodes.
TEST_F(Dom, ParsedLeafTextAnswersAsAChild) {
  const std::string bytes = "<r><l>v</l><m>a<b/>c</m><n>a&amp;b</n><o><!--c-->t</o><p k='1'>t</p><q></q></r>";
  auto leaf = [](TBcXMLDOMDocument& d) { return static_cast<TBcXMLDOMElement*>(d.DocumentElement()->FirstChild()); };
  struct Case {
    const char* name;
    std::function<void(TBcXMLDOMElement*)> act;
    const char* children;  // kind and value of each child
  };
  const Case cases[] = {
      {"read", [](TBcXMLDOMElement*) {}, "t:v"},
      {"append", [](TBcXMLDOMElement* e) { e->AppendChild(e->OwnerDocument()->CreateElement(u"x")); }, "t:v e:x"},
      {"insert before the first",
       [](TBcXMLDOMElement* e) { e->InsertBefore(e->OwnerDocument()->CreateComment(u"k"), e->FirstChild()); }, "c:k t:v"},
      {"remove all", [](TBcXMLDOMElement* e) { e->RemoveAllChildren(); }, ""},
      {"remove the last", [](TBcXMLDOMElement* e) { e->RemoveChild(e->LastChild()); }, ""},
      {"inner text", [](TBcXMLDOMElement* e) { e->SetInnerXML(u"w<y/>"); }, "t:w e:y"},
  };
  auto describe = [](TBcXMLDOMNode* parent) {
    std::string out;
    for (TBcXMLDOMNode* c = parent->FirstChild(); c; c = c->NextSibling()) {
      EXPECT_EQ(c->ParentNode(), parent);
      if (!out.empty()) out += ' ';
      const int type = c->NodeType();
      out += type == ntElement ? "e:" + A(c->NodeName())
                               : (type == ntComment ? "c:" : type == ntEntityReference ? "r:" : "t:") + A(c->GetNodeValue());
    }
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TBcXMLDOMDocument parsed;
    parsed.LoadFromBytes(bytes);
    TBcXMLDOMElement* l = leaf(parsed);
    std::u16string_view text;
    ASSERT_TRUE(l->TextInPlace(text));
    EXPECT_EQ(A(std::u16string(text)), "v");
    EXPECT_TRUE(l->HasChildNodes());
    c.act(l);
    EXPECT_EQ(describe(l), c.children);
    EXPECT_FALSE(l->TextInPlace(text));
  }
  TBcXMLDOMDocument parsed;
  parsed.LoadFromBytes(bytes);
  const char* expected[] = {"t:v", "t:a e:b t:c", "t:a r:amp t:b", "c:c t:t", "t:t", ""};
  int i = 0;
  for (TBcXMLDOMNode* e = parsed.DocumentElement()->FirstChild(); e; e = e->NextSibling(), ++i)
    EXPECT_EQ(describe(e), expected[i]) << A(e->NodeName());
  // Copies, deep into this document and another, shallow, and of the parent.
  TBcXMLDOMDocument other;
  for (TBcXMLDOMDocument* target : {&parsed, &other}) {
    TBcXMLDOMDocument fresh;
    fresh.LoadFromBytes(bytes);
    auto deep = leaf(fresh)->CloneNode(true, target);
    EXPECT_EQ(describe(deep.get()), "t:v");
    EXPECT_FALSE(leaf(fresh)->CloneNode(false, target)->HasChildNodes());
    auto whole = fresh.DocumentElement()->CloneNode(true, target);
    EXPECT_EQ(describe(whole->FirstChild()), "t:v");
  }
  // The text node handed out outlives the element and its document.
  std::unique_ptr<TBcXMLDOMNode> kept;
  {
    TBcXMLDOMDocument gone;
    gone.LoadFromBytes(bytes);
    kept = leaf(gone)->DetachChild(leaf(gone)->FirstChild());
  }
  EXPECT_EQ(A(kept->GetNodeValue()), "v");
}

// Values of every length, over many blocks and beyond what a block holds, read back whole.
TEST_F(Dom, ParsedAttributeValuesOfEveryLengthReadBack) {
  auto valueOf = [](int i) { return std::string(static_cast<std::size_t>(i % 97), static_cast<char>('a' + i % 26)); };
  std::string bytes = "<r>";
  for (int i = 0; i < 40000; ++i) bytes += "<c n='" + valueOf(i) + "' m=\"" + std::to_string(i) + "\"/>";
  const std::string huge(700 * 1024, 'h');  // beyond a quarter of the largest block
  bytes += "<h v='" + huge + "'/></r>";
  TBcXMLDOMDocument parsed;
  parsed.LoadFromBytes(bytes);
  int i = 0;
  TBcXMLDOMNode* n = parsed.DocumentElement()->FirstChild();
  for (; i < 40000 && n; ++i, n = n->NextSibling()) {
    auto* e = static_cast<TBcXMLDOMElement*>(n);
    ASSERT_EQ(A(e->GetAttribute(u"n")), valueOf(i)) << i;
    ASSERT_EQ(A(e->GetAttribute(u"m")), std::to_string(i)) << i;
  }
  ASSERT_EQ(i, 40000);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(A(static_cast<TBcXMLDOMElement*>(n)->GetAttribute(u"v")), huge);
}

// The attribute lists of parsed elements lie in the document's blocks: lists of every length,
// grown further through the tree, cut, and freed with an element taken out of its document read
// back whole and go once (a list given back twice, or read after it went, shows under the
// sanitizers).
TEST_F(Dom, ParsedAttributeListsOfEveryLengthGrowAndGoWithTheirElement) {
  std::string bytes = "<r>";
  for (int count = 0; count <= 20; ++count) {
    bytes += "<e";
    for (int i = 0; i < count; ++i) bytes += " a" + std::to_string(i) + "='" + std::to_string(count * 100 + i) + "'";
    bytes += "/>";
  }
  bytes += "</r>";
  TBcXMLDOMDocument parsed;
  parsed.LoadFromBytes(bytes);
  int count = 0;
  for (TBcXMLDOMNode* n = parsed.DocumentElement()->FirstChild(); n; n = n->NextSibling(), ++count) {
    auto* e = static_cast<TBcXMLDOMElement*>(n);
    ASSERT_EQ(e->Attributes()->Count(), count);
    for (int i = 0; i < count; ++i)
      ASSERT_EQ(A(e->GetAttribute(u"a" + U(std::to_string(i)))), std::to_string(count * 100 + i));
    for (int i = 0; i < 6; ++i) e->SetAttribute(u"b" + U(std::to_string(i)), u"x");
    if (count > 0) e->RemoveAttribute(u"a0");
    ASSERT_EQ(e->Attributes()->Count(), count + 6 - (count > 0 ? 1 : 0));
  }
  std::unique_ptr<TBcXMLDOMNode> taken = parsed.DocumentElement()->DetachChild(parsed.DocumentElement()->LastChild());
  auto* e = static_cast<TBcXMLDOMElement*>(taken.get());
  EXPECT_EQ(e->Attributes()->Count(), 25);
  EXPECT_EQ(A(e->GetAttribute(u"a19")), "2019");
  EXPECT_EQ(A(e->GetAttribute(u"b5")), "x");
  e->SetAttribute(u"c", u"after");
  EXPECT_EQ(A(e->GetAttribute(u"c")), "after");
  taken.reset();
  EXPECT_EQ(static_cast<TBcXMLDOMElement*>(parsed.DocumentElement()->LastChild())->Attributes()->Count(), 24);
}

// Plain runs of values and text are decoded and taken whole: what ends a run (markup, a
// reference, white space to normalise, a character outside the BMP or above the surrogates) is
// still read as such wherever it stands after runs of accented (two-octet) and ASCII letters.
TEST_F(Dom, WhatEndsAPlainRunIsReadWhereverItStands) {
  struct Case {
    const char* written;    // in the value and in the text
    const char* value;      // the attribute's value read back
    const char* text;       // the element's text read back (its text children; none: references)
  };
  const Case cases[] = {
      {"&amp;", "&", nullptr},
      {"&#x41;", "A", nullptr},
      {"\t", " ", "\t"},
      {"\n", " ", "\n"},
      {"\r\n", " ", "\n"},
      {"\r", " ", "\n"},
      {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
      {"\xee\x80\x80", "\xee\x80\x80", "\xee\x80\x80"},
      {"]", "]", "]"},
      {">", ">", ">"},
      {"'", "'", "'"},
  };
  for (std::size_t before : {0, 1, 6, 7, 8, 9, 15, 16, 17, 24}) {
    std::string head;
    for (std::size_t i = 0; i < before; ++i) head += i % 4 == 2 ? "\xc3\xa3" : "x";
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << "after " << before << ": " << c.written);
      const std::string tail = "y\xc3\xa9yyyyyyyyy";
      TBcXMLDOMDocument parsed;
      parsed.LoadFromBytes("<r v=\"" + head + c.written + tail + "\">" + head + c.written + tail + "</r>");
      TBcXMLDOMElement* r = parsed.DocumentElement();
      EXPECT_EQ(A(r->GetAttribute(u"v")), head + c.value + tail);
      if (c.text == nullptr) continue;
      std::string text;
      for (TBcXMLDOMNode* k = r->FirstChild(); k; k = k->NextSibling()) text += A(k->GetNodeValue());
      EXPECT_EQ(text, head + c.text + tail);
    }
    // Markup where it cannot stand, and characters XML does not allow (U+FFFE), are refused
    // wherever they stand.
    for (const std::string& bad : {"<r v=\"" + head + "<\"/>", "<r>" + head + "]]>" + "</r>", "<r>" + head + "\x01</r>",
                                  "<r v=\"" + head + "\x01\"/>", "<r>" + head + "\xef\xbf\xbe</r>",
                                  "<r v=\"" + head + "\xef\xbf\xbe\"/>"}) {
      TBcXMLDOMDocument parsed;
      EXPECT_THROW(parsed.LoadFromBytes(bad), std::exception) << bad;
    }
  }
}

TEST_F(Dom, NamespaceDeclarationsAndLookup) {
  TBcXMLDOMElement* r = Root();
  r->SetAttributeNS(u"", u"xmlns", u"urn:default");
  r->SetAttributeNS(u"", u"xmlns:p", u"urn:p");
  EXPECT_EQ(A(r->NamespaceURI()), "urn:default");  // adopted from the default declaration
  EXPECT_EQ(A(r->GetAttributeNode(u"xmlns:")->NodeName()), "xmlns:");
  TBcXMLDOMElement* c = r->AppendChild(doc.CreateElement(u"c"));
  EXPECT_EQ(A(c->LookupNamespaceURI(u"")), "urn:default");
  EXPECT_EQ(A(c->LookupNamespaceURI(u"p")), "urn:p");
  EXPECT_EQ(A(c->LookupNamespaceURI(u"q")), "");
  EXPECT_EQ(A(c->LookupNamespaceURI(u"xml")), "http://www.w3.org/XML/1998/namespace");
  // A second default declaration on the same element updates the first.
  r->SetAttributeNS(u"http://www.w3.org/2000/xmlns/", u"xmlns", u"urn:other");
  EXPECT_EQ(r->Attributes()->Count(), 2);
  EXPECT_EQ(A(r->NamespaceURI()), "urn:other");
  // A plain "xmlns" attribute is no declaration for the look-up, and GetAttribute tells them apart.
  TBcXMLDOMElement* d = r->AppendChild(doc.CreateElement(u"d"));
  d->SetAttribute(u"xmlns", u"urn:plain");
  EXPECT_EQ(A(d->GetAttribute(u"xmlns")), "urn:plain");
  EXPECT_EQ(A(r->GetAttribute(u"xmlns")), "");
  EXPECT_EQ(A(d->LookupNamespaceURI(u"")), "urn:other");
  // The look-up goes by the whole name: a plain attribute named "xmlns:q" declares q.
  d->SetAttribute(u"xmlns:q", u"urn:q");
  EXPECT_EQ(A(d->LookupNamespaceURI(u"q")), "urn:q");
}

TEST_F(Dom, ReconciliationOnAppend) {
  TBcXMLDOMElement* r = Root();
  r->SetAttributeNS(u"", u"xmlns", u"http://www.esocial.gov.br/schema/evt");
  r->SetAttributeNS(u"", u"xmlns:ds", kDs);
  // Its own namespace under another default that has no prefix for it: keeps the empty
  // prefix and its own URI (the writer declares it).
  auto other = doc.CreateElement(u"o");
  other->SetAttributeNS(u"", u"xmlns", u"urn:o");
  auto* alone = other->AppendChild(doc.CreateElementNS(kDs, u"Signature"));
  EXPECT_TRUE(alone->Prefix().empty());
  EXPECT_EQ(alone->NamespaceURI(), kDs);
  // The same with a prefix declared for the URI above: takes that prefix.
  auto* sig = r->AppendChild(doc.CreateElementNS(kDs, u"Signature"));
  EXPECT_EQ(A(sig->Prefix()), "ds");
  // No URI, prefix declared above: takes the URI bound to the prefix.
  auto* x = r->AppendChild(doc.CreateElementNS(u"", u"ds:X"));
  EXPECT_EQ(x->NamespaceURI(), kDs);
  // No prefix, URI that is the default here: stays as it is.
  auto* y = r->AppendChild(doc.CreateElementNS(u"http://www.esocial.gov.br/schema/evt", u"y"));
  EXPECT_TRUE(y->Prefix().empty());
  // Prefix bound to something else, URI the default: the prefix goes.
  auto* z = r->AppendChild(doc.CreateElementNS(u"http://www.esocial.gov.br/schema/evt", u"ds:z"));
  EXPECT_TRUE(z->Prefix().empty());
  // URI declared with a prefix above: takes that prefix.
  auto* w = sig->AppendChild(doc.CreateElementNS(kDs, u"q:W"));
  EXPECT_EQ(A(w->Prefix()), "ds");
  // Unknown URI: keeps its prefix (the writer declares it).
  auto* u = r->AppendChild(doc.CreateElementNS(u"urn:unknown", u"u:U"));
  EXPECT_EQ(A(u->Prefix()), "u");
  EXPECT_EQ(A(u->NamespaceURI()), "urn:unknown");
  // Attributes: without URI they take the binding of their prefix; with another URI the
  // declared prefix; unprefixed ones keep theirs.
  auto e = doc.CreateElement(u"e");
  e->SetAttributeNS(u"", u"ds:a", u"1");
  e->SetAttributeNS(kDs, u"zz:b", u"2");
  e->SetAttributeNS(u"urn:n", u"c", u"3");
  auto* ep = r->AppendChild(std::move(e));
  EXPECT_EQ(ep->GetAttributeNode(u"ds:a")->NamespaceURI(), kDs);
  EXPECT_NE(ep->GetAttributeNode(u"ds:b"), nullptr);
  EXPECT_EQ(A(ep->GetAttributeNode(u"c")->NamespaceURI()), "urn:n");
  // A copy linked by CloneNode is not reconciled while it is assembled; suppressed subtrees
  // are skipped.
  auto f = doc.CreateElementNS(u"urn:f", u"ds:f");
  f->SetReconciliationSuppressed(true);
  auto* fp = r->AppendChild(std::move(f));
  EXPECT_EQ(A(fp->Prefix()), "ds");
  EXPECT_EQ(A(fp->NamespaceURI()), "urn:f");
}

TEST_F(Dom, CloneNode) {
  TBcXMLDOMElement* r = Root();
  r->SetAttributeNS(u"", u"xmlns:p", u"urn:p");
  r->SetAttribute(u"Id", u"a");
  r->GetAttributeNode(u"Id")->SetQuoteChar(u'\'');
  auto* c = r->AppendChild(doc.CreateElementNS(u"urn:p", u"p:c"));
  c->AppendChild(doc.CreateTextNode(u"t"));
  r->AppendChild(doc.CreateComment(u"k"));
  r->AppendChild(doc.CreateCDATASection(u"d"));
  r->AppendChild(doc.CreateProcessingInstruction(u"pi", u"v"));
  r->AppendChild(doc.CreateEntityReference(u"amp"));

  auto shallow = r->CloneNode(false);
  auto* se = static_cast<TBcXMLDOMElement*>(shallow.get());
  EXPECT_FALSE(se->HasChildNodes());
  EXPECT_EQ(se->Attributes()->Count(), 2);
  EXPECT_EQ(A(se->GetAttribute(u"Id")), "a");
  EXPECT_EQ(se->GetAttributeNode(u"Id")->QuoteChar(), u'\'');
  EXPECT_EQ(se->ParentNode(), nullptr);

  TBcXMLDOMDocument other;
  auto deep = r->CloneNode(true, &other);
  EXPECT_EQ(deep->OwnerDocument(), &other);
  std::vector<int> types;
  for (auto* n = deep->FirstChild(); n; n = n->NextSibling()) types.push_back(n->NodeType());
  EXPECT_EQ(types, (std::vector<int>{ntElement, ntComment, ntCDATASection, ntProcessingInstruction,
                                     ntEntityReference}));
  auto* dc = deep->FirstChild();
  EXPECT_EQ(A(dc->NodeName()), "p:c");
  EXPECT_EQ(A(dc->NamespaceURI()), "urn:p");
  EXPECT_EQ(A(dc->FirstChild()->GetNodeValue()), "t");
  EXPECT_EQ(dc->FirstChild()->OwnerDocument(), &other);
  EXPECT_EQ(A(deep->LastChild()->GetNodeValue()), "amp");
  // An attribute copied alone: deep copies its value, shallow does not.
  TBcXMLDOMAttr* id = r->GetAttributeNode(u"Id");
  EXPECT_EQ(A(id->CloneNode(true)->GetNodeValue()), "a");
  EXPECT_EQ(A(id->CloneNode(false)->GetNodeValue()), "");
  auto dt = doc.CreateDocumentType(u"root");
  dt->SetSystemId(u"sys");
  dt->Entities().push_back({u"e", u"v"});
  auto dtc = dt->CloneNode(true);
  auto* dtt = static_cast<TBcXMLDOMDocumentType*>(dtc.get());
  EXPECT_EQ(A(dtt->Name()), "root");
  EXPECT_EQ(A(dtt->SystemId()), "sys");
  EXPECT_TRUE(dtt->Entities().empty());
}

// Kinds, names, URIs, values and attributes of a subtree, in document order (a copied
// reference keeps its text, not its name).
std::string Shape(const TBcXMLDOMNode* n) {
  const std::string name = n->NodeType() == ntEntityReference ? "" : A(n->NodeName());
  std::string r = std::to_string(n->NodeType()) + "<" + name + "|" + A(n->NamespaceURI()) + "|" +
                  A(n->GetNodeValue());
  if (const TBcXMLDOMNamedNodeMap* m = n->Attributes())
    for (int i = 0; i < m->Count(); ++i) r += " @" + A(m->Item(i)->NodeName()) + "=" + A(m->Item(i)->Value());
  for (const TBcXMLDOMNode* c = n->FirstChild(); c; c = c->NextSibling()) r += Shape(c);
  return r + ">";
}

TEST_F(Dom, DeepCopyOfAParsedTreeIsTheSameTree) {
  doc.LoadFromBytes(
      "<a xmlns='urn:a' xmlns:p='urn:p' x='1'><p:b y='&amp;'>t<c/>u<![CDATA[v]]></p:b>"
      "<!--k--><d><e><f>&#65;</f></e><g/></d><?pi z?>tail</a>");
  TBcXMLDOMDocument other;
  auto copy = doc.DocumentElement()->CloneNode(true, &other);
  EXPECT_EQ(Shape(copy.get()), Shape(doc.DocumentElement()));
}

TEST_F(Dom, NodeListFilters) {
  TBcXMLDOMElement* r = Root();
  r->AppendChild(doc.CreateElementNS(u"urn:a", u"x"));
  r->AppendChild(doc.CreateElementNS(u"urn:b", u"x"));
  r->AppendChild(doc.CreateElementNS(u"urn:a", u"y"));
  r->AppendChild(doc.CreateTextNode(u"t"));
  TBcXMLDOMNodeList all(r, false);
  EXPECT_EQ(all.Count(), 4);
  TBcXMLDOMNodeList byName(r, false, u"x");
  EXPECT_EQ(byName.Count(), 2);
  TBcXMLDOMNodeList byNs(r, false, u"*", u"urn:a");
  EXPECT_EQ(byNs.Count(), 2);
  EXPECT_EQ(A(byNs.Item(1)->LocalName()), "y");
  TBcXMLDOMNodeList both(r, false, u"x", u"urn:b");
  EXPECT_EQ(both.Count(), 1);
  EXPECT_EQ(both.Item(1), nullptr);
  EXPECT_EQ(both.Item(-1), nullptr);
  // An owning list destroys its (free) node.
  auto holder = doc.CreateElement(u"h");
  holder->AppendChild(doc.CreateElement(u"k"));
  TBcXMLDOMNodeList owning(holder.release(), true);
  EXPECT_EQ(owning.Count(), 1);
}

TEST(DomCollections, NodeSet) {
  TBcXMLDOMDocument doc;
  TBcXMLNodeSet set;
  auto e = doc.CreateElement(u"e");
  EXPECT_EQ(set.Add(nullptr), -1);
  EXPECT_EQ(set.Add(e.get()), 0);
  EXPECT_EQ(set.Add(e.get()), 1);
  EXPECT_TRUE(set.Contains(e.get()));
  EXPECT_EQ(ErrorOf([&] { set.Item(set.Count()); }), "EBcXMLError: Index out of bounds (2).");
  EXPECT_EQ(ErrorOf([&] { set.Delete(-1); }), "EBcXMLError: Index out of bounds (-1).");
  set.Delete(0);
  EXPECT_EQ(set.Count(), 1);
  set.Clear();
  EXPECT_EQ(set.Count(), 0);
  // An owning set destroys what it holds (checked by the address sanitizer build).
  TBcXMLNodeSet owning(true);
  owning.Add(doc.CreateElement(u"a").release());
  owning.Add(doc.CreateTextNode(u"b").release());
  owning.Delete(1);
  EXPECT_EQ(owning.Count(), 1);
  // Nodes still linked, a node with its own child, and one node twice: each is taken out of its
  // place and destroyed once.
  TBcXMLDOMElement* root = doc.AppendChild(doc.CreateElement(u"r"));
  root->SetAttribute(u"a", u"1");
  TBcXMLDOMElement* c = root->AppendChild(doc.CreateElement(u"c"));
  TBcXMLDOMElement* g = c->AppendChild(doc.CreateElement(u"g"));
  owning.Add(g);
  owning.Add(c);
  owning.Add(c);
  owning.Add(root->GetAttributeNode(u"a"));
  owning.Clear();
  EXPECT_FALSE(root->HasChildNodes());
  EXPECT_FALSE(root->HasAttributes());
}

TEST(DomCollections, NamespaceMap) {
  TBcXMLNamespaceMap map;
  ASSERT_EQ(map.Count(), 2);
  EXPECT_EQ(A(map.Prefixes(0)), "");
  EXPECT_EQ(A(map.URIs(0)), "");
  EXPECT_EQ(A(map.Prefixes(1)), "xml");
  EXPECT_EQ(A(map.URIs(1)), "http://www.w3.org/XML/1998/namespace");
  EXPECT_EQ(ErrorOf([&] { map.AddNamespace(u"", u"urn:x"); }),
            "EBcXMLError: Cannot override default prefix");
  map.AddNamespace(u"", u"");
  map.AddNamespace(u"ds", u"urn:1");
  map.AddNamespace(u"ds", u"urn:2");
  EXPECT_EQ(map.Count(), 3);
  EXPECT_EQ(A(map.GetNamespaceURI(u"ds")), "urn:2");
  EXPECT_EQ(A(map.GetNamespaceURI(u"nope")), "");
  EXPECT_EQ(ErrorOf([&] { map.URIs(3); }), "EBcXMLError: Index out of bounds (3).");
  EXPECT_EQ(ErrorOf([&] { map.Prefixes(-1); }), "EBcXMLError: Index out of bounds (-1).");
}

TEST_F(Dom, InnerXmlAndFragments) {
  TBcXMLDOMElement* r = Root();
  r->SetAttributeNS(u"", u"xmlns:p", u"urn:p");
  r->AppendChild(doc.CreateElement(u"old"));
  r->SetInnerXML(u"<p:a x='1'>t</p:a>tail");
  ASSERT_EQ(r->ChildNodes()->Count(), 2);
  EXPECT_EQ(A(r->FirstChild()->NamespaceURI()), "urn:p");  // sees the declarations above
  EXPECT_EQ(A(r->LastChild()->GetNodeValue()), "tail");
  // A failure leaves the element as it was; positions count characters of the text.
  TBcXMLDOMNode* first = r->FirstChild();
  EXPECT_EQ(ErrorOf([&] { r->SetInnerXML(u"<a>x</b>"); }),
            "EXMLDOMSyntax: XML parse error at position 8 (0x8): "
            "TBcXMLDOMElement: closing tag name mismatch: [a] vs [b]");
  EXPECT_EQ(r->FirstChild(), first);
  EXPECT_EQ(r->ChildNodes()->Count(), 2);
  EXPECT_EQ(ErrorOf([&] { r->SetInnerXML(u"<a>"); }),
            "EXMLDOMSyntax: XML parse error at position 3 (0x3): "
            "TBcXMLDOMElement: end of input inside element [a]");
  EXPECT_EQ(r->ChildNodes()->Count(), 2);
  r->SetInnerXML(u"");
  r->SetInnerXML(u"");
  EXPECT_FALSE(r->HasChildNodes());

  auto one = doc.ElementFromXML(u"<e a='v'><f/></e>");
  ASSERT_TRUE(one);
  EXPECT_EQ(A(one->NodeName()), "e");
  EXPECT_EQ(one->ParentNode(), nullptr);
  EXPECT_EQ(doc.ElementFromXML(u"<e/><f/>"), nullptr);
  EXPECT_EQ(doc.ElementFromXML(u"text"), nullptr);
  auto list = doc.NodesFromXML(u"<e/>x<!--c-->");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->Count(), 3);
  EXPECT_EQ(doc.NodesFromXML(u""), nullptr);
}

// Parsed nodes share blocks of memory of their document; one kept past the document's end can
// still be destroyed (the block stays until its last node goes). A large document fills blocks
// of the largest size, which are kept for reuse once freed.
TEST_F(Dom, ParsedNodesKeptPastTheirDocumentCanStillBeDestroyed) {
  std::string large = "<r xmlns='urn:x'><a k='v'>t<b/></a>";
  for (int i = 0; i < 60000; ++i) large += "<c n='" + std::to_string(i) + "'>texto mais longo que sete</c>";
  large += "</r>";
  for (const std::string& bytes : {std::string("<r xmlns='urn:x'><a k='v'>t<b/></a><c>texto mais longo que sete</c></r>"), large}) {
    SCOPED_TRACE(bytes.size());
    std::unique_ptr<TBcXMLDOMNode> kept, keptLast;
    {
      TBcXMLDOMDocument parsed;
      parsed.LoadFromBytes(bytes);
      TBcXMLDOMElement* root = parsed.DocumentElement();
      kept = root->DetachChild(root->FirstChild());
      keptLast = root->DetachChild(root->LastChild());
      EXPECT_EQ(A(kept->NamespaceURI()), "urn:x");
      // Nodes of the same document removed one by one, and a reload, reuse nothing still held.
      root->RemoveAllChildren();
      parsed.LoadFromBytes("<r><a/></r>");
      EXPECT_EQ(A(parsed.DocumentElement()->FirstChild()->LocalName()), "a");
      // Documents read one after another (more large blocks than are kept for reuse).
      for (int again = 0; again < 3; ++again) {
        parsed.LoadFromBytes(bytes);
        EXPECT_EQ(A(parsed.DocumentElement()->LastChild()->LocalName()), "c");
      }
    }
    EXPECT_EQ(kept->FirstChild()->NodeType(), ntText);
    // (Names belong to the document and went with it; texts belong to their nodes.)
    EXPECT_EQ(A(std::u16string(static_cast<TBcXMLDOMText*>(keptLast->FirstChild())->Data())), "texto mais longo que sete");
    kept.reset();
    keptLast.reset();
  }
}

// The memory of freed documents that stays with the process for the next ones is bounded; while
// a hold lasts, a document read after another reuses the blocks of the first.
TEST_F(Dom, FreedNodeBlocksAreKeptOnlyUpToABound) {
  constexpr std::size_t kBound = 36u << 20;
  std::string large = "<r>";
  for (int i = 0; i < 400000; ++i) large += "<c n='" + std::to_string(i) + "'>t</c>";
  large += "</r>";
  {
    TBcXMLBlockHold hold;
    { TBcXMLDOMDocument parsed; parsed.LoadFromBytes(large); }
    const std::size_t kept = TBcXMLDOMDocument::KeptBlockBytes();
    ASSERT_GT(kept, kBound) << "the document is too small to show the bound";
    {
      TBcXMLDOMDocument again;
      again.LoadFromBytes(large);
      EXPECT_LT(TBcXMLDOMDocument::KeptBlockBytes(), kept - kBound);  // taken back for the new tree
    }
  }
  EXPECT_LE(TBcXMLDOMDocument::KeptBlockBytes(), kBound);
  for (int i = 0; i < 2; ++i) {
    { TBcXMLDOMDocument parsed; parsed.LoadFromBytes(large); }
    EXPECT_LE(TBcXMLDOMDocument::KeptBlockBytes(), kBound);
  }
  TBcXMLDOMDocument::ReleaseKeptBlocks();
  EXPECT_EQ(TBcXMLDOMDocument::KeptBlockBytes(), 0u);
}

// Large inputs have their node memory made ready on a second thread; documents read at the same
// time on several threads share it, and what is made ready but never used does not stay kept.
TEST_F(Dom, LargeDocumentsReadOnSeveralThreadsAtOnce) {
  TBcXMLDOMDocument::ReleaseKeptBlocks();
  auto make = [](int t) {
    std::string bytes = "<r t='" + std::to_string(t) + "'>";
    for (int i = 0; i < 120000; ++i) bytes += "<c n='" + std::to_string(i) + "'>t" + std::to_string(t) + "</c>";
    return bytes + "</r>";
  };
  std::vector<std::string> inputs;
  for (int t = 0; t < 4; ++t) inputs.push_back(make(t));
  ASSERT_GT(inputs[0].size(), 2u << 20) << "too small to be read with readying";
  std::vector<std::string> failures(inputs.size());
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < inputs.size(); ++t) {
    threads.emplace_back([&, t] {
      std::string text(1, 't');
      text += std::to_string(t);
      for (int round = 0; round < 3; ++round) {
        TBcXMLDOMDocument parsed;
        parsed.LoadFromBytes(inputs[t]);
        int count = 0;
        for (TBcXMLDOMNode* n = parsed.DocumentElement()->FirstChild(); n; n = n->NextSibling(), ++count) {
          auto* e = static_cast<TBcXMLDOMElement*>(n);
          if (A(e->GetAttribute(u"n")) != std::to_string(count) || A(n->FirstChild()->GetNodeValue()) != text) {
            failures[t] = "wrong element " + std::to_string(count);
            return;
          }
        }
        if (count != 120000) failures[t] = std::to_string(count) + " elements";
      }
    });
  }
  for (std::thread& t : threads) t.join();
  for (std::size_t t = 0; t < failures.size(); ++t) EXPECT_EQ(failures[t], "") << "thread " << t;
  EXPECT_LE(TBcXMLDOMDocument::KeptBlockBytes(), 36u << 20);
}

TEST_F(Dom, VeryDeepTreesAreDestroyedWithoutRecursion) {
  // Built bottom-up with reconciliation suppressed, so that building is linear.
  std::unique_ptr<TBcXMLDOMElement> top = doc.CreateElement(u"d");
  for (int i = 0; i < 200000; ++i) {
    auto parent = doc.CreateElement(u"d");
    top->SetReconciliationSuppressed(true);
    parent->AppendChild(std::move(top));
    top = std::move(parent);
  }
  TBcXMLDOMElement* linked = doc.AppendChild(std::move(top));
  // Copying walks it without recursion too.
  auto copy = linked->CloneNode(true);
  int depth = 0;
  for (const TBcXMLDOMNode* n = copy.get(); n; n = n->FirstChild()) ++depth;
  EXPECT_EQ(depth, 200001);
  copy.reset();
  doc.RemoveAllChildren();
  EXPECT_EQ(doc.DocumentElement(), nullptr);
}

}  // namespace
}  // namespace esocial::engine::testing

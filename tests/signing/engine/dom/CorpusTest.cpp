// A corpus of well-formed files: our parser must read the same elements, attributes, text,
// comments and instructions that libxml2 (xmllint's parser) reads from them. libxml2 is used
// here, in the test, as the independent reading; the engine itself never uses it.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "DomTestUtil.h"

namespace esocial::engine::testing {
namespace {

namespace fs = std::filesystem;

// One line per item, the same shape for both readings:
//   E {uri}local / N prefix=uri (declarations, by prefix) / A {uri}local=value (by uri, local)
//   T text (adjacent text, CDATA and references merged) / C comment / P target|data / /E
struct Dump {
  std::vector<std::string> lines;
  std::string pendingText;
  // Kept apart from pendingText so that an empty piece of text, such as an empty CDATA section,
  // still gives a "T " line.
  bool inText = false;
  void Text(const std::string& t) {
    pendingText += t;
    inText = true;
  }
  // Line and Str call this first, so a run of text ends only at the next item of another kind or
  // at the end of the dump.
  void Flush() {
    if (inText) lines.push_back("T " + pendingText);
    pendingText.clear();
    inText = false;
  }
  void Line(const std::string& l) {
    Flush();
    lines.push_back(l);
  }
  std::string Str() {
    Flush();
    std::string r;
    for (auto& l : lines) r += l + "\n";
    return r;
  }
};

// The order of attributes carries no meaning in XML and the two parsers may list them differently,
// so both dumps sort them. The vectors are taken by value, which leaves the caller's lists alone.
void SortedAppend(Dump& d, std::vector<std::string> ns, std::vector<std::string> attrs) {
  std::sort(ns.begin(), ns.end());
  std::sort(attrs.begin(), attrs.end());
  for (auto& l : ns) d.Line(l);
  for (auto& l : attrs) d.Line(l);
}

// --- libxml2's reading

std::string X(const xmlChar* s) { return s ? reinterpret_cast<const char*>(s) : ""; }

// Siblings are walked in the loop and children by recursion, so the stack grows only with nesting.
// For <m>a<b/>c</m> the lines are E {}m, T a, E {}b, /E, T c, /E: the lines of b keep the two
// texts apart.
void DumpXml(xmlNodePtr n, Dump& d) {
  for (; n; n = n->next) {
    switch (n->type) {
      case XML_ELEMENT_NODE: {
        d.Line("E {" + (n->ns ? X(n->ns->href) : "") + "}" + X(n->name));
        std::vector<std::string> ns, attrs;
        // libxml2 keeps namespace declarations in nsDef, outside the attribute list. A default
        // declaration has a null prefix, which X turns into an empty one.
        for (xmlNsPtr x = n->nsDef; x; x = x->next) ns.push_back("N " + X(x->prefix) + "=" + X(x->href));
        for (xmlAttrPtr a = n->properties; a; a = a->next) {
          // The string is allocated for the caller, so it is freed once X has copied it. It is
          // null for an empty value, which X also covers.
          xmlChar* v = xmlNodeListGetString(n->doc, a->children, 1);
          attrs.push_back("A {" + (a->ns ? X(a->ns->href) : "") + "}" + X(a->name) + "=" + X(v));
          xmlFree(v);
        }
        SortedAppend(d, ns, attrs);
        DumpXml(n->children, d);
        d.Line("/E");
        break;
      }
      case XML_TEXT_NODE:
      case XML_CDATA_SECTION_NODE: d.Text(X(n->content)); break;
      case XML_COMMENT_NODE: d.Line("C " + X(n->content)); break;
      case XML_PI_NODE: d.Line("P " + X(n->name) + "|" + X(n->content)); break;
      default: break;
    }
  }
}

std::string LibxmlDump(const std::string& path, std::string& error) {
  // NOENT puts the text of entities in place of their references, to match the resolved text that
  // DumpOurs adds. NONET keeps the parser off the network.
  xmlDocPtr doc = xmlReadFile(path.c_str(), nullptr, XML_PARSE_NOENT | XML_PARSE_NONET | XML_PARSE_NOCDATA);
  if (!doc) {
    error = "libxml2 refused the file";
    return "";
  }
  Dump d;
  DumpXml(doc->children, d);
  xmlFreeDoc(doc);
  return d.Str();
}

// --- our reading

void DumpOurs(const TBcXMLDOMNode* n, Dump& d) {
  for (; n; n = n->NextSibling()) {
    switch (n->NodeType()) {
      case ntElement: {
        d.Line("E {" + A(n->NamespaceURI()) + "}" + A(n->LocalName()));
        std::vector<std::string> ns, attrs;
        const TBcXMLDOMNamedNodeMap* m = n->Attributes();
        for (int i = 0; i < m->Count(); ++i) {
          const TBcXMLDOMAttr* a = m->Item(i);
          // Here declarations lie among the attributes and are sorted out to match nsDef; the
          // local name stands for the declared prefix.
          if (a->IsNamespaceDeclaration())
            ns.push_back("N " + A(a->LocalName()) + "=" + A(a->Value()));
          else
            attrs.push_back("A {" + A(a->NamespaceURI()) + "}" + A(a->LocalName()) + "=" + A(a->Value()));
        }
        SortedAppend(d, ns, attrs);
        DumpOurs(n->FirstChild(), d);
        d.Line("/E");
        break;
      }
      case ntText:
      case ntCDATASection: d.Text(A(n->GetNodeValue())); break;
      case ntEntityReference:
        d.Text(A(static_cast<const TBcXMLDOMEntityReference*>(n)->ResolvedText()));
        break;
      case ntComment: d.Line("C " + A(n->GetNodeValue())); break;
      case ntProcessingInstruction: {
        // Our instructions keep target and data together.
        const std::u16string v = n->GetNodeValue();
        // For "pi  z", t stops at 2 and s at 4, giving "P pi|z". With no data both equal the
        // length, and substr there gives an empty string.
        size_t t = 0;
        while (t < v.size() && !IsXMLSpace(v[t])) ++t;
        size_t s = t;
        while (s < v.size() && IsXMLSpace(v[s])) ++s;
        d.Line("P " + A(v.substr(0, t)) + "|" + A(v.substr(s)));
        break;
      }
      default: break;
    }
  }
}

std::string OurDump(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  TBcXMLDOMDocument doc;
  try {
    doc.LoadFromBytes(ss.str(), u"utf-8");
  } catch (const EBcException& e) {
    error = e.Message();
    return "";
  }
  Dump d;
  DumpOurs(doc.FirstChild(), d);
  return d.Str();
}

TEST(Corpus, SameContentAsLibxml2) {
  const fs::path dir = fs::path(ESOCIAL_TEST_SOURCE_DIR) / "corpus";
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().extension() == ".xml") files.push_back(entry.path());
  // The order of directory_iterator is unspecified; sorting keeps failures and printed dumps in a
  // stable order.
  std::sort(files.begin(), files.end());
  ASSERT_GE(files.size(), 10u);
  for (const auto& f : files) {
    std::string theirError, ourError;
    const std::string theirs = LibxmlDump(f.string(), theirError);
    const std::string ours = OurDump(f.string(), ourError);
    // Both errors are checked before the dumps, since two refused files would give two empty dumps
    // that compare equal.
    ASSERT_EQ(theirError, "") << f;
    ASSERT_EQ(ourError, "") << f;
    EXPECT_NE(theirs.find("E {"), std::string::npos) << f;  // a real reading, not an empty one
    EXPECT_EQ(ours, theirs) << f;
    if (getenv("ESOCIAL_DUMP_CORPUS")) std::cout << f << "\n" << ours;
  }
}

}  // namespace
}  // namespace esocial::engine::testing

// Documents made to exhaust memory, time or stack, or to be written in a form that does not read
// back: each ends quickly with the right result or an error that says what was refused. The
// replayed fuzz corpus (tests/fuzz) holds the same inputs and more; these pin the answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BcXMLDOM.h"
#include "XmlErrors.h"
#include "XmlLimits.h"
#include "XmlWriter.h"
#include "tests/support/SmallStack.h"

using namespace esocial::engine;

namespace {

std::string Repeat(const std::string& s, size_t n) {
  std::string r;
  r.reserve(s.size() * n);
  for (size_t i = 0; i < n; ++i) r += s;
  return r;
}

// An entity of 900,000 characters made of nested ones.
const std::string kBigEntity = "<!DOCTYPE r [<!ENTITY a \"" + std::string(100, 'x') + "\"><!ENTITY b \"" +
                               Repeat("&a;", 100) + "\"><!ENTITY c \"" + Repeat("&b;", 90) + "\">]>";

std::string LoadError(const std::string& bytes) {
  TBcXMLDOMDocument doc;
  try {
    doc.LoadFromBytes(bytes);
  } catch (const EBcXMLError& e) {
    return e.Message();
  }
  return "";
}

std::string Save(TBcXMLDOMDocument& doc, TBcXMLCanonicalizationMethod mode, const std::u16string& encoding) {
  TBcMemoryStream out;
  SaveToStream(&doc, out, mode, encoding);
  return out.Data();
}

struct ReadCase {
  const char* what;
  std::string input;
  const char* error;  // part of the message; empty: the document is read
};

TEST(HostileInput, ReadingEndsWithTheDocumentOrAClearError) {
  std::string deepest = Repeat("<d>", kMaxElementDepth) + Repeat("</d>", kMaxElementDepth);
  std::string chain = "<!DOCTYPE r [";
  for (int i = 0; i < 60; ++i) chain += "<!ENTITY e" + std::to_string(i) + " \"&e" + std::to_string(i + 1) + ";\">";
  chain += "<!ENTITY e60 \"end\">]><r>&e0;</r>";
  // The same attribute in a document large enough for the ratio budget: the attribute's own
  // bound stops it.
  const std::string padding = "<!--" + std::string(400000, ' ') + "-->";
  // Parameter entities that each refer to the next one twice, 30 deep, and entities whose text
  // is markup doing the same in content.
  std::string doubling = "<!DOCTYPE r [<!ENTITY % p30 \"<!-- x -->\">";
  std::string markup = "<!DOCTYPE r [<!ENTITY m30 \"<x/>\">";
  for (int i = 29; i >= 0; --i) {
    const std::string next = std::to_string(i + 1);
    doubling += "<!ENTITY % p" + std::to_string(i) + " \"&#37;p" + next + ";&#37;p" + next + ";\">";
    markup += "<!ENTITY m" + std::to_string(i) + " \"<y>&m" + next + ";&m" + next + ";</y>\">";
  }
  doubling += "%p0;]><r/>";
  markup += "]><r>&m0;</r>";
  const std::vector<ReadCase> cases = {
      {"one big entity used 2,000 times", kBigEntity + "<r>" + Repeat("&c;", 2000) + "</r>",
       "entity references expand beyond the limit for this document"},
      {"the same in an attribute", kBigEntity + "<r v=\"" + Repeat("&c;", 2000) + "\"/>",
       "entity references expand beyond the limit for this document"},
      {"an attribute past its own bound", kBigEntity + padding + "<r v=\"" + Repeat("&c;", 2) + "\"/>",
       "attribute value too large after entity expansion"},
      {"the big entity once", kBigEntity + "<r>&c;</r>", ""},
      {"parameter entities doubling 30 times", doubling, "entity references expand beyond the limit for this document"},
      {"entities of markup doubling 30 times", markup, "entity references expand beyond the limit for this document"},
      // Every reference costs something of its own, even to an empty entity: it is a node.
      {"200,000 references to an empty entity", "<!DOCTYPE r [<!ENTITY e \"\">]><r>" + Repeat("&e;", 200000) + "</r>",
       "entity references expand beyond the limit for this document"},
      {"40,000 references to an empty entity", "<!DOCTYPE r [<!ENTITY e \"\">]><r>" + Repeat("&e;", 40000) + "</r>", ""},
      {"entities nested 60 deep", chain, "entities nested too deeply"},
      {"as deep as the limit", deepest, ""},
      {"one level deeper", "<x>" + deepest + "</x>", "elements nested too deeply"},
      {"empty prefix on an attribute", "<a :v=\"1\" v=\"2\"/>", "empty prefix or local part [:v]"},
      {"empty prefix on an element", "<:b/>", "empty prefix or local part [:b]"},
      {"empty local part", "<b:/>", "empty prefix or local part [b:]"},
      {"empty prefix in an attribute default",
       "<!DOCTYPE a [<!ATTLIST a :k CDATA \"1\">]><a/>", "empty prefix or local part [:k]"},
      {"empty version", "<?xml version=\"\"?><r/>", "unsupported XML version \"\""},
      {"no version of XML", "<?xml version=\"banana\"?><r/>", "unsupported XML version \"banana\""},
      {"a later 1.x version", "<?xml version=\"1.1\"?><r/>", ""},
      {"a UTF-16 byte-order mark alone", "\xFF\xFE", "element expected"},
      {"UTF-7 whose last bytes close a run", "<?xml version=\"1.0\" encoding=\"utf-7\"?><r>x</r>+AAo-", ""},
  };
  for (const ReadCase& c : cases) {
    const std::string error = LoadError(c.input);
    if (*c.error == 0)
      EXPECT_EQ(error, "") << c.what;
    else
      EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
  }
}

TEST(HostileInput, WritingStaysWithinTheBudgetOfTheInput) {
  // Read within the budget, but every element gets the big default in the canonical form.
  TBcXMLDOMDocument doc;
  doc.LoadFromBytes(kBigEntity.substr(0, kBigEntity.size() - 2) + "<!ATTLIST i v CDATA \"&c;\">]><r>" +
                    Repeat("<i/>", 2000) + "</r>");
  try {
    (void)Save(doc, xcmCanon, u"utf-8");
    ADD_FAILURE() << "written whole";
  } catch (const EBcXMLError& e) {
    EXPECT_NE(e.Message().find("expand beyond the limit"), std::string::npos) << e.Message();
  }
  // The plain form keeps the default once, in the internal subset.
  EXPECT_LT(Save(doc, xcmNone, u"utf-8").size(), size_t{2} << 20);
}

TEST(HostileInput, WhatIsReadInUtf7IsWrittenInUtf7AndReadsBack) {
  TBcXMLDOMDocument doc;
  doc.LoadFromBytes("<?xml version=\"1.0\" encoding=\"utf-7\"?><r a=\"1\" b=\"+AOk-\">Jo+AOM-o +2D3eAA- &amp; x</r>");
  const std::string canonical = Save(doc, xcmCanon, u"utf-8");
  const std::string utf7 = Save(doc, xcmNone, doc.Encoding());
  TBcXMLDOMDocument again;
  again.LoadFromBytes(utf7);
  EXPECT_EQ(Save(again, xcmCanon, u"utf-8"), canonical) << utf7;
  EXPECT_EQ(utf7.rfind("<?xml version=\"1.0\" encoding=\"", 0), 0u) << utf7;
}

TEST(HostileInput, ExclusiveFormOfAWholeDocumentDropsUnusedDeclarations) {
  TBcXMLDOMDocument doc;
  doc.LoadFromBytes("<r xmlns:u=\"urn:unused\" xmlns=\"urn:r\"><c/></r>");
  const std::string exclusive = Save(doc, xcmExclCanon, u"utf-8");
  EXPECT_EQ(exclusive.find("urn:unused"), std::string::npos) << exclusive;
  EXPECT_NE(Save(doc, xcmCanon, u"utf-8").find("urn:unused"), std::string::npos);
}

// A deep document written in every form on a 256 KB stack (threads of host programs are often
// that small): the walks keep their stacks on the heap.
TEST(HostileInput, DeepDocumentsAreWrittenOnASmallStack) {
  std::vector<std::string> results;
  const bool ran = esocial::testsupport::RunOnSmallStack([&] {
    std::string deep;
    for (size_t i = 0; i < kMaxElementDepth; ++i) {
      const std::string p = std::string("p").append(std::to_string(i % 5));
      deep += "<" + p + ":d xmlns:" + p + "=\"urn:" + std::to_string(i) + "\" a=\"1\">";
    }
    for (size_t i = kMaxElementDepth; i-- > 0;) deep += "</p" + std::to_string(i % 5) + ":d>";
    try {
      TBcXMLDOMDocument doc;
      doc.LoadFromBytes(deep);
      for (TBcXMLCanonicalizationMethod m : {xcmNone, xcmCanon, xcmCanonComment, xcmExclCanon, xcmExclCanonComment})
        results.push_back(Save(doc, m, u"utf-8"));
      TBcXMLDOMNode* inner = doc.DocumentElement();
      while (inner->FirstChild()) inner = inner->FirstChild();
      results.push_back(std::to_string(GetXML(inner->ParentNode(), xcmCanon).size()));
    } catch (const EBcXMLError& e) {
      results.push_back("error: " + e.Message());
    }
  });
  ASSERT_TRUE(ran);
  ASSERT_EQ(results.size(), 6u);
  for (const std::string& r : results) EXPECT_EQ(r.rfind("error", 0), std::string::npos) << r;
}

}  // namespace

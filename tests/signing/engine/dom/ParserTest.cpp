// The parser: grammar (well-formed and malformed inputs with their messages and positions),
// encodings, references, CDATA, the document type, and the strict rules (every error fatal,
// normalisation always on, nothing fetched, unknown encodings refused).
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <chrono>
#include <thread>

#include "ByteRelay.h"
#include "DomTestUtil.h"
#include "XmlLimits.h"

namespace esocial::engine::testing {
namespace {

// Each call parses into a document of its own, so one input cannot affect the next. Only engine
// errors become text, and an empty result means the bytes loaded. The bytes travel as a
// std::string because the UTF-16 and UTF-32 inputs contain zero bytes, at which a C string would
// end.
std::string LoadError(const std::string& bytes, const std::u16string& encoding = u"utf-8") {
  TBcXMLDOMDocument doc;
  return ErrorOf([&] { doc.LoadFromBytes(bytes, encoding, false); });
}

// Builds the exact text ErrorOf returns for a syntax error, so a comparison checks class, position
// and message together. The position appears in decimal and in hex: 16 gives "position 16 (0x10)".
std::string P(int pos, const std::string& msg) {
  char buf[64];
  // The fixed part takes 50 characters, which leaves 13 for the decimal and hex digits together.
  // The largest position expected below, 320007 (0x4E207), needs 11. A longer number would be cut
  // by snprintf, and the expected text would then no longer match.
  std::snprintf(buf, sizeof buf, "EXMLDOMSyntax: XML parse error at position %d (0x%X): ", pos, pos);
  return buf + msg;
}

// Text content of a node: text and CDATA as they are, references resolved.
std::string Content(const TBcXMLDOMNode* n) {
  // Collects UTF-16 and converts once at the end; a child element's UTF-8 result goes back through
  // U before it is appended. Comments and instructions add nothing, so two trees that differ only
  // in those give the same content.
  std::u16string r;
  for (const TBcXMLDOMNode* c = n->FirstChild(); c; c = c->NextSibling()) {
    // References are nodes of their own in this tree, not merged into the text beside them. Their
    // stored value is the name or number as written, so the characters they stand for have to come
    // from ResolvedText.
    if (c->NodeType() == ntEntityReference)
      r += static_cast<const TBcXMLDOMEntityReference*>(c)->ResolvedText();
    else if (c->NodeType() == ntText || c->NodeType() == ntCDATASection)
      r += c->GetNodeValue();
    else if (c->NodeType() == ntElement)
      r += U(Content(c));
  }
  return A(r);
}

// libxml2's verdict on the same bytes (well-formed, namespaces included), as an independent check.
bool LibxmlAccepts(const std::string& bytes) {
  // An explicit context is used because the verdict needs its flags: a namespace error clears
  // nsWellFormed while the document itself may still be returned as well-formed. xmlReadMemory
  // would hide that difference.
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  xmlDocPtr doc = xmlCtxtReadMemory(ctxt, bytes.data(), static_cast<int>(bytes.size()), "in.xml", nullptr,
                                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  // The flags belong to the context, so they are read before it is freed. The document is freed
  // separately, since xmlFreeParserCtxt does not release it.
  const bool ok = doc && ctxt->wellFormed && ctxt->nsWellFormed;
  if (doc) xmlFreeDoc(doc);
  xmlFreeParserCtxt(ctxt);
  return ok;
}

// The input is a C string, so these tables cannot carry an embedded zero byte; tests with wide
// encodings use std::string tables instead. The error is a std::string because P builds it when
// the table is set up.
struct GrammarCase {
  const char* input;
  std::string error;  // empty: loads
};

TEST(ParserGrammar, WellFormedInputsLoad) {
  // The spread covers both quote kinds, blanks around "=" and before ">", every declaration form
  // of the internal subset, and names with dots, dashes and a character past ASCII. The last entry
  // is one document built from several adjoining literals.
  const char* inputs[] = {
      "<a/>",
      "<a></a>",
      "<a  x = '1'\ty=\"2\"\n/>",
      "<a></a   >",
      "<?xml version=\"1.0\"?><a/>",
      "<?xml version='1.0' encoding='UTF-8' standalone='yes'?>\n<a/>\n",
      "<?xml version=\"1.0\" standalone=\"no\" ?><a/>",
      "<?xml-stylesheet href='s.xsl'?><a/>",
      "<!-- c --><?pi x?><a/><!-- after --><?pi y?>",
      "<a><![CDATA[<x>&amp;]]></a>",
      "<a>&lt;&gt;&amp;&apos;&quot;&#65;&#x41;&#x1F600;</a>",
      "<p:a xmlns:p='urn:p'><p:b p:c='1'/></p:a>",
      "<a xmlns='urn:d'><b xmlns=''/></a>",
      "<_a-b.c:d\xC3\xA9 xmlns:_a-b.c='urn:x'/>",
      "<!DOCTYPE a><a/>",
      "<!DOCTYPE a SYSTEM 'a.dtd'><a/>",
      "<!DOCTYPE a PUBLIC '-//X//Y' \"a.dtd\"><a/>",
      "<!DOCTYPE a [ <!ELEMENT a (b|c)*> <!ELEMENT b EMPTY> <!ELEMENT c ANY>"
      " <!ELEMENT d (#PCDATA)> <!ELEMENT e (#PCDATA|b|c)*> <!ELEMENT f (b,(c|d)+,e?)>"
      " <!ATTLIST a x CDATA #IMPLIED y ID #REQUIRED z (p|q) 'p' w NOTATION (n) #IMPLIED>"
      " <!NOTATION n SYSTEM 'n'> <!NOTATION m PUBLIC 'm'> <!-- c --> <?pi?>"
      " <!ENTITY e 'v'> <!ENTITY % pe 'x'> ] ><a y='1'>&e;</a>",
  };
  // Two checks per input: this parser must raise nothing, and libxml2 must agree that the input is
  // well-formed. The second guards the table itself, since a wrong entry would otherwise only
  // prove that the parser is too lenient.
  for (const char* in : inputs) {
    EXPECT_EQ(LoadError(in), "") << in;
    EXPECT_TRUE(LibxmlAccepts(in)) << in;
  }
}

TEST(ParserGrammar, MalformedInputsAndTheirPositions) {
  // Positions say how far the parser had read when it noticed the error, which need not be where
  // the culprit starts. In "<a></b>" the mismatch is reported at 7, once the whole end tag is in;
  // in "<a x='<'/>" the "<" is the seventh byte and is reported right there. A change that reads
  // further ahead or checks earlier moves these numbers even if the verdict stays the same.
  const GrammarCase cases[] = {
      // The document level.
      {"", P(0, "TBcXMLDOMDocument: element expected")},
      {"  \n", P(3, "TBcXMLDOMDocument: element expected")},
      {"<r/>x", P(5, "TBcXMLDOMDocument: element expected")},
      {"<r/><r/>", P(5, "TBcXMLDOMDocument: more than one document element")},
      {"<!DOCTYPE a><!DOCTYPE a><a/>", P(13, "TBcXMLDOMDocument: duplicate DTD")},
      {"<!DOCTYPE><a/>", P(10, "TBcXMLDOMDocument: DTD parsing error")},
      {"<a/><!DOCTYPE a>", P(5, "TBcXMLDOMDocument: DTD after the document element")},
      {"< a/>", P(1, "TBcXMLDOMDocument: parsing error")},
      // The declaration.
      {"<?xml version='1.0'?><?xml version='1.0'?><a/>", P(43, "you can't use \"<?xml\" here")},
      {" <?xml version='1.0'?><a/>", P(23, "you can't use \"<?xml\" here")},
      {"<?xml encoding='UTF-8'?><a/>", P(7, "got unexpected string instead of 'version'")},
      {"<?xml version '1.0'?><a/>", P(15, "ParseStartUp: \"=\" expected")},
      {"<?xml version=1.0?><a/>", P(15, "ParseStartUp: quote expected")},
      {"<?xml version='1.0\"?><a/>", P(19, "got unexpected string instead of '''")},
      {"<?xml version='1.0' encoding='8bit'?><a/>", P(31, "ParseStartUp: expected letter (A-Z,a-z)")},
      {"<?xml version='1.0' standalone='maybe'?><a/>",
       P(33, "'yes' or 'no' expected")},
      {"<?xml version=\"1.0\" standalone=\"maybe\"?><a/>",
       P(33, "\"yes\" or \"no\" expected")},
      {"<?xml version='1.0'encoding='UTF-8'?><a/>", P(20, "got unexpected string instead of '?>'")},
      {"<?xml version='1.0' encoding='no-such-set'?><a/>",
       P(43, "ParseStartUp: unknown encoding \"no-such-set\"")},
      // Elements.
      {"<a></b>", P(7, "TBcXMLDOMElement: closing tag name mismatch: [a] vs [b]")},
      {"<a><b></a>", P(10, "TBcXMLDOMElement: closing tag name mismatch: [b] vs [a]")},
      // An end tag must name its element whole: no more, no less, the prefix included.
      {"<ab></a>", P(8, "TBcXMLDOMElement: closing tag name mismatch: [ab] vs [a]")},
      {"<a></ab>", P(8, "TBcXMLDOMElement: closing tag name mismatch: [a] vs [ab]")},
      {"<a></a.b>", P(9, "TBcXMLDOMElement: closing tag name mismatch: [a] vs [a.b]")},
      {"<p:a xmlns:p='u'></q:a>", P(23, "TBcXMLDOMElement: closing tag name mismatch: [p:a] vs [q:a]")},
      {"<p:a xmlns:p='u'></a>", P(21, "TBcXMLDOMElement: closing tag name mismatch: [p:a] vs [a]")},
      {"<p:a xmlns:p='u'></p:ab>", P(24, "TBcXMLDOMElement: closing tag name mismatch: [p:a] vs [p:ab]")},
      {"<a></a", P(6, "TBcXMLDOMElement: \">\" expected")},
      {"<a></", P(5, "TBcXMLDOMElement: end-tag name expected")},
      {"<a></a x>", P(8, "TBcXMLDOMElement: \">\" expected")},
      {"<a>", P(3, "TBcXMLDOMElement: end of input inside element [a]")},
      {"<a><b>", P(6, "TBcXMLDOMElement: end of input inside element [b]")},
      {"<a></>", P(6, "TBcXMLDOMElement: end-tag name expected")},
      {"<a><b></></a>", P(9, "TBcXMLDOMElement: end-tag name expected")},
      {"<a>< b/></a>", P(4, "TBcXMLDOMElement: name expected")},
      {"<a><!x></a>", P(4, "TBcXMLDOMElement: name expected")},
      {"<a x='1'y='2'/>", P(9, "TBcXMLDOMElement: white space expected before an attribute")},
      {"<a =''/>", P(4, "TBcXMLDOMElement: name expected")},
      {"<1a/>", P(1, "TBcXMLDOMDocument: parsing error")},
      {"<a>]]></a>", P(4, "TBcXMLDOMElement: \"]]>\" in character data")},
      {"<a>\x01</a>", P(4, "character U+0001 is not allowed in XML")},
      // Attributes.
      {"<a x/>", P(5, "TBcXMLDOMAttr: missing '='")},
      {"<a x=1/>", P(6, "TBcXMLDOMAttr: quotes expected")},
      {"<a x='1' x='2'/>", P(11, "TBcXMLDOMAttr: duplicate attribute [x]")},
      {"<a xmlns:p='u' xmlns:q='u' p:x='1' q:x='2'/>", P(44, "TBcXMLDOMAttr: duplicate attribute [q:x]")},
      {"<a x='<'/>", P(7, "TBcXMLDOMAttr: '<' in an attribute value")},
      {"<a x='1", P(7, "TBcXMLDOMAttr: end of input inside an attribute value")},
      // References.
      {"<a>&#;</a>", P(6, "TBcXMLDOMElement: entity is empty")},
      {"<a>&#x;</a>", P(7, "TBcXMLDOMElement: entity is empty")},
      {"<a>&#X41;</a>", P(6, "TBcXMLDOMElement: entity is empty")},
      {"<a>&;</a>", P(5, "TBcXMLDOMElement: entity name expected")},
      {"<a>&amp</a>", P(8, "got unexpected string instead of ';'")},
      {"<a>&nbsp;</a>", P(10, "TBcXMLDOMElement: undeclared entity [nbsp]")},
      {"<a x='&foo;'/>", P(12, "TBcXMLDOMElement: undeclared entity [foo]")},
      {"<a>&#0;</a>", P(8, "TBcXMLDOMElement: character reference to a character XML does not allow")},
      {"<a>&#xD800;</a>",
       P(12, "TBcXMLDOMElement: character reference to a character XML does not allow")},
      {"<a>&#x110000;</a>",
       P(14, "TBcXMLDOMElement: character reference to a character XML does not allow")},
      {"<a>&#99999999999999999999;</a>",
       P(27, "TBcXMLDOMElement: character reference to a character XML does not allow")},
      {"<!DOCTYPE a [<!ENTITY e '&e;'>]><a>&e;</a>", P(39, "TBcXMLDOMElement: recursive entity [e]")},
      {"<!DOCTYPE a [<!ENTITY e '&f;'>]><a>&e;</a>", P(39, "TBcXMLDOMElement: undeclared entity [f]")},
      // CDATA, comments, instructions.
      {"<a><![CDATA[x</a>", P(17, "TBcXMLDOMCDATASection: end of input inside a CDATA section")},
      {"<a><!-- x -- y --></a>", P(12, "TBcXMLDOMComment: \"--\" inside a comment")},
      {"<a><!-- x ---></a>", P(12, "TBcXMLDOMComment: \"--\" inside a comment")},
      {"<a><!-- x", P(9, "TBcXMLDOMComment: end of input inside a comment")},
      {"<a><?pi x</a>", P(13, "TBcXMLDOMProcessingInstruction: end of input inside an instruction")},
      {"<a><?" "?></a>", P(6, "TBcXMLDOMProcessingInstruction: target name expected")},
      {"<a><?xml version='1.0'?></a>", P(25, "you can't use \"<?xml\" here")},
      // The document type.
      {"<!DOCTYPE a x><a/>", P(13, "TBcXMLDOMDocumentType: invalid DTD signature [1]")},
      {"<!DOCTYPE a [", P(13, "TBcXMLDOMDocumentType: premature end of stream")},
      {"<!DOCTYPE a [ x ]><a/>", P(15, "TBcXMLDOMDocumentType: invalid DTD node")},
      {"<!DOCTYPE a [ %pe; ]><a/>", P(19, "TBcXMLDOMDocumentType: undeclared parameter entity [pe]")},
      {"<!DOCTYPE a [<!ENTITY 'v'>]><a/>", P(23, "TBcXMLDOMDocumentType: entity name expected")},
      {"<!DOCTYPE a [<!ENTITY e SYSTEM 'file:///etc/passwd'>]><a>&e;</a>",
       P(61, "TBcXMLDOMElement: outside entity [e] is never read")},
      {"<!DOCTYPE a [<!ENTITY e 'v", P(26, "' missed")},
      {"<!DOCTYPE a [<!ELEMENT (b)>]><a/>", P(24, "TBcXMLDOMDocumentType: element name omitted")},
      {"<!DOCTYPE a [<!ELEMENT a b>]><a/>", P(26, "Invalid content model")},
      {"<!DOCTYPE a [<!ELEMENT a (#PCDATA b)*>]><a/>", P(35, "TBcXMLDOMDocumentType: '|' expected")},
      {"<!DOCTYPE a [<!ELEMENT a (b;c)>]><a/>",
       P(28, "TBcXMLDOMDocumentType: \"|\" or \",\" expected")},
      {"<!DOCTYPE a [<!ELEMENT a (b,c|d)>]><a/>", P(30, "got unexpected string instead of ','")},
      {"<!DOCTYPE a [<!ELEMENT a (b,)>]><a/>", P(29, "TBcXMLDOMDocumentType: name omitted")},
      {"<!DOCTYPE a [<!NOTATION 'x'>]><a/>", P(25, "TBcXMLDOMDocumentType: notation name expected")},
      {"<!DOCTYPE a [<!NOTATION n x>]><a/>",
       P(27, "TBcXMLDOMDocumentType: external or public ID expected")},
      {"<!DOCTYPE a [<!ATTLIST 'a'>]><a/>", P(24, "TBcXMLDOMDocumentType: element name missed")},
      {"<!DOCTYPE a [<!ATTLIST a 'x'>]><a/>", P(26, "TBcXMLDOMDocumentType: attribute name missed")},
      {"<!DOCTYPE a [<!ATTLIST a x FOO #IMPLIED>]><a/>",
       P(28, "TBcXMLDOMDocumentType: invalid tokenized type")},
      {"<!DOCTYPE a [<!ATTLIST a x IDS #IMPLIED>]><a/>",
       P(28, "TBcXMLDOMDocumentType: invalid tokenized type")},
      {"<!DOCTYPE a [<!ATTLIST a x (p|) #IMPLIED>]><a/>", P(31, "TBcXMLDOMDocumentType: name missed")},
      {"<!DOCTYPE a PUBLIC 'a\"b' 's'><a/>", P(22, "' missed")},
      {"<!DOCTYPE a [<!ATTLIST a x CDATA 'v", P(35, "' missed")},
      {"<!DOCTYPE a [<!ATTLIST a x CDATA v>]><a/>", P(34, "quotes missed")},
      {"<!DOCTYPE a [<!ATTLIST a x CDATA '<'>]><a/>", P(35, "TBcXMLDOMAttr: '<' in an attribute value")},
  };
  // Inputs XML itself allows but this parser refuses on purpose (external entities are never
  // read); every other case libxml2 refuses as well.
  const std::set<std::string> refusedOnlyHere = {
      "<!DOCTYPE a [<!ENTITY e SYSTEM 'file:///etc/passwd'>]><a>&e;</a>",
  };
  // The exact message is compared first, then libxml2 must refuse the same bytes. The exception
  // set is keyed by the full input text, so editing such an input in the table means editing it in
  // the set as well.
  for (const auto& c : cases) {
    EXPECT_EQ(LoadError(c.input), c.error) << c.input;
    if (!refusedOnlyHere.count(c.input)) {
      EXPECT_FALSE(LibxmlAccepts(c.input)) << c.input;
    }
  }
}

TEST(ParserGrammar, NamespaceRules) {
  // Prefixes are judged once the whole start tag is known, because a declaration may follow the
  // name that uses it. "<a p:x='1'/>" is therefore reported at 12, its full length. In "<a><b
  // xmlns:p='u'/><p:c/></a>" the tag of p:c ends at byte 25 and the error is given at 26; the
  // declaration on b ended with b, so it does not help its sibling.
  const GrammarCase cases[] = {
      // Prefixes that nothing declares.
      {"<p:a/>", P(6, "TBcXMLDOMElement: namespace prefix [p] is not declared")},
      {"<a p:x='1'/>", P(12, "TBcXMLDOMAttr: namespace prefix [p] is not declared")},
      {"<a><b xmlns:p='u'/><p:c/></a>", P(26, "TBcXMLDOMElement: namespace prefix [p] is not declared")},
      {"<xmlns:a/>", P(10, "TBcXMLDOMElement: prefix [xmlns] is reserved for declarations")},
      // An attribute given by default needs its prefix bound as a written one does.
      {"<!DOCTYPE a [<!ATTLIST a p:z CDATA '1'>]><a/>",
       P(45, "TBcXMLDOMAttr: namespace prefix [p] of the default attribute [p:z] is not declared")},
      {"<!DOCTYPE r [<!ATTLIST a p:z CDATA '1'>]><r><b xmlns:p='u'/><a/></r>",
       P(65, "TBcXMLDOMAttr: namespace prefix [p] of the default attribute [p:z] is not declared")},
      {"<!DOCTYPE a [<!ATTLIST a p:z CDATA '1'>]><a xmlns:p='u'/>", ""},
      {"<!DOCTYPE r [<!ATTLIST a p:z CDATA '1' xml:space CDATA 'preserve'>]><r xmlns:p='u'><a/></r>", ""},
      // Declarations.
      {"<a xmlns:=''/>", P(13, "TBcXMLDOMAttr: namespace declaration [xmlns:] names no prefix")},
      {"<a xmlns:='u'/>", P(14, "TBcXMLDOMAttr: namespace declaration [xmlns:] names no prefix")},
      {"<a xmlns:p=''/>", P(14, "TBcXMLDOMAttr: namespace prefix [p] cannot be bound to an empty name")},
      {"<a xmlns:xml='u'/>",
       P(17, "TBcXMLDOMAttr: prefix [xml] can only be bound to http://www.w3.org/XML/1998/namespace")},
      {"<a xmlns:xmlns='u'/>", P(19, "TBcXMLDOMAttr: prefix [xmlns] cannot be declared")},
      {"<a xmlns:xmlns='http://www.w3.org/2000/xmlns/'/>", P(47, "TBcXMLDOMAttr: prefix [xmlns] cannot be declared")},
      {"<a xmlns:p='http://www.w3.org/XML/1998/namespace'/>",
       P(50, "TBcXMLDOMAttr: namespace [http://www.w3.org/XML/1998/namespace] is reserved")},
      {"<a xmlns='http://www.w3.org/XML/1998/namespace'/>",
       P(48, "TBcXMLDOMAttr: namespace [http://www.w3.org/XML/1998/namespace] is reserved")},
      {"<a xmlns:p='http://www.w3.org/2000/xmlns/'/>",
       P(43, "TBcXMLDOMAttr: namespace [http://www.w3.org/2000/xmlns/] is reserved")},
      {"<a xmlns='http://www.w3.org/2000/xmlns/'/>",
       P(41, "TBcXMLDOMAttr: namespace [http://www.w3.org/2000/xmlns/] is reserved")},
      // What the rules allow.
      {"<a xmlns:xml='http://www.w3.org/XML/1998/namespace' xml:lang='pt'/>", ""},
      {"<p:a xmlns:p='u'><p:b p:c='1'/></p:a>", ""},
      {"<a xmlns='u'><b xmlns=''/></a>", ""},
  };
  // The table mixes accepted and refused inputs, and libxml2's verdict must equal ours in both
  // directions. An empty error is what marks an input as accepted.
  for (const auto& c : cases) {
    EXPECT_EQ(LoadError(c.input), c.error) << c.input;
    EXPECT_EQ(LibxmlAccepts(c.input), c.error.empty()) << c.input;
  }
}

TEST(ParserGrammar, OutsideEntitiesAreDeclaredButNeverReadAndDeclarationsNeedTheirBlanks) {
  // A declaration and a use are judged apart: declaring an outside entity loads, and the error
  // comes only at the reference. The first declaration binds here too, so "e SYSTEM 'e.xml'"
  // followed by "e 'v'" still makes &e; an outside entity. The entries about blanks each leave out
  // one required space and expect the position where it was missed.
  const GrammarCase cases[] = {
      // Declaring an outside or unparsed entity is harmless.
      {"<!DOCTYPE a [<!ENTITY e SYSTEM 'e.xml'>]><a/>", ""},
      {"<!DOCTYPE a [<!ENTITY e PUBLIC '-//X//E' \"e.xml\">]><a/>", ""},
      {"<!DOCTYPE a [<!NOTATION n SYSTEM 'n'><!ENTITY i SYSTEM 'i.png' NDATA n>]><a/>", ""},
      {"<!DOCTYPE a [<!ENTITY % p SYSTEM 'p.dtd'>]><a/>", ""},
      {"<!DOCTYPE a [<!ENTITY e SYSTEM 'e.xml'><!ENTITY e 'v'>]><a/>", ""},
      {"<!DOCTYPE a [<!ENTITY e SYSTEM 'e.xml' >]><a>&amp;</a>", ""},
      // Referring to one is refused (nothing is fetched).
      {"<!DOCTYPE a [<!ENTITY e SYSTEM 'e.xml'>]><a>&e;</a>",
       P(48, "TBcXMLDOMElement: outside entity [e] is never read")},
      {"<!DOCTYPE a [<!NOTATION n SYSTEM 'n'><!ENTITY i SYSTEM 'i.png' NDATA n>]><a>&i;</a>",
       P(80, "TBcXMLDOMElement: outside entity [i] is never read")},
      {"<!DOCTYPE a [<!ENTITY e SYSTEM 'e.xml'><!ENTITY f 'x&e;'>]><a>&f;</a>",
       P(66, "TBcXMLDOMElement: outside entity [e] is never read")},
      {"<!DOCTYPE a [<!ENTITY e SYSTEM 'e.xml'><!ENTITY e 'v'>]><a>&e;</a>",
       P(63, "TBcXMLDOMElement: outside entity [e] is never read")},
      {"<!DOCTYPE a [<!ENTITY e SYSTEM 'e.xml'>]><a v='&e;'/>",
       P(51, "TBcXMLDOMElement: outside entity [e] is never read")},
      // Blanks that the declarations require.
      {"<!DOCTYPE a [<!ENTITY% e 'v'>]><a/>", P(22, "TBcXMLDOMDocumentType: white space expected")},
      {"<!DOCTYPE a [<!ENTITY %e 'v'>]><a/>", P(24, "TBcXMLDOMDocumentType: white space expected")},
      {"<!DOCTYPE a [<!ENTITY e'v'>]><a/>", P(24, "TBcXMLDOMDocumentType: white space expected")},
      {"<!DOCTYPE a [<!ENTITY e SYSTEM'e.xml'>]><a/>", P(31, "TBcXMLDOMDocumentType: white space expected")},
      {"<!DOCTYPE a [<!ENTITY e SYSTEM 'e.xml'NDATA n>]><a/>", P(39, "TBcXMLDOMDocumentType: white space expected")},
      {"<!DOCTYPE a [<!ENTITY e PUBLIC 'p''e.xml'>]><a/>", P(35, "TBcXMLDOMDocumentType: white space expected")},
      {"<!DOCTYPE a [<!ATTLIST doc a CDATA#IMPLIED>]><doc/>", P(35, "TBcXMLDOMDocumentType: white space expected")},
      {"<!DOCTYPE a [<!ATTLIST doc aCDATA #IMPLIED>]><doc/>", P(35, "TBcXMLDOMDocumentType: invalid tokenized type")},
      {"<!DOCTYPE a [<!ATTLIST doc a CDATA #IMPLIEDb CDATA #IMPLIED>]><doc/>",
       P(45, "TBcXMLDOMDocumentType: white space expected")},
      {"<!DOCTYPE a [<!ATTLIST doc a CDATA #FIXED'v'>]><doc/>", P(42, "TBcXMLDOMDocumentType: white space expected")},
      {"<!DOCTYPE a [<!ELEMENT a(b)>]><a/>", P(25, "TBcXMLDOMDocumentType: white space expected")},
      {"<!DOCTYPE a [<!NOTATION n SYSTEM'n'>]><a/>", P(33, "TBcXMLDOMDocumentType: white space expected")},
      {"<!DOCTYPE a SYSTEM'a.dtd'><a/>", P(19, "TBcXMLDOMDocumentType: white space expected")},
  };
  // libxml2 accepts a reference to an outside entity that it does not load; this parser refuses it.
  for (const auto& c : cases) {
    EXPECT_EQ(LoadError(c.input), c.error) << c.input;
    // Tells apart the entries where libxml2's verdict is not compared: those refused here as
    // outside entities, unless the input contains NDATA. XML itself forbids a reference to an
    // unparsed entity, so for those libxml2 still has to refuse.
    const bool keptByLibxml = c.error.find("outside entity") != std::string::npos &&
                              std::string(c.input).find("NDATA") == std::string::npos;
    if (!keptByLibxml) {
      EXPECT_EQ(LibxmlAccepts(c.input), c.error.empty()) << c.input;
    }
  }
}

// Names that namespaces keep free of colons, and the blank a NOTATION type needs.
TEST(ParserGrammar, ColonsWhereNamespacesForbidThemAndTheBlankAfterNotation) {
  // Plain XML permits a colon in these names and the namespace rules forbid it, so the
  // nsWellFormed half of LibxmlAccepts matters here. The last two entries are the counterparts
  // that must load: a blank before the notation list, and names with "-" and "." in place of the
  // colon.
  const GrammarCase cases[] = {
      {"<?a:b x?><a/>", P(10, "TBcXMLDOMProcessingInstruction: target [a:b] holds a colon, which namespaces reserve for prefixes")},
      {"<!DOCTYPE a [<!ENTITY a:b 'x'>]><a/>",
       P(26, "TBcXMLDOMDocumentType: entity name [a:b] holds a colon, which namespaces reserve for prefixes")},
      {"<!DOCTYPE a [<!ENTITY % a:b 'x'>]><a/>",
       P(28, "TBcXMLDOMDocumentType: entity name [a:b] holds a colon, which namespaces reserve for prefixes")},
      {"<!DOCTYPE a [<!NOTATION a:b SYSTEM 'n'>]><a/>",
       P(28, "TBcXMLDOMDocumentType: notation name [a:b] holds a colon, which namespaces reserve for prefixes")},
      {"<a>&a:b;</a>", P(8, "TBcXMLDOMElement: entity name [a:b] holds a colon, which namespaces reserve for prefixes")},
      {"<!DOCTYPE a [<!NOTATION n SYSTEM 'n'><!ATTLIST a x NOTATION(n) #IMPLIED>]><a/>",
       P(60, "TBcXMLDOMDocumentType: white space expected")},
      {"<!DOCTYPE a [<!NOTATION n SYSTEM 'n'><!ATTLIST a x NOTATION (n) #IMPLIED>]><a x='n'/>", ""},
      {"<?a-b x?><!DOCTYPE a [<!ENTITY a.b 'x'>]><a>&a.b;</a>", ""},
  };
  for (const auto& c : cases) {
    // As in the namespace test, the table holds both kinds of input, so libxml2 is compared for
    // equality and not just for refusal.
    EXPECT_EQ(LoadError(c.input), c.error) << c.input;
    EXPECT_EQ(LibxmlAccepts(c.input), c.error.empty()) << c.input;
  }
}

// The content of a parsed tree in a compact form: elements with their attributes in order,
// text, CDATA, comments, instructions, and references with their stored text.
std::string Tree(const TBcXMLDOMNode* n) {
  // Entity references are written by their stored text, never by what they resolve to. That lets a
  // test see whether an entity stayed a reference ("&e;") or was read into nodes ("<b></>"). The
  // node passed in is not printed, only what is below it.
  std::string r;
  for (const TBcXMLDOMNode* c = n->FirstChild(); c; c = c->NextSibling()) {
    switch (c->NodeType()) {
      // End tags are written as "</>" without a name, since the nesting already shows which
      // element closes. Attributes keep their order in the tree, so a change of order shows up as
      // a difference.
      case ntElement: {
        r += "<" + A(c->NodeName());
        // The URI appears in braces only when there is one, so "<p:b{u}>" is bound to u and "<b>"
        // is in no namespace.
        if (!c->NamespaceURI().empty()) r += "{" + A(c->NamespaceURI()) + "}";
        for (int i = 0; i < c->Attributes()->Count(); ++i)
          r += " " + A(c->Attributes()->Item(i)->NodeName()) + "=" + A(c->Attributes()->Item(i)->GetNodeValue());
        r += ">" + Tree(c) + "</>";
        break;
      }
      // Distinct marks for each kind keep equal values apart: "x" as text, "[x]" as CDATA and
      // "(x)" as a comment give different strings.
      case ntEntityReference: r += "&" + A(c->GetNodeValue()) + ";"; break;
      case ntCDATASection: r += "[" + A(c->GetNodeValue()) + "]"; break;
      case ntComment: r += "(" + A(c->GetNodeValue()) + ")"; break;
      case ntProcessingInstruction: r += "?" + A(c->GetNodeValue()) + "?"; break;
      default: r += A(c->GetNodeValue()); break;
    }
  }
  return r;
}

// An entity whose replacement text holds markup is read as content where it is used: the tree
// holds what it makes. Text-only entities stay references. Parameter entities between the
// declarations of the internal subset are read as declarations.
TEST(ParserEntities, MarkupInReplacementTextIsReadAsContent) {
  // Character references are replaced when the entity is declared, general ones when it is used.
  // "&#38;#38;" is thus stored as "&#38;", and reading that again inside the <p> element makes a
  // reference node with the text "38", printed as "&38;". Likewise "&#60;b/>" is stored as "<b/>"
  // and becomes an element. With two nested parameter entities, %p; declares q, whose text becomes
  // a declaration of e once %q; is read.
  const struct {
    const char* input;
    const char* tree;  // of the document element
  } cases[] = {
      {"<!DOCTYPE a [<!ENTITY e \"<b x='1'>t&amp;</b>u\">]><a>&e;</a>", "<b x=1>t&amp;</>u"},
      {"<!DOCTYPE a [<!ENTITY e \"&#60;b/>\">]><a>1&e;2</a>", "1<b></>2"},
      {"<!DOCTYPE a [<!ENTITY e \"<![CDATA[&foo;<]]><!--c--><?p d?>\">]><a>&e;</a>", "[&foo;<](c)?p d?"},
      {"<!DOCTYPE a [<!ENTITY e \"<p:b/>\">]><a xmlns:p='u'><c>&e;</c></a>", "<c><p:b{u}></></>"},
      {"<!DOCTYPE a [<!ENTITY in \"<i/>\"><!ENTITY out \"[&in;&in;]\">]><a>&out;</a>", "[<i></><i></>]"},
      {"<!DOCTYPE a [<!ENTITY e \"<b/>\">]><a/>", ""},
      // A reference made by a reference: the replacement text is read again.
      {"<!DOCTYPE a [<!ENTITY sp \"&#38;#32;\"><!ENTITY amp2 '&#38;#38;'>]><a>x&sp;y&amp2;</a>", "x&sp;y&amp2;"},
      {"<!DOCTYPE a [<!ENTITY example \"<p>An ampersand (&#38;#38;) may be escaped</p>\">]><a>&example;</a>",
       "<p>An ampersand (&38;) may be escaped</>"},
      {"<!DOCTYPE a [<!ENTITY cr \"<b>a&#13;b</b>\">]><a>&cr;</a>", "<b>a\rb</>"},
      // Parameter entities between declarations.
      {"<!DOCTYPE a [<!ENTITY % p \"<!ENTITY e 'v'><!ATTLIST a d CDATA 'w'>\"> %p; ]><a>&e;</a>", "&e;"},
      {"<!DOCTYPE a [<!ENTITY % p \"<!ENTITY &#37; q '&#38;#60;!ENTITY e &#38;#34;v&#38;#34;>'>\">%p;%q;]><a>&e;</a>", "&e;"},
      {"<!DOCTYPE a [<!ENTITY % p \"<!-- only a comment -->\"><!ENTITY % q \"\">%p;%q;]><a/>", ""},
  };
  for (const auto& c : cases) {
    TBcXMLDOMDocument doc;
    // Loading has to succeed before the tree can be looked at, so this is an ASSERT: after a
    // failed load DocumentElement would be null and Tree would follow it.
    ASSERT_EQ(ErrorOf([&] { doc.LoadFromBytes(c.input); }), "") << c.input;
    // Tree starts below the document element, so an empty expected string means that the root has
    // no children, as for an entity that is declared and never used.
    EXPECT_EQ(Tree(doc.DocumentElement()), c.tree) << c.input;
    EXPECT_TRUE(LibxmlAccepts(c.input)) << c.input;
  }
  // What parameter entities declare is there.
  TBcXMLDOMDocument doc;
  // The same input as in the table, now looked at from the side of the document type: what %p;
  // declares must be recorded just as if it stood directly in the internal subset.
  doc.LoadFromBytes("<!DOCTYPE a [<!ENTITY % p \"<!ENTITY e 'v'><!ATTLIST a d CDATA 'w'>\"> %p; ]><a>&e;</a>");
  // One entry, not two: the parameter entity p is not listed among the general entities. The sizes
  // are asserted before index 0 is used.
  ASSERT_EQ(doc.DocumentType()->Entities().size(), 1u);
  EXPECT_EQ(A(doc.DocumentType()->Entities()[0].Value), "v");
  ASSERT_EQ(doc.DocumentType()->AttributeDefaults().size(), 1u);
  EXPECT_EQ(A(doc.DocumentType()->AttributeDefaults()[0].Value), "w");
}

TEST(ParserEntities, MalformedReplacementTextIsRefusedWhereItIsUsed) {
  // The position is where the reference stands in the document, not an offset in the replacement
  // text. For the first entry the subset ends at 32, "<a>" at 35 and "&e;" at 38, which is the
  // number expected. The message then names the entity, with a "%" before the name of a parameter
  // entity. An entity must be balanced in itself: it can neither leave an element open nor close
  // one that it did not start.
  const GrammarCase cases[] = {
      {"<!DOCTYPE a [<!ENTITY e \"<b>\">]><a>&e;</a>",
       P(38, "TBcXMLDOMElement: end of input inside element [b] (in the replacement text of entity [e])")},
      {"<!DOCTYPE a [<!ENTITY e \"</a>\">]><a>&e;</a>",
       P(39, "TBcXMLDOMElement: end tag of an element the entity did not start (in the replacement text of entity [e])")},
      {"<!DOCTYPE a [<!ENTITY e \"<b/>\">]><a x='&e;'/>",
       P(43, "TBcXMLDOMAttr: '<' in an attribute value, from entity [e]")},
      {"<!DOCTYPE a [<!ENTITY e \"<b/>\"><!ATTLIST a x CDATA '&e;'>]><a/>",
       P(56, "TBcXMLDOMAttr: '<' in an attribute value, from entity [e]")},
      {"<!DOCTYPE a [<!ENTITY e \"&#38;\">]><a>&e;</a>",
       P(41, "TBcXMLDOMElement: entity [e] holds an '&' that starts no reference")},
      {"<!DOCTYPE a [<!ENTITY e \"&#38;#0;\">]><a>&e;</a>",
       P(44, "TBcXMLDOMElement: character reference to a character XML does not allow")},
      {"<!DOCTYPE a [<!ENTITY e \"<b>&e;</b>\">]><a>&e;</a>",
       P(45, "TBcXMLDOMElement: recursive entity [e] (in the replacement text of entity [e])")},
      {"<!DOCTYPE a [<!ENTITY e \"<b>&u;</b>\">]><a>&e;</a>",
       P(45, "TBcXMLDOMElement: undeclared entity [u] (in the replacement text of entity [e])")},
      {"<!DOCTYPE a [<!ENTITY e \"<b/>]]>\">]><a>&e;</a>",
       P(42, "TBcXMLDOMElement: \"]]>\" in character data (in the replacement text of entity [e])")},
      // Parameter entities: declared, whole declarations, no loops.
      {"<!DOCTYPE a [<!ENTITY % p \"<!ENTITY e 'v'\"> %p; ]><a/>",
       P(47, "got unexpected string instead of '>' (in the replacement text of entity [%p])")},
      {"<!DOCTYPE a [<!ENTITY % p \"&#37;p;\"> %p; ]><a/>",
       P(40, "TBcXMLDOMElement: recursive entity [%p] (in the replacement text of entity [%p])")},
      {"<!DOCTYPE a [<!ENTITY % p \"]\"> %p; ]><a/>",
       P(34, "TBcXMLDOMDocumentType: invalid DTD node (in the replacement text of entity [%p])")},
  };
  // Each declaration here is acceptable until the entity is used, so the failure has to come from
  // reading the replacement text. libxml2 must refuse every input as well.
  for (const auto& c : cases) {
    EXPECT_EQ(LoadError(c.input), c.error) << c.input;
    EXPECT_FALSE(LibxmlAccepts(c.input)) << c.input;
  }
}

TEST(Parser, TreeOfAParsedDocument) {
  TBcXMLDOMDocument doc;
  // There is no white space between the tags on purpose: any blank would be a text node of its own
  // and shift the children that are picked by order below.
  doc.LoadFromBytes(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
      "<eSocial xmlns=\"urn:evt\" xmlns:ds=\"urn:ds\"><evt Id='ID1' ds:x=\"v\">"
      "t<!--c--><?pi d?><![CDATA[x]]>&amp;</evt><ds:Signature/></eSocial>");
  // The version and the encoding are those written in the XML declaration; without a declaration
  // the version is empty, as a later test shows.
  EXPECT_EQ(A(doc.Version()), "1.0");
  EXPECT_EQ(A(doc.Encoding()), "UTF-8");
  TBcXMLDOMElement* root = doc.DocumentElement();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(A(root->NamespaceURI()), "urn:evt");
  ASSERT_EQ(root->Attributes()->Count(), 2);
  // A default namespace declaration is stored under the name "xmlns:" with a trailing colon, while
  // its prefix reads "xmlns". Code that looks for plain "xmlns" as the node name would not find
  // it. Declarations carry no namespace URI of their own.
  EXPECT_EQ(A(root->Attributes()->Item(0)->NodeName()), "xmlns:");
  EXPECT_EQ(A(root->Attributes()->Item(0)->Prefix()), "xmlns");
  EXPECT_TRUE(root->Attributes()->Item(0)->NamespaceURI().empty());
  // The cast holds only because the first child of the root is an element in this input; NodeType
  // is not checked first.
  auto* evt = static_cast<TBcXMLDOMElement*>(root->FirstChild());
  EXPECT_EQ(A(evt->NamespaceURI()), "urn:evt");
  EXPECT_EQ(A(evt->GetAttribute(u"Id")), "ID1");
  // The quote character is kept per attribute: Id was written with single quotes although ds:x
  // beside it uses double ones.
  EXPECT_EQ(evt->GetAttributeNode(u"Id")->QuoteChar(), u'\'');
  // An attribute without a prefix is in no namespace, even though its element takes "urn:evt" from
  // the default declaration. Only the prefixed one gets a URI.
  EXPECT_TRUE(evt->GetAttributeNode(u"Id")->NamespaceURI().empty());
  EXPECT_EQ(A(evt->GetAttributeNode(u"ds:x")->NamespaceURI()), "urn:ds");
  std::vector<int> kinds;
  // The order must match the source exactly. The "&amp;" at the end is a node of its own and is
  // not folded into the text or into the CDATA section before it.
  for (auto* n = evt->FirstChild(); n; n = n->NextSibling()) kinds.push_back(n->NodeType());
  EXPECT_EQ(kinds, (std::vector<int>{ntText, ntComment, ntProcessingInstruction, ntCDATASection,
                                     ntEntityReference}));
  // For an instruction the value holds the target and the data together, "pi d", and the node name
  // is a single blank. A reference also has a blank for a name, and its value is the entity's
  // name. Neither kind can be recognised by NodeName, so NodeType has to be used.
  auto* pi = evt->FirstChild()->NextSibling()->NextSibling();
  EXPECT_EQ(A(pi->NodeName()), " ");
  EXPECT_EQ(A(pi->GetNodeValue()), "pi d");
  EXPECT_EQ(A(evt->LastChild()->NodeName()), " ");
  EXPECT_EQ(A(evt->LastChild()->GetNodeValue()), "amp");
  EXPECT_EQ(A(root->LastChild()->NamespaceURI()), "urn:ds");
}

// Every element and prefixed attribute gets the URI its prefix is bound to where it stands, as
// libxml2 reads the same bytes: declarations come into force on their element and end with it.
TEST(Parser, NamespacesFollowTheDeclarationsInScope) {
  // In the first input b and e both take u1 while c and d take u2: e shows that the declaration on
  // c ended with c. The others do the same with prefixes, with a default namespace cleared by
  // xmlns='', and with an element whose own declaration changes the prefix used in its own name.
  const char* inputs[] = {
      "<a xmlns='u1'><b/><c xmlns='u2'><d/></c><e/></a>",
      "<p:a xmlns:p='u1'><p:b xmlns:p='u2'><p:c p:x='1'/></p:b><p:d p:y='2'/></p:a>",
      "<a xmlns:p='u1'><b xmlns:p='u2'/><p:c/><d xmlns:q='u3'><q:e p:z='3'/></d><p:f/></a>",
      "<a xmlns='u1'><b xmlns=''><c/></b><d/></a>",
      "<p:a xmlns:p='u1' xmlns:q='u2'><q:b/><p:c xmlns:p='u3'/><p:d/><q:e xmlns:q='u1'/><q:f/></p:a>",
      "<a xml:lang='pt'><b xmlns:xml='http://www.w3.org/XML/1998/namespace' xml:space='preserve'/></a>",
  };
  // Lists one entry per element and then its prefixed attributes, before going down to the
  // children. The lambda gets itself as a parameter because a lambda held in an auto variable
  // cannot name itself.
  auto ours = [](const TBcXMLDOMNode* n, auto& self, std::vector<std::string>& out) -> void {
    out.push_back(A(n->NodeName()) + "=" + A(n->NamespaceURI()));
    for (int i = 0; i < n->Attributes()->Count(); ++i) {
      const TBcXMLDOMAttr* a = n->Attributes()->Item(i);
      // Declarations are skipped because libxml2 keeps them apart from the properties that the
      // other walk lists. Attributes without a prefix are left out on both sides, since they have
      // no namespace to compare.
      if (!a->Prefix().empty() && a->Prefix() != u"xmlns") out.push_back("@" + A(a->NodeName()) + "=" + A(a->NamespaceURI()));
    }
    for (const TBcXMLDOMNode* c = n->FirstChild(); c; c = c->NextSibling())
      if (c->NodeType() == ntElement) self(c, self, out);
  };
  // Must visit nodes in the same order and use the same format as the walk above, because the two
  // lists are compared as a whole. Each name is put together from prefix and local part, which
  // libxml2 stores separately.
  auto theirs = [](xmlNodePtr n, auto& self, std::vector<std::string>& out) -> void {
    auto qname = [](xmlNsPtr ns, const xmlChar* name) {
      std::string q = ns && ns->prefix ? std::string(reinterpret_cast<const char*>(ns->prefix)) + ":" : "";
      return q + reinterpret_cast<const char*>(name);
    };
    // An element in no namespace may have no ns at all, so null gives an empty URI, which matches
    // the empty NamespaceURI on our side.
    auto uri = [](xmlNsPtr ns) { return ns && ns->href ? std::string(reinterpret_cast<const char*>(ns->href)) : ""; };
    out.push_back(qname(n->ns, n->name) + "=" + uri(n->ns));
    for (xmlAttrPtr a = n->properties; a; a = a->next)
      if (a->ns) out.push_back("@" + qname(a->ns, a->name) + "=" + uri(a->ns));
    for (xmlNodePtr c = n->children; c; c = c->next)
      if (c->type == XML_ELEMENT_NODE) self(c, self, out);
  };
  for (const char* input : inputs) {
    TBcXMLDOMDocument doc;
    doc.LoadFromBytes(input);
    std::vector<std::string> got, want;
    ours(doc.DocumentElement(), ours, got);
    xmlDocPtr peer = xmlReadMemory(input, static_cast<int>(std::strlen(input)), "in.xml", nullptr, XML_PARSE_NONET);
    // A null peer means that libxml2 refused the input, and its root could not be walked. The
    // strings are copied into the list, so the peer document can be freed before the comparison.
    ASSERT_NE(peer, nullptr) << input;
    theirs(xmlDocGetRootElement(peer), theirs, want);
    xmlFreeDoc(peer);
    EXPECT_EQ(got, want) << input;
  }
}

// Standalone has a third state: -1 when the document says nothing, as opposed to 1 for "yes".
// Loading again into the same document replaces what the first load left.
TEST(Parser, WithoutDeclarationTheVersionIsEmpty) {
  TBcXMLDOMDocument doc;
  doc.LoadFromBytes("<a/>");
  EXPECT_TRUE(doc.Version().empty());
  EXPECT_EQ(doc.Standalone(), -1);
  doc.LoadFromBytes("<?xml version='1.0' standalone='yes'?><a/>");
  EXPECT_EQ(doc.Standalone(), 1);
}

TEST(Parser, ReferencesKeepTheirText) {
  TBcXMLDOMDocument doc;
  // A decimal reference keeps its digits, while a hexadecimal one is stored with "$" in place of
  // "x": "&#65;" gives "65" and "&#x42;" gives "$42". That keeps the two notations apart, so the
  // form used in the source can still be told. Content resolves all three: 65 is A, hex 42 is B,
  // and 1F600 takes four bytes in UTF-8.
  doc.LoadFromBytes("<a>&#65;&#x42;&#x1F600;</a>");
  auto* r = doc.DocumentElement()->FirstChild();
  EXPECT_EQ(A(r->GetNodeValue()), "65");
  EXPECT_EQ(A(r->NextSibling()->GetNodeValue()), "$42");
  EXPECT_EQ(A(r->NextSibling()->NextSibling()->GetNodeValue()), "$1F600");
  EXPECT_EQ(Content(doc.DocumentElement()), "AB\xF0\x9F\x98\x80");
}

TEST(Parser, CommentsKeepTheirTextWhole) {
  // The entries aim at the places where a scan for the end could stop wrongly: single dashes, a
  // dash followed by a blank, no text at all, and "]]>", which means nothing here. In the last one
  // CR LF must come out as one line feed, while the other characters stay as they are.
  const struct {
    const char* input;
    const char* text;
  } cases[] = {
      {"<a><!--x--></a>", "x"},
      {"<a><!----></a>", ""},
      {"<a><!-- a-b - c- --></a>", " a-b - c- "},
      {"<a><!--\xC3\xA9\xF0\x9F\x98\x80\t\r\n<&]]>--></a>", "\xC3\xA9\xF0\x9F\x98\x80\t\n<&]]>"},
  };
  for (const auto& c : cases) {
    TBcXMLDOMDocument doc;
    doc.LoadFromBytes(c.input);
    // The node is asserted before it is used. An empty comment must still make a node, so
    // "<!---->" gives one with an empty value, not a missing child.
    const TBcXMLDOMNode* comment = doc.DocumentElement()->FirstChild();
    ASSERT_NE(comment, nullptr) << c.input;
    EXPECT_EQ(comment->NodeType(), ntComment) << c.input;
    EXPECT_EQ(A(comment->GetNodeValue()), c.text) << c.input;
  }
  // A forbidden character inside a comment is still found by the scan. The bytes before it are
  // "<a>" (3), "<!--" (4) and "xy" (2), so it is the tenth.
  EXPECT_EQ(LoadError("<a><!--xy\x01--></a>"), P(10, "character U+0001 is not allowed in XML"));
}

TEST(Parser, CDATAEndsAtTheFirstTerminator) {
  TBcXMLDOMDocument doc;
  // Of the three brackets only the last two belong to the terminator. A scan that gave up after
  // "]]" followed by "]", and started afresh behind them, would miss the end; the first bracket
  // has to be kept as text and the match carried on.
  doc.LoadFromBytes("<a><![CDATA[a]]]></a>");
  EXPECT_EQ(A(doc.DocumentElement()->FirstChild()->GetNodeValue()), "a]");
  doc.LoadFromBytes("<a><![CDATA[]]></a>");
  // An empty section is still a node of its kind, so the tree can tell "<![CDATA[]]>" from no
  // content.
  EXPECT_EQ(doc.DocumentElement()->FirstChild()->NodeType(), ntCDATASection);
  EXPECT_EQ(A(doc.DocumentElement()->FirstChild()->GetNodeValue()), "");
}

TEST(Parser, InternalSubsetEntitiesAndDefaults) {
  TBcXMLDOMDocument doc;
  // One subset exercises several rules at once: references inside entity values, a repeated
  // declaration, a #FIXED and a plain default, and an ID attribute without any default. The root
  // then uses the same entity both in an attribute and in its content.
  doc.LoadFromBytes(
      "<!DOCTYPE a [\n"
      "<!ENTITY inner \"in&#x9;ner\">\n"
      "<!ENTITY ent 'x&inner;y&amp;&#233;'>\n"
      "<!ENTITY ent 'ignored: the first declaration binds'>\n"
      "<!ATTLIST a lang CDATA #FIXED \"pt  BR\" kind (p|q) ' p '>\n"
      "<!ATTLIST a id ID #IMPLIED>\n"
      "]>\n"
      "<a id='  i1   i2 ' v='1&ent;2'>&ent;</a>");
  const TBcXMLDOMDocumentType* dt = doc.DocumentType();
  ASSERT_NE(dt, nullptr);
  EXPECT_EQ(A(dt->Name()), "a");
  // The second declaration of "ent" adds no entry, so the list holds "inner" and the first "ent",
  // in the order they were declared.
  ASSERT_EQ(dt->Entities().size(), 2u);
  // Character references are already replaced in the stored value, general references are not. So
  // "&#x9;" is a real tab here and "&#233;" a real letter, while "&inner;" and "&amp;" are still
  // written out and are resolved only on use.
  EXPECT_EQ(A(dt->Entities()[0].Value), "in\tner");
  EXPECT_EQ(A(dt->Entities()[1].Value), "x&inner;y&amp;\xC3\xA9");
  // Only attributes with a default value are listed: lang and kind. The #IMPLIED id is missing,
  // yet its type still governs how the value in the element is normalised.
  ASSERT_EQ(dt->AttributeDefaults().size(), 2u);
  EXPECT_EQ(A(dt->AttributeDefaults()[0].AttributeName), "lang");
  EXPECT_EQ(A(dt->AttributeDefaults()[0].Value), "pt  BR");
  EXPECT_EQ(A(dt->AttributeDefaults()[1].Value), "p");  // tokenized: trimmed
  TBcXMLDOMElement* a = doc.DocumentElement();
  EXPECT_FALSE(a->HasAttribute(u"lang"));  // defaults are not added to the tree
  EXPECT_EQ(A(a->GetAttribute(u"id")), "i1 i2");  // tokenized type: blanks collapsed
  // The tab from "inner" becomes a blank in the attribute value but stays a tab in the element's
  // content, checked next. The expected literal is split before the 2 because a hex escape would
  // take in every hex digit that follows it.
  EXPECT_EQ(A(a->GetAttribute(u"v")), "1xin nery&\xC3\xA9" "2");
  EXPECT_EQ(Content(a), "xin\tnery&\xC3\xA9");
}

// Namespace declarations given by default bind as written ones do, as libxml2 reads them; they
// stand in the tree marked as defaults. Other defaults are not added to the tree.
TEST(Parser, DefaultedNamespaceDeclarationsBind) {
  // The default declaration for p:b binds p to u:q on both p:b elements. In the second it
  // overrides the u:r that the parent c declares, because a default counts as standing on the
  // element itself.
  const char* input =
      "<!DOCTYPE a [<!ATTLIST a xmlns CDATA 'u:y' xmlns:p CDATA 'u:p' k CDATA 'v'><!ATTLIST p:b xmlns:p CDATA 'u:q'>]>"
      "<a><p:b/><c xmlns:p='u:r'><p:b/></c></a>";
  TBcXMLDOMDocument doc;
  doc.LoadFromBytes(input);
  TBcXMLDOMElement* a = doc.DocumentElement();
  // Tree is given the document here, so the root and its own attributes are printed too. The
  // attribute k is missing from the string: only namespace declarations given by default enter the
  // tree.
  EXPECT_EQ(Tree(&doc), "<a{u:y} xmlns:=u:y xmlns:p=u:p><p:b{u:q} xmlns:p=u:q></><c{u:y} xmlns:p=u:r><p:b{u:q} xmlns:p=u:q></></></>");
  // IsDefault tells such an attribute from one written in the source, which matters to code that
  // writes the tree out again.
  EXPECT_TRUE(a->GetAttributeNode(u"xmlns:p")->IsDefault());
  EXPECT_FALSE(a->HasAttribute(u"k"));
  EXPECT_TRUE(LibxmlAccepts(input));
  // The faulty binding is reported at 48, at the end of "<a/>", and not inside the ATTLIST: the
  // rule is applied when the default comes into force on an element.
  EXPECT_EQ(LoadError("<!DOCTYPE a [<!ATTLIST a xmlns:p CDATA ''>]><a/>"),
            P(48, "TBcXMLDOMAttr: namespace prefix [p] cannot be bound to an empty name"));
}

// ---------------------------------------------------------------------------------------------
// Encodings

std::string Utf16(const std::u16string& s, bool bigEndian, bool bom) {
  // Encodes unit by unit, so a surrogate pair keeps its high half first in both byte orders; only
  // the two bytes within a unit change places. "a" gives 61 00 in little-endian and 00 61 in
  // big-endian order.
  std::string r;
  auto put = [&](char16_t u) {
    const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    r += bigEndian ? hi : lo;
    r += bigEndian ? lo : hi;
  };
  // The mark goes through the same function as the text, so its bytes follow the chosen order: FF
  // FE for little-endian, FE FF for big-endian.
  if (bom) put(0xFEFF);
  for (char16_t u : s) put(u);
  return r;
}

TEST(ParserEncoding, Utf8WithAndWithoutMark) {
  const std::string body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>S\xC3\xA3o Jo\xC3\xA3o</a>";
  // The mark must not reach the text or disturb the recognition of the XML declaration, so both
  // forms have to give the same encoding name and content.
  for (const std::string& bytes : {body, "\xEF\xBB\xBF" + body}) {
    TBcXMLDOMDocument doc;
    doc.LoadFromBytes(bytes, u"utf-8");
    EXPECT_EQ(A(doc.Encoding()), "UTF-8");
    EXPECT_EQ(Content(doc.DocumentElement()), "S\xC3\xA3o Jo\xC3\xA3o");
  }
  // Byte positions count the mark.
  EXPECT_EQ(LoadError("\xEF\xBB\xBF<a></b>"),
            P(10, "TBcXMLDOMElement: closing tag name mismatch: [a] vs [b]"));
  // Positions are byte offsets: "ã" takes two bytes.
  EXPECT_EQ(LoadError("<a>\xC3\xA3</b>"), P(9, "TBcXMLDOMElement: closing tag name mismatch: [a] vs [b]"));
}

TEST(ParserEncoding, Utf16LittleAndBigEndian) {
  // The accented letter and the character above U+FFFF are there to catch swapped bytes or split
  // pairs, which plain ASCII text might not show.
  const std::u16string text = U("<?xml version=\"1.0\" encoding=\"UTF-16\"?><a b='\xC3\xA9'>\xF0\x9F\x98\x80</a>");
  // All four combinations of byte order and mark are loaded with the caller saying "utf-8", so the
  // bytes themselves must decide. Without a mark the text begins with "<?", from which UTF-16 and
  // its order can be told.
  for (bool be : {false, true}) {
    for (bool bom : {true, false}) {
      TBcXMLDOMDocument doc;
      doc.LoadFromBytes(Utf16(text, be, bom), u"utf-8");
      EXPECT_EQ(A(doc.DocumentElement()->GetAttribute(u"b")), "\xC3\xA9");
      EXPECT_EQ(Content(doc.DocumentElement()), "\xF0\x9F\x98\x80");
    }
  }
  // Positions are byte offsets in UTF-16 too.
  EXPECT_EQ(LoadError(Utf16(u"<a></b>", false, true)),
            P(16, "TBcXMLDOMElement: closing tag name mismatch: [a] vs [b]"));
}

TEST(ParserEncoding, DeclaredEightBitSets) {
  // ISO-8859-1 bytes, the caller saying "utf-8": the declaration decides.
  TBcXMLDOMDocument doc;
  // In UTF-8 the byte E9 followed by a quote would be an encoding error, so a clean load shows
  // that the declared set was used in place of the caller's name.
  doc.LoadFromBytes("<?xml version='1.0' encoding='ISO-8859-1'?><a v='\xE9'>\xE7\xE3o</a>", u"utf-8");
  EXPECT_EQ(A(doc.Encoding()), "ISO-8859-1");
  EXPECT_EQ(A(doc.DocumentElement()->GetAttribute(u"v")), "\xC3\xA9");
  EXPECT_EQ(Content(doc.DocumentElement()), "\xC3\xA7\xC3\xA3o");
  // windows-1252: 0x80 is the euro sign, 0x93/0x94 are quotation marks.
  doc.LoadFromBytes("<?xml version='1.0' encoding='windows-1252'?><a>\x80 \x93x\x94</a>", u"utf-8");
  EXPECT_EQ(Content(doc.DocumentElement()), "\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D");
  // Without a declaration the caller's name is used.
  doc.LoadFromBytes("<a>\xE9</a>", u"iso-8859-1");
  EXPECT_EQ(Content(doc.DocumentElement()), "\xC3\xA9");
}

TEST(ParserEncoding, BadBytesAndContradictions) {
  // Errors from decoding carry the class EBcXMLEncodingError and no position, so they are compared
  // as plain strings without P. A sequence with a wrong next byte and one cut off by the end of
  // the input have different messages.
  EXPECT_EQ(LoadError("<a>\xC3</a>"), "EBcXMLEncodingError: Invalid char");
  EXPECT_EQ(LoadError("<a>\xC3"), "EBcXMLEncodingError: TBcXMLCodec: unexpected end of file");
  EXPECT_EQ(LoadError("<a>\xC0\xAF</a>"), "EBcXMLEncodingError: Invalid char");  // overlong
  EXPECT_EQ(LoadError("<a>\xED\xA0\x80</a>"), "EBcXMLEncodingError: Invalid char");  // surrogate
  EXPECT_EQ(LoadError("\xEF\xBB\xBF<?xml version='1.0' encoding='ISO-8859-1'?><a/>"),
            P(45, "ParseStartUp: Encoding \"ISO-8859-1\" contradicts the byte-order mark"));
  // The error comes one character after the closing quote of the name. That is character 37 here:
  // 74 bytes, plus 2 for the mark, gives 76. The same text without a mark, tried further down, is
  // reported at 74.
  EXPECT_EQ(LoadError(Utf16(u"<?xml version='1.0' encoding='UTF-8'?><a/>", false, true)),
            P(76, "ParseStartUp: Encoding \"UTF-8\" contradicts the byte-order mark"));
  // A declaration read as single bytes cannot truthfully name UTF-16, so the parser refuses it
  // instead of switching in the middle of the input.
  EXPECT_EQ(LoadError("<?xml version='1.0' encoding='UTF-16'?><a/>"),
            P(38, "ParseStartUp: encoding \"UTF-16\" without its byte-order mark"));
  // UTF-16 found from "<?" without a mark: the declaration must name UTF-16.
  std::string noMark = Utf16(u"<?xml version='1.0' encoding='UTF-8'?><a/>", false, false);
  EXPECT_EQ(LoadError(noMark), P(74, "ParseStartUp: encoding \"UTF-8\" contradicts the UTF-16 input"));
  // An unknown name from the caller is refused too (no silent ISO-8859-1).
  EXPECT_EQ(LoadError("<a/>", u"x-unknown"), "EBcXMLEncodingError: Unknown encoding \"x-unknown\"");
}

// UTF-8 is decoded ahead of the parser in batches; what it finds must still surface where the
// parser reaches it, with the same positions, whether the bytes come from memory or from a file.
TEST(ParserEncoding, BatchedUtf8KeepsErrorsAndPositionsWhereTheParserReachesThem) {
  // Longer than one decoded batch of 16384 bytes, so what follows it is met only in a later batch.
  const std::string longText(20000, 'x');
  // In the first entry the bad byte FF stands behind the mismatched end tag. A batch decoder sees
  // it first, yet the parser must report the mismatch, because reading in order it stops there.
  // The others put a bad or cut sequence behind a CR, where the decoder is also looking ahead for
  // an LF.
  const GrammarCase cases[] = {
      {"<a></b>\xFF", P(7, "TBcXMLDOMElement: closing tag name mismatch: [a] vs [b]")},
      {"<a>\xF0\x9F\x98\x80</b>", P(11, "TBcXMLDOMElement: closing tag name mismatch: [a] vs [b]")},
      {"<a>\r\xFF</a>", "EBcXMLEncodingError: Invalid char"},
      {"<a>x\r\n\xE2\x82", "EBcXMLEncodingError: TBcXMLCodec: unexpected end of file"},
      {"<a>x\r\n</a>", ""},
  };
  const std::string path = ::testing::TempDir() + "batched-utf8.xml";
  // Runs the same bytes through a file stream, so that reading in pieces can be compared with
  // parsing from memory. The inner block closes the output before the file is opened for reading,
  // and binary mode keeps CR LF from being translated on some platforms.
  auto viaFile = [&](const std::string& bytes) {
    {
      std::ofstream out(path, std::ios::binary);
      out << bytes;
    }
    TBcXMLDOMDocument doc;
    return ErrorOf([&] {
      TBcFileStream file(path, TBcFileStream::Mode::Read);
      doc.LoadFromStream(file, u"utf-8", true);
    });
  };
  for (const GrammarCase& c : cases) {
    EXPECT_EQ(LoadError(c.input), c.error) << c.input;
    EXPECT_EQ(viaFile(c.input), c.error) << c.input;
  }
  // Past the first batch: a bad byte after a CR, and a position counted over many batches.
  EXPECT_EQ(LoadError("<a>" + longText + "\r\xFF</a>"), "EBcXMLEncodingError: Invalid char");
  // The position has to be carried over several batches, with a CR LF and a two-byte letter on the
  // way. The string is 3 + 20000 + 2 + 20000 + 2 + 4 = 40011 bytes long, and the error stands at
  // its very end.
  const std::string far = "<a>" + longText + "\r\n" + longText + "\xC3\xA9</b>";
  EXPECT_EQ(LoadError(far), P(static_cast<int>(far.size()), "TBcXMLDOMElement: closing tag name mismatch: [a] vs [b]"));
  // Compares the two ways of loading with each other, since the file route reads through other
  // buffers than the memory route.
  EXPECT_EQ(viaFile(far), LoadError(far));
  std::remove(path.c_str());
}

// Positions are worked out from the characters only when an error is reported: every unit that
// does not take one byte (characters of two to four bytes, CR LF, the second half of a pair) must
// still count exactly, also where it meets the end of a decoded batch or follows a dropped stretch.
TEST(ParserEncoding, ErrorPositionsCountEveryByteOfWhatCameBefore) {
  const std::string mismatch = "TBcXMLDOMElement: closing tag name mismatch: [a] vs [b]";
  const std::string control = "character U+0001 is not allowed in XML";
  // The bytes are a std::string because one case is UTF-16, whose zero bytes would end a C string.
  // The first field only labels a failure.
  struct Case {
    std::string what;
    std::string bytes;
    std::string error;
  };
  // Each number is the count of bytes and not of characters. For the first case it is 3 + 2 + 3 +
  // 4 + 4 = 16, although the parser handles fewer units than that. A CR LF reaches the parser as
  // one line feed and must still count two, while a lone CR counts one.
  std::vector<Case> cases = {
      {"two, three and four bytes", "<a>\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80</b>", P(16, mismatch)},
      {"CR LF pairs", "<a>\r\n\r\n</b>", P(11, mismatch)},
      {"lone CRs", "<a>\r\r</b>", P(9, mismatch)},
      {"after a pair", "<a>\xF0\x9F\x98\x80\x01</a>", P(8, control)},
      // The parser stops at the first half of the pair: one byte into the character.
      {"inside a pair", "<a\xF0\x9F\x98\x80>", P(3, "TBcXMLDOMElement: name expected")},
      {"declared 8-bit set", "<?xml version='1.0' encoding='ISO-8859-1'?><a>\xE9\r\n</b>", P(53, mismatch)},
      {"UTF-16 with CR LF", Utf16(u"<a>\r\n</b>", false, true), P(20, mismatch)},
  };
  // Each wide unit just before, at and just after the end of the first batch.
  const size_t batch = 16384;
  for (const char* wide : {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\r\n", "\r"}) {
    for (size_t shift = 0; shift < 4; ++shift) {
      // The head before the wide unit is batch minus shift bytes long. With shift 0 the unit
      // starts right after the border. With shift 1 its first byte is the last one of the batch
      // and the rest falls into the next. With shift 3 a two-byte letter ends one byte before the
      // border.
      const std::string head = "<a>" + std::string(batch - 3 - shift, 'x') + wide;
      // Two errors follow each unit: one four bytes on, after a complete end tag, and one on the
      // very next byte. The second leaves no ordinary character in between to hide a count that is
      // off by one.
      cases.push_back({"batch end " + std::to_string(shift), head + "</b>", P(static_cast<int>(head.size() + 4), mismatch)});
      cases.push_back({"batch end, control " + std::to_string(shift), head + "\x01</a>",
                       P(static_cast<int>(head.size() + 1), control)});
    }
  }
  // Far past the look-back window, every unit before the error a wide one.
  std::string far = "<a>";
  // Eight bytes per round, 320000 in all. None of the units between the start tag and the end tag
  // takes a single byte, so a position derived from the number of units would be far off.
  for (int i = 0; i < 40000; ++i) far += "\xC3\xA9\r\n\xF0\x9F\x98\x80";
  far += "</b>";
  cases.push_back({"far", far, P(static_cast<int>(far.size()), mismatch)});
  for (const Case& c : cases) EXPECT_EQ(LoadError(c.bytes), c.error) << c.what;

  // In a text, positions count its units; CR LF counts two.
  TBcXMLDOMDocument doc;
  // Gives SetInnerXML an element to work on. The text is UTF-16, so U+FFFD counts one and not the
  // three bytes it takes in UTF-8: 3 for the tag, 2 for CR LF, 1 for the CR, 1 for U+FFFD and 4
  // for the end tag make 11.
  doc.LoadFromBytes("<r/>");
  EXPECT_EQ(ErrorOf([&] { doc.DocumentElement()->SetInnerXML(u"<a>\r\n\r\uFFFD</b> "); }), P(11, mismatch));
}

// The decoder takes runs of ASCII many bytes at a time: runs of every length, ending in every
// kind of character (two to four bytes, CR LF, a lone CR) at every place of a many-byte step and
// across batch ends, give the text the bytes hold.
TEST(ParserEncoding, TextOfEveryRunLengthIsReadAsWritten) {
  // Each pair is what goes in and what must come out; only the line ends differ. No entry starts
  // with a bare LF, so a lone CR can never join with whatever comes next and be read as one line
  // end.
  const std::pair<const char*, const char*> wide[] = {
      {"\xC3\xA9", "\xC3\xA9"}, {"\xE2\x82\xAC", "\xE2\x82\xAC"}, {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"\r\n", "\n"}, {"\r", "\n"}, {"\x7F", "\x7F"}};
  std::string bytes, expected;
  // A fixed seed gives the same sequence on every run, so a failure can be repeated. Unsigned
  // arithmetic wraps by definition, which the generator relies on.
  unsigned seed = 7;
  // Three batches' worth of bytes, so runs also fall across batch ends at places nobody chose by
  // hand.
  while (bytes.size() < 3 * 16384) {
    seed = seed * 1103515245 + 12345;
    // Lengths from 0 to 40. A length of 0 puts two wide units side by side, with no ASCII between
    // them.
    const size_t run = (seed >> 16) % 41;
    for (size_t i = 0; i < run; ++i) {
      // The letter depends on where it stands, so a stretch that is dropped, doubled or moved
      // changes the text and does not go unnoticed as it would in a row of equal letters.
      const char c = static_cast<char>('a' + (i + bytes.size()) % 26);
      bytes += c;
      expected += c;
    }
    const auto& [in, out] = wide[(seed >> 8) % std::size(wide)];
    bytes += in;
    expected += out;
  }
  TBcXMLDOMDocument doc;
  doc.LoadFromBytes("<a>" + bytes + "</a>");
  // The whole content is compared at once: neither a lost character nor an unconverted line end
  // can be made up for elsewhere.
  EXPECT_EQ(Content(doc.DocumentElement()), expected);
}

// Names, attribute values and character data are scanned many units at a time: whatever ends
// or interrupts a run is found at every place in such a step.
TEST(ParserEncoding, RunsEndWhereTheirFirstOtherCharacterStands) {
  // Every lead from 0 to 19 moves the character that ends the run one place further, so it meets
  // each slot of a step of up to 16 units and the first ones of the next.
  for (size_t lead = 0; lead < 20; ++lead) {
    SCOPED_TRACE(lead);
    const std::string x(lead, 'x');
    // The tail holds a character of each class a name may contain after its first: a dash, a dot,
    // an underscore, a digit, a capital, and a letter past ASCII. A fast scan that misses one
    // would cut the name short.
    const std::string name = "n" + x + "-._9Z\xC3\xA9";  // name characters, one past ASCII
    TBcXMLDOMDocument doc;
    // The same name serves as element, attribute and end tag, so all three scans are tested. The
    // value uses double quotes and contains a single one, which must not end it.
    doc.LoadFromBytes("<" + name + " " + name + "=\"" + x + "\xC3\xA9&amp;\t'\xE2\x80\x94\xF0\x9F\x98\x80\">" + x +
                      "]y\xF0\x9F\x98\x80\t</" + name + ">");
    const TBcXMLDOMElement* e = doc.DocumentElement();
    EXPECT_EQ(A(e->NodeName()), name);
    // Within the value the tab has become a blank and "&amp;" an ampersand; the run before and the
    // characters after them must be untouched.
    EXPECT_EQ(A(e->GetAttribute(U(name))), x + "\xC3\xA9& '\xE2\x80\x94\xF0\x9F\x98\x80");
    // The lone "]" has to stop the scan for a possible "]]>" and then be kept as text. The tab
    // stays a tab in content.
    EXPECT_EQ(Content(e), x + "]y\xF0\x9F\x98\x80\t");
    // The position is that of the first bracket: three bytes of tag, the lead, and the bracket
    // itself. For a lead of 5 that is 9. In the attribute the opening takes six bytes, so the same
    // lead gives 12.
    EXPECT_EQ(LoadError("<a>" + x + "]]></a>"), P(static_cast<int>(lead) + 4, "TBcXMLDOMElement: \"]]>\" in character data"));
    EXPECT_EQ(LoadError("<a v='" + x + "<'/>"), P(static_cast<int>(lead) + 7, "TBcXMLDOMAttr: '<' in an attribute value"));
  }
}

TEST(ParserEncoding, CharactersAboveTheBasicPlane) {
  TBcXMLDOMDocument doc;
  // U+1D11E leaves 0xD11E after 0x10000 is taken off, which splits into 0x34 and 0x11E and so
  // gives the pair D834, DD1E.
  doc.LoadFromBytes("<a v='\xF0\x9D\x84\x9E'>\xF0\x9F\x98\x80&#x10FFFF;</a>");
  const std::u16string v = doc.DocumentElement()->GetAttribute(u"v");
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0], 0xD834);
  EXPECT_EQ(v[1], 0xDD1E);
  // The first child holds the written character only. The reference to U+10FFFF, the highest code
  // point there is, is the next node, and its four bytes appear just in Content.
  const std::u16string t = doc.DocumentElement()->FirstChild()->GetNodeValue();
  EXPECT_EQ(t, (std::u16string{0xD83D, 0xDE00}));
  EXPECT_EQ(Content(doc.DocumentElement()), "\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF");
}

// UTF-32 with its byte-order mark; the text holds no surrogates.
std::string Utf32(const std::u16string& s, bool bigEndian) {
  // Each unit is widened to four bytes. The shift runs 24, 16, 8, 0 for big-endian and 0, 8, 16,
  // 24 for little-endian order, and the mark is written the same way.
  std::string r;
  auto put = [&](uint32_t u) {
    for (int i = 0; i < 4; ++i) r += static_cast<char>(u >> (bigEndian ? 24 - 8 * i : 8 * i));
  };
  put(0xFEFF);
  for (char16_t u : s) put(u);
  return r;
}

TEST(ParserEncoding, NoncharactersFFFEAndFFFFAreRefusedInEveryEncoding) {
  // Neither character may vanish on the way in: "A", U+FFFF, "B" is an error, never "AB".
  const std::u16string ffff = u"<a>A\uFFFFB</a>";
  const std::u16string fffe = u"<a v='\uFFFE'/>";
  // Puts the character first in the element, with no text before it, so the start of a text node
  // is tested as well as its middle.
  std::u16string ffffAlone = u"<a>";
  ffffAlone += char16_t(0xFFFF);
  ffffAlone += u"</a>";
  // The bytes are std::string for the zero bytes in UTF-16 and UTF-32. Some UTF-8 literals are
  // split before "B" because it is a hex digit and would be taken into the escape in front of it.
  const struct {
    const char* what;
    std::string bytes;
    const char* character;
  } cases[] = {
      {"UTF-8", "<a>A\xEF\xBF\xBF" "B</a>", "FFFF"},
      {"UTF-8 in an attribute", "<a v='\xEF\xBF\xBE'/>", "FFFE"},
      {"UTF-8 with mark", "\xEF\xBB\xBF<a>A\xEF\xBF\xBF" "B</a>", "FFFF"},
      {"UTF-16LE with mark", Utf16(ffff, false, true), "FFFF"},
      {"UTF-16BE with mark", Utf16(ffff, true, true), "FFFF"},
      {"UTF-16BE attribute", Utf16(fffe, true, true), "FFFE"},
      {"UTF-16LE, the character first", Utf16(ffffAlone, false, true), "FFFF"},
      {"UTF-7", "<?xml version='1.0' encoding='UTF-7'?><a>A+//8-B</a>", "FFFF"},
      {"UTF-32LE with mark", Utf32(ffff, false), "FFFF"},
      {"UTF-32BE with mark", Utf32(fffe, true), "FFFE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string error = LoadError(c.bytes);
    // The prefix and the message are checked and the number is left open, because the same
    // character stands at a different byte offset in each encoding. The prefix also shows that a
    // syntax error was raised, not an encoding error.
    EXPECT_EQ(error.rfind("EXMLDOMSyntax: XML parse error at position ", 0), 0u) << error;
    EXPECT_NE(error.find(std::string("character U+") + c.character + " is not allowed in XML"), std::string::npos)
        << error;
    EXPECT_FALSE(LibxmlAccepts(c.bytes));
  }
}

// ---------------------------------------------------------------------------------------------
// The strict rules

TEST(ParserRules, LineEndsAreAlwaysNormalised) {
  // The last argument must make no difference: both values have to give the same normalised text.
  for (bool flag : {false, true}) {
    TBcXMLDOMDocument doc;
    // Line ends stand in every place that can hold them: between attributes, in a value, in text,
    // in a comment, in CDATA and after the root. In the value CR LF becomes one blank and not two,
    // because it is first reduced to a line feed and only then turned into a blank.
    doc.LoadFromBytes("<a\r\nv='x\r\ny\rz'>1\r\n2\r3\n4<!--\r\n--><![CDATA[\r\n]]></a>\r\n", u"utf-8",
                      flag);
    TBcXMLDOMElement* a = doc.DocumentElement();
    EXPECT_EQ(A(a->GetAttribute(u"v")), "x y z");
    EXPECT_EQ(A(a->FirstChild()->GetNodeValue()), "1\n2\n3\n4");
    EXPECT_EQ(A(a->FirstChild()->NextSibling()->GetNodeValue()), "\n");
    EXPECT_EQ(A(a->LastChild()->GetNodeValue()), "\n");
  }
  // Character references are not line ends of the source: they stay.
  TBcXMLDOMDocument doc;
  // The order of the two steps matters: if references were replaced before normalisation, these
  // three characters would turn into blanks and a line feed.
  doc.LoadFromBytes("<a v='&#13;&#10;&#9;'>&#13;</a>");
  EXPECT_EQ(A(doc.DocumentElement()->GetAttribute(u"v")), "\r\n\t");
  EXPECT_EQ(Content(doc.DocumentElement()), "\r");
}

TEST(ParserRules, AttributeValuesAreNormalised) {
  TBcXMLDOMDocument doc;
  // The tab and the line feed each become one blank, and the blank after the line feed stays,
  // which makes two between x and y. Without a declaration the attribute counts as CDATA, so the
  // ends are not trimmed.
  doc.LoadFromBytes("<a v='\tx\n y  '/>");
  EXPECT_EQ(A(doc.DocumentElement()->GetAttribute(u"v")), " x  y  ");  // CDATA: not collapsed
}

// libxml2's value of the root's attribute v (its DTD attribute normalisation on), as the check.
std::string LibxmlAttribute(const std::string& bytes) {
  xmlDocPtr doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "in.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  // The two marker strings keep a refused document and a missing attribute apart from an empty
  // value, and neither can equal a value expected below.
  if (!doc) return "<not well-formed>";
  xmlChar* v = xmlGetProp(xmlDocGetRootElement(doc), BAD_CAST "v");
  // The value is copied before it is freed, since xmlGetProp returns memory that the caller owns.
  std::string r = v ? reinterpret_cast<const char*>(v) : "<none>";
  xmlFree(v);
  xmlFreeDoc(doc);
  return r;
}

TEST(ParserRules, DeclaredAttributesAreNormalisedAfterReferencesAndTheFirstDeclarationBinds) {
  // In the first entry " x&#32;&#x20;y&#32;" becomes " x  y " once the references are replaced,
  // and then "x y". Collapsing first would leave the two blanks between x and y. Only blanks are
  // collapsed: a line feed or a tab that came in by reference survives. Where v is declared twice,
  // the type of the first declaration decides, also within one list.
  const struct {
    const char* what;
    std::string xml;
    std::string value;
  } cases[] = {
      {"character references to blanks", "<!DOCTYPE a [<!ATTLIST a v NMTOKENS #IMPLIED>]><a v=' x&#32;&#x20;y&#32;'/>",
       "x y"},
      {"reference first", "<!DOCTYPE a [<!ATTLIST a v NMTOKENS #IMPLIED>]><a v='&#32; x  y'/>", "x y"},
      {"entity with blanks", "<!DOCTYPE a [<!ENTITY e ' b '><!ATTLIST a v NMTOKENS #IMPLIED>]><a v=' a &e;  c'/>",
       "a b c"},
      {"a line feed by reference stays", "<!DOCTYPE a [<!ATTLIST a v NMTOKENS #IMPLIED>]><a v=' x&#10;y '/>",
       "x\ny"},
      {"special characters by reference",
       "<!DOCTYPE a [<!ATTLIST a v NMTOKENS #IMPLIED>]><a v=' &lt;&amp;  &quot;&#9;&apos; '/>", "<& \"\t'"},
      {"CDATA first, then tokenized", "<!DOCTYPE a [<!ATTLIST a v CDATA #IMPLIED><!ATTLIST a v NMTOKENS #IMPLIED>]><a v=' x  y '/>",
       " x  y "},
      {"tokenized first, then CDATA", "<!DOCTYPE a [<!ATTLIST a v NMTOKENS #IMPLIED><!ATTLIST a v CDATA #IMPLIED>]><a v=' x  y '/>",
       "x y"},
      {"twice in one list", "<!DOCTYPE a [<!ATTLIST a v CDATA #IMPLIED v ID #IMPLIED>]><a v=' x  y '/>", " x  y "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TBcXMLDOMDocument doc;
    doc.LoadFromBytes(c.xml);
    EXPECT_EQ(A(doc.DocumentElement()->GetAttribute(u"v")), c.value);
    // libxml2 leaves the blanks that come from an entity's replacement text uncollapsed, where
    // XML collapses the whole value after replacing references.
    if (std::string(c.what) != "entity with blanks") {
      EXPECT_EQ(LibxmlAttribute(c.xml), c.value);
    }
  }
}

// A reference to an entity that nothing read declares is kept, with no replacement text, where
// the document type may hold declarations that are not read (a parameter-entity reference or an
// outside subset) and the document does not say it stands alone; anywhere else it is refused.
TEST(ParserEntities, UndeclaredEntityKeptOnlyWhereDeclarationsMayBeUnread) {
  // A common opening of 82 bytes whose %pe; declares ent1 and never ent2. The parameter-entity
  // reference is what counts: after it the parser can no longer be sure that it has seen every
  // declaration.
  const std::string pe = "<!DOCTYPE foo [\n<!ENTITY % pe \"<!ENTITY ent1 'text'>\">\n%pe;\n<!ELEMENT foo ANY>\n]>\n";
  struct Case {
    std::string input;
    std::string error;  // empty: loads
  };
  // The pair with "% pe" shows the exact condition: declaring a parameter entity changes nothing,
  // only referring to one does. The standalone='yes' entries take an input that loads and make it
  // fail by that word alone. In the first of them the declaration takes 38 bytes, the opening 82,
  // "<foo>" 5 and the reference 6, so the error at 132 is one past the reference.
  const Case cases[] = {
      {pe + "<foo>&ent2;</foo>\n", ""},
      {pe + "<foo>&ent1;<b>&ent2;</b>&ent2;</foo>", ""},
      {"<?xml version='1.0' standalone='no'?>" + pe + "<foo>&ent2;</foo>", ""},
      {"<!DOCTYPE foo SYSTEM 'foo.dtd'><foo>&ent2;</foo>", ""},
      {"<!DOCTYPE foo [<!ENTITY % p SYSTEM 'p.dtd'> %p; <!ENTITY ent2 'v'>]><foo>&ent2;</foo>", ""},
      // No parameter-entity reference and no outside subset: every entity is declared here.
      {"<!DOCTYPE foo [<!ENTITY ent1 'text'>]><foo>&ent2;</foo>", P(50, "TBcXMLDOMElement: undeclared entity [ent2]")},
      {"<!DOCTYPE foo [<!ENTITY % pe ''>]><foo>&ent2;</foo>", P(46, "TBcXMLDOMElement: undeclared entity [ent2]")},
      {"<!DOCTYPE foo><foo>&ent2;</foo>", P(26, "TBcXMLDOMElement: undeclared entity [ent2]")},
      // The document says it stands alone: what it does not declare is not declared anywhere.
      {"<?xml version='1.0' standalone='yes'?>" + pe + "<foo>&ent2;</foo>",
       P(132, "TBcXMLDOMElement: undeclared entity [ent2]")},
      {"<?xml version='1.0' standalone='yes'?><!DOCTYPE foo SYSTEM 'foo.dtd'><foo>&ent2;</foo>",
       P(81, "TBcXMLDOMElement: undeclared entity [ent2]")},
      // Refused where its unknown value would be part of another: an attribute value, a replacement text.
      {pe + "<foo a='&ent2;'/>", P(97, "TBcXMLDOMElement: undeclared entity [ent2]")},
      {"<!DOCTYPE foo [<!ENTITY % p ''> %p; <!ENTITY e '&ent2;'>]><foo>&e;</foo>",
       P(67, "TBcXMLDOMElement: undeclared entity [ent2]")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LoadError(c.input), c.error) << c.input;
    // libxml2 is asked only about the inputs that load here; for the refused ones its verdict is
    // not compared.
    if (c.error.empty()) {
      EXPECT_TRUE(LibxmlAccepts(c.input)) << c.input;
    }
  }
  // The reference stays in the tree as written, with no replacement text, and the document type
  // says so; a declared entity beside it is read as usual.
  TBcXMLDOMDocument doc;
  // A declared and an undeclared reference side by side: the first child must resolve as usual and
  // the last must be kept as written.
  doc.LoadFromBytes(pe + "<foo>&ent1;&ent2;</foo>\n");
  const TBcXMLDOMNode* ref = doc.DocumentElement()->LastChild();
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(ref->NodeType(), ntEntityReference);
  EXPECT_EQ(A(ref->GetNodeValue()), "ent2");
  // The kept reference does not add a made-up entity, so a lookup by that name still finds
  // nothing. Code that meets such a node has to be ready for null here.
  EXPECT_EQ(doc.DocumentType()->FindEntity(u"ent2"), nullptr);
  EXPECT_TRUE(doc.DocumentType()->UndeclaredReferences());
  EXPECT_EQ(A(static_cast<const TBcXMLDOMEntityReference*>(doc.DocumentElement()->FirstChild())->ResolvedText()),
            "text");
  // The counterpart with the same document type: the flag stays false as long as no undeclared
  // reference is met. It reports what was found in the document, not what the subset would have
  // permitted.
  TBcXMLDOMDocument declared;
  declared.LoadFromBytes(pe + "<foo>&ent1;</foo>");
  EXPECT_FALSE(declared.DocumentType()->UndeclaredReferences());
}

TEST(ParserRules, AFailedLoadLeavesAnEmptyDocument) {
  TBcXMLDOMDocument doc;
  // The document is filled first, so the checks below show that a failed load removes the earlier
  // content as well as its own partial tree.
  doc.LoadFromBytes("<?xml version='1.0'?><!DOCTYPE a [<!ENTITY e 'v'>]><a/>");
  ASSERT_NE(doc.DocumentElement(), nullptr);
  // The inputs fail at different stages: with elements still open, after a complete root, at an
  // end tag, at a reference, and in the decoder. The kind of error does not matter here, so any
  // exception will do.
  const char* bad[] = {"<a><b><c>text", "<a/><b/>", "<a><b/></c>", "<a>&x;</a>", "<a\xFF/>"};
  for (const char* in : bad) {
    EXPECT_ANY_THROW(doc.LoadFromBytes(in)) << in;
    // Both are checked after every failure, and the next bad input then starts from the emptied
    // document.
    EXPECT_EQ(doc.FirstChild(), nullptr) << in;
    EXPECT_EQ(doc.DocumentType(), nullptr) << in;
  }
}

TEST(ParserRules, NothingIsFetched) {
  // An external subset is recorded, not read: its entities stay undeclared.
  TBcXMLDOMDocument doc;
  // Loading succeeds although nothing could be read at that address, and the identifier is kept as
  // plain text.
  doc.LoadFromBytes("<!DOCTYPE a SYSTEM 'http://127.0.0.1:1/a.dtd'><a/>");
  EXPECT_EQ(A(doc.DocumentType()->SystemId()), "http://127.0.0.1:1/a.dtd");
  // With an outside subset and no standalone='yes', &x; might be declared in what is not read, so
  // it is kept as undeclared. A null entity shows that nothing from the named file came in.
  doc.LoadFromBytes("<!DOCTYPE a SYSTEM '/etc/passwd'><a>&x;</a>");
  EXPECT_EQ(doc.DocumentType()->FindEntity(u"x"), nullptr);
  EXPECT_TRUE(doc.DocumentType()->UndeclaredReferences());
  EXPECT_EQ(LoadError("<?xml version='1.0' standalone='yes'?><!DOCTYPE a SYSTEM '/etc/passwd'><a>&x;</a>"),
            P(78, "TBcXMLDOMElement: undeclared entity [x]"));
  // Here the entity is declared, so it is not a case of an unread declaration: the reference is
  // refused as one to an outside entity, whatever the document says about standing alone.
  EXPECT_EQ(LoadError("<!DOCTYPE a [<!ENTITY x PUBLIC 'p' '/etc/passwd'>]><a>&x;</a>"),
            P(58, "TBcXMLDOMElement: outside entity [x] is never read"));
}

TEST(ParserRules, EntityExpansionIsBounded) {
  // Each level repeats the one below ten times, so level n stands for 16 times 10 to the n
  // characters: 16000 for e3, but 16 billion for e9, from a document type of well under a thousand
  // bytes.
  std::string dtd = "<!DOCTYPE a [<!ENTITY e0 'xxxxxxxxxxxxxxxx'>";
  for (int i = 1; i < 10; ++i) {
    const std::string prev = "&e" + std::to_string(i - 1) + ";";
    std::string v;
    for (int k = 0; k < 10; ++k) v += prev;
    dtd += "<!ENTITY e" + std::to_string(i) + " '" + v + "'>";
  }
  dtd += "]>";
  // A moderate expansion has to load, so the limit cannot simply forbid nested entities. The
  // second input must be stopped while it is being expanded, since its full text would not fit in
  // memory on many machines. Only the message is looked for, not the position.
  EXPECT_EQ(LoadError(dtd + "<a>&e3;</a>"), "");
  EXPECT_NE(LoadError(dtd + "<a>&e9;</a>").find("TBcXMLDOMElement: entity expansion too large"),
            std::string::npos);
}

TEST(ParserRules, NestingIsBoundedAndDeepDocumentsDoNotExhaustTheStack) {
  // The deepest document the engine takes is read; one level more is refused.
  std::string deep;
  // Nested, not side by side: all start tags come first, then all end tags, so the depth reaches
  // exactly kMaxElementDepth.
  for (size_t i = 0; i < kMaxElementDepth; ++i) deep += "<d>";
  for (size_t i = 0; i < kMaxElementDepth; ++i) deep += "</d>";
  EXPECT_EQ(LoadError(deep), "");
  std::string tooDeep;
  // "<=" adds the one level too many. No end tags are needed, because the limit must be reported
  // at the start tag, before the parser gets to the missing ends.
  for (size_t i = 0; i <= kMaxElementDepth; ++i) tooDeep += "<d>";
  EXPECT_NE(LoadError(tooDeep).find("TBcXMLDOMElement: elements nested too deeply"), std::string::npos);
  std::string farTooDeep;
  // A depth that would be dangerous for a parser that calls itself for each level. The same error
  // shows that it stops at the limit and does not go down any further.
  for (int i = 0; i < 100000; ++i) farTooDeep += "<d>";
  EXPECT_NE(LoadError(farTooDeep).find("TBcXMLDOMElement: elements nested too deeply"), std::string::npos);
}

TEST(ParserRules, LongDocumentsKeepExactPositionsAndContent) {
  // Well past the parser's look-back window, with a multi-byte character in every item.
  std::string body = "<r>";
  // The running number makes items differ in length, so positions are not a simple multiple of the
  // item size, and it lets the last item be recognised by its value.
  for (int i = 0; i < 20000; ++i) body += "<i n='" + std::to_string(i) + "'>\xC3\xA9</i>";
  TBcXMLDOMDocument doc;
  doc.LoadFromBytes(body + "</r>");
  // There are no blanks between the items, so the number of child nodes equals the number of
  // elements.
  EXPECT_EQ(doc.DocumentElement()->ChildNodes()->Count(), 20000);
  EXPECT_EQ(A(static_cast<TBcXMLDOMElement*>(doc.DocumentElement()->LastChild())->GetAttribute(u"n")),
            "19999");
  const int end = static_cast<int>(body.size());
  // The same body serves twice: with a wrong end tag the error stands four bytes past its end, and
  // with nothing after it exactly at its end. Both would drift if a single one of the two-byte
  // letters were counted wrongly.
  EXPECT_EQ(LoadError(body + "</x>"),
            P(end + 4, "TBcXMLDOMElement: closing tag name mismatch: [r] vs [x]"));
  EXPECT_EQ(LoadError(body), P(end, "TBcXMLDOMElement: end of input inside element [r]"));
}

TEST(ParserRules, LoadFromStreamReadsFromTheCurrentPositionAndCountsStreamOffsets) {
  TBcMemoryStream stream(std::string("junk<a>x</b>"));
  // The four bytes of "junk" would be refused if they were read. They are skipped but still
  // counted: 4 plus the 8 bytes of "<a>x</b>" gives 12, an offset in the stream and not in the
  // document.
  stream.SetPosition(4);
  TBcXMLDOMDocument doc;
  EXPECT_EQ(ErrorOf([&] { doc.LoadFromStream(stream, u"utf-8", true); }),
            P(12, "TBcXMLDOMElement: closing tag name mismatch: [a] vs [b]"));
  TBcMemoryStream good(std::string("<a>x</a>"));
  // Called with the default arguments and from the start of the stream; the document that failed
  // just before can be used again.
  doc.LoadFromStream(good);
  EXPECT_EQ(Content(doc.DocumentElement()), "x");
}


// The tree below `n` as text: kind, name and value of every node, attributes with their element.
std::string Dump(const TBcXMLDOMNode* n) {
  // The node's kind is written as a number and its value as stored, so a reference and a text with
  // the same characters differ. Unlike Tree, this also covers the node passed in and every name.
  std::string out = std::to_string(n->NodeType()) + " " + A(n->NodeName()) + "=" + A(n->GetNodeValue()) + "\n";
  // The map is tested for null before it is used, because this walk calls it on every kind of
  // node, not only on elements.
  if (auto* map = const_cast<TBcXMLDOMNode*>(n)->Attributes())
    for (int i = 0; i < map->Count(); ++i) out += "@" + A(map->Item(i)->NodeName()) + "=" + A(map->Item(i)->GetNodeValue()) + "\n";
  for (const TBcXMLDOMNode* c = n->FirstChild(); c; c = c->NextSibling()) out += Dump(c);
  return out;
}

// A document read from a relay while another thread writes it, a byte or a few at a time (so that
// characters, line ends and the declaration are cut everywhere), is read as it is from the whole
// bytes: the same tree, the same errors at the same places; a writer that gives up ends the read.
TEST(ParserRelay, ADocumentReadAsItArrivesIsReadAsFromTheWholeBytes) {
  // Characters of two, three and four bytes with single ones between them, so that any cut of 1, 3
  // or 7 bytes falls inside a character somewhere.
  const std::string accented = "\xC3\xA7\xC3\xA3o \xE2\x80\x94 \xF0\x9D\x84\x9E \xE4\xB8\xAD";
  const std::string cases[] = {
      "<a x=\"" + accented + "\">" + accented + "\r\n<b>\r" + accented + "</b>&amp;</a>",
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a>" + accented + "</a>\n",
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a b=\"\xE7\xE3\">\xE9\r\n</a>",
      "<!DOCTYPE a [<!ENTITY e \"" + accented + "\"><!ATTLIST a d CDATA \"1\">]><a>&e;</a>",
      "<a>" + accented + "\xC3\x28</a>",  // no character in the middle
      "<a>" + accented + "</a",             // cut short
      "<a>\xE2\x80",                         // cut inside a character
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes);
    TBcXMLDOMDocument whole;
    // The load from whole bytes sets the standard: its tree if it succeeds, its error text if not.
    // Nothing is written down by hand, so what counts is that the two ways agree.
    const std::string wholeError = ErrorOf([&] { whole.LoadFromBytes(bytes, u"utf-8", true); });
    const std::string expected = wholeError.empty() ? Dump(&whole) : wholeError;
    // Every size gets a new relay, writer and document. With one byte at a time, each CR LF, each
    // wide character and the declaration itself are cut at every possible place.
    for (std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{7}}) {
      TBcByteRelay relay;
      std::thread writer([&] {
        for (std::size_t at = 0; at < bytes.size(); at += piece) {
          // The last piece may be shorter than the others; without the minimum the writer would
          // read past the end of the bytes.
          relay.Input().Write(bytes.data() + at, static_cast<int64_t>(std::min(piece, bytes.size() - at)));
          // A byte at a time, the reader is given the time to catch up at every byte.
          if (piece == 1) std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        // Marks the regular end of the data. It comes after the last write, so the reader sees
        // every byte first.
        relay.Close();
      });
      TBcXMLDOMDocument read;
      // An engine error comes back as a string and not as an exception, so the join below is still
      // reached; destroying a thread that was not joined would end the program. The writer also
      // refers to the relay and the bytes, which must outlive it.
      const std::string error = ErrorOf([&] { read.LoadFromStream(relay.Output(), u"utf-8", true); });
      writer.join();
      // Compares the error where there is one and the tree otherwise, just as the expected value
      // was chosen, so a load that fails in one way only shows up as a difference.
      EXPECT_EQ(error.empty() ? Dump(&read) : error, expected) << piece;
    }
  }
  TBcByteRelay relay;
  std::thread writer([&] {
    // Two start tags and then Abandon where the other writer calls Close: the reader is left with
    // a half document and must come back with an error instead of waiting for more. The wording of
    // the error is left open.
    relay.Input().Write("<a><b>", 6);
    relay.Abandon();
  });
  TBcXMLDOMDocument read;
  EXPECT_NE(ErrorOf([&] { read.LoadFromStream(relay.Output(), u"utf-8", true); }), "");
  writer.join();
  // The elements that had already been read are gone, as after every other failed load.
  EXPECT_EQ(read.DocumentElement(), nullptr);
}

}  // namespace
}  // namespace esocial::engine::testing

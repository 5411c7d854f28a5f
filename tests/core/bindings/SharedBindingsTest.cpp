// The shared signature and eSocial classes, run by the binding engine in a small event module
// of the test's own: element names, namespaces, lists, collection types and value kinds.
#include "core/binding/Binding.h"
#include "core/bindings/CommonBindings.h"
#include "core/bindings/Decl.h"
#include "core/bindings/SignatureBindings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace esocial {
namespace {

using namespace esocial::decl;
using binding::Element;

// Declares just the two classes that the shared lists lack. The other class names used here, such
// as "TXMLTDependente", are found in the lists that testModule() puts beside this one. The static
// keeps the vector's address valid, since the module stores a pointer to it.
const std::vector<TypeDecl>& testTypes() {
    static const std::vector<TypeDecl> types = {
        {"TXMLEvtTeste",
         {attr("Id"), node("ideEvento", "TXMLTIdeEveTrab"), node("ideEmpregador", "TXMLTEmpregador"),
          node("trabalhador", "TXMLTrabTeste")},
         {}},
        {"TXMLTrabTeste",
         {node("documentos", "TXMLDocumentos"), node("endereco", "TXMLEndereco"),
          list("dependente", "TXMLTDependente"), node("contato", "TXMLTContato")},
         {}},
    };
    return types;
}

const BindingModule& testModule() {
    static const BindingModule m{"evtTeste", "http://example.test/evt/evtTeste", "evtTeste", "TXMLEvtTeste", true,
                                 {&bindings::signatureTypes(), &bindings::commonTypes(), &testTypes()}};
    return m;
}

// Gives the element children in document order, so that comparing the result checks the names,
// their order and that nothing else was created.
std::vector<std::string> childNames(const Element& e) {
    std::vector<std::string> names;
    for (const auto& c : e.node().childElements()) names.push_back(c.name());
    return names;
}

class SharedBindings : public ::testing::Test {
protected:
    // doc must stand before event: members are initialised in the order of their declaration, and
    // event is taken from doc.
    binding::EsocialDocument doc = binding::NewEsocialDocument(testModule());
    Element event = doc.message();
};

TEST_F(SharedBindings, EveryNamedClassIsDeclared) {
    EXPECT_TRUE(binding::Module(testModule()).missingTypes().empty());
}

TEST_F(SharedBindings, SignatureFollowsTheEventInTheEventNamespace) {
    // get() creates a child on first use, so this call is what puts "Signature" after the event
    // element that is already there.
    Element sig = doc.root.get("Signature");
    EXPECT_EQ(childNames(doc.root), (std::vector<std::string>{"evtTeste", "Signature"}));
    EXPECT_EQ(sig.node().namespaceURI(), testModule().ns);
    ASSERT_NE(sig.type(), nullptr);
    EXPECT_EQ(sig.type()->cls, "TXMLSignatureType");
    Element info = sig.get("SignedInfo");
    EXPECT_EQ(info.get("CanonicalizationMethod").type()->cls, "TXMLCanonicalizationMethodType");
    EXPECT_EQ(info.list("Reference").add().type()->cls, "TXMLReferenceType");
}

TEST_F(SharedBindings, KeyInfoListsCountOnlyTheirOwnItems) {
    Element keyInfo = doc.root.get("Signature").get("KeyInfo");
    // The items are added interleaved: MgmtData, KeyName, MgmtData. "chave" is thus the second
    // child of KeyInfo but item 0 of the KeyName list, and KeyName item 1 must throw although a
    // third sibling exists.
    keyInfo.list("MgmtData").addText("gestao");
    keyInfo.list("KeyName").addText("chave");
    keyInfo.list("MgmtData").addText("outra");
    EXPECT_EQ(keyInfo.list("KeyName").count(), 1);
    EXPECT_EQ(keyInfo.list("KeyName").itemText(0), "chave");
    EXPECT_EQ(keyInfo.list("MgmtData").count(), 2);
    EXPECT_THROW(keyInfo.list("KeyName").item(1), xml::XmlError);

    Element x509 = keyInfo.list("X509Data").add();
    x509.list("X509Certificate").addText("MIIB");
    EXPECT_EQ(x509.list("X509SKI").count(), 0);
    Element serial = x509.list("X509IssuerSerial").add();
    EXPECT_EQ(serial.type()->cls, "TXMLX509IssuerSerialType");
    // 2147483647 is the largest signed 32-bit value. The next number has to reach setInt in a
    // wider type, or it would wrap before the range check could see it.
    serial.setInt("X509SerialNumber", 2147483647);
    EXPECT_EQ(serial.getInt("X509SerialNumber"), 2147483647);
    EXPECT_THROW(serial.setInt("X509SerialNumber", 2147483648LL), std::exception) << "an Integer is 32-bit";
}

TEST_F(SharedBindings, CollectionTypesHoldTheirItems) {
    Element reference = doc.root.get("Signature").get("SignedInfo").list("Reference").add();
    Element transforms = reference.get("Transforms");
    // items() serves a class that is itself a collection: the caller gives no element name,
    // because the declaration supplies it. Transforms yields Transform items, a Transform yields
    // XPath and SPKIData yields SPKISexp.
    Element first = transforms.items().add();
    transforms.items().add();
    EXPECT_EQ(transforms.items().count(), 2);
    ASSERT_NE(first.type(), nullptr);
    EXPECT_EQ(first.type()->cls, "TXMLTransformType");
    first.setAttr("Algorithm", "http://www.w3.org/2000/09/xmldsig#enveloped-signature");
    first.items().addText("/a");
    EXPECT_EQ(first.items().itemText(0), "/a");
    first.items().add();   // an XPath without text reads as "", unlike an item of a text list
    EXPECT_EQ(first.items().itemText(1), "");
    // Two Transform items exist by now, yet reference has one child: the items are nested in the
    // Transforms element and do not stand beside it.
    EXPECT_EQ(childNames(reference), (std::vector<std::string>{"Transforms"}));
    EXPECT_EQ(childNames(first), (std::vector<std::string>{"XPath", "XPath"}));

    Element spki = doc.root.get("Signature").get("KeyInfo").list("SPKIData").add();
    spki.items().addText("(sexp)");
    EXPECT_EQ(childNames(spki), (std::vector<std::string>{"SPKISexp"}));
}

TEST_F(SharedBindings, CommonElementsKeepTheSchemaNamesAndKinds) {
    Element trab = event.get("trabalhador");
    EXPECT_EQ(trab.get("documentos").get("CTPS").node().name(), "CTPS");
    Element brasil = trab.get("endereco").get("brasil");
    // The typed text goes through a number, so "0001112" is stored as "1112". Compare nrInsc
    // below, a text child, where "00012345" keeps its zeros.
    brasil.setValue("codMunic", "0001112");
    EXPECT_EQ(brasil.node().findChild("codMunic").text(), "1112") << "codMunic is an Integer";
    EXPECT_EQ(childNames(trab.get("endereco")), (std::vector<std::string>{"brasil"}));

    Element empregador = event.get("ideEmpregador");
    empregador.setValue("tpInsc", "1");
    EXPECT_EQ(empregador.getInt("tpInsc"), 1);
    // A ShortInt holds -128 to 127, so 200 is out of range even though it is a well-formed number.
    EXPECT_THROW(empregador.setValue("tpInsc", "200"), std::exception) << "tpInsc is a ShortInt";
    EXPECT_THROW(empregador.setText("tpInsc", "1"), std::exception) << "only text children take text";
    empregador.setText("nrInsc", "00012345");
    EXPECT_EQ(empregador.getText("nrInsc"), "00012345");
}

TEST_F(SharedBindings, DependentIsAddedAfterEveryExistingChild) {
    Element trab = event.get("trabalhador");
    // testTypes() declares "dependente" before "contato", but contato is created first here. The
    // list item still goes to the end, so document order follows the order of the calls and not
    // that of the declaration.
    trab.get("contato").setText("fonePrinc", "7133334444");
    Element dep = trab.list("dependente").add();
    EXPECT_EQ(dep.type()->cls, "TXMLTDependente");
    EXPECT_EQ(childNames(trab), (std::vector<std::string>{"contato", "dependente"}));
    dep.setText("tpDep", "01");
    EXPECT_EQ(trab.list("dependente").item(0).getText("tpDep"), "01");
}

}  // namespace
}  // namespace esocial

// Binding module of the S-1210 event: the classes of evtPgtos that are its own, after the
// signature set, the common set (employer) and this event's shared set (event identification,
// payment abroad).
#include "editors/periodic/pgtos/Pgtos.h"

#include "core/bindings/CommonBindings.h"
#include "core/bindings/Decl.h"
#include "core/bindings/SignatureBindings.h"
#include "editors/periodic/pgtos/SharedPgtos.h"

namespace esocial::editors::pgtos {

using namespace esocial::decl;

namespace {

// The six values of a rubric (payroll item), followed by what a class adds after them.
std::vector<ChildDecl> rubric(std::vector<ChildDecl> tail = {}) {
    std::vector<ChildDecl> c = {text("codRubr"), text("ideTabRubr"), text("qtdRubr"),
                                text("fatorRubr"), text("vrUnit"),   text("vrRubr")};
    // The tail goes last: rubric() gives six children, while the call with a penAlim list gives
    // seven, with penAlim after vrRubr.
    c.insert(c.end(), tail.begin(), tail.end());
    return c;
}

// Classes refer to one another by name, so a renamed class must be renamed in each node() and
// list() that uses it. TXMLTPensaoAlim serves both TXMLRetPgtoTot and TXMLDetRubrFer, and
// TXMLTPgtoParc serves both TXMLDetPgtoFl and TXMLDetPgtoBenPr, so a change to either shows in two
// places. The retPgtoTot element has a different class in each parent: under detPgtoFl it can
// carry penAlim, under detPgtoBenPr it is TXMLTRubrCaixa, with the six rubric values alone.
const std::vector<TypeDecl>& ownTypes() {
    static const std::vector<TypeDecl> types = {
        {"TXMLEvtPgtos",
         {attr("Id"), node("ideEvento", "TXMLTIdeEveFopagMensal"), node("ideEmpregador", "TXMLTEmpregador"),
          node("ideBenef", "TXMLIdeBenef")},
         {}},
        {"TXMLIdeBenef", {text("cpfBenef"), node("deps", "TXMLDeps"), list("infoPgto", "TXMLInfoPgto")}, {}},
        {"TXMLDeps", {text("vrDedDep")}, {}},
        {"TXMLInfoPgto",
         {text("dtPgto"), shortInt("tpPgto"), text("indResBr"), list("detPgtoFl", "TXMLDetPgtoFl"),
          node("detPgtoBenPr", "TXMLDetPgtoBenPr"), list("detPgtoFer", "TXMLDetPgtoFer"),
          list("detPgtoAnt", "TXMLDetPgtoAnt"), node("idePgtoExt", "TXMLTNaoResid")},
         {}},
        {"TXMLDetPgtoFl",
         {text("perRef"), text("ideDmDev"), text("indPgtoTt"), text("vrLiq"), text("nrRecArq"),
          list("retPgtoTot", "TXMLRetPgtoTot"), list("infoPgtoParc", "TXMLTPgtoParc")},
         {}},
        {"TXMLRetPgtoTot", rubric({list("penAlim", "TXMLTPensaoAlim")}), {}},
        {"TXMLTPensaoAlim", {text("cpfBenef"), text("dtNasctoBenef"), text("nmBenefic"), text("vlrPensao")}, {}},
        {"TXMLTPgtoParc", rubric(), {}},
        {"TXMLDetPgtoBenPr",
         {text("perRef"), text("ideDmDev"), text("indPgtoTt"), text("vrLiq"), list("retPgtoTot", "TXMLTRubrCaixa"),
          list("infoPgtoParc", "TXMLTPgtoParc")},
         {}},
        {"TXMLTRubrCaixa", rubric(), {}},
        {"TXMLDetPgtoFer",
         {integer("codCateg"), text("dtIniGoz"), shortInt("qtDias"), text("vrLiq"), list("detRubrFer", "TXMLDetRubrFer")},
         {}},
        {"TXMLDetRubrFer", rubric({list("penAlim", "TXMLTPensaoAlim")}), {}},
        {"TXMLDetPgtoAnt", {integer("codCateg"), list("infoPgtoAnt", "TXMLInfoPgtoAnt")}, {}},
        {"TXMLInfoPgtoAnt", {text("tpBcIRRF"), text("vrBcIRRF")}, {}},
    };
    return types;
}

}  // namespace

// Ties the message tag evtPgtos to TXMLEvtPgtos, the class in ownTypes() from which the other
// payment classes are reached. typeSets holds the addresses of the lists and not copies, so a list
// must live as long as the module; ownTypes() meets this by returning a static.
const BindingModule& module() {
    static const BindingModule m{
        .name = "evtPgtos",
        .ns = "http://www.esocial.gov.br/schema/evt/evtPgtos/v02_04_01",
        .messageTag = "evtPgtos",
        .messageType = "TXMLEvtPgtos",
        .hasSignature = true,
        .typeSets = {&bindings::signatureTypes(), &bindings::commonTypes(), &sharedTypes(), &ownTypes()},
    };
    return m;
}

}  // namespace esocial::editors::pgtos

// Binding module of the S-2240 event: the classes of evtExpRisco that are its own, after the
// shared signature and common sets and the classes it shares with the special-retirement event.
#include "editors/health/exprisco/ExpRisco.h"

#include "core/bindings/CommonBindings.h"
#include "core/bindings/Decl.h"
#include "core/bindings/SignatureBindings.h"
#include "editors/health/exprisco/SharedRiskEvent.h"

namespace esocial::editors::exprisco {

using namespace esocial::decl;

namespace {

// Each entry gives a class name, its children in element order, and a third list that is empty for
// every class here. Children refer to their class by name, so a renamed class must be changed in
// each entry that mentions it. TXMLTIdeVincEstagCoop has its entry in riskEventTypes().
const std::vector<TypeDecl>& ownTypes() {
    // Starting and changed conditions share TXMLTinfoAmb, with activities and risk factors, while
    // the ending condition goes through infoAmbList() to TXMLInfoAmb, which has the code alone.
    // The two class names are close, and swapping them would change which children an infoAmb item
    // may hold.
    static const std::vector<TypeDecl> types = {
        {"TXMLEvtExpRisco",
         {attr("Id"), node("ideEvento", "TXMLTIdeEveTrab"), node("ideEmpregador", "TXMLTEmpregador"),
          node("ideVinculo", "TXMLTIdeVincEstagCoop"), node("infoExpRisco", "TXMLInfoExpRisco")},
         {}},
        {"TXMLInfoExpRisco",
         {node("iniExpRisco", "TXMLIniExpRisco"), node("altExpRisco", "TXMLAltExpRisco"),
          node("fimExpRisco", "TXMLFimExpRisco"), list("respReg", "TXMLRespReg")},
         {}},
        {"TXMLIniExpRisco", {text("dtIniCondicao"), list("infoAmb", "TXMLTinfoAmb")}, {}},
        // A work environment of a starting or changed condition: its activities and risk factors.
        {"TXMLTinfoAmb",
         {text("codAmb"), node("infoAtiv", "TXMLInfoAtiv"), list("fatRisco", "TXMLFatRisco")},
         {}},
        {"TXMLInfoAtiv", {text("dscAtivDes")}, {}},
        {"TXMLFatRisco", {text("codFatRis"), text("intConc"), text("tecMedicao"), node("epcEpi", "TXMLEpcEpi")}, {}},
        {"TXMLEpcEpi",
         {shortInt("utilizEPC"), shortInt("utilizEPI"), list("epc", "TXMLEpc"), list("epi", "TXMLEpi")},
         {}},
        {"TXMLEpc", {text("dscEpc"), text("eficEpc")}, {}},
        {"TXMLEpi",
         {text("caEPI"), text("eficEpi"), text("medProtecao"), text("condFuncto"), text("przValid"),
          text("periodicTroca"), text("higienizacao")},
         {}},
        {"TXMLAltExpRisco", {text("dtAltCondicao"), list("infoAmb", "TXMLTinfoAmb")}, {}},
        {"TXMLFimExpRisco", {text("dtFimCondicao"), infoAmbList()}, {}},
        {"TXMLRespReg", {text("dtIni"), text("dtFim"), text("nisResp"), text("nrOc"), text("ufOC")}, {}},
    };
    return types;
}

}  // namespace

// Ties the event's namespace and root element to the class tables. messageType must name the root
// entry of ownTypes(), since that is where the children of evtExpRisco are declared.
const BindingModule& module() {
    // typeSets holds the addresses of the sets, not copies, so each set must outlive this module.
    // The two sets of this namespace do, being function-local statics. The designated initialisers
    // have to keep the order in which BindingModule declares its members.
    static const BindingModule m{
        .name = "evtExpRisco",
        .ns = "http://www.esocial.gov.br/schema/evt/evtExpRisco/v02_04_01",
        .messageTag = "evtExpRisco",
        .messageType = "TXMLEvtExpRisco",
        .hasSignature = true,
        .typeSets = {&bindings::signatureTypes(), &bindings::commonTypes(), &riskEventTypes(), &ownTypes()},
    };
    return m;
}

}  // namespace esocial::editors::exprisco

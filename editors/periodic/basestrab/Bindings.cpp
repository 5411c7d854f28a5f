// Binding module of the S-5001 event. Its event identification, worker, lawsuit and
// establishment classes bear names that other modules give other content; these are this
// event's own. infoCp is an element whose content is its repeated ideEstabLot items; the
// categories of one establishment repeat as well (up to ten), so infoCategIncid is a list.
#include "editors/periodic/basestrab/BasesTrab.h"

#include "core/bindings/CommonBindings.h"
#include "core/bindings/Decl.h"
#include "core/bindings/SignatureBindings.h"

namespace esocial::editors::basestrab {

using namespace esocial::decl;

namespace {

const std::vector<TypeDecl>& ownTypes() {
    static const std::vector<TypeDecl> types = {
        {"TXMLEvtBasesTrab",
         {attr("Id"), node("ideEvento", "TXMLIdeEvento"), node("ideEmpregador", "TXMLTEmpregador"),
          node("ideTrabalhador", "TXMLIdeTrabalhador"), list("infoCpCalc", "TXMLInfoCpCalc"),
          node("infoCp", "TXMLInfoCp")},
         {}},
        {"TXMLIdeEvento", {text("nrRecArqBase"), shortInt("indApuracao"), text("perApur")}, {}},
        {"TXMLIdeTrabalhador", {text("cpfTrab"), list("procJudTrab", "TXMLProcJudTrab")}, {}},
        // The suspension code has up to 14 digits: kept whole in a 64-bit value.
        {"TXMLProcJudTrab", {text("nrProcJud"), int64("codSusp")}, {}},
        {"TXMLInfoCpCalc", {integer("tpCR"), text("vrCpSeg"), text("vrDescSeg")}, {}},
        {"TXMLInfoCp", {list("ideEstabLot", "TXMLIdeEstabLot")}, "ideEstabLot"},
        {"TXMLIdeEstabLot",
         {shortInt("tpInsc"), text("nrInsc"), text("codLotacao"), list("infoCategIncid", "TXMLInfoCategIncid")},
         {}},
        {"TXMLInfoCategIncid",
         {text("matricula"), integer("codCateg"), shortInt("indSimples"), list("infoBaseCS", "TXMLInfoBaseCS"),
          list("calcTerc", "TXMLCalcTerc")},
         {}},
        {"TXMLInfoBaseCS", {shortInt("ind13"), shortInt("tpValor"), text("valor")}, {}},
        {"TXMLCalcTerc", {integer("tpCR"), text("vrCsSegTerc"), text("vrDescTerc")}, {}},
    };
    return types;
}

}  // namespace

const BindingModule& module() {
    static const BindingModule m{
        .name = "evtBasesTrab",
        .ns = "http://www.esocial.gov.br/schema/evt/evtBasesTrab/v02_04_01",
        .messageTag = "evtBasesTrab",
        .messageType = "TXMLEvtBasesTrab",
        .hasSignature = true,
        .typeSets = {&bindings::signatureTypes(), &bindings::commonTypes(), &ownTypes()},
    };
    return m;
}

}  // namespace esocial::editors::basestrab

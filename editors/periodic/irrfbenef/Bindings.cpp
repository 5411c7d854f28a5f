// Binding module of the S-5002 event. The payment to a beneficiary abroad uses the payments
// event's classes, the worker identification this folder's shared set; the event
// identification holds the base file receipt and the period.
#include "editors/periodic/irrfbenef/IrrfBenef.h"

#include "core/bindings/CommonBindings.h"
#include "core/bindings/Decl.h"
#include "core/bindings/SignatureBindings.h"
#include "editors/periodic/irrfbenef/SharedIdeTrabalhador.h"
#include "editors/periodic/pgtos/SharedPgtos.h"

namespace esocial::editors::irrfbenef {

using namespace esocial::decl;

namespace {

const std::vector<TypeDecl>& ownTypes() {
    static const std::vector<TypeDecl> types = {
        {"TXMLEvtIrrfBenef",
         {attr("Id"), node("ideEvento", "TXMLIdeEvento"), node("ideEmpregador", "TXMLTEmpregador"),
          node("ideTrabalhador", "TXMLIdeTrabalhador"), node("infoDep", "TXMLInfoDep"),
          list("infoIrrf", "TXMLInfoIrrf")},
         {}},
        {"TXMLIdeEvento", {text("nrRecArqBase"), text("perApur")}, {}},
        {"TXMLInfoDep", {text("vrDedDep")}, {}},
        {"TXMLInfoIrrf",
         {integer("codCateg"), text("indResBr"), list("basesIrrf", "TXMLBasesIrrf"), list("irrf", "TXMLIrrf"),
          node("idePgtoExt", "TXMLTNaoResid")},
         {}},
        {"TXMLBasesIrrf", {shortInt("tpValor"), text("valor")}, {}},
        {"TXMLIrrf", {integer("tpCR"), text("vrIrrfDesc")}, {}},
    };
    return types;
}

}  // namespace

const BindingModule& module() {
    static const BindingModule m{
        .name = "evtIrrfBenef",
        .ns = "http://www.esocial.gov.br/schema/evt/evtIrrfBenef/v02_04_01",
        .messageTag = "evtIrrfBenef",
        .messageType = "TXMLEvtIrrfBenef",
        .hasSignature = true,
        .typeSets = {&bindings::signatureTypes(), &bindings::commonTypes(), &pgtos::sharedTypes(),
                     &ideTrabalhadorTypes(), &ownTypes()},
    };
    return m;
}

}  // namespace esocial::editors::irrfbenef

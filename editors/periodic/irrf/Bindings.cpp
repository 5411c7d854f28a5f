// Binding module of the S-5012 event. Its event identification holds the period alone, under
// the class name that other modules give other content.
#include "editors/periodic/irrf/Irrf.h"

#include "core/bindings/CommonBindings.h"
#include "core/bindings/Decl.h"
#include "core/bindings/SignatureBindings.h"

namespace esocial::editors::irrf {

using namespace esocial::decl;

namespace {

const std::vector<TypeDecl>& ownTypes() {
    static const std::vector<TypeDecl> types = {
        {"TXMLEvtIrrf",
         {attr("Id"), node("ideEvento", "TXMLIdeEvento"), node("ideEmpregador", "TXMLTEmpregador"),
          node("infoIRRF", "TXMLInfoIRRF")},
         {}},
        {"TXMLIdeEvento", {text("perApur")}, {}},
        {"TXMLInfoIRRF",
         {text("nrRecArqBase"), shortInt("indExistInfo"), list("infoCRContrib", "TXMLInfoCRContrib")},
         {}},
        {"TXMLInfoCRContrib", {integer("tpCR"), text("vrCR")}, {}},
    };
    return types;
}

}  // namespace

const BindingModule& module() {
    static const BindingModule m{
        .name = "evtIrrf",
        .ns = "http://www.esocial.gov.br/schema/evt/evtIrrf/v02_04_01",
        .messageTag = "evtIrrf",
        .messageType = "TXMLEvtIrrf",
        .hasSignature = true,
        .typeSets = {&bindings::signatureTypes(), &bindings::commonTypes(), &ownTypes()},
    };
    return m;
}

}  // namespace esocial::editors::irrf

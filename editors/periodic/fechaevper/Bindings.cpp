// Binding module of the S-1299 event: the event identification comes from the reopening
// event's set, the person responsible from this folder's set; the event element and the
// closing flags are the module's own.
#include "editors/periodic/fechaevper/FechaEvPer.h"

#include "core/bindings/CommonBindings.h"
#include "core/bindings/Decl.h"
#include "core/bindings/SignatureBindings.h"
#include "editors/periodic/fechaevper/SharedIdeRespInf.h"
#include "editors/periodic/reabreevper/SharedIdeEvento.h"

namespace esocial::editors::fechaevper {

using namespace esocial::decl;

namespace {

const std::vector<TypeDecl>& ownTypes() {
    static const std::vector<TypeDecl> types = {
        {"TXMLEvtFechaEvPer",
         {attr("Id"), node("ideEvento", "TXMLIdeEvento"), node("ideEmpregador", "TXMLTEmpregador"),
          node("ideRespInf", "TXMLIdeRespInf"), node("infoFech", "TXMLInfoFech")},
         {}},
        {"TXMLInfoFech",
         {text("evtRemun"), text("evtPgtos"), text("evtAqProd"), text("evtComProd"), text("evtContratAvNP"),
          text("evtInfoComplPer"), text("compSemMovto")},
         {}},
    };
    return types;
}

}  // namespace

const BindingModule& module() {
    static const BindingModule m{
        .name = "evtFechaEvPer",
        .ns = "http://www.esocial.gov.br/schema/evt/evtFechaEvPer/v02_04_01",
        .messageTag = "evtFechaEvPer",
        .messageType = "TXMLEvtFechaEvPer",
        .hasSignature = true,
        .typeSets = {&bindings::signatureTypes(), &bindings::commonTypes(), &reabreevper::ideEventoTypes(),
                     &ideRespInfTypes(), &ownTypes()},
    };
    return m;
}

}  // namespace esocial::editors::fechaevper

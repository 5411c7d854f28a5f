// Binding module of evtTotConting: only the event element is its own; the event
// identification and the person responsible are the sets of the reopening and closing events.
#include "editors/periodic/totconting/TotConting.h"

#include "core/bindings/CommonBindings.h"
#include "core/bindings/Decl.h"
#include "core/bindings/SignatureBindings.h"
#include "editors/periodic/fechaevper/SharedIdeRespInf.h"
#include "editors/periodic/reabreevper/SharedIdeEvento.h"

namespace esocial::editors::totconting {

using namespace esocial::decl;

namespace {

const std::vector<TypeDecl>& ownTypes() {
    static const std::vector<TypeDecl> types = {
        {"TXMLEvtTotConting",
         {attr("Id"), node("ideEvento", "TXMLIdeEvento"), node("ideEmpregador", "TXMLTEmpregador"),
          node("ideRespInf", "TXMLIdeRespInf")},
         {}},
    };
    return types;
}

}  // namespace

const BindingModule& module() {
    static const BindingModule m{
        .name = "evtTotConting",
        .ns = "http://www.esocial.gov.br/schema/evt/evtTotConting/v02_04_01",
        .messageTag = "evtTotConting",
        .messageType = "TXMLEvtTotConting",
        .hasSignature = true,
        .typeSets = {&bindings::signatureTypes(), &bindings::commonTypes(), &reabreevper::ideEventoTypes(),
                     &fechaevper::ideRespInfTypes(), &ownTypes()},
    };
    return m;
}

}  // namespace esocial::editors::totconting

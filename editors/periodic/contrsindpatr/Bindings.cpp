// Binding module of the S-1300 event: the event identification of the payroll events under
// this module's own class name, and the repeated union contributions.
#include "editors/periodic/contrsindpatr/ContrSindPatr.h"

#include "core/bindings/CommonBindings.h"
#include "core/bindings/Decl.h"
#include "core/bindings/SignatureBindings.h"

namespace esocial::editors::contrsindpatr {

using namespace esocial::decl;

namespace {

const std::vector<TypeDecl>& ownTypes() {
    static const std::vector<TypeDecl> types = {
        {"TXMLEvtContrSindPatr",
         {attr("Id"), node("ideEvento", "TXMLIdeEvento"), node("ideEmpregador", "TXMLTEmpregador"),
          list("contribSind", "TXMLContribSind")},
         {}},
        {"TXMLIdeEvento",
         {shortInt("indRetif"), text("nrRecibo"), shortInt("indApuracao"), text("perApur"), shortInt("tpAmb"),
          shortInt("procEmi"), text("verProc")},
         {}},
        {"TXMLContribSind", {text("cnpjSindic"), shortInt("tpContribSind"), text("vlrContribSind")}, {}},
    };
    return types;
}

}  // namespace

const BindingModule& module() {
    static const BindingModule m{
        .name = "evtContrSindPatr",
        .ns = "http://www.esocial.gov.br/schema/evt/evtContrSindPatr/v02_04_01",
        .messageTag = "evtContrSindPatr",
        .messageType = "TXMLEvtContrSindPatr",
        .hasSignature = true,
        .typeSets = {&bindings::signatureTypes(), &bindings::commonTypes(), &ownTypes()},
    };
    return m;
}

}  // namespace esocial::editors::contrsindpatr

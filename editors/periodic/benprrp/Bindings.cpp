// Binding module of the S-1207 event: the classes of evtBenPrRP that are its own, after the
// signature set, the common set and the shared classes of the S-1202 event (event
// identification and employer). Its dmDev is its own: benefit type, number and items.
#include "editors/periodic/benprrp/BenPrRP.h"

#include "core/bindings/CommonBindings.h"
#include "core/bindings/Decl.h"
#include "core/bindings/SignatureBindings.h"
#include "editors/periodic/rmnrpps/SharedRmnRpps.h"

namespace esocial::editors::benprrp {

using namespace esocial::decl;

namespace {

const std::vector<TypeDecl>& ownTypes() {
    static const std::vector<TypeDecl> types = {
        {"TXMLEvtBenPrRP",
         {attr("Id"), node("ideEvento", "TXMLTIdeEveFopag"), node("ideEmpregador", "TXMLTEmprPJ"),
          node("ideBenef", "TXMLIdeBenef"), list("dmDev", "TXMLDmDev")},
         {}},
        {"TXMLIdeBenef", {text("cpfBenef")}, {}},
        {"TXMLDmDev",
         {shortInt("tpBenef"), text("nrBenefic"), text("ideDmDev"), list("itens", "TXMLItens")},
         {}},
        {"TXMLItens", {text("codRubr"), text("ideTabRubr"), text("vrRubr")}, {}},
    };
    return types;
}

}  // namespace

const BindingModule& module() {
    static const BindingModule m{
        .name = "evtBenPrRP",
        .ns = "http://www.esocial.gov.br/schema/evt/evtBenPrRP/v02_04_01",
        .messageTag = "evtBenPrRP",
        .messageType = "TXMLEvtBenPrRP",
        .hasSignature = true,
        .typeSets = {&bindings::signatureTypes(), &bindings::commonTypes(), &rmnrpps::sharedTypes(), &ownTypes()},
    };
    return m;
}

}  // namespace esocial::editors::benprrp

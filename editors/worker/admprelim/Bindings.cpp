// Binding module of the S-2190 event: its event identification is the one of the employer table events.
#include "editors/worker/admprelim/AdmPrelim.h"

#include "core/bindings/CommonBindings.h"
#include "core/bindings/Decl.h"
#include "core/bindings/SignatureBindings.h"
#include "editors/tables/common/TableClasses.h"

namespace esocial::editors::admprelim {

using namespace esocial::decl;

namespace {

// Describes the event's elements and their types, then offers them as a binding module. The event
// node refers to its parts by type name: TXMLInfoRegPrelim is declared here, while the event and
// employer identification come from the other sets listed in module().
const std::vector<TypeDecl>& ownTypes() {
    static const std::vector<TypeDecl> types = {
        {"TXMLEvtAdmPrelim",
         {attr("Id"), node("ideEvento", "TXMLTIdeCadastro"), node("ideEmpregador", "TXMLTEmpregador"),
          node("infoRegPrelim", "TXMLInfoRegPrelim")},
         {}},
        {"TXMLInfoRegPrelim", {text("cpfTrab"), text("dtNascto"), text("dtAdm")}, {}},
    };
    return types;
}

}  // namespace

const BindingModule& module() {
    // messageType must match the name of the first type in ownTypes(). The module keeps addresses
    // of type sets, so ownTypes() has to return a reference to a static vector.
    static const BindingModule m{
        .name = "evtAdmPrelim",
        .ns = "http://www.esocial.gov.br/schema/evt/evtAdmPrelim/v02_04_01",
        .messageTag = "evtAdmPrelim",
        .messageType = "TXMLEvtAdmPrelim",
        .hasSignature = true,
        .typeSets = {&bindings::signatureTypes(), &bindings::commonTypes(), &tables::tableTypes(), &ownTypes()},
    };
    return m;
}

}  // namespace esocial::editors::admprelim

// Binding module of the S-1270 event: the classes of evtContratAvNP that are its own, after
// the signature set, the common set (employer) and the payments event's shared set (event
// identification).
#include "editors/periodic/contratavnp/ContratAvNP.h"

#include "core/bindings/CommonBindings.h"
#include "core/bindings/Decl.h"
#include "core/bindings/SignatureBindings.h"
#include "editors/periodic/pgtos/SharedPgtos.h"

namespace esocial::editors::contratavnp {

using namespace esocial::decl;

namespace {

const std::vector<TypeDecl>& ownTypes() {
    static const std::vector<TypeDecl> types = {
        {"TXMLEvtContratAvNP",
         {attr("Id"), node("ideEvento", "TXMLTIdeEveFopagMensal"), node("ideEmpregador", "TXMLTEmpregador"),
          list("remunAvNP", "TXMLRemunAvNP")},
         {}},
        {"TXMLRemunAvNP",
         {shortInt("tpInsc"), text("nrInsc"), text("codLotacao"), text("vrBcCp00"), text("vrBcCp15"),
          text("vrBcCp20"), text("vrBcCp25"), text("vrBcCp13"), text("vrBcFgts"), text("vrDescCP")},
         {}},
    };
    return types;
}

}  // namespace

const BindingModule& module() {
    static const BindingModule m{
        .name = "evtContratAvNP",
        .ns = "http://www.esocial.gov.br/schema/evt/evtContratAvNP/v02_04_01",
        .messageTag = "evtContratAvNP",
        .messageType = "TXMLEvtContratAvNP",
        .hasSignature = true,
        .typeSets = {&bindings::signatureTypes(), &bindings::commonTypes(), &pgtos::sharedTypes(), &ownTypes()},
    };
    return m;
}

}  // namespace esocial::editors::contratavnp

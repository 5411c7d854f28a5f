// Binding module of the S-2298 event.
#include "editors/worker/reintegr/Reintegr.h"

#include "core/bindings/CommonBindings.h"
#include "core/bindings/Decl.h"
#include "core/bindings/SignatureBindings.h"
#include "editors/worker/altcontratual/SharedIdeVinculo.h"

namespace esocial::editors::reintegr {

using namespace esocial::decl;

namespace {

// Declares the event's root class and its one group of its own. The names carry the paths of
// fields(): "infoReintegr/tpReint" goes from TXMLEvtReintegr through infoReintegr to tpReint, a
// short integer on both sides, so names and kinds have to change together.
const std::vector<TypeDecl>& ownTypes() {
    static const std::vector<TypeDecl> types = {
        {"TXMLEvtReintegr",
         {attr("Id"), node("ideEvento", "TXMLTIdeEveTrab"), node("ideEmpregador", "TXMLTEmpregador"),
          node("ideVinculo", "TXMLTIdeVinculoNisObrig"), node("infoReintegr", "TXMLInfoReintegr")},
         {}},
        {"TXMLInfoReintegr",
         {shortInt("tpReint"), text("nrProcJud"), text("nrLeiAnistia"), text("dtEfetRetorno"), text("dtEfeito"),
          text("indPagtoJuizo")},
         {}},
    };
    return types;
}

}  // namespace

// typeSets stores addresses, which works because ownTypes() returns a reference to a static vector
// rather than a temporary. messageType must repeat the name of the root class declared there.
const BindingModule& module() {
    static const BindingModule m{
        .name = "evtReintegr",
        .ns = "http://www.esocial.gov.br/schema/evt/evtReintegr/v02_04_01",
        .messageTag = "evtReintegr",
        .messageType = "TXMLEvtReintegr",
        .hasSignature = true,
        .typeSets = {&bindings::signatureTypes(), &bindings::commonTypes(), &altcontratual::ideVinculoTypes(),
                     &ownTypes()},
    };
    return m;
}

}  // namespace esocial::editors::reintegr

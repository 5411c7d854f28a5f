// Binding module of the S-2250 event: the notice (detAvPrevio) or its cancellation (cancAvPrevio).
#include "editors/worker/avprevio/AvPrevio.h"

#include "core/bindings/CommonBindings.h"
#include "core/bindings/Decl.h"
#include "core/bindings/SignatureBindings.h"
#include "editors/worker/altcontratual/SharedIdeVinculo.h"

namespace esocial::editors::avprevio {

using namespace esocial::decl;

namespace {

// TXMLInfoAvPrevio declares both the notice and its cancellation, and nothing in this table makes
// them exclude each other. Both have an observacao member, told apart only by the parent in the
// path, as in detAvPrevio/observacao and cancAvPrevio/observacao.
const std::vector<TypeDecl>& ownTypes() {
    static const std::vector<TypeDecl> types = {
        {"TXMLEvtAvPrevio",
         {attr("Id"), node("ideEvento", "TXMLTIdeEveTrab"), node("ideEmpregador", "TXMLTEmpregador"),
          node("ideVinculo", "TXMLTIdeVinculoNisObrig"), node("infoAvPrevio", "TXMLInfoAvPrevio")},
         {}},
        {"TXMLInfoAvPrevio", {node("detAvPrevio", "TXMLDetAvPrevio"), node("cancAvPrevio", "TXMLCancAvPrevio")}, {}},
        {"TXMLDetAvPrevio", {text("dtAvPrv"), text("dtPrevDeslig"), shortInt("tpAvPrevio"), text("observacao")}, {}},
        {"TXMLCancAvPrevio", {text("dtCancAvPrv"), text("observacao"), shortInt("mtvCancAvPrevio")}, {}},
    };
    return types;
}

}  // namespace

// TXMLTIdeVinculoNisObrig is not in ownTypes(); it comes from the set borrowed from the
// altcontratual namespace, so this module has to be linked with that source file.
const BindingModule& module() {
    // The first call also builds the tables it points to, so the result does not depend on the
    // order in which source files initialize their globals.
    static const BindingModule m{
        .name = "evtAvPrevio",
        .ns = "http://www.esocial.gov.br/schema/evt/evtAvPrevio/v02_04_01",
        .messageTag = "evtAvPrevio",
        .messageType = "TXMLEvtAvPrevio",
        .hasSignature = true,
        .typeSets = {&bindings::signatureTypes(), &bindings::commonTypes(), &altcontratual::ideVinculoTypes(),
                     &ownTypes()},
    };
    return m;
}

}  // namespace esocial::editors::avprevio

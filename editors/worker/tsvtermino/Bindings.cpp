// Binding module of the S-2399 event. Nearly all of it is shared: the identification of a worker
// without a bond, the termination-pay classes and the health plan and lawsuit classes. Its own
// dmDev holds the establishments directly, without current and earlier periods.
#include "editors/worker/tsvtermino/TsvTermino.h"

#include "core/bindings/CommonBindings.h"
#include "core/bindings/Decl.h"
#include "core/bindings/SignatureBindings.h"
#include "editors/periodic/rmnrpps/SharedRmnRpps.h"
#include "editors/worker/deslig/SharedTermination.h"
#include "editors/worker/tsvaltcontr/SharedIdeTrabSemVinculo.h"

namespace esocial::editors::tsvtermino {

using namespace esocial::decl;

namespace {

const std::vector<TypeDecl>& ownTypes() {
    static const std::vector<TypeDecl> types = {
        {"TXMLEvtTSVTermino",
         {attr("Id"), node("ideEvento", "TXMLTIdeEveTrab"), node("ideEmpregador", "TXMLTEmpregador"),
          node("ideTrabSemVinculo", "TXMLIdeTrabSemVinculo"), node("infoTSVTermino", "TXMLInfoTSVTermino")},
         {}},
        {"TXMLInfoTSVTermino",
         {text("dtTerm"), text("mtvDesligTSV"), node("verbasResc", "TXMLVerbasResc"),
          node("quarentena", "TXMLQuarentena")},
         {}},
        {"TXMLDmDev", {text("ideDmDev"), list("ideEstabLot", "TXMLIdeEstabLot")}, {}},
    };
    return types;
}

}  // namespace

const BindingModule& module() {
    static const BindingModule m{
        .name = "evtTSVTermino",
        .ns = "http://www.esocial.gov.br/schema/evt/evtTSVTermino/v02_04_01",
        .messageTag = "evtTSVTermino",
        .messageType = "TXMLEvtTSVTermino",
        .hasSignature = true,
        .typeSets = {&bindings::signatureTypes(), &bindings::commonTypes(), &tsvaltcontr::ideTrabSemVinculoTypes(),
                     &rmnrpps::sharedTypes(), &deslig::terminationTypes(), &ownTypes()},
    };
    return m;
}

}  // namespace esocial::editors::tsvtermino

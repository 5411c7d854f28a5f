// Binding module of the S-1260 event: the classes of evtComProd that are its own, after the
// signature set, the common set, the payments event's shared set (event identification) and
// the acquisition event's invoice class. Its lawsuit class is its own (process type, number,
// suspension code and suspended amounts).
#include "editors/periodic/comprod/ComProd.h"

#include "core/bindings/CommonBindings.h"
#include "core/bindings/Decl.h"
#include "core/bindings/SignatureBindings.h"
#include "editors/periodic/aqprod/SharedNfs.h"
#include "editors/periodic/pgtos/SharedPgtos.h"

namespace esocial::editors::comprod {

using namespace esocial::decl;

namespace {

const std::vector<TypeDecl>& ownTypes() {
    static const std::vector<TypeDecl> types = {
        {"TXMLEvtComProd",
         {attr("Id"), node("ideEvento", "TXMLTIdeEveFopagMensal"), node("ideEmpregador", "TXMLIdeEmpregador"),
          node("infoComProd", "TXMLInfoComProd")},
         {}},
        {"TXMLIdeEmpregador", {shortInt("tpInsc"), text("nrInsc")}, {}},
        {"TXMLInfoComProd", {node("ideEstabel", "TXMLIdeEstabel")}, {}},
        {"TXMLIdeEstabel", {text("nrInscEstabRural"), list("tpComerc", "TXMLTpComerc")}, {}},
        // A kind of sale may carry up to ten lawsuits.
        {"TXMLTpComerc",
         {shortInt("indComerc"), text("vrTotCom"), list("ideAdquir", "TXMLIdeAdquir"),
          list("infoProcJud", "TXMLInfoProcJud")},
         {}},
        {"TXMLIdeAdquir", {shortInt("tpInsc"), text("nrInsc"), text("vrComerc"), list("nfs", "TXMLNfs")}, {}},
        {"TXMLInfoProcJud",
         {shortInt("tpProc"), text("nrProc"), int64("codSusp"), text("vrCPSusp"), text("vrRatSusp"),
          text("vrSenarSusp")},
         {}},
    };
    return types;
}

}  // namespace

const BindingModule& module() {
    static const BindingModule m{
        .name = "evtComProd",
        .ns = "http://www.esocial.gov.br/schema/evt/evtComProd/v02_04_01",
        .messageTag = "evtComProd",
        .messageType = "TXMLEvtComProd",
        .hasSignature = true,
        .typeSets = {&bindings::signatureTypes(), &bindings::commonTypes(), &pgtos::sharedTypes(),
                     &aqprod::sharedTypes(), &ownTypes()},
    };
    return m;
}

}  // namespace esocial::editors::comprod

// Binding module of the S-1250 event: the classes of evtAqProd that are its own, after the
// signature set, the common set (employer), the payments event's shared set (event
// identification) and this event's shared invoice class.
#include "editors/periodic/aqprod/AqProd.h"

#include "core/bindings/CommonBindings.h"
#include "core/bindings/Decl.h"
#include "core/bindings/SignatureBindings.h"
#include "editors/periodic/aqprod/SharedNfs.h"
#include "editors/periodic/pgtos/SharedPgtos.h"

namespace esocial::editors::aqprod {

using namespace esocial::decl;

namespace {

const std::vector<TypeDecl>& ownTypes() {
    static const std::vector<TypeDecl> types = {
        {"TXMLEvtAqProd",
         {attr("Id"), node("ideEvento", "TXMLTIdeEveFopagMensal"), node("ideEmpregador", "TXMLTEmpregador"),
          node("infoAquisProd", "TXMLInfoAquisProd")},
         {}},
        {"TXMLInfoAquisProd", {node("ideEstabAdquir", "TXMLIdeEstabAdquir")}, {}},
        {"TXMLIdeEstabAdquir", {shortInt("tpInscAdq"), text("nrInscAdq"), list("tpAquis", "TXMLTpAquis")}, {}},
        {"TXMLTpAquis", {shortInt("indAquis"), text("vlrTotAquis"), list("ideProdutor", "TXMLIdeProdutor")}, {}},
        // A producer may carry up to ten lawsuits.
        {"TXMLIdeProdutor",
         {shortInt("tpInscProd"), text("nrInscProd"), text("vlrBruto"), text("vrCPDescPR"), text("vrRatDescPR"),
          text("vrSenarDesc"), list("nfs", "TXMLNfs"), list("infoProcJud", "TXMLInfoProcJud")},
         {}},
        {"TXMLInfoProcJud",
         {text("nrProcJud"), int64("codSusp"), text("vrCPNRet"), text("vrRatNRet"), text("vrSenarNRet")},
         {}},
    };
    return types;
}

}  // namespace

const BindingModule& module() {
    static const BindingModule m{
        .name = "evtAqProd",
        .ns = "http://www.esocial.gov.br/schema/evt/evtAqProd/v02_04_01",
        .messageTag = "evtAqProd",
        .messageType = "TXMLEvtAqProd",
        .hasSignature = true,
        .typeSets = {&bindings::signatureTypes(), &bindings::commonTypes(), &pgtos::sharedTypes(), &sharedTypes(),
                     &ownTypes()},
    };
    return m;
}

}  // namespace esocial::editors::aqprod

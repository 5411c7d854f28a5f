// Binding module of the S-1202 event: the classes of evtRmnRPPS that are its own, after the
// signature set, the common set and this event's shared set.
#include "editors/periodic/rmnrpps/RmnRpps.h"

#include "core/bindings/CommonBindings.h"
#include "core/bindings/Decl.h"
#include "core/bindings/SignatureBindings.h"
#include "editors/periodic/rmnrpps/SharedRmnRpps.h"

namespace esocial::editors::rmnrpps {

using namespace esocial::decl;

namespace {

const std::vector<TypeDecl>& ownTypes() {
    static const std::vector<TypeDecl> types = {
        {"TXMLEvtRmnRPPS",
         {attr("Id"), node("ideEvento", "TXMLTIdeEveFopag"), node("ideEmpregador", "TXMLTEmprPJ"),
          node("ideTrabalhador", "TXMLIdeTrabalhador"), list("dmDev", "TXMLDmDev")},
         {}},
        {"TXMLDmDev",
         {text("ideDmDev"), node("infoPerApur", "TXMLInfoPerApur"), node("infoPerAnt", "TXMLInfoPerAnt")},
         {}},
        {"TXMLInfoPerApur", {list("ideEstab", "TXMLIdeEstab")}, "ideEstab"},
        // An establishment may carry up to ten remunerations (one per registration number).
        {"TXMLIdeEstab", {shortInt("tpInsc"), text("nrInsc"), list("remunPerApur", "TXMLRemunPerApur")}, {}},
        {"TXMLRemunPerApur",
         {text("matricula"), integer("codCateg"), list("itensRemun", "TXMLTItemRemunRPPS"),
          node("infoSaudeColet", "TXMLTSaudeCol")},
         {}},
        {"TXMLTItemRemunRPPS",
         {text("codRubr"), text("ideTabRubr"), text("qtdRubr"), text("fatorRubr"), text("vrUnit"), text("vrRubr")},
         {}},
        {"TXMLIdeADC", {text("dtLei"), text("nrLei"), text("dtEf"), list("idePeriodo", "TXMLIdePeriodo")}, {}},
        {"TXMLIdePeriodo", {text("perRef"), list("ideEstab", "TXMLIdeEstabPerAnt")}, {}},
        // The establishment of an earlier period holds remunPerAnt, without the health plan.
        {"TXMLIdeEstabPerAnt",
         {shortInt("tpInsc"), text("nrInsc"), list("remunPerAnt", "TXMLRemunPerAnt")},
         {}},
        {"TXMLRemunPerAnt",
         {text("matricula"), integer("codCateg"), list("itensRemun", "TXMLTItemRemunRPPS")},
         {}},
    };
    return types;
}

}  // namespace

const BindingModule& module() {
    static const BindingModule m{
        .name = "evtRmnRPPS",
        .ns = "http://www.esocial.gov.br/schema/evt/evtRmnRPPS/v02_04_01",
        .messageTag = "evtRmnRPPS",
        .messageType = "TXMLEvtRmnRPPS",
        .hasSignature = true,
        .typeSets = {&bindings::signatureTypes(), &bindings::commonTypes(), &sharedTypes(), &infoPerAntTypes(), &ownTypes()},
    };
    return m;
}

}  // namespace esocial::editors::rmnrpps

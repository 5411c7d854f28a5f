// Binding module of the S-2306 event. Its complementary information is its own class: it has
// no FGTS, union-officer or assignment groups.
#include "editors/worker/tsvaltcontr/TsvAltContr.h"

#include "core/bindings/CommonBindings.h"
#include "core/bindings/Decl.h"
#include "core/bindings/SignatureBindings.h"
#include "editors/worker/tsvaltcontr/SharedIdeTrabSemVinculo.h"

namespace esocial::editors::tsvaltcontr {

using namespace esocial::decl;

namespace {

// Declares the root class, the change group and the complementary information below it.
// TXMLCargoFuncao, TXMLTRemun and TXMLInfoEstagiario are only named here, as is
// TXMLIdeTrabSemVinculo, so their declarations have to come from the other sets that module()
// lists. A misspelled type name still compiles, because the links are strings.
const std::vector<TypeDecl>& ownTypes() {
    static const std::vector<TypeDecl> types = {
        {"TXMLEvtTSVAltContr",
         {attr("Id"), node("ideEvento", "TXMLTIdeEveTrab"), node("ideEmpregador", "TXMLTEmpregador"),
          node("ideTrabSemVinculo", "TXMLIdeTrabSemVinculo"), node("infoTSVAlteracao", "TXMLInfoTSVAlteracao")},
         {}},
        {"TXMLInfoTSVAlteracao",
         {text("dtAlteracao"), shortInt("natAtividade"), node("infoComplementares", "TXMLInfoComplementares")},
         {}},
        {"TXMLInfoComplementares",
         {node("cargoFuncao", "TXMLCargoFuncao"), node("remuneracao", "TXMLTRemun"),
          node("infoEstagiario", "TXMLInfoEstagiario")},
         {}},
    };
    return types;
}

}  // namespace

// Built on the first call and shared afterwards. The list keeps pointers to the type sets, so a
// set added here must outlive the module, as the static vector in ownTypes() does.
const BindingModule& module() {
    static const BindingModule m{
        .name = "evtTSVAltContr",
        .ns = "http://www.esocial.gov.br/schema/evt/evtTSVAltContr/v02_04_01",
        .messageTag = "evtTSVAltContr",
        .messageType = "TXMLEvtTSVAltContr",
        .hasSignature = true,
        .typeSets = {&bindings::signatureTypes(), &bindings::commonTypes(), &ideTrabSemVinculoTypes(), &ownTypes()},
    };
    return m;
}

}  // namespace esocial::editors::tsvaltcontr

// Binding module of the S-1030 event: the table-event frame with the job's identification and
// data, including the public post and the law that created it.
#include "editors/tables/tabcargo/TabCargo.h"

#include "core/bindings/CommonBindings.h"
#include "core/bindings/Decl.h"
#include "core/bindings/SignatureBindings.h"
#include "editors/tables/common/TableClasses.h"

namespace esocial::editors::tabcargo {

using namespace esocial::decl;

namespace {

const std::vector<TypeDecl>& ownTypes() {
    static const std::vector<TypeDecl> types = tables::frameTypes(
        // The identification class is spelled with a lower-case "i" in this module.
        {"evtTabCargo", "TXMLEvtTabCargo", "infoCargo", "TXMLInfoCargo", "ideCargo", "TXMLTideCargo", "dadosCargo",
         "TXMLTDadosCargo"},
        {
            {"TXMLTideCargo", {text("codCargo"), text("iniValid"), text("fimValid")}, {}},
            {"TXMLTDadosCargo", {text("nmCargo"), text("codCBO"), node("cargoPublico", "TXMLCargoPublico")}, {}},
            {"TXMLCargoPublico",
             {shortInt("acumCargo"), shortInt("contagemEsp"), text("dedicExcl"), node("leiCargo", "TXMLLeiCargo")},
             {}},
            {"TXMLLeiCargo", {text("nrLei"), text("dtLei"), shortInt("sitCargo")}, {}},
        });
    return types;
}

}  // namespace

const BindingModule& module() {
    static const BindingModule m{
        .name = "evtTabCargo",
        .ns = "http://www.esocial.gov.br/schema/evt/evtTabCargo/v02_04_01",
        .messageTag = "evtTabCargo",
        .messageType = "TXMLEvtTabCargo",
        .hasSignature = true,
        .typeSets = {&bindings::signatureTypes(), &bindings::commonTypes(), &tables::tableTypes(), &ownTypes()},
    };
    return m;
}

}  // namespace esocial::editors::tabcargo

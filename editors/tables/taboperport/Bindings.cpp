// Binding module of the S-1080 event: the table-event frame with the port operator's
// identification and rate data.
#include "editors/tables/taboperport/TabOperPort.h"

#include "core/bindings/CommonBindings.h"
#include "core/bindings/Decl.h"
#include "core/bindings/SignatureBindings.h"
#include "editors/tables/common/TableClasses.h"

namespace esocial::editors::taboperport {

using namespace esocial::decl;

namespace {

const std::vector<TypeDecl>& ownTypes() {
    static const std::vector<TypeDecl> types = tables::frameTypes(
        {"evtTabOperPort", "TXMLEvtTabOperPort", "infoOperPortuario", "TXMLInfoOperPortuario", "ideOperPortuario",
         "TXMLTIdeOperPortuario", "dadosOperPortuario", "TXMLTDadosOperPortuario"},
        {
            {"TXMLTIdeOperPortuario", {text("cnpjOpPortuario"), text("iniValid"), text("fimValid")}, {}},
            // fap and aliqRatAjust hold decimals and stay text; aliqRat is a whole number.
            {"TXMLTDadosOperPortuario", {longWord("aliqRat"), text("fap"), text("aliqRatAjust")}, {}},
        });
    return types;
}

}  // namespace

const BindingModule& module() {
    static const BindingModule m{
        .name = "evtTabOperPort",
        .ns = "http://www.esocial.gov.br/schema/evt/evtTabOperPort/v02_04_01",
        .messageTag = "evtTabOperPort",
        .messageType = "TXMLEvtTabOperPort",
        .hasSignature = true,
        .typeSets = {&bindings::signatureTypes(), &bindings::commonTypes(), &tables::tableTypes(), &ownTypes()},
    };
    return m;
}

}  // namespace esocial::editors::taboperport

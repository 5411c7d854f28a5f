// Binding module of the S-1040 event: the frame of the table events with the function's
// identification and data.
#include "editors/tables/tabfuncao/TabFuncao.h"

#include "core/bindings/CommonBindings.h"
#include "core/bindings/Decl.h"
#include "core/bindings/SignatureBindings.h"
#include "editors/tables/common/TableClasses.h"

namespace esocial::editors::tabfuncao {

using namespace esocial::decl;

namespace {

// Describes the S-1040 message for the shell. ownTypes() adds the function's identification and
// data classes to the table frame, and module() puts that set beside the shared ones. Both classes
// hold plain text elements, so nothing here nests or repeats.
const std::vector<TypeDecl>& ownTypes() {
    static const std::vector<TypeDecl> types =
        tables::frameTypes({"evtTabFuncao", "TXMLEvtTabFuncao", "infoFuncao", "TXMLInfoFuncao", "ideFuncao",
                            "TXMLTIdeFuncao", "dadosFuncao", "TXMLTDadosFuncao"},
                           {
                               {"TXMLTIdeFuncao", {text("codFuncao"), text("iniValid"), text("fimValid")}, {}},
                               {"TXMLTDadosFuncao", {text("dscFuncao"), text("codCBO")}, {}},
                           });
    return types;
}

}  // namespace

// The first call also builds ownTypes(), whose address goes into typeSets; the vector is static,
// so the pointer stays valid. messageType must keep the spelling of the event class passed to
// frameTypes().
const BindingModule& module() {
    static const BindingModule m{
        .name = "evtTabFuncao",
        .ns = "http://www.esocial.gov.br/schema/evt/evtTabFuncao/v02_04_01",
        .messageTag = "evtTabFuncao",
        .messageType = "TXMLEvtTabFuncao",
        .hasSignature = true,
        .typeSets = {&bindings::signatureTypes(), &bindings::commonTypes(), &tables::tableTypes(), &ownTypes()},
    };
    return m;
}

}  // namespace esocial::editors::tabfuncao

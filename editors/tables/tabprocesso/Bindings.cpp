// Binding module of the S-1070 event: the table-event frame with the process identification and
// data: the court that judges it and the suspensions it grants, which repeat.
#include "editors/tables/tabprocesso/TabProcesso.h"

#include "core/bindings/CommonBindings.h"
#include "core/bindings/Decl.h"
#include "core/bindings/SignatureBindings.h"
#include "editors/tables/common/TableClasses.h"

namespace esocial::editors::tabprocesso {

using namespace esocial::decl;

namespace {

const std::vector<TypeDecl>& ownTypes() {
    static const std::vector<TypeDecl> types = tables::frameTypes(
        {"evtTabProcesso", "TXMLEvtTabProcesso", "infoProcesso", "TXMLInfoProcesso", "ideProcesso", "TXMLTIdeProcesso",
         "dadosProc", "TXMLTDadosProc"},
        {
            {"TXMLTIdeProcesso", {shortInt("tpProc"), text("nrProc"), text("iniValid"), text("fimValid")}, {}},
            {"TXMLTDadosProc",
             {shortInt("indAutoria"), shortInt("indMatProc"), node("dadosProcJud", "TXMLDadosProcJud"),
              list("infoSusp", "TXMLInfoSusp")},
             {}},
            {"TXMLDadosProcJud", {text("ufVara"), integer("codMunic"), integer("idVara")}, {}},
            // A suspension code has up to 14 digits: it is stored as a 64-bit number.
            {"TXMLInfoSusp", {int64("codSusp"), text("indSusp"), text("dtDecisao"), text("indDeposito")}, {}},
        });
    return types;
}

}  // namespace

const BindingModule& module() {
    static const BindingModule m{
        .name = "evtTabProcesso",
        .ns = "http://www.esocial.gov.br/schema/evt/evtTabProcesso/v02_04_01",
        .messageTag = "evtTabProcesso",
        .messageType = "TXMLEvtTabProcesso",
        .hasSignature = true,
        .typeSets = {&bindings::signatureTypes(), &bindings::commonTypes(), &tables::tableTypes(), &ownTypes()},
    };
    return m;
}

}  // namespace esocial::editors::tabprocesso

// Binding module of the S-1020 event: the frame of the table events with the allocation unit's
// identification and data. infoProcJudTerceiros is itself the collection of its third-party
// lawsuits; a suspension code has up to 14 digits, so it is a 64-bit number.
#include "editors/tables/tablotacao/TabLotacao.h"

#include "core/bindings/CommonBindings.h"
#include "core/bindings/Decl.h"
#include "core/bindings/SignatureBindings.h"
#include "editors/tables/common/TableClasses.h"

namespace esocial::editors::tablotacao {

using namespace esocial::decl;

namespace {

const std::vector<TypeDecl>& ownTypes() {
    static const std::vector<TypeDecl> types = tables::frameTypes(
        {"evtTabLotacao", "TXMLEvtTabLotacao", "infoLotacao", "TXMLInfoLotacao", "ideLotacao", "TXMLTIdeLotacao",
         "dadosLotacao", "TXMLTDadosLotacao"},
        {
            {"TXMLTIdeLotacao", {text("codLotacao"), text("iniValid"), text("fimValid")}, {}},
            {"TXMLTDadosLotacao",
             {text("tpLotacao"), shortInt("tpInsc"), text("nrInsc"), node("fpasLotacao", "TXMLFpasLotacao"),
              node("infoEmprParcial", "TXMLInfoEmprParcial")},
             {}},
            {"TXMLFpasLotacao",
             {integer("fpas"), text("codTercs"), text("codTercsSusp"),
              node("infoProcJudTerceiros", "TXMLInfoProcJudTerceiros")},
             {}},
            {"TXMLInfoProcJudTerceiros", {list("procJudTerceiro", "TXMLProcJudTerceiro")}, "procJudTerceiro"},
            {"TXMLProcJudTerceiro", {text("codTerc"), text("nrProcJud"), int64("codSusp")}, {}},
            {"TXMLInfoEmprParcial",
             {shortInt("tpInscContrat"), text("nrInscContrat"), shortInt("tpInscProp"), text("nrInscProp")},
             {}},
        });
    return types;
}

}  // namespace

const BindingModule& module() {
    static const BindingModule m{
        .name = "evtTabLotacao",
        .ns = "http://www.esocial.gov.br/schema/evt/evtTabLotacao/v02_04_01",
        .messageTag = "evtTabLotacao",
        .messageType = "TXMLEvtTabLotacao",
        .hasSignature = true,
        .typeSets = {&bindings::signatureTypes(), &bindings::commonTypes(), &tables::tableTypes(), &ownTypes()},
    };
    return m;
}

}  // namespace esocial::editors::tablotacao

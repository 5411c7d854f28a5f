// Binding module of the S-1010 event: the frame of the table events with the pay item's
// identification and data, whose four process lists hold the lawsuits behind its incidences.
// A suspension code has up to 14 digits, so it is a 64-bit number.
#include "editors/tables/tabrubrica/TabRubrica.h"

#include "core/bindings/CommonBindings.h"
#include "core/bindings/Decl.h"
#include "core/bindings/SignatureBindings.h"
#include "editors/tables/common/TableClasses.h"

namespace esocial::editors::tabrubrica {

using namespace esocial::decl;

namespace {

const std::vector<TypeDecl>& ownTypes() {
    static const std::vector<TypeDecl> types = tables::frameTypes(
        {"evtTabRubrica", "TXMLEvtTabRubrica", "infoRubrica", "TXMLInfoRubrica", "ideRubrica", "TXMLTIdeRubrica",
         "dadosRubrica", "TXMLTDadosRubrica"},
        {
            {"TXMLTIdeRubrica", {text("codRubr"), text("ideTabRubr"), text("iniValid"), text("fimValid")}, {}},
            {"TXMLTDadosRubrica",
             {text("dscRubr"), integer("natRubr"), shortInt("tpRubr"), text("codIncCP"), text("codIncIRRF"),
              text("codIncFGTS"), text("codIncSIND"), text("observacao"), list("ideProcessoCP", "TXMLIdeProcessoCP"),
              list("ideProcessoIRRF", "TXMLIdeProcessoIRRF"), list("ideProcessoFGTS", "TXMLIdeProcessoFGTS"),
              list("ideProcessoSIND", "TXMLIdeProcessoSIND")},
             {}},
            {"TXMLIdeProcessoCP", {shortInt("tpProc"), text("nrProc"), shortInt("extDecisao"), int64("codSusp")}, {}},
            {"TXMLIdeProcessoIRRF", {text("nrProc"), int64("codSusp")}, {}},
            {"TXMLIdeProcessoFGTS", {text("nrProc")}, {}},
            {"TXMLIdeProcessoSIND", {text("nrProc")}, {}},
        });
    return types;
}

}  // namespace

const BindingModule& module() {
    static const BindingModule m{
        .name = "evtTabRubrica",
        .ns = "http://www.esocial.gov.br/schema/evt/evtTabRubrica/v02_04_01",
        .messageTag = "evtTabRubrica",
        .messageType = "TXMLEvtTabRubrica",
        .hasSignature = true,
        .typeSets = {&bindings::signatureTypes(), &bindings::commonTypes(), &tables::tableTypes(), &ownTypes()},
    };
    return m;
}

}  // namespace esocial::editors::tabrubrica

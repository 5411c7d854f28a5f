// Binding module of the S-2299 event. The termination-pay classes are the shared set beside it; the
// health plan and lawsuit classes come from the public-servant pay set. Its own are the event
// groups, the pay of a month (dmDev, with the current and earlier periods), the earlier-period
// establishment (which has no health plan) and a key information class without PGPData.
#include "editors/worker/deslig/Deslig.h"

#include "core/bindings/CommonBindings.h"
#include "core/bindings/Decl.h"
#include "core/bindings/SignatureBindings.h"
#include "editors/periodic/rmnrpps/SharedRmnRpps.h"
#include "editors/worker/altcontratual/SharedIdeVinculo.h"
#include "editors/worker/deslig/SharedTermination.h"

namespace esocial::editors::deslig {

using namespace esocial::decl;

namespace {

const std::vector<TypeDecl>& ownTypes() {
    static const std::vector<TypeDecl> types = {
        {"TXMLEvtDeslig",
         {attr("Id"), node("ideEvento", "TXMLTIdeEveTrab"), node("ideEmpregador", "TXMLTEmpregador"),
          node("ideVinculo", "TXMLTIdeVinculoNisObrig"), node("infoDeslig", "TXMLInfoDeslig")},
         {}},
        {"TXMLInfoDeslig",
         {text("mtvDeslig"), text("dtDeslig"), text("indPagtoAPI"), text("dtProjFimAPI"), shortInt("pensAlim"),
          text("percAliment"), text("vrAlim"), text("nrCertObito"), text("nrProcTrab"), shortInt("indCumprParc"),
          text("observacao"), node("sucessaoVinc", "TXMLSucessaoVinc"), node("transfTit", "TXMLTransfTit"),
          node("verbasResc", "TXMLVerbasResc"), node("quarentena", "TXMLQuarentena"),
          node("consigFGTS", "TXMLConsigFGTS")},
         {}},
        {"TXMLSucessaoVinc", {text("cnpjSucessora")}, {}},
        {"TXMLTransfTit", {text("cpfSubstituto"), text("dtNascto")}, {}},
        {"TXMLDmDev",
         {text("ideDmDev"), node("infoPerApur", "TXMLInfoPerApur"), node("infoPerAnt", "TXMLInfoPerAnt"),
          list("infoTrabInterm", "TXMLInfoTrabInterm")},
         {}},
        {"TXMLInfoPerApur", {list("ideEstabLot", "TXMLIdeEstabLot")}, "ideEstabLot"},
        // An agreement covers several earlier periods: idePeriodo repeats.
        {"TXMLIdeADC",
         {text("dtAcConv"), text("tpAcConv"), text("compAcConv"), text("dtEfAcConv"), text("dsc"),
          list("idePeriodo", "TXMLIdePeriodo")},
         {}},
        {"TXMLIdePeriodo", {text("perRef"), list("ideEstabLot", "TXMLIdeEstabLotPerAnt")}, {}},
        // The establishment of an earlier period: as TXMLIdeEstabLot, without the health plan.
        {"TXMLIdeEstabLotPerAnt",
         {shortInt("tpInsc"), text("nrInsc"), text("codLotacao"), list("detVerbas", "TXMLDetVerbas"),
          node("infoAgNocivo", "TXMLInfoAgNocivo"), node("infoSimples", "TXMLInfoSimples")},
         {}},
        {"TXMLInfoTrabInterm", {text("codConv")}, {}},
        {"TXMLConsigFGTS", {text("idConsig"), text("insConsig"), text("nrContr")}, {}},
        // No PGPData accessor: a PGPData element of a loaded file is kept as it is.
        {"TXMLKeyInfoType",
         {attr("Id"), textList("KeyName"), list("KeyValue", "TXMLKeyValueType"),
          list("RetrievalMethod", "TXMLRetrievalMethodType"), list("X509Data", "TXMLX509DataType"),
          list("SPKIData", "TXMLSPKIDataType"), textList("MgmtData")},
         {}},
    };
    return types;
}

}  // namespace

const BindingModule& module() {
    static const BindingModule m{
        .name = "evtDeslig",
        .ns = "http://www.esocial.gov.br/schema/evt/evtDeslig/v02_04_01",
        .messageTag = "evtDeslig",
        .messageType = "TXMLEvtDeslig",
        .hasSignature = true,
        .typeSets = {&bindings::signatureTypes(), &bindings::commonTypes(), &altcontratual::ideVinculoTypes(),
                     &rmnrpps::sharedTypes(), &rmnrpps::infoPerAntTypes(), &terminationTypes(), &ownTypes()},
    };
    return m;
}

}  // namespace esocial::editors::deslig

// Binding module of the evtCdBenPrRP event: the classes that are its own, after the shared
// signature and common sets and the public-pension classes (employer identified by its company
// number).
#include "editors/health/cdbenprrp/CdBenPrRP.h"

#include "core/bindings/CommonBindings.h"
#include "core/bindings/Decl.h"
#include "core/bindings/SignatureBindings.h"
#include "editors/periodic/rmnrpps/SharedRmnRpps.h"

namespace esocial::editors::cdbenprrp {

using namespace esocial::decl;

namespace {

const std::vector<TypeDecl>& ownTypes() {
    static const std::vector<TypeDecl> types = {
        {"TXMLEvtCdBenPrRP",
         {attr("Id"), node("ideEvento", "TXMLTIdeEveTrab"), node("ideEmpregador", "TXMLTEmprPJ"),
          node("ideBenef", "TXMLIdeBenef"), node("infoBeneficio", "TXMLInfoBeneficio")},
         {}},
        {"TXMLIdeBenef", {text("cpfBenef"), text("nmBenefic"), node("dadosBenef", "TXMLTDadosBenef")}, {}},
        {"TXMLTDadosBenef", {node("dadosNasc", "TXMLDadosNasc"), node("endereco", "TXMLEndereco")}, {}},
        {"TXMLDadosNasc",
         {text("dtNascto"), integer("codMunic"), text("uf"), text("paisNascto"), text("paisNac"), text("nmMae"),
          text("nmPai")},
         {}},
        {"TXMLInfoBeneficio",
         {shortInt("tpPlanRP"), node("iniBeneficio", "TXMLTDadosBeneficio"), node("altBeneficio", "TXMLTDadosBeneficio"),
          node("fimBeneficio", "TXMLFimBeneficio")},
         {}},
        // The start and the change of a benefit share one content.
        {"TXMLTDadosBeneficio",
         {shortInt("tpBenef"), text("nrBenefic"), text("dtIniBenef"), text("vrBenef"),
          node("infoPenMorte", "TXMLInfoPenMorte")},
         {}},
        {"TXMLInfoPenMorte", {text("idQuota"), text("cpfInst")}, {}},
        {"TXMLFimBeneficio", {shortInt("tpBenef"), text("nrBenefic"), text("dtFimBenef"), shortInt("mtvFim")}, {}},
    };
    return types;
}

}  // namespace

const BindingModule& module() {
    static const BindingModule m{
        .name = "evtCdBenPrRP",
        .ns = "http://www.esocial.gov.br/schema/evt/evtCdBenPrRP/v02_04_01",
        .messageTag = "evtCdBenPrRP",
        .messageType = "TXMLEvtCdBenPrRP",
        .hasSignature = true,
        .typeSets = {&bindings::signatureTypes(), &bindings::commonTypes(), &rmnrpps::sharedTypes(), &ownTypes()},
    };
    return m;
}

}  // namespace esocial::editors::cdbenprrp

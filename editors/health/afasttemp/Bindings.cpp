// Binding module of the S-2230 event: the classes of evtAfastTemp that are its own, after the
// shared signature and common sets and the certificate issuer of the accident report.
#include "editors/health/afasttemp/AfastTemp.h"

#include "core/bindings/CommonBindings.h"
#include "core/bindings/Decl.h"
#include "core/bindings/SignatureBindings.h"
#include "editors/health/cat/SharedEmitente.h"

namespace esocial::editors::afasttemp {

using namespace esocial::decl;

namespace {

// Types refer to each other by name. `TXMLTIdeEveTrab`, `TXMLTEmpregador` and `TXMLEmitente` are
// used but not declared here, so they have to come from the other sets listed in `module()`;
// renaming a type means changing every reference to it. `infoAtestado` is the only repeating
// element, and `infoAfastamento` the only one marked as always written.
const std::vector<TypeDecl>& ownTypes() {
    static const std::vector<TypeDecl> types = {
        {"TXMLEvtAfastTemp",
         {attr("Id"), node("ideEvento", "TXMLTIdeEveTrab"), node("ideEmpregador", "TXMLTEmpregador"),
          node("ideVinculo", "TXMLIdeVinculo"), alwaysWritten(node("infoAfastamento", "TXMLInfoAfastamento"))},
         {}},
        {"TXMLIdeVinculo", {text("cpfTrab"), text("nisTrab"), text("matricula"), integer("codCateg")}, {}},
        {"TXMLInfoAfastamento",
         {node("iniAfastamento", "TXMLIniAfastamento"), node("infoRetif", "TXMLInfoRetif"),
          node("fimAfastamento", "TXMLFimAfastamento")},
         {}},
        {"TXMLIniAfastamento",
         {text("dtIniAfast"), text("codMotAfast"), text("infoMesmoMtv"), shortInt("tpAcidTransito"),
          text("observacao"), list("infoAtestado", "TXMLInfoAtestado"), node("infoCessao", "TXMLInfoCessao"),
          node("infoMandSind", "TXMLInfoMandSind")},
         {}},
        {"TXMLInfoAtestado", {text("codCID"), integer("qtdDiasAfast"), node("emitente", "TXMLEmitente")}, {}},
        {"TXMLInfoCessao", {text("cnpjCess"), shortInt("infOnus")}, {}},
        {"TXMLInfoMandSind", {text("cnpjSind"), shortInt("infOnusRemun")}, {}},
        {"TXMLInfoRetif", {shortInt("origRetif"), shortInt("tpProc"), text("nrProc")}, {}},
        {"TXMLFimAfastamento", {text("dtTermAfast")}, {}},
    };
    return types;
}

}  // namespace

// The shell looks for `messageTag` under the root of an opened file and uses `ns` to explain a
// mismatch, so both must match the files exactly. `messageType` has to name a declared type.
const BindingModule& module() {
    // `typeSets` keeps addresses, so each set must live as long as the module; the static vector
    // in `ownTypes()` does.
    static const BindingModule m{
        .name = "evtAfastTemp",
        .ns = "http://www.esocial.gov.br/schema/evt/evtAfastTemp/v02_04_01",
        .messageTag = "evtAfastTemp",
        .messageType = "TXMLEvtAfastTemp",
        .hasSignature = true,
        .typeSets = {&bindings::signatureTypes(), &bindings::commonTypes(), &cat::emitenteTypes(), &ownTypes()},
    };
    return m;
}

}  // namespace esocial::editors::afasttemp

// Binding module of the S-2220 event: the classes of evtMonit that are its own, after the shared
// signature and common sets.
#include "editors/health/monit/Monit.h"

#include "core/bindings/CommonBindings.h"
#include "core/bindings/Decl.h"
#include "core/bindings/SignatureBindings.h"

namespace esocial::editors::monit {

using namespace esocial::decl;

namespace {

// Class names are plain strings, so a class can be named before its own entry (TXMLAso is), but a
// misspelt one still compiles. TXMLTIdeEveTrab and TXMLTEmpregador have no entry here and must
// come from the shared sets that module() lists. Child names have to match the paths in
// Fields.cpp: exame is a list, so its children are reached as aso/exame[].
const std::vector<TypeDecl>& ownTypes() {
    static const std::vector<TypeDecl> types = {
        {"TXMLEvtMonit",
         {attr("Id"), node("ideEvento", "TXMLTIdeEveTrab"), node("ideEmpregador", "TXMLTEmpregador"),
          node("ideVinculo", "TXMLTIdeVinculoEstag"), node("aso", "TXMLAso")},
         {}},
        {"TXMLTIdeVinculoEstag", {text("cpfTrab"), text("nisTrab"), text("matricula")}, {}},
        {"TXMLAso",
         {text("dtAso"), shortInt("tpAso"), shortInt("resAso"), list("exame", "TXMLExame"),
          node("ideServSaude", "TXMLIdeServSaude")},
         {}},
        {"TXMLExame",
         {text("dtExm"), integer("procRealizado"), text("obsProc"), shortInt("interprExm"), shortInt("ordExame"),
          text("dtIniMonit"), text("dtFimMonit"), shortInt("indResult"), node("respMonit", "TXMLRespMonit")},
         {}},
        {"TXMLRespMonit", {text("nisResp"), text("nrConsClasse"), text("ufConsClasse")}, {}},
        {"TXMLIdeServSaude", {text("codCNES"), text("frmCtt"), text("email"), node("medico", "TXMLTMedico")}, {}},
        {"TXMLTMedico", {text("nmMed"), node("crm", "TXMLTCrm")}, {}},
        {"TXMLTCrm", {text("nrCRM"), text("ufCRM")}, {}},
    };
    return types;
}

}  // namespace

// messageType has to name a class found in typeSets, here the first entry of ownTypes(). The sets
// are held by address, which works because ownTypes() returns a reference to a static vector; a
// vector local to one call would leave a dangling pointer.
const BindingModule& module() {
    static const BindingModule m{
        .name = "evtMonit",
        .ns = "http://www.esocial.gov.br/schema/evt/evtMonit/v02_04_01",
        .messageTag = "evtMonit",
        .messageType = "TXMLEvtMonit",
        .hasSignature = true,
        .typeSets = {&bindings::signatureTypes(), &bindings::commonTypes(), &ownTypes()},
    };
    return m;
}

}  // namespace esocial::editors::monit

// Binding module of the S-1280 event: the classes of evtInfoComplPer that are its own, after
// the signature set, the common set (employer) and the public-pension event's shared set
// (payroll event identification).
#include "editors/periodic/infocomplper/InfoComplPer.h"

#include "core/bindings/CommonBindings.h"
#include "core/bindings/Decl.h"
#include "core/bindings/SignatureBindings.h"
#include "editors/periodic/rmnrpps/SharedRmnRpps.h"

namespace esocial::editors::infocomplper {

using namespace esocial::decl;

namespace {

const std::vector<TypeDecl>& ownTypes() {
    static const std::vector<TypeDecl> types = {
        {"TXMLEvtInfoComplPer",
         {attr("Id"), node("ideEvento", "TXMLTIdeEveFopag"), node("ideEmpregador", "TXMLTEmpregador"),
          node("infoSubstPatr", "TXMLInfoSubstPatr"), list("infoSubstPatrOpPort", "TXMLInfoSubstPatrOpPort"),
          node("infoAtivConcom", "TXMLInfoAtivConcom")},
         {}},
        {"TXMLInfoSubstPatr", {shortInt("indSubstPatr"), text("percRedContrib")}, {}},
        {"TXMLInfoSubstPatrOpPort", {text("cnpjOpPortuario")}, {}},
        {"TXMLInfoAtivConcom", {text("fatorMes"), text("fator13")}, {}},
    };
    return types;
}

}  // namespace

const BindingModule& module() {
    static const BindingModule m{
        .name = "evtInfoComplPer",
        .ns = "http://www.esocial.gov.br/schema/evt/evtInfoComplPer/v02_04_01",
        .messageTag = "evtInfoComplPer",
        .messageType = "TXMLEvtInfoComplPer",
        .hasSignature = true,
        .typeSets = {&bindings::signatureTypes(), &bindings::commonTypes(), &rmnrpps::sharedTypes(), &ownTypes()},
    };
    return m;
}

}  // namespace esocial::editors::infocomplper

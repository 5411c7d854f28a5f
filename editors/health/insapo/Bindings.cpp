// Binding module of the S-2241 event: the classes of evtInsApo that are its own, after the
// shared signature and common sets and the classes it shares with the risk-exposure event. In
// the two changed conditions the environment element is "infoamb", in lower case, as the
// event's schema names it.
#include "editors/health/insapo/InsApo.h"

#include "core/bindings/CommonBindings.h"
#include "core/bindings/Decl.h"
#include "core/bindings/SignatureBindings.h"
#include "editors/health/exprisco/SharedRiskEvent.h"

namespace esocial::editors::insapo {

using namespace esocial::decl;

namespace {

const std::vector<TypeDecl>& ownTypes() {
    static const std::vector<TypeDecl> types = {
        {"TXMLEvtInsApo",
         {attr("Id"), node("ideEvento", "TXMLTIdeEveTrab"), node("ideEmpregador", "TXMLTEmpregador"),
          node("ideVinculo", "TXMLTIdeVincEstagCoop"), node("insalPeric", "TXMLInsalPeric"),
          node("aposentEsp", "TXMLAposentEsp")},
         {}},
        {"TXMLInsalPeric",
         {node("iniInsalPeric", "TXMLIniInsalPeric"), node("altInsalPeric", "TXMLAltInsalPeric"),
          node("fimInsalPeric", "TXMLFimInsalPeric")},
         {}},
        {"TXMLIniInsalPeric", {text("dtIniCondicao"), list("infoAmb", "TXMLTinfoAmbiente")}, {}},
        {"TXMLAltInsalPeric", {text("dtAltCondicao"), list("infoamb", "TXMLTinfoAmbiente")}, {}},
        {"TXMLFimInsalPeric", {text("dtFimCondicao"), exprisco::infoAmbList()}, {}},
        {"TXMLAposentEsp",
         {node("iniAposentEsp", "TXMLIniAposentEsp"), node("altAposentEsp", "TXMLAltAposentEsp"),
          node("fimAposentEsp", "TXMLFimAposentEsp")},
         {}},
        {"TXMLIniAposentEsp", {text("dtIniCondicao"), list("infoAmb", "TXMLTinfoAmbiente")}, {}},
        {"TXMLAltAposentEsp", {text("dtAltCondicao"), list("infoamb", "TXMLTinfoAmbiente")}, {}},
        {"TXMLFimAposentEsp", {text("dtFimCondicao"), exprisco::infoAmbList()}, {}},
        // A work environment of a starting or changed condition with its risk factors.
        {"TXMLTinfoAmbiente", {text("codAmb"), list("fatRisco", "TXMLFatRisco")}, {}},
        {"TXMLFatRisco", {text("codFatRis")}, {}},
    };
    return types;
}

}  // namespace

const BindingModule& module() {
    static const BindingModule m{
        .name = "evtInsApo",
        .ns = "http://www.esocial.gov.br/schema/evt/evtInsApo/v02_04_01",
        .messageTag = "evtInsApo",
        .messageType = "TXMLEvtInsApo",
        .hasSignature = true,
        .typeSets = {&bindings::signatureTypes(), &bindings::commonTypes(), &exprisco::riskEventTypes(),
                     &ownTypes()},
    };
    return m;
}

}  // namespace esocial::editors::insapo

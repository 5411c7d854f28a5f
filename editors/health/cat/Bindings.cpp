// Binding module of the S-2210 event: the classes of evtCAT that are its own, after the shared
// signature and common sets, the worker identification and the certificate issuer.
#include "editors/health/cat/Cat.h"

#include "core/bindings/CommonBindings.h"
#include "core/bindings/Decl.h"
#include "core/bindings/SignatureBindings.h"
#include "editors/health/cat/SharedEmitente.h"
#include "editors/periodic/exclusao/SharedIdeTrabalhador.h"

namespace esocial::editors::cat {

using namespace esocial::decl;

namespace {

// Classes refer to each other by name in strings, so a renamed class has to be changed at every
// node and list that names it. Names not defined here, such as TXMLEmitente and TXMLTEmpregador,
// have to come from the other sets in module(). parteAtingida and agenteCausador are lists while
// the other nested classes are single nodes, which decides whether a path in fields() needs
// addItem and [].
const std::vector<TypeDecl>& ownTypes() {
    static const std::vector<TypeDecl> types = {
        {"TXMLEvtCAT",
         {attr("Id"), node("ideEvento", "TXMLTIdeEveTrab"), node("ideRegistrador", "TXMLIdeRegistrador"),
          node("ideEmpregador", "TXMLTEmpregador"), node("ideTrabalhador", "TXMLIdeTrabalhador"),
          node("cat", "TXMLCat")},
         {}},
        {"TXMLIdeRegistrador", {shortInt("tpRegistrador"), shortInt("tpInsc"), text("nrInsc")}, {}},
        {"TXMLCat",
         {text("dtAcid"), text("tpAcid"), text("hrAcid"), text("hrsTrabAntesAcid"), shortInt("tpCat"),
          text("indCatObito"), text("dtObito"), text("indComunPolicia"), integer("codSitGeradora"),
          shortInt("iniciatCAT"), text("observacao"), node("localAcidente", "TXMLLocalAcidente"),
          list("parteAtingida", "TXMLParteAtingida"), list("agenteCausador", "TXMLAgenteCausador"),
          node("atestado", "TXMLAtestado"), node("catOrigem", "TXMLCatOrigem")},
         {}},
        {"TXMLLocalAcidente",
         {shortInt("tpLocal"), text("dscLocal"), text("dscLograd"), text("nrLograd"), integer("codMunic"),
          text("uf"), text("cnpjLocalAcid"), text("pais"), text("codPostal")},
         {}},
        {"TXMLParteAtingida", {integer("codParteAting"), shortInt("lateralidade")}, {}},
        {"TXMLAgenteCausador", {integer("codAgntCausador")}, {}},
        {"TXMLAtestado",
         {text("codCNES"), text("dtAtendimento"), text("hrAtendimento"), text("indInternacao"), integer("durTrat"),
          text("indAfast"), integer("dscLesao"), text("dscCompLesao"), text("diagProvavel"), text("codCID"),
          text("observacao"), node("emitente", "TXMLEmitente")},
         {}},
        {"TXMLCatOrigem", {text("dtCatOrig"), text("nrCatOrig")}, {}},
    };
    return types;
}

}  // namespace

const BindingModule& module() {
    // typeSets stores the addresses of the sets, which works because ownTypes() and
    // emitenteTypes() return references to static vectors that live as long as the program; a set
    // returned by value would leave nothing to point to. Calling them here also builds those
    // vectors before m is complete. messageType has to name the event class declared in
    // ownTypes(), and hasSignature goes with signatureTypes() in the list.
    static const BindingModule m{
        .name = "evtCAT",
        .ns = "http://www.esocial.gov.br/schema/evt/evtCAT/v02_04_01",
        .messageTag = "evtCAT",
        .messageType = "TXMLEvtCAT",
        .hasSignature = true,
        .typeSets = {&bindings::signatureTypes(), &bindings::commonTypes(), &exclusao::ideTrabalhadorTypes(),
                     &emitenteTypes(), &ownTypes()},
    };
    return m;
}

}  // namespace esocial::editors::cat

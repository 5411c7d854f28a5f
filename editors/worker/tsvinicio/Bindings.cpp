// Binding module of the S-2300 event: the classes of evtTSVInicio that are its own, after the
// shared signature and common sets.
#include "editors/worker/tsvinicio/TsvInicio.h"

#include "core/bindings/CommonBindings.h"
#include "core/bindings/Decl.h"
#include "core/bindings/SignatureBindings.h"

namespace esocial::editors::tsvinicio {

using namespace esocial::decl;

namespace {

// Declares the classes by name: a node or list gives the element and the name of its class, and
// that class may stand in another set. TXMLNascimento is declared below, whereas TXMLTIdeEveTrab,
// TXMLTEmpregador and TXMLDocumentos have to come from the signature or common set listed in
// module(). The vector is static because module() stores its address.
const std::vector<TypeDecl>& ownTypes() {
    // The members of a class follow the order of the elements in the event. dependente is a list
    // because a worker can have several dependants, while the other groups of the worker are
    // single nodes. Dates and document numbers are text, so leading zeros and separators are kept;
    // codMunic is an integer because a value such as 2927408 is too large for 16 bits.
    static const std::vector<TypeDecl> types = {
        {"TXMLEvtTSVInicio",
         {attr("Id"), node("ideEvento", "TXMLTIdeEveTrab"), node("ideEmpregador", "TXMLTEmpregador"),
          node("trabalhador", "TXMLTrabalhador"), node("infoTSVInicio", "TXMLInfoTSVInicio")},
         {}},
        {"TXMLTrabalhador",
         {text("cpfTrab"), text("nisTrab"), text("nmTrab"), text("sexo"), shortInt("racaCor"),
          shortInt("estCiv"), text("grauInstr"), text("nmSoc"), node("nascimento", "TXMLNascimento"),
          node("documentos", "TXMLDocumentos"), node("endereco", "TXMLEndereco"),
          node("trabEstrangeiro", "TXMLTTrabEstrang"), node("infoDeficiencia", "TXMLInfoDeficiencia"),
          list("dependente", "TXMLTDependente"), node("contato", "TXMLTContato")},
         {}},
        {"TXMLNascimento",
         {text("dtNascto"), integer("codMunic"), text("uf"), text("paisNascto"), text("paisNac"),
          text("nmMae"), text("nmPai")},
         {}},
        {"TXMLInfoDeficiencia",
         {text("defFisica"), text("defVisual"), text("defAuditiva"), text("defMental"),
          text("defIntelectual"), text("reabReadap"), text("observacao")},
         {}},
        {"TXMLInfoTSVInicio",
         {text("cadIni"), integer("codCateg"), text("dtInicio"), shortInt("natAtividade"),
          node("infoComplementares", "TXMLInfoComplementares"), node("afastamento", "TXMLAfastamento"),
          node("termino", "TXMLTermino")},
         {}},
        {"TXMLInfoComplementares",
         {node("cargoFuncao", "TXMLCargoFuncao"), node("remuneracao", "TXMLTRemun"),
          node("fgts", "TXMLFgts"), node("infoDirigenteSindical", "TXMLInfoDirigenteSindical"),
          node("infoTrabCedido", "TXMLTCessaoTrab"), node("infoEstagiario", "TXMLInfoEstagiario")},
         {}},
        {"TXMLFgts", {integer("opcFGTS"), text("dtOpcFGTS")}, {}},
        {"TXMLInfoDirigenteSindical",
         {integer("categOrig"), text("cnpjOrigem"), text("dtAdmOrig"), text("matricOrig")},
         {}},
        {"TXMLTCessaoTrab",
         {integer("categOrig"), text("cnpjCednt"), text("matricCed"), text("dtAdmCed"),
          shortInt("tpRegTrab"), shortInt("tpRegPrev"), shortInt("infOnus")},
         {}},
        {"TXMLAfastamento", {text("dtIniAfast"), text("codMotAfast")}, {}},
        {"TXMLTermino", {text("dtTerm")}, {}},
    };
    return types;
}

}  // namespace

// Creates the module on the first call and returns that same object from then on. The type sets
// are built while it is being initialized, so ownTypes() is destroyed after the module that points
// to it.
const BindingModule& module() {
    // messageType has to name a class found in typeSets, here the first row of ownTypes(). XML
    // compares namespaces as plain strings, so the version at the end of ns must match the schema
    // character for character.
    static const BindingModule m{
        .name = "evtTSVInicio",
        .ns = "http://www.esocial.gov.br/schema/evt/evtTSVInicio/v02_04_01",
        .messageTag = "evtTSVInicio",
        .messageType = "TXMLEvtTSVInicio",
        .hasSignature = true,
        .typeSets = {&bindings::signatureTypes(), &bindings::commonTypes(), &ownTypes()},
    };
    return m;
}

}  // namespace esocial::editors::tsvinicio

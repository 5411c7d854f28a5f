// Binding module of the S-2206 event. The worker-and-bond identification is the shared set beside it; the home
// address of a domestic worker's workplace (localTrabDom) is bound to the Brazilian address class.
#include "editors/worker/altcontratual/AltContratual.h"

#include "core/bindings/CommonBindings.h"
#include "core/bindings/Decl.h"
#include "core/bindings/SignatureBindings.h"
#include "editors/worker/altcontratual/SharedIdeVinculo.h"

namespace esocial::editors::altcontratual {

using namespace esocial::decl;

namespace {

// Links between types are plain strings, so the compiler checks none of them: a misspelt type name
// still builds. Types such as TXMLTRemun and TXMLTEnderecoBrasil are used here but not declared
// here, which is why module() lists other sets beside this one. Member names are also the path
// segments used by fields(): "altContratual/infoContrato/horContratual/horario[]/dia" goes from
// TXMLEvtAltContratual through TXMLAltContratual, TXMLInfoContrato and TXMLHorContratual to
// TXMLTHorario. Renaming a member means changing its paths there too.
const std::vector<TypeDecl>& ownTypes() {
    // The table is static because module() keeps its address; a local vector would leave that
    // pointer dangling. Registration numbers such as nrInsc and cnpjSindTrab are text, since a
    // number type would lose leading zeros and 14 digits do not fit in 32 bits. The two groups
    // marked alwaysWritten, infoRegimeTrab and localTrabalho, have no values of their own, only
    // child groups.
    static const std::vector<TypeDecl> types = {
        {"TXMLEvtAltContratual",
         {attr("Id"), node("ideEvento", "TXMLTIdeEveTrab"), node("ideEmpregador", "TXMLTEmpregador"),
          node("ideVinculo", "TXMLTIdeVinculoNisObrig"), node("altContratual", "TXMLAltContratual")},
         {}},
        {"TXMLAltContratual",
         {text("dtAlteracao"), text("dtEf"), text("dscAlt"), node("vinculo", "TXMLVinculo"),
          alwaysWritten(node("infoRegimeTrab", "TXMLInfoRegimeTrab")), node("infoContrato", "TXMLInfoContrato")},
         {}},
        {"TXMLVinculo", {shortInt("tpRegPrev")}, {}},
        {"TXMLInfoRegimeTrab",
         {node("infoCeletista", "TXMLInfoCeletista"), node("infoEstatutario", "TXMLInfoEstatutario")},
         {}},
        {"TXMLInfoCeletista",
         {shortInt("tpRegJor"), shortInt("natAtividade"), shortInt("dtBase"), text("cnpjSindCategProf"),
          node("trabTemp", "TXMLTrabTemp"), node("aprend", "TXMLAprend")},
         {}},
        {"TXMLTrabTemp", {text("justProrr")}, {}},
        {"TXMLAprend", {shortInt("tpInsc"), text("nrInsc")}, {}},
        {"TXMLInfoEstatutario", {shortInt("tpPlanRP")}, {}},
        {"TXMLInfoContrato",
         {text("codCargo"), text("codFuncao"), integer("codCateg"), text("codCarreira"), text("dtIngrCarr"),
          node("remuneracao", "TXMLTRemun"), node("duracao", "TXMLDuracao"), alwaysWritten(node("localTrabalho", "TXMLLocalTrabalho")),
          node("horContratual", "TXMLHorContratual"), list("filiacaoSindical", "TXMLFiliacaoSindical"),
          node("alvaraJudicial", "TXMLAlvaraJudicial"), list("observacoes", "TXMLObservacoes"),
          node("servPubl", "TXMLServPubl")},
         {}},
        {"TXMLDuracao", {shortInt("tpContr"), text("dtTerm")}, {}},
        {"TXMLLocalTrabalho",
         {node("localTrabGeral", "TXMLTLocalTrab"), node("localTrabDom", "TXMLTEnderecoBrasil")},
         {}},
        {"TXMLTLocalTrab", {shortInt("tpInsc"), text("nrInsc"), text("descComp")}, {}},
        {"TXMLHorContratual",
         {text("qtdHrsSem"), shortInt("tpJornada"), text("dscTpJorn"), shortInt("tmpParc"),
          list("horario", "TXMLTHorario")},
         {}},
        {"TXMLTHorario", {shortInt("dia"), text("codHorContrat")}, {}},
        {"TXMLFiliacaoSindical", {text("cnpjSindTrab")}, {}},
        {"TXMLAlvaraJudicial", {text("nrProcJud")}, {}},
        {"TXMLObservacoes", {text("observacao")}, {}},
        {"TXMLServPubl", {shortInt("mtvAlter")}, {}},
    };
    return types;
}

}  // namespace

// Ties the event's element name and namespace to its root type. The messageType string has to
// equal a type name in ownTypes(), and the typeSets together have to cover the type names that
// ownTypes() refers to.
const BindingModule& module() {
    // Designated initializers must stay in the order in which BindingModule declares its members.
    // The sets are held by address, so each function listed has to return an object that outlives
    // this module.
    static const BindingModule m{
        .name = "evtAltContratual",
        .ns = "http://www.esocial.gov.br/schema/evt/evtAltContratual/v02_04_01",
        .messageTag = "evtAltContratual",
        .messageType = "TXMLEvtAltContratual",
        .hasSignature = true,
        .typeSets = {&bindings::signatureTypes(), &bindings::commonTypes(), &ideVinculoTypes(), &ownTypes()},
    };
    return m;
}

}  // namespace esocial::editors::altcontratual

/*
 * Builds one table of element classes that event modules share, as data for the binding layer and
 * with no logic of its own. Classes refer to each other by name, and every class used as a child
 * type here is declared in the same table. Three of the classes get their address children from
 * one helper, so a change there reaches all three.
 */
#include "core/bindings/CommonBindings.h"

#include "core/bindings/Decl.h"

namespace esocial::bindings {

using namespace esocial::decl;

namespace {

// The address lines of a place in Brazil, after the children that name it: street, number,
// (complement,) district, postal code, municipality code and state.
std::vector<ChildDecl> placeInBrazil(std::vector<ChildDecl> head, bool withComplement) {
    // The caller's leading children stay in front: cnpjInstEnsino and nmRazao plus the six lines
    // without complement give TXMLInstEnsino eight children.
    head.push_back(text("dscLograd"));
    head.push_back(text("nrLograd"));
    // Only TXMLTEnderecoBrasil passes true; for a class built with false, complemento is an
    // undeclared name.
    if (withComplement) head.push_back(text("complemento"));
    head.push_back(text("bairro"));
    // Kept as text, which is stored unchanged, so leading zeros survive.
    head.push_back(text("cep"));
    // The only numeric line here: its text must convert to an Integer within range, or storing it
    // is an error.
    head.push_back(integer("codMunic"));
    head.push_back(text("uf"));
    return head;
}

}  // namespace

// Modules index these entries by pointer, so the reference must stay valid for the whole run and
// the table must not change after it is built.
const std::vector<TypeDecl>& commonTypes() {
    // Built once, on the first call. The last member of each entry is empty because none of these
    // classes is a collection type.
    static const std::vector<TypeDecl> types = {
        {"TXMLTEmpregador", {shortInt("tpInsc"), text("nrInsc")}, {}},
        {"TXMLTIdeEveTrab",
         {shortInt("indRetif"), text("nrRecibo"), shortInt("tpAmb"), shortInt("procEmi"), text("verProc")},
         {}},
        {"TXMLEndereco",
         {node("brasil", "TXMLTEnderecoBrasil"), node("exterior", "TXMLTEnderecoExterior")},
         {}},
        {"TXMLTEnderecoBrasil",
         placeInBrazil({text("tpLograd")}, true),
         {}},
        {"TXMLTEnderecoExterior",
         {text("paisResid"), text("dscLograd"), text("nrLograd"), text("complemento"), text("bairro"),
          text("nmCid"), text("codPostal")},
         {}},
        {"TXMLDocumentos",
         {node("CTPS", "TXMLTCtps"), node("RIC", "TXMLTRic"), node("RG", "TXMLTRg"),
          node("RNE", "TXMLTRne"), node("OC", "TXMLTOc"), node("CNH", "TXMLTCnh")},
         {}},
        {"TXMLTCtps", {text("nrCtps"), text("serieCtps"), text("ufCtps")}, {}},
        {"TXMLTRic", {text("nrRic"), text("orgaoEmissor"), text("dtExped")}, {}},
        {"TXMLTRg", {text("nrRg"), text("orgaoEmissor"), text("dtExped")}, {}},
        {"TXMLTRne", {text("nrRne"), text("orgaoEmissor"), text("dtExped")}, {}},
        {"TXMLTOc", {text("nrOc"), text("orgaoEmissor"), text("dtExped"), text("dtValid")}, {}},
        {"TXMLTCnh",
         {text("nrRegCnh"), text("dtExped"), text("ufCnh"), text("dtValid"), text("dtPriHab"),
          text("categoriaCnh")},
         {}},
        {"TXMLTTrabEstrang",
         {text("dtChegada"), shortInt("classTrabEstrang"), text("casadoBr"), text("filhosBr")},
         {}},
        {"TXMLTDependente",
         {text("tpDep"), text("nmDep"), text("dtNascto"), text("cpfDep"), text("depIRRF"), text("depSF"),
          text("incTrab")},
         {}},
        {"TXMLTContato",
         {text("fonePrinc"), text("foneAlternat"), text("emailPrinc"), text("emailAlternat")},
         {}},
        {"TXMLTRemun", {text("vrSalFx"), shortInt("undSalFixo"), text("dscSalVar")}, {}},
        {"TXMLCargoFuncao", {text("codCargo"), text("codFuncao")}, {}},
        {"TXMLInfoEstagiario",
         {text("natEstagio"), shortInt("nivEstagio"), text("areaAtuacao"), text("nrApol"), text("vlrBolsa"),
          text("dtPrevTerm"), node("instEnsino", "TXMLInstEnsino"), node("ageIntegracao", "TXMLAgeIntegracao"),
          node("supervisorEstagio", "TXMLSupervisorEstagio")},
         {}},
        {"TXMLInstEnsino", placeInBrazil({text("cnpjInstEnsino"), text("nmRazao")}, false), {}},
        {"TXMLAgeIntegracao", placeInBrazil({text("cnpjAgntInteg"), text("nmRazao")}, false), {}},
        {"TXMLSupervisorEstagio", {text("cpfSupervisor"), text("nmSuperv")}, {}},
    };
    return types;
}

}  // namespace esocial::bindings

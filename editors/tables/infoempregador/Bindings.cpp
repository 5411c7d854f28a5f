// Binding module of the S-1000 event: the frame of the table events with the period as the
// identification and the employer's registration data (infoCadastro) as the data element.
#include "editors/tables/infoempregador/InfoEmpregador.h"

#include "core/bindings/CommonBindings.h"
#include "core/bindings/Decl.h"
#include "core/bindings/SignatureBindings.h"
#include "editors/tables/common/TableClasses.h"

namespace esocial::editors::infoempregador {

using namespace esocial::decl;

namespace {

// The frame classes come first and the classes below infoCadastro follow. TXMLTIdePeriodo is named
// here but declared in tableTypes, so the module has to list that set as well.
const std::vector<TypeDecl>& ownTypes() {
    // The eight names fill TableEventShape by position. Two of them differ by a single letter:
    // TXMLInfoEmpregador is the block holding inclusao, alteracao and exclusao, while
    // TXMLTInfoEmpregador is the content of infoCadastro. Swapping them would make the frame point
    // at the wrong class. Inclusion and change both refer to TXMLTInfoEmpregador, so a member
    // added to it appears in both blocks and needs a field row for each.
    static const std::vector<TypeDecl> types = tables::frameTypes(
        {"evtInfoEmpregador", "TXMLEvtInfoEmpregador", "infoEmpregador", "TXMLInfoEmpregador", "idePeriodo",
         "TXMLTIdePeriodo", "infoCadastro", "TXMLTInfoEmpregador"},
        {
            {"TXMLTInfoEmpregador",
             {text("nmRazao"), text("classTrib"), text("natJurid"), shortInt("indCoop"), shortInt("indConstr"),
              shortInt("indDesFolha"), shortInt("indOptRegEletron"), text("indEntEd"), text("indEtt"), text("nrRegEtt"),
              node("dadosIsencao", "TXMLDadosIsencao"), node("contato", "TXMLContato"), node("infoOP", "TXMLInfoOP"),
              node("infoOrgInternacional", "TXMLInfoOrgInternacional"), list("softwareHouse", "TXMLSoftwareHouse"),
              alwaysWritten(node("infoComplementares", "TXMLInfoComplementares"))},
             {}},
            {"TXMLDadosIsencao",
             {text("ideMinLei"), text("nrCertif"), text("dtEmisCertif"), text("dtVencCertif"), text("nrProtRenov"),
              text("dtProtRenov"), text("dtDou"), longWord("pagDou")},
             {}},
            {"TXMLContato", {text("nmCtt"), text("cpfCtt"), text("foneFixo"), text("foneCel"), text("email")}, {}},
            {"TXMLInfoOP", {text("nrSiafi"), node("infoEFR", "TXMLInfoEFR"), node("infoEnte", "TXMLInfoEnte")}, {}},
            {"TXMLInfoEFR", {text("ideEFR"), text("cnpjEFR")}, {}},
            {"TXMLInfoEnte",
             {text("nmEnte"), text("uf"), integer("codMunic"), text("indRPPS"), shortInt("subteto"), text("vrSubteto")},
             {}},
            {"TXMLInfoOrgInternacional", {shortInt("indAcordoIsenMulta")}, {}},
            {"TXMLSoftwareHouse",
             {text("cnpjSoftHouse"), text("nmRazao"), text("nmCont"), text("telefone"), text("email")},
             {}},
            {"TXMLInfoComplementares",
             {node("situacaoPJ", "TXMLSituacaoPJ"), node("situacaoPF", "TXMLSituacaoPF")},
             {}},
            {"TXMLSituacaoPJ", {shortInt("indSitPJ")}, {}},
            {"TXMLSituacaoPF", {shortInt("indSitPF")}, {}},
        });
    return types;
}

}  // namespace

const BindingModule& module() {
    // typeSets holds pointers, not copies. They stay valid because the functions return lists with
    // static lifetime; a list built locally would leave a dangling pointer. The module's own
    // classes stand last, after the shared sets they refer to.
    static const BindingModule m{
        .name = "evtInfoEmpregador",
        .ns = "http://www.esocial.gov.br/schema/evt/evtInfoEmpregador/v02_04_01",
        .messageTag = "evtInfoEmpregador",
        .messageType = "TXMLEvtInfoEmpregador",
        .hasSignature = true,
        .typeSets = {&bindings::signatureTypes(), &bindings::commonTypes(), &tables::tableTypes(), &ownTypes()},
    };
    return m;
}

}  // namespace esocial::editors::infoempregador

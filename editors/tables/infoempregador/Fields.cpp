// What "1.Novo" writes, in schema order: the header rows shared by the table editors, then the
// inclusion, change and exclusion blocks. Each block's infoCadastro gets one software-house
// item; it is written only when one of its rows holds a value. VrSubteto keeps 15 characters:
// fourteen digits with the decimal point (123456789012.34) are a whole, valid amount.
#include "editors/tables/infoempregador/InfoEmpregador.h"

#include "core/bindings/Decl.h"
#include "editors/tables/common/TableClasses.h"

namespace esocial::editors::infoempregador {

using namespace esocial::decl;

// Joins the two sides of the editor: each field row pairs a grid and row label from the form with
// a path through the binding classes. A label alone is not unique. "NmRazao" stands in
// ValueListEditor4 and 12 for the inclusion and in 19 and 25 for the change, as the name of the
// employer or of the software house, so the grid name decides which value is meant. Renaming a
// grid or label in the form, or an element in the bindings, calls for the same change here.
std::vector<FieldRow> fields() {
    // Supplies the first six rows: Id from ValueListEditor76, three rows of the event
    // identification from ValueListEditor6 and two of the employer identification from
    // ValueListEditor7. The last two arguments are this editor's own choices: VerProc is of kind
    // 'C', and NrInsc may have 15 characters. The three grid names are passed by position and are
    // all strings, so the compiler would not notice if two were exchanged.
    std::vector<FieldRow> rows = tables::headerFields("ValueListEditor76", "ValueListEditor6", "ValueListEditor7", 'C', 15);
    // A path names one class member per step. In
    // "infoEmpregador/inclusao/infoCadastro/infoOP/infoEnte/codMunic" it goes from the event class
    // through TXMLInfoEmpregador, TXMLInclusao, TXMLTInfoEmpregador and TXMLInfoOP to
    // TXMLInfoEnte. The ValueKind agrees with the member's declaration: Integer for codMunic,
    // LongWord for pagDou, ShortInt for the indicators declared shortInt, and none for text. The
    // letter is a separate setting: nrRegEtt is 'N' although its member is text. In each block
    // addItem stands before the rows whose "softwareHouse[]" step goes through the list to its
    // item.
    std::vector<FieldRow> blocks = {
        field("ValueListEditor1", "IniValid", 'C', 7, "infoEmpregador/inclusao/idePeriodo/iniValid"),
        field("ValueListEditor1", "FimValid", 'C', 7, "infoEmpregador/inclusao/idePeriodo/fimValid"),
        field("ValueListEditor4", "NmRazao", 'C', 115, "infoEmpregador/inclusao/infoCadastro/nmRazao"),
        field("ValueListEditor4", "ClassTrib", 'C', 2, "infoEmpregador/inclusao/infoCadastro/classTrib"),
        field("ValueListEditor4", "NatJurid", 'C', 4, "infoEmpregador/inclusao/infoCadastro/natJurid"),
        field("ValueListEditor4", "IndCoop", 'C', 1, "infoEmpregador/inclusao/infoCadastro/indCoop", ValueKind::ShortInt),
        field("ValueListEditor4", "IndConstr", 'N', 1, "infoEmpregador/inclusao/infoCadastro/indConstr", ValueKind::ShortInt),
        field("ValueListEditor4", "IndDesFolha", 'N', 1, "infoEmpregador/inclusao/infoCadastro/indDesFolha", ValueKind::ShortInt),
        field("ValueListEditor4", "IndOptRegEletron", 'N', 1, "infoEmpregador/inclusao/infoCadastro/indOptRegEletron", ValueKind::ShortInt),
        field("ValueListEditor4", "IndEntEd", 'C', 1, "infoEmpregador/inclusao/infoCadastro/indEntEd"),
        field("ValueListEditor4", "IndEtt", 'C', 1, "infoEmpregador/inclusao/infoCadastro/indEtt"),
        field("ValueListEditor4", "NrRegEtt", 'N', 30, "infoEmpregador/inclusao/infoCadastro/nrRegEtt"),
        field("ValueListEditor9", "IdeMinLei", 'C', 70, "infoEmpregador/inclusao/infoCadastro/dadosIsencao/ideMinLei"),
        field("ValueListEditor9", "NrCertif", 'C', 40, "infoEmpregador/inclusao/infoCadastro/dadosIsencao/nrCertif"),
        field("ValueListEditor9", "DtEmisCertif", 'C', 40, "infoEmpregador/inclusao/infoCadastro/dadosIsencao/dtEmisCertif"),
        field("ValueListEditor9", "DtVencCertif", 'C', 40, "infoEmpregador/inclusao/infoCadastro/dadosIsencao/dtVencCertif"),
        field("ValueListEditor9", "NrProtRenov", 'C', 40, "infoEmpregador/inclusao/infoCadastro/dadosIsencao/nrProtRenov"),
        field("ValueListEditor9", "DtProtRenov", 'C', 40, "infoEmpregador/inclusao/infoCadastro/dadosIsencao/dtProtRenov"),
        field("ValueListEditor9", "DtDou", 'C', 40, "infoEmpregador/inclusao/infoCadastro/dadosIsencao/dtDou"),
        field("ValueListEditor9", "PagDou", 'N', 5, "infoEmpregador/inclusao/infoCadastro/dadosIsencao/pagDou", ValueKind::LongWord),
        field("ValueListEditor10", "NmCtt", 'C', 70, "infoEmpregador/inclusao/infoCadastro/contato/nmCtt"),
        field("ValueListEditor10", "CpfCtt", 'C', 11, "infoEmpregador/inclusao/infoCadastro/contato/cpfCtt"),
        field("ValueListEditor10", "FoneFixo", 'C', 13, "infoEmpregador/inclusao/infoCadastro/contato/foneFixo"),
        field("ValueListEditor10", "FoneCel", 'C', 13, "infoEmpregador/inclusao/infoCadastro/contato/foneCel"),
        field("ValueListEditor10", "Email", 'C', 60, "infoEmpregador/inclusao/infoCadastro/contato/email"),
        field("ValueListEditor5", "NrSiafi", 'C', 6, "infoEmpregador/inclusao/infoCadastro/infoOP/nrSiafi"),
        field("ValueListEditor21", "IdeEFR", 'C', 1, "infoEmpregador/inclusao/infoCadastro/infoOP/infoEFR/ideEFR"),
        field("ValueListEditor21", "CnpjEFR", 'C', 14, "infoEmpregador/inclusao/infoCadastro/infoOP/infoEFR/cnpjEFR"),
        field("ValueListEditor34", "NmEnte", 'C', 115, "infoEmpregador/inclusao/infoCadastro/infoOP/infoEnte/nmEnte"),
        field("ValueListEditor34", "Uf", 'C', 2, "infoEmpregador/inclusao/infoCadastro/infoOP/infoEnte/uf"),
        field("ValueListEditor34", "CodMunic", 'N', 7, "infoEmpregador/inclusao/infoCadastro/infoOP/infoEnte/codMunic", ValueKind::Integer),
        field("ValueListEditor34", "IndRPPS", 'C', 1, "infoEmpregador/inclusao/infoCadastro/infoOP/infoEnte/indRPPS"),
        field("ValueListEditor34", "Subteto", 'N', 1, "infoEmpregador/inclusao/infoCadastro/infoOP/infoEnte/subteto", ValueKind::ShortInt),
        decimal(field("ValueListEditor34", "VrSubteto", 'N', 15, "infoEmpregador/inclusao/infoCadastro/infoOP/infoEnte/vrSubteto")),
        field("ValueListEditor11", "IndAcordoIsenMulta", 'N', 1, "infoEmpregador/inclusao/infoCadastro/infoOrgInternacional/indAcordoIsenMulta", ValueKind::ShortInt),
        addItem("infoEmpregador/inclusao/infoCadastro/softwareHouse"),
        field("ValueListEditor12", "CnpjSoftHouse", 'C', 14, "infoEmpregador/inclusao/infoCadastro/softwareHouse[]/cnpjSoftHouse"),
        field("ValueListEditor12", "NmRazao", 'C', 115, "infoEmpregador/inclusao/infoCadastro/softwareHouse[]/nmRazao"),
        field("ValueListEditor12", "NmCont", 'C', 70, "infoEmpregador/inclusao/infoCadastro/softwareHouse[]/nmCont"),
        field("ValueListEditor12", "Telefone", 'C', 13, "infoEmpregador/inclusao/infoCadastro/softwareHouse[]/telefone"),
        field("ValueListEditor12", "Email", 'C', 60, "infoEmpregador/inclusao/infoCadastro/softwareHouse[]/email"),
        field("ValueListEditor13", "IndSitPJ", 'N', 1, "infoEmpregador/inclusao/infoCadastro/infoComplementares/situacaoPJ/indSitPJ", ValueKind::ShortInt),
        field("ValueListEditor14", "IndSitPF", 'N', 1, "infoEmpregador/inclusao/infoCadastro/infoComplementares/situacaoPF/indSitPF", ValueKind::ShortInt),
        field("ValueListEditor3", "IniValid", 'C', 40, "infoEmpregador/alteracao/idePeriodo/iniValid"),
        field("ValueListEditor3", "FimValid", 'C', 40, "infoEmpregador/alteracao/idePeriodo/fimValid"),
        field("ValueListEditor19", "NmRazao", 'C', 100, "infoEmpregador/alteracao/infoCadastro/nmRazao"),
        field("ValueListEditor19", "ClassTrib", 'C', 2, "infoEmpregador/alteracao/infoCadastro/classTrib"),
        field("ValueListEditor19", "NatJurid", 'C', 4, "infoEmpregador/alteracao/infoCadastro/natJurid"),
        field("ValueListEditor19", "IndCoop", 'N', 1, "infoEmpregador/alteracao/infoCadastro/indCoop", ValueKind::ShortInt),
        field("ValueListEditor19", "IndConstr", 'N', 1, "infoEmpregador/alteracao/infoCadastro/indConstr", ValueKind::ShortInt),
        field("ValueListEditor19", "IndDesFolha", 'N', 1, "infoEmpregador/alteracao/infoCadastro/indDesFolha", ValueKind::ShortInt),
        field("ValueListEditor19", "IndOptRegEletron", 'N', 1, "infoEmpregador/alteracao/infoCadastro/indOptRegEletron", ValueKind::ShortInt),
        field("ValueListEditor19", "IndEntEd", 'C', 1, "infoEmpregador/alteracao/infoCadastro/indEntEd"),
        field("ValueListEditor19", "IndEtt", 'C', 1, "infoEmpregador/alteracao/infoCadastro/indEtt"),
        field("ValueListEditor19", "NrRegEtt", 'N', 30, "infoEmpregador/alteracao/infoCadastro/nrRegEtt"),
        field("ValueListEditor22", "IdeMinLei", 'C', 70, "infoEmpregador/alteracao/infoCadastro/dadosIsencao/ideMinLei"),
        field("ValueListEditor22", "NrCertif", 'C', 40, "infoEmpregador/alteracao/infoCadastro/dadosIsencao/nrCertif"),
        field("ValueListEditor22", "DtEmisCertif", 'C', 40, "infoEmpregador/alteracao/infoCadastro/dadosIsencao/dtEmisCertif"),
        field("ValueListEditor22", "DtVencCertif", 'C', 40, "infoEmpregador/alteracao/infoCadastro/dadosIsencao/dtVencCertif"),
        field("ValueListEditor22", "NrProtRenov", 'C', 40, "infoEmpregador/alteracao/infoCadastro/dadosIsencao/nrProtRenov"),
        field("ValueListEditor22", "DtProtRenov", 'C', 40, "infoEmpregador/alteracao/infoCadastro/dadosIsencao/dtProtRenov"),
        field("ValueListEditor22", "DtDou", 'C', 40, "infoEmpregador/alteracao/infoCadastro/dadosIsencao/dtDou"),
        field("ValueListEditor22", "PagDou", 'N', 5, "infoEmpregador/alteracao/infoCadastro/dadosIsencao/pagDou", ValueKind::LongWord),
        field("ValueListEditor23", "NmCtt", 'C', 70, "infoEmpregador/alteracao/infoCadastro/contato/nmCtt"),
        field("ValueListEditor23", "CpfCtt", 'C', 11, "infoEmpregador/alteracao/infoCadastro/contato/cpfCtt"),
        field("ValueListEditor23", "FoneFixo", 'C', 13, "infoEmpregador/alteracao/infoCadastro/contato/foneFixo"),
        field("ValueListEditor23", "FoneCel", 'C', 13, "infoEmpregador/alteracao/infoCadastro/contato/foneCel"),
        field("ValueListEditor23", "Email", 'C', 60, "infoEmpregador/alteracao/infoCadastro/contato/email"),
        field("ValueListEditor20", "NrSiafi", 'C', 6, "infoEmpregador/alteracao/infoCadastro/infoOP/nrSiafi"),
        field("ValueListEditor8", "IdeEFR", 'C', 1, "infoEmpregador/alteracao/infoCadastro/infoOP/infoEFR/ideEFR"),
        field("ValueListEditor8", "CnpjEFR", 'C', 14, "infoEmpregador/alteracao/infoCadastro/infoOP/infoEFR/cnpjEFR"),
        field("ValueListEditor35", "NmEnte", 'C', 115, "infoEmpregador/alteracao/infoCadastro/infoOP/infoEnte/nmEnte"),
        field("ValueListEditor35", "Uf", 'C', 2, "infoEmpregador/alteracao/infoCadastro/infoOP/infoEnte/uf"),
        field("ValueListEditor35", "CodMunic", 'N', 7, "infoEmpregador/alteracao/infoCadastro/infoOP/infoEnte/codMunic", ValueKind::Integer),
        field("ValueListEditor35", "IndRPPS", 'C', 1, "infoEmpregador/alteracao/infoCadastro/infoOP/infoEnte/indRPPS"),
        field("ValueListEditor35", "Subteto", 'N', 1, "infoEmpregador/alteracao/infoCadastro/infoOP/infoEnte/subteto", ValueKind::ShortInt),
        decimal(field("ValueListEditor35", "VrSubteto", 'N', 15, "infoEmpregador/alteracao/infoCadastro/infoOP/infoEnte/vrSubteto")),
        field("ValueListEditor24", "IndAcordoIsenMulta", 'N', 1, "infoEmpregador/alteracao/infoCadastro/infoOrgInternacional/indAcordoIsenMulta", ValueKind::ShortInt),
        addItem("infoEmpregador/alteracao/infoCadastro/softwareHouse"),
        field("ValueListEditor25", "CnpjSoftHouse", 'C', 14, "infoEmpregador/alteracao/infoCadastro/softwareHouse[]/cnpjSoftHouse"),
        field("ValueListEditor25", "NmRazao", 'C', 115, "infoEmpregador/alteracao/infoCadastro/softwareHouse[]/nmRazao"),
        field("ValueListEditor25", "NmCont", 'C', 70, "infoEmpregador/alteracao/infoCadastro/softwareHouse[]/nmCont"),
        field("ValueListEditor25", "Telefone", 'C', 13, "infoEmpregador/alteracao/infoCadastro/softwareHouse[]/telefone"),
        field("ValueListEditor25", "Email", 'C', 60, "infoEmpregador/alteracao/infoCadastro/softwareHouse[]/email"),
        field("ValueListEditor26", "IndSitPJ", 'N', 1, "infoEmpregador/alteracao/infoCadastro/infoComplementares/situacaoPJ/indSitPJ", ValueKind::ShortInt),
        field("ValueListEditor27", "IndSitPF", 'N', 1, "infoEmpregador/alteracao/infoCadastro/infoComplementares/situacaoPF/indSitPF", ValueKind::ShortInt),
        field("ValueListEditor32", "IniValid", 'C', 7, "infoEmpregador/alteracao/novaValidade/iniValid"),
        field("ValueListEditor32", "FimValid", 'C', 7, "infoEmpregador/alteracao/novaValidade/fimValid"),
        field("ValueListEditor33", "IniValid", 'C', 7, "infoEmpregador/exclusao/idePeriodo/iniValid"),
        field("ValueListEditor33", "FimValid", 'C', 7, "infoEmpregador/exclusao/idePeriodo/fimValid"),
    };
    // Appending keeps schema order across the two parts, since the event class declares the Id,
    // ideEvento and ideEmpregador before infoEmpregador. Inside the blocks the order follows the
    // class members, not the form: contato comes before infoOP here, though the form shows the
    // InfoOP tab before Contato. A new row therefore belongs where its member stands in
    // TXMLTInfoEmpregador, wherever its grid is displayed. The inclusion adds 43 entries, the
    // change 45 because of the two novaValidade rows, and the exclusion 2, each count including
    // that block's addItem.
    rows.insert(rows.end(), blocks.begin(), blocks.end());
    // Returns 96 entries: 6 from the header and 90 from the blocks. The list is built anew on each
    // call and belongs to the caller. The grids of the InfoRPPS tab, ValueListEditor15 to 18 and
    // ValueListEditor2, have no entry, so nothing typed there reaches a path in this table. Giving
    // them one would first need matching members in the binding classes.
    return rows;
}

}  // namespace esocial::editors::infoempregador

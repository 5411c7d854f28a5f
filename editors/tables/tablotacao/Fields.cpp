// What "1.Novo" writes, in schema order: the header rows shared by the table editors, then the
// inclusion, change and exclusion blocks of the allocation-unit table. Each FPAS group opens one
// third-party lawsuit item; it is written only when one of its rows holds a value. Suspension
// codes run up to 14 digits and are kept whole as 64-bit numbers; the contractor's and the
// owner's registration numbers keep the 15 digits their elements take.
#include "editors/tables/tablotacao/TabLotacao.h"

#include "core/bindings/Decl.h"
#include "editors/tables/common/TableClasses.h"

namespace esocial::editors::tablotacao {

using namespace esocial::decl;

// Builds the ordered list that ties each row of the form to an element of the event. An entry
// names the grid and row to read, a character kind, a width, the element's path and, for numbers,
// the kind of value to store. The grid and row names have to match those in Form.cpp, and the path
// has to follow the element names declared in Bindings.cpp. The order of the entries is the order
// of writing, so a new row belongs at its element's place and not at the end of the list.
std::vector<FieldRow> fields() {
    // The header rows start the list, so the blocks added below come after them. The three names
    // are the Id grid and the grids of the tabs IdeEvento and IdeEmpregador.
    std::vector<FieldRow> rows = tables::headerFields("ValueListEditor1", "ValueListEditor2", "ValueListEditor3", 'C', 15);
    // The order follows the elements, not the grid numbers: the inclusion block reads grids 4, 5,
    // 6, 12 and 13, the change block 7, 8, 9, 14, 15 and 10. Each addItem entry stands before the
    // three rows whose paths go through procJudTerceiro[], since those rows need an item to fill.
    // The ValueKind agrees with the binding: tpInsc is shortInt there and ShortInt here, and
    // codSusp is Int64 because 14 digits do not fit in 32 bits, which end at 2147483647. Text
    // elements name no kind. Width 7 holds a month such as 2016-01.
    std::vector<FieldRow> blocks = {
        field("ValueListEditor4", "CodLotacao", 'C', 30, "infoLotacao/inclusao/ideLotacao/codLotacao"),
        field("ValueListEditor4", "IniValid", 'C', 7, "infoLotacao/inclusao/ideLotacao/iniValid"),
        field("ValueListEditor4", "FimValid", 'C', 7, "infoLotacao/inclusao/ideLotacao/fimValid"),
        field("ValueListEditor5", "TpLotacao", 'C', 2, "infoLotacao/inclusao/dadosLotacao/tpLotacao"),
        field("ValueListEditor5", "TpInsc", 'N', 1, "infoLotacao/inclusao/dadosLotacao/tpInsc", ValueKind::ShortInt),
        field("ValueListEditor5", "NrInsc", 'C', 15, "infoLotacao/inclusao/dadosLotacao/nrInsc"),
        field("ValueListEditor6", "Fpas", 'N', 3, "infoLotacao/inclusao/dadosLotacao/fpasLotacao/fpas", ValueKind::Integer),
        field("ValueListEditor6", "CodTercs", 'C', 4, "infoLotacao/inclusao/dadosLotacao/fpasLotacao/codTercs"),
        field("ValueListEditor6", "CodTercsSusp", 'C', 4, "infoLotacao/inclusao/dadosLotacao/fpasLotacao/codTercsSusp"),
        addItem("infoLotacao/inclusao/dadosLotacao/fpasLotacao/infoProcJudTerceiros/procJudTerceiro"),
        field("ValueListEditor12", "CodTerc", 'C', 4, "infoLotacao/inclusao/dadosLotacao/fpasLotacao/infoProcJudTerceiros/procJudTerceiro[]/codTerc"),
        field("ValueListEditor12", "NrProcJud", 'C', 20, "infoLotacao/inclusao/dadosLotacao/fpasLotacao/infoProcJudTerceiros/procJudTerceiro[]/nrProcJud"),
        field("ValueListEditor12", "CodSusp", 'N', 14, "infoLotacao/inclusao/dadosLotacao/fpasLotacao/infoProcJudTerceiros/procJudTerceiro[]/codSusp", ValueKind::Int64),
        field("ValueListEditor13", "TpInscContrat", 'N', 1, "infoLotacao/inclusao/dadosLotacao/infoEmprParcial/tpInscContrat", ValueKind::ShortInt),
        field("ValueListEditor13", "NrInscContrat", 'C', 15, "infoLotacao/inclusao/dadosLotacao/infoEmprParcial/nrInscContrat"),
        field("ValueListEditor13", "TpInscProp", 'N', 1, "infoLotacao/inclusao/dadosLotacao/infoEmprParcial/tpInscProp", ValueKind::ShortInt),
        field("ValueListEditor13", "NrInscProp", 'C', 15, "infoLotacao/inclusao/dadosLotacao/infoEmprParcial/nrInscProp"),
        field("ValueListEditor7", "CodLotacao", 'C', 30, "infoLotacao/alteracao/ideLotacao/codLotacao"),
        field("ValueListEditor7", "IniValid", 'C', 7, "infoLotacao/alteracao/ideLotacao/iniValid"),
        field("ValueListEditor7", "FimValid", 'C', 7, "infoLotacao/alteracao/ideLotacao/fimValid"),
        field("ValueListEditor8", "TpLotacao", 'C', 2, "infoLotacao/alteracao/dadosLotacao/tpLotacao"),
        field("ValueListEditor8", "TpInsc", 'N', 1, "infoLotacao/alteracao/dadosLotacao/tpInsc", ValueKind::ShortInt),
        field("ValueListEditor8", "NrInsc", 'C', 15, "infoLotacao/alteracao/dadosLotacao/nrInsc"),
        field("ValueListEditor9", "Fpas", 'N', 3, "infoLotacao/alteracao/dadosLotacao/fpasLotacao/fpas", ValueKind::Integer),
        field("ValueListEditor9", "CodTercs", 'C', 4, "infoLotacao/alteracao/dadosLotacao/fpasLotacao/codTercs"),
        field("ValueListEditor9", "CodTercsSusp", 'C', 4, "infoLotacao/alteracao/dadosLotacao/fpasLotacao/codTercsSusp"),
        addItem("infoLotacao/alteracao/dadosLotacao/fpasLotacao/infoProcJudTerceiros/procJudTerceiro"),
        field("ValueListEditor14", "CodTerc", 'C', 4, "infoLotacao/alteracao/dadosLotacao/fpasLotacao/infoProcJudTerceiros/procJudTerceiro[]/codTerc"),
        field("ValueListEditor14", "NrProcJud", 'C', 20, "infoLotacao/alteracao/dadosLotacao/fpasLotacao/infoProcJudTerceiros/procJudTerceiro[]/nrProcJud"),
        field("ValueListEditor14", "CodSusp", 'N', 14, "infoLotacao/alteracao/dadosLotacao/fpasLotacao/infoProcJudTerceiros/procJudTerceiro[]/codSusp", ValueKind::Int64),
        field("ValueListEditor15", "TpInscContrat", 'N', 1, "infoLotacao/alteracao/dadosLotacao/infoEmprParcial/tpInscContrat", ValueKind::ShortInt),
        field("ValueListEditor15", "NrInscContrat", 'C', 15, "infoLotacao/alteracao/dadosLotacao/infoEmprParcial/nrInscContrat"),
        field("ValueListEditor15", "TpInscProp", 'N', 1, "infoLotacao/alteracao/dadosLotacao/infoEmprParcial/tpInscProp", ValueKind::ShortInt),
        field("ValueListEditor15", "NrInscProp", 'C', 15, "infoLotacao/alteracao/dadosLotacao/infoEmprParcial/nrInscProp"),
        field("ValueListEditor10", "IniValid", 'C', 7, "infoLotacao/alteracao/novaValidade/iniValid"),
        field("ValueListEditor10", "FimValid", 'C', 7, "infoLotacao/alteracao/novaValidade/fimValid"),
        field("ValueListEditor11", "CodLotacao", 'C', 30, "infoLotacao/exclusao/ideLotacao/codLotacao"),
        field("ValueListEditor11", "IniValid", 'C', 7, "infoLotacao/exclusao/ideLotacao/iniValid"),
        field("ValueListEditor11", "FimValid", 'C', 7, "infoLotacao/exclusao/ideLotacao/fimValid"),
    };
    // Appending at the end keeps the header first. The blocks sit in a vector of their own, so the
    // inserted range never points into the vector that is growing.
    rows.insert(rows.end(), blocks.begin(), blocks.end());
    // The list is built anew on each call; editor() asks for it once, while it builds its static
    // definition.
    return rows;
}

}  // namespace esocial::editors::tablotacao

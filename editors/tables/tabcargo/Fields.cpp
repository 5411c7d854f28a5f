// What "1.Novo" writes, in schema order: the header rows that every table editor shares, then
// the inclusion, change and exclusion blocks of the job. The same element is cleaned by other
// rules in other blocks (acumCargo and contagemEsp are free text of 30 in the inclusion and one
// digit in the change); each block keeps its own.
#include "editors/tables/tabcargo/TabCargo.h"

#include "core/bindings/Decl.h"
#include "editors/tables/common/TableClasses.h"

#include <string>

namespace esocial::editors::tabcargo {

using namespace esocial::decl;

// Builds the table that ties each grid row to an element path, with its cleaning kind, length and,
// for numbers, value kind. The grid and row names must match those in the form, and the paths must
// match the element names in ownTypes(). Paths follow the schema and not the tabs:
// ValueListEditor9 sits inside the IdeCargo tab of the change block, yet its rows go to
// alteracao/dadosCargo.
std::vector<FieldRow> fields() {
    // Each prefix ends with a slash because the rows append the rest directly: exc +
    // "ideCargo/codCargo" gives infoCargo/exclusao/ideCargo/codCargo.
    const std::string inc = "infoCargo/inclusao/";
    const std::string alt = "infoCargo/alteracao/";
    const std::string exc = "infoCargo/exclusao/";
    // The header rows come first since the order of the vector is the order of writing. The last
    // argument is 30 here, while the function and working-hours tables pass 15, so this call
    // cannot be copied between editors unchanged.
    std::vector<FieldRow> rows =
        tables::headerFields("ValueListEditor1", "ValueListEditor2", "ValueListEditor3", 'C', 30);
    // The cleaning kind and the value kind are separate settings. AcumCargo is 'C' with 30 in the
    // inclusion and 'N' with 1 in the change, but both rows carry ValueKind::ShortInt because
    // ownTypes() declares the element with shortInt(). The validity dates also differ by block,
    // with length 7 in the inclusion and change and 30 in the exclusion.
    rows.insert(rows.end(), {
        field("ValueListEditor4", "CodCargo", 'C', 30, inc + "ideCargo/codCargo"),
        field("ValueListEditor4", "IniValid", 'C', 7, inc + "ideCargo/iniValid"),
        field("ValueListEditor4", "FimValid", 'C', 7, inc + "ideCargo/fimValid"),
        field("ValueListEditor5", "NmCargo", 'C', 100, inc + "dadosCargo/nmCargo"),
        field("ValueListEditor5", "CodCBO", 'C', 6, inc + "dadosCargo/codCBO"),
        field("ValueListEditor6", "AcumCargo", 'C', 30, inc + "dadosCargo/cargoPublico/acumCargo", ValueKind::ShortInt),
        field("ValueListEditor6", "ContagemEsp", 'C', 30, inc + "dadosCargo/cargoPublico/contagemEsp", ValueKind::ShortInt),
        field("ValueListEditor6", "DedicExcl", 'C', 30, inc + "dadosCargo/cargoPublico/dedicExcl"),
        field("ValueListEditor7", "NrLei", 'C', 12, inc + "dadosCargo/cargoPublico/leiCargo/nrLei"),
        field("ValueListEditor7", "DtLei", 'C', 40, inc + "dadosCargo/cargoPublico/leiCargo/dtLei"),
        field("ValueListEditor7", "SitCargo", 'N', 1, inc + "dadosCargo/cargoPublico/leiCargo/sitCargo", ValueKind::ShortInt),
        field("ValueListEditor8", "CodCargo", 'C', 30, alt + "ideCargo/codCargo"),
        field("ValueListEditor8", "IniValid", 'C', 7, alt + "ideCargo/iniValid"),
        field("ValueListEditor8", "FimValid", 'C', 7, alt + "ideCargo/fimValid"),
        field("ValueListEditor9", "NmCargo", 'C', 100, alt + "dadosCargo/nmCargo"),
        field("ValueListEditor9", "CodCBO", 'C', 6, alt + "dadosCargo/codCBO"),
        field("ValueListEditor10", "AcumCargo", 'N', 1, alt + "dadosCargo/cargoPublico/acumCargo", ValueKind::ShortInt),
        field("ValueListEditor10", "ContagemEsp", 'N', 1, alt + "dadosCargo/cargoPublico/contagemEsp", ValueKind::ShortInt),
        field("ValueListEditor10", "DedicExcl", 'C', 1, alt + "dadosCargo/cargoPublico/dedicExcl"),
        field("ValueListEditor11", "NrLei", 'C', 12, alt + "dadosCargo/cargoPublico/leiCargo/nrLei"),
        field("ValueListEditor11", "DtLei", 'C', 40, alt + "dadosCargo/cargoPublico/leiCargo/dtLei"),
        field("ValueListEditor11", "SitCargo", 'N', 1, alt + "dadosCargo/cargoPublico/leiCargo/sitCargo", ValueKind::ShortInt),
        field("ValueListEditor12", "IniValid", 'C', 7, alt + "novaValidade/iniValid"),
        field("ValueListEditor12", "FimValid", 'C', 7, alt + "novaValidade/fimValid"),
        field("ValueListEditor13", "CodCargo", 'C', 30, exc + "ideCargo/codCargo"),
        field("ValueListEditor13", "IniValid", 'C', 30, exc + "ideCargo/iniValid"),
        field("ValueListEditor13", "FimValid", 'C', 30, exc + "ideCargo/fimValid"),
    });
    return rows;
}

}  // namespace esocial::editors::tabcargo

// What "1.Novo" writes, in schema order: the header rows that every table editor shares, then
// the inclusion and change blocks of the work environment, each opening one risk-factor item after
// its own rows (written only when its row holds a value), and the exclusion block last. The
// exclusion's environment code keeps 30 characters like the other blocks': a shorter cut would
// name another environment.
#include "editors/tables/tabambiente/TabAmbiente.h"

#include "core/bindings/Decl.h"
#include "editors/tables/common/TableClasses.h"

#include <string>

namespace esocial::editors::tabambiente {

using namespace esocial::decl;

std::vector<FieldRow> fields() {
    const std::string inc = "infoAmbiente/inclusao/";
    const std::string alt = "infoAmbiente/alteracao/";
    const std::string exc = "infoAmbiente/exclusao/";
    std::vector<FieldRow> rows =
        tables::headerFields("ValueListEditor1", "ValueListEditor2", "ValueListEditor3", 'C', 15);
    rows.insert(rows.end(), {
        field("ValueListEditor4", "CodAmb", 'C', 30, inc + "ideAmbiente/codAmb"),
        field("ValueListEditor4", "IniValid", 'C', 7, inc + "ideAmbiente/iniValid"),
        field("ValueListEditor4", "FimValid", 'C', 7, inc + "ideAmbiente/fimValid"),
        field("ValueListEditor5", "DscAmb", 'C', 999, inc + "dadosAmbiente/dscAmb"),
        field("ValueListEditor5", "LocalAmb", 'N', 1, inc + "dadosAmbiente/localAmb", ValueKind::ShortInt),
        field("ValueListEditor5", "TpInsc", 'N', 1, inc + "dadosAmbiente/tpInsc", ValueKind::ShortInt),
        field("ValueListEditor5", "NrInsc", 'C', 15, inc + "dadosAmbiente/nrInsc"),
        addItem(inc + "dadosAmbiente/fatorRisco"),
        field("ValueListEditor6", "CodFatRis", 'C', 10, inc + "dadosAmbiente/fatorRisco[]/codFatRis"),
        field("ValueListEditor8", "CodAmb", 'C', 30, alt + "ideAmbiente/codAmb"),
        field("ValueListEditor8", "IniValid", 'C', 7, alt + "ideAmbiente/iniValid"),
        field("ValueListEditor8", "FimValid", 'C', 7, alt + "ideAmbiente/fimValid"),
        field("ValueListEditor9", "DscAmb", 'C', 999, alt + "dadosAmbiente/dscAmb"),
        field("ValueListEditor9", "LocalAmb", 'N', 1, alt + "dadosAmbiente/localAmb", ValueKind::ShortInt),
        field("ValueListEditor9", "TpInsc", 'N', 1, alt + "dadosAmbiente/tpInsc", ValueKind::ShortInt),
        field("ValueListEditor9", "NrInsc", 'C', 15, alt + "dadosAmbiente/nrInsc"),
        addItem(alt + "dadosAmbiente/fatorRisco"),
        field("ValueListEditor10", "CodFatRis", 'C', 10, alt + "dadosAmbiente/fatorRisco[]/codFatRis"),
        field("ValueListEditor11", "IniValid", 'C', 7, alt + "novaValidade/iniValid"),
        field("ValueListEditor11", "FimValid", 'C', 7, alt + "novaValidade/fimValid"),
        field("ValueListEditor7", "CodAmb", 'C', 30, exc + "ideAmbiente/codAmb"),
        field("ValueListEditor7", "IniValid", 'C', 7, exc + "ideAmbiente/iniValid"),
        field("ValueListEditor7", "FimValid", 'C', 7, exc + "ideAmbiente/fimValid"),
    });
    return rows;
}

}  // namespace esocial::editors::tabambiente

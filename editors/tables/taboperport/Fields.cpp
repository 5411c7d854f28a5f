// What "1.Novo" writes, in schema order: the header rows that every table editor shares, then
// the inclusion, change and exclusion blocks of the port operator. The change block cleans its
// rate rows as text and the inclusion block as numbers; each keeps its own rules. Fap and
// AliqRatAjust keep six characters, so a rate with four decimals (1.2345) is written whole.
#include "editors/tables/taboperport/TabOperPort.h"

#include "core/bindings/Decl.h"
#include "editors/tables/common/TableClasses.h"

#include <string>

namespace esocial::editors::taboperport {

using namespace esocial::decl;

std::vector<FieldRow> fields() {
    const std::string inc = "infoOperPortuario/inclusao/";
    const std::string alt = "infoOperPortuario/alteracao/";
    const std::string exc = "infoOperPortuario/exclusao/";
    std::vector<FieldRow> rows =
        tables::headerFields("ValueListEditor1", "ValueListEditor2", "ValueListEditor3", 'C', 15);
    rows.insert(rows.end(), {
        field("ValueListEditor4", "CnpjOpPortuario", 'C', 14, inc + "ideOperPortuario/cnpjOpPortuario"),
        field("ValueListEditor4", "IniValid", 'C', 7, inc + "ideOperPortuario/iniValid"),
        field("ValueListEditor4", "FimValid", 'C', 7, inc + "ideOperPortuario/fimValid"),
        field("ValueListEditor5", "AliqRat", 'N', 1, inc + "dadosOperPortuario/aliqRat", ValueKind::LongWord),
        decimal(field("ValueListEditor5", "Fap", 'N', 6, inc + "dadosOperPortuario/fap")),
        decimal(field("ValueListEditor5", "AliqRatAjust", 'N', 6, inc + "dadosOperPortuario/aliqRatAjust")),
        field("ValueListEditor6", "CnpjOpPortuario", 'C', 14, alt + "ideOperPortuario/cnpjOpPortuario"),
        field("ValueListEditor6", "IniValid", 'C', 7, alt + "ideOperPortuario/iniValid"),
        field("ValueListEditor6", "FimValid", 'C', 7, alt + "ideOperPortuario/fimValid"),
        field("ValueListEditor7", "AliqRat", 'C', 1, alt + "dadosOperPortuario/aliqRat", ValueKind::LongWord),
        decimal(field("ValueListEditor7", "Fap", 'C', 6, alt + "dadosOperPortuario/fap")),
        decimal(field("ValueListEditor7", "AliqRatAjust", 'C', 6, alt + "dadosOperPortuario/aliqRatAjust")),
        field("ValueListEditor8", "IniValid", 'C', 7, alt + "novaValidade/iniValid"),
        field("ValueListEditor8", "FimValid", 'C', 7, alt + "novaValidade/fimValid"),
        field("ValueListEditor9", "CnpjOpPortuario", 'C', 14, exc + "ideOperPortuario/cnpjOpPortuario"),
        field("ValueListEditor9", "IniValid", 'C', 7, exc + "ideOperPortuario/iniValid"),
        field("ValueListEditor9", "FimValid", 'C', 7, exc + "ideOperPortuario/fimValid"),
    });
    return rows;
}

}  // namespace esocial::editors::taboperport

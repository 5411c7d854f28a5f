// What "1.Novo" writes, in schema order: the header rows that every table editor shares, then
// the inclusion, change and exclusion blocks of the working hours. Each schedule opens one break
// item after its own rows; the item is written only when one of its rows holds a value. The two
// break grids clean their rows by different kinds, and each keeps its own.
#include "editors/tables/tabhortur/TabHorTur.h"

#include "core/bindings/Decl.h"
#include "editors/tables/common/TableClasses.h"

#include <string>

namespace esocial::editors::tabhortur {

using namespace esocial::decl;

// Maps the rows of the schedule grids to element paths, in the order in which they are written.
// The inclusion and change blocks each hold identification, schedule data and one break, the
// change block adds the new validity, and the exclusion holds identification only. Element names
// must agree with ownTypes().
std::vector<FieldRow> fields() {
    const std::string inc = "infoHorContratual/inclusao/";
    const std::string alt = "infoHorContratual/alteracao/";
    const std::string exc = "infoHorContratual/exclusao/";
    // The [] stands for an item of the repeating element, so incBreak + "tpInterv" addresses
    // tpInterv inside a break and not directly under dadosHorContratual.
    const std::string incBreak = "infoHorContratual/inclusao/dadosHorContratual/horarioIntervalo[]/";
    const std::string altBreak = "infoHorContratual/alteracao/dadosHorContratual/horarioIntervalo[]/";
    // Header rows go in first because the vector's order decides the writing order.
    std::vector<FieldRow> rows =
        tables::headerFields("ValueListEditor1", "ValueListEditor2", "ValueListEditor3", 'C', 15);
    // Each addItem() takes the list's path without [] and has to stand before the rows whose paths
    // contain it, since those rows fill the item it opens. Moving it below them, or above the
    // schedule's own rows, would break the order. The value kinds follow the declared types even
    // where the cleaning kinds differ: TpInterv is 'N' in the inclusion and 'C' in the change, but
    // ShortInt in both. DurJornada with 'N' and 4 leaves room for values up to 9999.
    rows.insert(rows.end(), {
        field("ValueListEditor4", "CodHorContrat", 'C', 30, inc + "ideHorContratual/codHorContrat"),
        field("ValueListEditor4", "IniValid", 'C', 7, inc + "ideHorContratual/iniValid"),
        field("ValueListEditor4", "FimValid", 'C', 7, inc + "ideHorContratual/fimValid"),
        field("ValueListEditor5", "HrEntr", 'C', 4, inc + "dadosHorContratual/hrEntr"),
        field("ValueListEditor5", "HrSaida", 'C', 4, inc + "dadosHorContratual/hrSaida"),
        field("ValueListEditor5", "DurJornada", 'N', 4, inc + "dadosHorContratual/durJornada", ValueKind::Integer),
        field("ValueListEditor5", "PerHorFlexivel", 'C', 1, inc + "dadosHorContratual/perHorFlexivel"),
        addItem(inc + "dadosHorContratual/horarioIntervalo"),
        field("ValueListEditor6", "TpInterv", 'N', 1, incBreak + "tpInterv", ValueKind::ShortInt),
        field("ValueListEditor6", "DurInterv", 'N', 3, incBreak + "durInterv", ValueKind::Integer),
        field("ValueListEditor6", "IniInterv", 'C', 4, incBreak + "iniInterv"),
        field("ValueListEditor6", "TermInterv", 'C', 4, incBreak + "termInterv"),
        field("ValueListEditor7", "CodHorContrat", 'C', 30, alt + "ideHorContratual/codHorContrat"),
        field("ValueListEditor7", "IniValid", 'C', 7, alt + "ideHorContratual/iniValid"),
        field("ValueListEditor7", "FimValid", 'C', 7, alt + "ideHorContratual/fimValid"),
        field("ValueListEditor8", "HrEntr", 'C', 4, alt + "dadosHorContratual/hrEntr"),
        field("ValueListEditor8", "HrSaida", 'C', 4, alt + "dadosHorContratual/hrSaida"),
        field("ValueListEditor8", "DurJornada", 'N', 4, alt + "dadosHorContratual/durJornada", ValueKind::Integer),
        field("ValueListEditor8", "PerHorFlexivel", 'C', 1, alt + "dadosHorContratual/perHorFlexivel"),
        addItem(alt + "dadosHorContratual/horarioIntervalo"),
        field("ValueListEditor9", "TpInterv", 'C', 1, altBreak + "tpInterv", ValueKind::ShortInt),
        field("ValueListEditor9", "DurInterv", 'C', 3, altBreak + "durInterv", ValueKind::Integer),
        field("ValueListEditor9", "IniInterv", 'N', 4, altBreak + "iniInterv"),
        field("ValueListEditor9", "TermInterv", 'C', 4, altBreak + "termInterv"),
        field("ValueListEditor10", "IniValid", 'C', 7, alt + "novaValidade/iniValid"),
        field("ValueListEditor10", "FimValid", 'C', 7, alt + "novaValidade/fimValid"),
        field("ValueListEditor11", "CodHorContrat", 'C', 30, exc + "ideHorContratual/codHorContrat"),
        field("ValueListEditor11", "IniValid", 'C', 7, exc + "ideHorContratual/iniValid"),
        field("ValueListEditor11", "FimValid", 'C', 7, exc + "ideHorContratual/fimValid"),
    });
    return rows;
}

}  // namespace esocial::editors::tabhortur

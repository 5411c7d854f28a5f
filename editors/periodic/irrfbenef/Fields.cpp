// What "1.Novo" writes below evtIrrfBenef, in schema order, with one tax information item
// holding one base and one withheld tax. The key "IndResBr" finds the row "indResBr" (keys
// are matched without regard to case).
// Amounts keep 15 characters: fourteen digits with the decimal point (123456789012.34) are a
// whole, valid amount.
#include "editors/periodic/irrfbenef/IrrfBenef.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::irrfbenef {

using namespace esocial::decl;

std::vector<FieldRow> fields() {
    return {
        field("ValueListEditor76", "Id", 'C', 36, "@Id"),
        field("ValueListEditor6", "NrRecArqBase", 'C', 40, "ideEvento/nrRecArqBase"),
        field("ValueListEditor6", "PerApur", 'C', 7, "ideEvento/perApur"),
        field("ValueListEditor7", "TpInsc", 'N', 1, "ideEmpregador/tpInsc", ValueKind::ShortInt),
        field("ValueListEditor7", "NrInsc", 'C', 15, "ideEmpregador/nrInsc"),
        field("ValueListEditor1", "CpfTrab", 'C', 11, "ideTrabalhador/cpfTrab"),
        decimal(field("ValueListEditor5", "VrDedDep", 'N', 15, "infoDep/vrDedDep")),
        addItem("infoIrrf"),
        field("ValueListEditor4", "CodCateg", 'N', 3, "infoIrrf[]/codCateg", ValueKind::Integer),
        field("ValueListEditor4", "IndResBr", 'C', 1, "infoIrrf[]/indResBr"),
        addItem("infoIrrf[]/basesIrrf"),
        field("ValueListEditor2", "TpValor", 'C', 2, "infoIrrf[]/basesIrrf[]/tpValor", ValueKind::ShortInt),
        decimal(field("ValueListEditor2", "Valor", 'C', 15, "infoIrrf[]/basesIrrf[]/valor")),
        addItem("infoIrrf[]/irrf"),
        field("ValueListEditor3", "TpCR", 'C', 6, "infoIrrf[]/irrf[]/tpCR", ValueKind::Integer),
        decimal(field("ValueListEditor3", "VrIrrfDesc", 'C', 15, "infoIrrf[]/irrf[]/vrIrrfDesc")),
    };
}

}  // namespace esocial::editors::irrfbenef

// What "1.Novo" writes below evtIrrf, in schema order. The period is cleaned as text, so a
// year-month period keeps its hyphen; the tax code passes through an integer.
// Amounts keep 15 characters: fourteen digits with the decimal point (123456789012.34) are a
// whole, valid amount.
#include "editors/periodic/irrf/Irrf.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::irrf {

using namespace esocial::decl;

std::vector<FieldRow> fields() {
    return {
        field("ValueListEditor76", "Id", 'C', 36, "@Id"),
        field("ValueListEditor6", "PerApur", 'C', 7, "ideEvento/perApur"),
        field("ValueListEditor7", "TpInsc", 'C', 1, "ideEmpregador/tpInsc", ValueKind::ShortInt),
        field("ValueListEditor7", "NrInsc", 'C', 15, "ideEmpregador/nrInsc"),
        field("ValueListEditor1", "NrRecArqBase", 'C', 40, "infoIRRF/nrRecArqBase"),
        field("ValueListEditor1", "IndExistInfo", 'C', 1, "infoIRRF/indExistInfo", ValueKind::ShortInt),
        addItem("infoIRRF/infoCRContrib"),
        field("ValueListEditor2", "TpCR", 'C', 6, "infoIRRF/infoCRContrib[]/tpCR", ValueKind::Integer),
        decimal(field("ValueListEditor2", "VrCR", 'C', 15, "infoIRRF/infoCRContrib[]/vrCR")),
    };
}

}  // namespace esocial::editors::irrf

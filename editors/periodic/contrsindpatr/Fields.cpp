// What "1.Novo" writes below evtContrSindPatr, in schema order, with one union contribution.
#include "editors/periodic/contrsindpatr/ContrSindPatr.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::contrsindpatr {

using namespace esocial::decl;

// Lists the S-1300 rows in writing order, each with its grid, row name, kind, length and target
// path. The addItem row comes before the contribSind[] paths because they need an open item to
// land in.
std::vector<FieldRow> fields() {
    // The row is called CnpjSind in the grid but its member is cnpjSindic, so the two names must
    // not be made alike on one side alone. The sample 12345678000195 has 14 digits and just fits
    // the length of 14.
    return {
        field("ValueListEditor76", "Id", 'C', 36, "@Id"),
        field("ValueListEditor6", "IndRetif", 'N', 1, "ideEvento/indRetif", ValueKind::ShortInt),
        field("ValueListEditor6", "NrRecibo", 'C', 40, "ideEvento/nrRecibo"),
        field("ValueListEditor6", "IndApuracao", 'n', 1, "ideEvento/indApuracao", ValueKind::ShortInt),
        field("ValueListEditor6", "PerApur", 'C', 7, "ideEvento/perApur"),
        field("ValueListEditor6", "TpAmb", 'N', 1, "ideEvento/tpAmb", ValueKind::ShortInt),
        field("ValueListEditor6", "ProcEmi", 'N', 1, "ideEvento/procEmi", ValueKind::ShortInt),
        field("ValueListEditor6", "VerProc", 'C', 20, "ideEvento/verProc"),
        field("ValueListEditor7", "TpInsc", 'N', 1, "ideEmpregador/tpInsc", ValueKind::ShortInt),
        field("ValueListEditor7", "NrInsc", 'C', 15, "ideEmpregador/nrInsc"),
        addItem("contribSind"),
        field("ValueListEditor1", "CnpjSind", 'C', 14, "contribSind[]/cnpjSindic"),
        field("ValueListEditor1", "TpContribSind", 'N', 1, "contribSind[]/tpContribSind", ValueKind::ShortInt),
        decimal(field("ValueListEditor1", "VlrContribSind", 'N', 16, "contribSind[]/vlrContribSind")),
    };
}

}  // namespace esocial::editors::contrsindpatr

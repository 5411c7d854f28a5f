// What "1.Novo" writes, in schema order: one row per field of the form, with the list items
// opened where a repeated group starts. Unlike the S-1202 editor, the period and the process
// version are cleaned as text, so a hyphen in the period stays.
#include "editors/periodic/benprrp/BenPrRP.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::benprrp {

using namespace esocial::decl;

std::vector<FieldRow> fields() {
    return {
        field("ValueListEditor1", "Id", 'C', 36, "@Id"),
        field("ValueListEditor2", "IndRetif", 'N', 1, "ideEvento/indRetif", ValueKind::ShortInt),
        field("ValueListEditor2", "NrRecibo", 'C', 40, "ideEvento/nrRecibo"),
        field("ValueListEditor2", "IndApuracao", 'N', 1, "ideEvento/indApuracao", ValueKind::ShortInt),
        field("ValueListEditor2", "PerApur", 'C', 7, "ideEvento/perApur"),
        field("ValueListEditor2", "TpAmb", 'N', 1, "ideEvento/tpAmb", ValueKind::ShortInt),
        field("ValueListEditor2", "ProcEmi", 'N', 1, "ideEvento/procEmi", ValueKind::ShortInt),
        field("ValueListEditor2", "VerProc", 'C', 20, "ideEvento/verProc"),
        field("ValueListEditor3", "TpInsc", 'N', 1, "ideEmpregador/tpInsc", ValueKind::ShortInt),
        field("ValueListEditor3", "NrInsc", 'C', 15, "ideEmpregador/nrInsc"),
        field("ValueListEditor4", "CpfBenef", 'C', 11, "ideBenef/cpfBenef"),
        addItem("dmDev"),
        field("ValueListEditor5", "TpBenef", 'N', 2, "dmDev[]/tpBenef", ValueKind::ShortInt),
        field("ValueListEditor5", "NrBenefic", 'C', 20, "dmDev[]/nrBenefic"),
        field("ValueListEditor5", "IdeDmDev", 'C', 30, "dmDev[]/ideDmDev"),
        addItem("dmDev[]/itens"),
        field("ValueListEditor6", "CodRubr", 'C', 30, "dmDev[]/itens[]/codRubr"),
        field("ValueListEditor6", "IdeTabRubr", 'C', 8, "dmDev[]/itens[]/ideTabRubr"),
        decimal(field("ValueListEditor6", "VrRubr", 'N', 16, "dmDev[]/itens[]/vrRubr")),
    };
}

}  // namespace esocial::editors::benprrp

// What "1.Novo" writes below evtExclusao, in schema order. The registration type and the
// assessment indicator are cleaned as text, then stored as numbers. The worker and the
// payroll period are both written when their rows hold values.
#include "editors/periodic/exclusao/Exclusao.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::exclusao {

using namespace esocial::decl;

std::vector<FieldRow> fields() {
    return {
        field("ValueListEditor76", "Id", 'C', 36, "@Id"),
        field("ValueListEditor6", "TpAmb", 'N', 1, "ideEvento/tpAmb", ValueKind::ShortInt),
        field("ValueListEditor6", "ProcEmi", 'N', 1, "ideEvento/procEmi", ValueKind::ShortInt),
        field("ValueListEditor6", "VerProc", 'C', 20, "ideEvento/verProc"),
        field("ValueListEditor7", "TpInsc", 'C', 1, "ideEmpregador/tpInsc", ValueKind::ShortInt),
        field("ValueListEditor7", "NrInsc", 'C', 15, "ideEmpregador/nrInsc"),
        field("ValueListEditor1", "TpEvento", 'C', 6, "infoExclusao/tpEvento"),
        field("ValueListEditor1", "NrRecEvt", 'C', 40, "infoExclusao/nrRecEvt"),
        field("ValueListEditor2", "CpfTrab", 'C', 11, "infoExclusao/ideTrabalhador/cpfTrab"),
        field("ValueListEditor2", "NisTrab", 'C', 11, "infoExclusao/ideTrabalhador/nisTrab"),
        field("ValueListEditor3", "IndApuracao", 'C', 1, "infoExclusao/ideFolhaPagto/indApuracao", ValueKind::ShortInt),
        field("ValueListEditor3", "PerApur", 'C', 7, "infoExclusao/ideFolhaPagto/perApur"),
    };
}

}  // namespace esocial::editors::exclusao

// What "1.Novo" writes, in schema order: one row per field of the form, naming its grid and
// row, how the value is cleaned (kind and maximum length), the element below evtAvPrevio and
// the value kind of that element.
// The version of the emitting program is cleaned as text: a version such as "v2.4.01" keeps its
// letters, which a digits-only cleaning would drop.
#include "editors/worker/avprevio/AvPrevio.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::avprevio {

using namespace esocial::decl;

std::vector<FieldRow> fields() {
    return {
        field("ValueListEditor76", "Id", 'C', 36, "@Id"),
        field("ValueListEditor6", "IndRetif", 'N', 1, "ideEvento/indRetif", ValueKind::ShortInt),
        field("ValueListEditor6", "NrRecibo", 'C', 40, "ideEvento/nrRecibo"),
        field("ValueListEditor6", "TpAmb", 'N', 1, "ideEvento/tpAmb", ValueKind::ShortInt),
        field("ValueListEditor6", "ProcEmi", 'C', 1, "ideEvento/procEmi", ValueKind::ShortInt),
        field("ValueListEditor6", "VerProc", 'C', 20, "ideEvento/verProc"),
        field("ValueListEditor7", "TpInsc", 'N', 1, "ideEmpregador/tpInsc", ValueKind::ShortInt),
        field("ValueListEditor7", "NrInsc", 'C', 15, "ideEmpregador/nrInsc"),
        field("ValueListEditor1", "CpfTrab", 'C', 11, "ideVinculo/cpfTrab"),
        field("ValueListEditor1", "NisTrab", 'C', 11, "ideVinculo/nisTrab"),
        field("ValueListEditor1", "Matricula", 'C', 30, "ideVinculo/matricula"),
        field("ValueListEditor2", "DtAvPrv", 'C', 255, "infoAvPrevio/detAvPrevio/dtAvPrv"),
        field("ValueListEditor2", "DtPrevDeslig", 'C', 255, "infoAvPrevio/detAvPrevio/dtPrevDeslig"),
        field("ValueListEditor2", "TpAvPrevio", 'N', 1, "infoAvPrevio/detAvPrevio/tpAvPrevio", ValueKind::ShortInt),
        field("ValueListEditor2", "Observacao", 'C', 255, "infoAvPrevio/detAvPrevio/observacao"),
        field("ValueListEditor3", "DtCancAvPrv", 'C', 255, "infoAvPrevio/cancAvPrevio/dtCancAvPrv"),
        field("ValueListEditor3", "Observacao", 'C', 255, "infoAvPrevio/cancAvPrevio/observacao"),
        field("ValueListEditor3", "MtvCancAvPrevio", 'N', 1, "infoAvPrevio/cancAvPrevio/mtvCancAvPrevio",
              ValueKind::ShortInt),
    };
}

}  // namespace esocial::editors::avprevio

// What "1.Novo" writes, in schema order: one row per field of the form, naming its grid and
// row, how the value is cleaned (kind and maximum length), the element below evtReintegr and
// the value kind of that element.
// The version of the emitting program is cleaned as text: a version such as "v2.4.01" keeps its
// letters, which a digits-only cleaning would drop.
#include "editors/worker/reintegr/Reintegr.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::reintegr {

using namespace esocial::decl;

std::vector<FieldRow> fields() {
    return {
        field("ValueListEditor76", "Id", 'C', 36, "@Id"),
        field("ValueListEditor6", "IndRetif", 'N', 1, "ideEvento/indRetif", ValueKind::ShortInt),
        field("ValueListEditor6", "NrRecibo", 'N', 40, "ideEvento/nrRecibo"),
        field("ValueListEditor6", "TpAmb", 'N', 1, "ideEvento/tpAmb", ValueKind::ShortInt),
        field("ValueListEditor6", "ProcEmi", 'N', 1, "ideEvento/procEmi", ValueKind::ShortInt),
        field("ValueListEditor6", "VerProc", 'C', 20, "ideEvento/verProc"),
        field("ValueListEditor7", "TpInsc", 'C', 1, "ideEmpregador/tpInsc", ValueKind::ShortInt),
        field("ValueListEditor7", "NrInsc", 'C', 15, "ideEmpregador/nrInsc"),
        field("ValueListEditor1", "CpfTrab", 'C', 11, "ideVinculo/cpfTrab"),
        field("ValueListEditor1", "NisTrab", 'C', 11, "ideVinculo/nisTrab"),
        field("ValueListEditor1", "Matricula", 'C', 30, "ideVinculo/matricula"),
        field("ValueListEditor2", "TpReint", 'C', 1, "infoReintegr/tpReint", ValueKind::ShortInt),
        field("ValueListEditor2", "NrProcJud", 'C', 20, "infoReintegr/nrProcJud"),
        field("ValueListEditor2", "NrLeiAnistia", 'C', 13, "infoReintegr/nrLeiAnistia"),
        field("ValueListEditor2", "DtEfetRetorno", 'C', 255, "infoReintegr/dtEfetRetorno"),
        field("ValueListEditor2", "DtEfeito", 'C', 255, "infoReintegr/dtEfeito"),
        field("ValueListEditor2", "IndPagtoJuizo", 'C', 1, "infoReintegr/indPagtoJuizo"),
    };
}

}  // namespace esocial::editors::reintegr

// What "1.Novo" writes, in schema order: one row per field of the form, naming its grid and
// row, how the value is cleaned (kind and maximum length), the element below evtAdmPrelim and
// the value kind of that element.
// The version of the emitting program is cleaned as text: a version such as "v2.4.01" keeps its
// letters, which a digits-only cleaning would drop.
#include "editors/worker/admprelim/AdmPrelim.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::admprelim {

using namespace esocial::decl;

std::vector<FieldRow> fields() {
    return {
        field("ValueListEditor76", "Id", 'C', 36, "@Id"),
        field("ValueListEditor6", "TpAmb", 'N', 1, "ideEvento/tpAmb", ValueKind::ShortInt),
        field("ValueListEditor6", "ProcEmi", 'C', 1, "ideEvento/procEmi", ValueKind::ShortInt),
        field("ValueListEditor6", "VerProc", 'C', 20, "ideEvento/verProc"),
        field("ValueListEditor7", "TpInsc", 'N', 1, "ideEmpregador/tpInsc", ValueKind::ShortInt),
        field("ValueListEditor7", "NrInsc", 'C', 15, "ideEmpregador/nrInsc"),
        field("ValueListEditor8", "CpfTrab", 'C', 11, "infoRegPrelim/cpfTrab"),
        field("ValueListEditor8", "DtNascto", 'C', 255, "infoRegPrelim/dtNascto"),
        field("ValueListEditor8", "DtAdm", 'C', 255, "infoRegPrelim/dtAdm"),
    };
}

}  // namespace esocial::editors::admprelim

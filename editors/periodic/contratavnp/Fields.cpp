// What "1.Novo" writes, in schema order: one row per field of the form, with the item of
// the remuneration list opened after the employer.
#include "editors/periodic/contratavnp/ContratAvNP.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::contratavnp {

using namespace esocial::decl;

// Maps the S-1270 grid rows to paths in the event object, in the order they are written. The
// employer rows fill a single node, while the remuneration rows go into one item of the remunAvNP
// list, which the addItem row has to open before the first remunAvNP[] path.
std::vector<FieldRow> fields() {
    // TpInsc and NrInsc appear twice: those from ValueListEditor7 go to ideEmpregador, those from
    // ValueListEditor1 to the remunAvNP item, so swapping the grid names would mix up the two
    // registrations. ShortInt marks the members declared with shortInt() in Bindings.cpp; the
    // amounts are text there and get decimal() instead.
    return {
        field("ValueListEditor76", "Id", 'C', 36, "@Id"),
        field("ValueListEditor6", "IndRetif", 'N', 1, "ideEvento/indRetif", ValueKind::ShortInt),
        field("ValueListEditor6", "NrRecibo", 'C', 40, "ideEvento/nrRecibo"),
        field("ValueListEditor6", "IndApuracao", 'N', 1, "ideEvento/indApuracao", ValueKind::ShortInt),
        field("ValueListEditor6", "PerApur", 'C', 7, "ideEvento/perApur"),
        field("ValueListEditor6", "TpAmb", 'N', 1, "ideEvento/tpAmb", ValueKind::ShortInt),
        field("ValueListEditor6", "ProcEmi", 'N', 1, "ideEvento/procEmi", ValueKind::ShortInt),
        field("ValueListEditor6", "VerProc", 'C', 20, "ideEvento/verProc"),
        field("ValueListEditor7", "TpInsc", 'N', 1, "ideEmpregador/tpInsc", ValueKind::ShortInt),
        field("ValueListEditor7", "NrInsc", 'C', 15, "ideEmpregador/nrInsc"),
        addItem("remunAvNP"),
        field("ValueListEditor1", "TpInsc", 'N', 1, "remunAvNP[]/tpInsc", ValueKind::ShortInt),
        field("ValueListEditor1", "NrInsc", 'C', 15, "remunAvNP[]/nrInsc"),
        field("ValueListEditor1", "CodLotacao", 'C', 30, "remunAvNP[]/codLotacao"),
        decimal(field("ValueListEditor1", "VrBcCp00", 'N', 16, "remunAvNP[]/vrBcCp00")),
        decimal(field("ValueListEditor1", "VrBcCp15", 'N', 40, "remunAvNP[]/vrBcCp15")),
        decimal(field("ValueListEditor1", "VrBcCp20", 'N', 16, "remunAvNP[]/vrBcCp20")),
        decimal(field("ValueListEditor1", "VrBcCp25", 'N', 16, "remunAvNP[]/vrBcCp25")),
        decimal(field("ValueListEditor1", "VrBcCp13", 'N', 16, "remunAvNP[]/vrBcCp13")),
        decimal(field("ValueListEditor1", "VrBcFgts", 'N', 16, "remunAvNP[]/vrBcFgts")),
        decimal(field("ValueListEditor1", "VrDescCP", 'N', 16, "remunAvNP[]/vrDescCP")),
    };
}

}  // namespace esocial::editors::contratavnp

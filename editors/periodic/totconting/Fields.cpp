// What "1.Novo" writes below evtTotConting, in schema order; kinds and lengths as in the
// closing event's editor.
#include "editors/periodic/totconting/TotConting.h"

#include "core/bindings/Decl.h"
#include "editors/periodic/reabreevper/SharedIdeEvento.h"

namespace esocial::editors::totconting {

using namespace esocial::decl;

std::vector<FieldRow> fields() {
    std::vector<FieldRow> rows = reabreevper::identificationFields();
    rows.insert(rows.end(), {
        field("ValueListEditor8", "NmResp", 'C', 70, "ideRespInf/nmResp"),
        field("ValueListEditor8", "CpfResp", 'C', 11, "ideRespInf/cpfResp"),
        field("ValueListEditor8", "Telefone", 'C', 13, "ideRespInf/telefone"),
        field("ValueListEditor8", "Email", 'C', 60, "ideRespInf/email"),
    });
    return rows;
}

}  // namespace esocial::editors::totconting

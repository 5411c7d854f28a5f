// What "1.Novo" writes below evtFechaEvPer, in schema order. The closing flags keep one
// character each.
#include "editors/periodic/fechaevper/FechaEvPer.h"

#include "core/bindings/Decl.h"
#include "editors/periodic/reabreevper/SharedIdeEvento.h"

namespace esocial::editors::fechaevper {

using namespace esocial::decl;

// Starts from the reopening event's identification rows and appends this event's own, so
// ideRespInf and infoFech follow the identification.
std::vector<FieldRow> fields() {
    // This vector is local, so the rows added to it never reach the reopening event's editor.
    std::vector<FieldRow> rows = reabreevper::identificationFields();
    // Grid names and keys must match those in tabs(). CompSemMovto takes 7 characters, enough for
    // a year and month such as 2017-04, while each evt flag takes 1.
    rows.insert(rows.end(), {
        field("ValueListEditor1", "NmResp", 'C', 70, "ideRespInf/nmResp"),
        field("ValueListEditor1", "CpfResp", 'C', 11, "ideRespInf/cpfResp"),
        field("ValueListEditor1", "Telefone", 'C', 13, "ideRespInf/telefone"),
        field("ValueListEditor1", "Email", 'C', 60, "ideRespInf/email"),
        field("ValueListEditor3", "EvtRemun", 'C', 1, "infoFech/evtRemun"),
        field("ValueListEditor3", "EvtPgtos", 'C', 1, "infoFech/evtPgtos"),
        field("ValueListEditor3", "EvtAqProd", 'C', 1, "infoFech/evtAqProd"),
        field("ValueListEditor3", "EvtComProd", 'C', 1, "infoFech/evtComProd"),
        field("ValueListEditor3", "EvtContratAvNP", 'C', 1, "infoFech/evtContratAvNP"),
        field("ValueListEditor3", "EvtInfoComplPer", 'C', 1, "infoFech/evtInfoComplPer"),
        field("ValueListEditor3", "CompSemMovto", 'C', 7, "infoFech/compSemMovto"),
    });
    return rows;
}

}  // namespace esocial::editors::fechaevper

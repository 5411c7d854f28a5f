// What "1.Novo" writes, in schema order: one row per field of the form, with the item of
// the port operator list opened before its row. The rates and factors are cleaned as numbers
// and written as text.
#include "editors/periodic/infocomplper/InfoComplPer.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::infocomplper {

using namespace esocial::decl;

std::vector<FieldRow> fields() {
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
        field("ValueListEditor1", "IndSubstPatr", 'N', 1, "infoSubstPatr/indSubstPatr", ValueKind::ShortInt),
        decimal(field("ValueListEditor1", "PercRedContrib", 'N', 6, "infoSubstPatr/percRedContrib")),
        addItem("infoSubstPatrOpPort"),
        field("ValueListEditor17", "CnpjOpPortuario", 'C', 14, "infoSubstPatrOpPort[]/cnpjOpPortuario"),
        decimal(field("ValueListEditor2", "FatorMes", 'N', 6, "infoAtivConcom/fatorMes")),
        decimal(field("ValueListEditor2", "Fator13", 'N', 6, "infoAtivConcom/fator13")),
    };
}

}  // namespace esocial::editors::infocomplper

// What "1.Novo" writes, in schema order: one row per field of the form. Each row names its
// grid and row, how the value is cleaned (kind and maximum length), the element it goes to
// below evtMonit and the value kind of that element. The receipt number keeps only digits and
// dots here; the program version is cleaned as text so its letters stay; the employer type is
// checked as text. The type and result of the certificate hold one digit, as the schema has
// them.
#include "editors/health/monit/Monit.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::monit {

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
        field("ValueListEditor2", "DtAso", 'C', 40, "aso/dtAso"),
        field("ValueListEditor2", "TpAso", 'N', 1, "aso/tpAso", ValueKind::ShortInt),
        field("ValueListEditor2", "ResAso", 'N', 1, "aso/resAso", ValueKind::ShortInt),
        addItem("aso/exame"),
        field("ValueListEditor3", "DtExm", 'C', 40, "aso/exame[]/dtExm"),
        field("ValueListEditor3", "ProcRealizado", 'N', 8, "aso/exame[]/procRealizado", ValueKind::Integer),
        field("ValueListEditor3", "ObsProc", 'C', 200, "aso/exame[]/obsProc"),
        field("ValueListEditor3", "InterprExm", 'N', 1, "aso/exame[]/interprExm", ValueKind::ShortInt),
        field("ValueListEditor3", "OrdExame", 'N', 1, "aso/exame[]/ordExame", ValueKind::ShortInt),
        field("ValueListEditor3", "DtIniMonit", 'C', 40, "aso/exame[]/dtIniMonit"),
        field("ValueListEditor3", "DtFimMonit", 'C', 40, "aso/exame[]/dtFimMonit"),
        field("ValueListEditor3", "IndResult", 'N', 1, "aso/exame[]/indResult", ValueKind::ShortInt),
        field("ValueListEditor5", "NisResp", 'C', 11, "aso/exame[]/respMonit/nisResp"),
        field("ValueListEditor5", "NrConsClasse", 'C', 8, "aso/exame[]/respMonit/nrConsClasse"),
        field("ValueListEditor5", "UfConsClasse", 'C', 2, "aso/exame[]/respMonit/ufConsClasse"),
        field("ValueListEditor8", "CodCNES", 'C', 7, "aso/ideServSaude/codCNES"),
        field("ValueListEditor8", "FrmCtt", 'C', 100, "aso/ideServSaude/frmCtt"),
        field("ValueListEditor8", "Email", 'C', 60, "aso/ideServSaude/email"),
        field("ValueListEditor9", "NmMed", 'C', 70, "aso/ideServSaude/medico/nmMed"),
        field("ValueListEditor10", "NrCRM", 'C', 8, "aso/ideServSaude/medico/crm/nrCRM"),
        field("ValueListEditor10", "UfCRM", 'C', 2, "aso/ideServSaude/medico/crm/ufCRM"),
    };
}

}  // namespace esocial::editors::monit

// What "1.Novo" writes, in schema order: one row per field of the form. Each row names its
// grid and row, how the value is cleaned (kind and maximum length), the element it goes to
// below evtAfastTemp and the value kind of that element.
#include "editors/health/afasttemp/AfastTemp.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::afasttemp {

using namespace esocial::decl;

// The grid and row strings are all that ties an entry to its cell in Form.cpp, and the path string
// is all that ties it to an element, so the compiler notices no mistyped one and a rename has to
// be made on both sides. For example, the form starts QtdDiasAfast in ValueListEditor2 at "20";
// the entry here cleans it as 'N' with at most 3 characters, which leaves it whole, and sends it
// to qtdDiasAfast of the certificate as an Integer.
std::vector<FieldRow> fields() {
    // addItem has no grid or row: it names the list infoAtestado, and the entries after it go
    // through infoAtestado[], so it has to stay ahead of them or they would have no item to fill.
    // It appears once, so the form gives one certificate; a second would need its own addItem,
    // grids and entries. Codes with a leading zero stay 'C' without a value kind: CodMotAfast
    // starts as "01", which a numeric kind would reduce to 1. The 255 given for the two dates is
    // far above the ten characters of a date such as 2017-05-10.
    return {
        field("ValueListEditor76", "Id", 'C', 36, "@Id"),
        field("ValueListEditor6", "IndRetif", 'N', 1, "ideEvento/indRetif", ValueKind::ShortInt),
        field("ValueListEditor6", "NrRecibo", 'C', 40, "ideEvento/nrRecibo"),
        field("ValueListEditor6", "TpAmb", 'N', 1, "ideEvento/tpAmb", ValueKind::ShortInt),
        field("ValueListEditor6", "ProcEmi", 'N', 1, "ideEvento/procEmi", ValueKind::ShortInt),
        field("ValueListEditor6", "VerProc", 'C', 20, "ideEvento/verProc"),
        field("ValueListEditor7", "TpInsc", 'N', 1, "ideEmpregador/tpInsc", ValueKind::ShortInt),
        field("ValueListEditor7", "NrInsc", 'C', 15, "ideEmpregador/nrInsc"),
        field("ValueListEditor8", "CpfTrab", 'C', 11, "ideVinculo/cpfTrab"),
        field("ValueListEditor8", "NisTrab", 'C', 11, "ideVinculo/nisTrab"),
        field("ValueListEditor8", "Matricula", 'C', 30, "ideVinculo/matricula"),
        field("ValueListEditor8", "CodCateg", 'N', 3, "ideVinculo/codCateg", ValueKind::Integer),
        field("ValueListEditor1", "DtIniAfast", 'C', 255, "infoAfastamento/iniAfastamento/dtIniAfast"),
        field("ValueListEditor1", "CodMotAfast", 'C', 2, "infoAfastamento/iniAfastamento/codMotAfast"),
        field("ValueListEditor1", "InfoMesmoMtv", 'C', 1, "infoAfastamento/iniAfastamento/infoMesmoMtv"),
        field("ValueListEditor1", "TpAcidTransito", 'N', 1, "infoAfastamento/iniAfastamento/tpAcidTransito", ValueKind::ShortInt),
        field("ValueListEditor1", "Observacao", 'C', 255, "infoAfastamento/iniAfastamento/observacao"),
        addItem("infoAfastamento/iniAfastamento/infoAtestado"),
        field("ValueListEditor2", "CodCID", 'C', 4, "infoAfastamento/iniAfastamento/infoAtestado[]/codCID"),
        field("ValueListEditor2", "QtdDiasAfast", 'N', 3, "infoAfastamento/iniAfastamento/infoAtestado[]/qtdDiasAfast", ValueKind::Integer),
        field("ValueListEditor4", "NmEmit", 'C', 70, "infoAfastamento/iniAfastamento/infoAtestado[]/emitente/nmEmit"),
        field("ValueListEditor4", "IdeOC", 'N', 1, "infoAfastamento/iniAfastamento/infoAtestado[]/emitente/ideOC", ValueKind::ShortInt),
        field("ValueListEditor4", "NrOc", 'C', 14, "infoAfastamento/iniAfastamento/infoAtestado[]/emitente/nrOc"),
        field("ValueListEditor4", "UfOC", 'C', 2, "infoAfastamento/iniAfastamento/infoAtestado[]/emitente/ufOC"),
        field("ValueListEditor3", "CnpjCess", 'C', 14, "infoAfastamento/iniAfastamento/infoCessao/cnpjCess"),
        field("ValueListEditor3", "InfOnus", 'N', 1, "infoAfastamento/iniAfastamento/infoCessao/infOnus", ValueKind::ShortInt),
        field("ValueListEditor5", "CnpjSind", 'C', 14, "infoAfastamento/iniAfastamento/infoMandSind/cnpjSind"),
        field("ValueListEditor5", "InfOnusRemun", 'N', 1, "infoAfastamento/iniAfastamento/infoMandSind/infOnusRemun", ValueKind::ShortInt),
        field("ValueListEditor9", "OrigRetif", 'N', 1, "infoAfastamento/infoRetif/origRetif", ValueKind::ShortInt),
        field("ValueListEditor9", "TpProc", 'N', 1, "infoAfastamento/infoRetif/tpProc", ValueKind::ShortInt),
        field("ValueListEditor9", "NrProc", 'C', 20, "infoAfastamento/infoRetif/nrProc"),
        field("ValueListEditor10", "DtTermAfast", 'C', 255, "infoAfastamento/fimAfastamento/dtTermAfast"),
    };
}

}  // namespace esocial::editors::afasttemp

// What "1.Novo" writes, in schema order: one row per field of the form. Each row names its
// grid and row, how the value is cleaned (kind and maximum length), the element it goes to
// below evtExpRisco and the value kind of that element. The employer type is checked as text.
// Both descriptions of a collective protection keep the 70 characters their element allows.
#include "editors/health/exprisco/ExpRisco.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::exprisco {

using namespace esocial::decl;

// Paths are relative to evtExpRisco: "/" steps into a child, "@" marks the attribute, and "[]"
// goes into an item of a list. An addItem row has to stand before the rows that use its "[]". For
// the starting risk factor, infoAmb gets an item first, then infoAmb[]/fatRisco, and then
// CodFatRis goes to infoAmb[]/fatRisco[]/codFatRis. Its starting value "02.01.001" has 9
// characters and fits the limit of 10. Each list has one addItem row, so the table describes a
// single environment, risk factor and so on for each condition.
std::vector<FieldRow> fields() {
    // Go by the grid name and not by its number, because the numbers do not follow the schema. The
    // starting condition takes its equipment from grids 17, 8 and 18, and the changed one from 19,
    // 20 and 13. Row names such as CodAmb recur in grids 3, 10 and 15, so only the grid tells
    // which condition a value belongs to. A row with ValueKind::ShortInt must lead to a child
    // declared with shortInt in the class tables, as utilizEPC and utilizEPI are. A new row
    // belongs at the place its element has among the children of its class.
    return {
        field("ValueListEditor76", "Id", 'C', 36, "@Id"),
        field("ValueListEditor6", "IndRetif", 'N', 1, "ideEvento/indRetif", ValueKind::ShortInt),
        field("ValueListEditor6", "NrRecibo", 'C', 40, "ideEvento/nrRecibo"),
        field("ValueListEditor6", "TpAmb", 'N', 1, "ideEvento/tpAmb", ValueKind::ShortInt),
        field("ValueListEditor6", "ProcEmi", 'N', 1, "ideEvento/procEmi", ValueKind::ShortInt),
        field("ValueListEditor6", "VerProc", 'C', 20, "ideEvento/verProc"),
        field("ValueListEditor7", "TpInsc", 'C', 1, "ideEmpregador/tpInsc", ValueKind::ShortInt),
        field("ValueListEditor7", "NrInsc", 'C', 15, "ideEmpregador/nrInsc"),
        field("ValueListEditor1", "CpfTrab", 'C', 11, "ideVinculo/cpfTrab"),
        field("ValueListEditor1", "NisTrab", 'C', 11, "ideVinculo/nisTrab"),
        field("ValueListEditor1", "Matricula", 'C', 30, "ideVinculo/matricula"),
        field("ValueListEditor2", "DtIniCondicao", 'C', 255, "infoExpRisco/iniExpRisco/dtIniCondicao"),
        addItem("infoExpRisco/iniExpRisco/infoAmb"),
        field("ValueListEditor3", "CodAmb", 'C', 30, "infoExpRisco/iniExpRisco/infoAmb[]/codAmb"),
        field("ValueListEditor4", "DscAtivDes", 'C', 999, "infoExpRisco/iniExpRisco/infoAmb[]/infoAtiv/dscAtivDes"),
        addItem("infoExpRisco/iniExpRisco/infoAmb[]/fatRisco"),
        field("ValueListEditor5", "CodFatRis", 'C', 10, "infoExpRisco/iniExpRisco/infoAmb[]/fatRisco[]/codFatRis"),
        field("ValueListEditor5", "IntConc", 'C', 15, "infoExpRisco/iniExpRisco/infoAmb[]/fatRisco[]/intConc"),
        field("ValueListEditor5", "TecMedicao", 'C', 40, "infoExpRisco/iniExpRisco/infoAmb[]/fatRisco[]/tecMedicao"),
        field("ValueListEditor17", "utilizEPC", 'N', 1, "infoExpRisco/iniExpRisco/infoAmb[]/fatRisco[]/epcEpi/utilizEPC", ValueKind::ShortInt),
        field("ValueListEditor17", "utilizEPI", 'N', 1, "infoExpRisco/iniExpRisco/infoAmb[]/fatRisco[]/epcEpi/utilizEPI", ValueKind::ShortInt),
        addItem("infoExpRisco/iniExpRisco/infoAmb[]/fatRisco[]/epcEpi/epc"),
        field("ValueListEditor8", "DscEpc", 'C', 70, "infoExpRisco/iniExpRisco/infoAmb[]/fatRisco[]/epcEpi/epc[]/dscEpc"),
        field("ValueListEditor8", "EficEpc", 'C', 1, "infoExpRisco/iniExpRisco/infoAmb[]/fatRisco[]/epcEpi/epc[]/eficEpc"),
        addItem("infoExpRisco/iniExpRisco/infoAmb[]/fatRisco[]/epcEpi/epi"),
        field("ValueListEditor18", "CaEPI", 'C', 20, "infoExpRisco/iniExpRisco/infoAmb[]/fatRisco[]/epcEpi/epi[]/caEPI"),
        field("ValueListEditor18", "EficEpi", 'C', 1, "infoExpRisco/iniExpRisco/infoAmb[]/fatRisco[]/epcEpi/epi[]/eficEpi"),
        field("ValueListEditor18", "MedProtecao", 'C', 1, "infoExpRisco/iniExpRisco/infoAmb[]/fatRisco[]/epcEpi/epi[]/medProtecao"),
        field("ValueListEditor18", "CondFuncto", 'C', 1, "infoExpRisco/iniExpRisco/infoAmb[]/fatRisco[]/epcEpi/epi[]/condFuncto"),
        field("ValueListEditor18", "PrzValid", 'C', 1, "infoExpRisco/iniExpRisco/infoAmb[]/fatRisco[]/epcEpi/epi[]/przValid"),
        field("ValueListEditor18", "PeriodicTroca", 'C', 1, "infoExpRisco/iniExpRisco/infoAmb[]/fatRisco[]/epcEpi/epi[]/periodicTroca"),
        field("ValueListEditor18", "Higienizacao", 'C', 1, "infoExpRisco/iniExpRisco/infoAmb[]/fatRisco[]/epcEpi/epi[]/higienizacao"),
        field("ValueListEditor9", "DtAltCondicao", 'C', 255, "infoExpRisco/altExpRisco/dtAltCondicao"),
        addItem("infoExpRisco/altExpRisco/infoAmb"),
        field("ValueListEditor10", "CodAmb", 'C', 30, "infoExpRisco/altExpRisco/infoAmb[]/codAmb"),
        field("ValueListEditor11", "DscAtivDes", 'C', 999, "infoExpRisco/altExpRisco/infoAmb[]/infoAtiv/dscAtivDes"),
        addItem("infoExpRisco/altExpRisco/infoAmb[]/fatRisco"),
        field("ValueListEditor12", "CodFatRis", 'C', 10, "infoExpRisco/altExpRisco/infoAmb[]/fatRisco[]/codFatRis"),
        field("ValueListEditor12", "IntConc", 'C', 15, "infoExpRisco/altExpRisco/infoAmb[]/fatRisco[]/intConc"),
        field("ValueListEditor12", "TecMedicao", 'C', 40, "infoExpRisco/altExpRisco/infoAmb[]/fatRisco[]/tecMedicao"),
        field("ValueListEditor19", "UtilizEpc", 'N', 1, "infoExpRisco/altExpRisco/infoAmb[]/fatRisco[]/epcEpi/utilizEPC", ValueKind::ShortInt),
        field("ValueListEditor19", "UtilizEPI", 'N', 1, "infoExpRisco/altExpRisco/infoAmb[]/fatRisco[]/epcEpi/utilizEPI", ValueKind::ShortInt),
        addItem("infoExpRisco/altExpRisco/infoAmb[]/fatRisco[]/epcEpi/epc"),
        field("ValueListEditor20", "DscEpc", 'C', 70, "infoExpRisco/altExpRisco/infoAmb[]/fatRisco[]/epcEpi/epc[]/dscEpc"),
        field("ValueListEditor20", "EficEpc", 'C', 1, "infoExpRisco/altExpRisco/infoAmb[]/fatRisco[]/epcEpi/epc[]/eficEpc"),
        addItem("infoExpRisco/altExpRisco/infoAmb[]/fatRisco[]/epcEpi/epi"),
        field("ValueListEditor13", "CaEPI", 'C', 20, "infoExpRisco/altExpRisco/infoAmb[]/fatRisco[]/epcEpi/epi[]/caEPI"),
        field("ValueListEditor13", "EficEpi", 'C', 1, "infoExpRisco/altExpRisco/infoAmb[]/fatRisco[]/epcEpi/epi[]/eficEpi"),
        field("ValueListEditor13", "MedProtecao", 'C', 1, "infoExpRisco/altExpRisco/infoAmb[]/fatRisco[]/epcEpi/epi[]/medProtecao"),
        field("ValueListEditor13", "CondFuncto", 'C', 1, "infoExpRisco/altExpRisco/infoAmb[]/fatRisco[]/epcEpi/epi[]/condFuncto"),
        field("ValueListEditor13", "PrzValid", 'C', 1, "infoExpRisco/altExpRisco/infoAmb[]/fatRisco[]/epcEpi/epi[]/przValid"),
        field("ValueListEditor13", "PeriodicTroca", 'C', 1, "infoExpRisco/altExpRisco/infoAmb[]/fatRisco[]/epcEpi/epi[]/periodicTroca"),
        field("ValueListEditor13", "Higienizacao", 'C', 1, "infoExpRisco/altExpRisco/infoAmb[]/fatRisco[]/epcEpi/epi[]/higienizacao"),
        field("ValueListEditor14", "DtFimCondicao", 'C', 255, "infoExpRisco/fimExpRisco/dtFimCondicao"),
        addItem("infoExpRisco/fimExpRisco/infoAmb"),
        field("ValueListEditor15", "CodAmb", 'C', 30, "infoExpRisco/fimExpRisco/infoAmb[]/codAmb"),
        addItem("infoExpRisco/respReg"),
        field("ValueListEditor16", "DtIni", 'C', 255, "infoExpRisco/respReg[]/dtIni"),
        field("ValueListEditor16", "DtFim", 'C', 255, "infoExpRisco/respReg[]/dtFim"),
        field("ValueListEditor16", "NisResp", 'C', 11, "infoExpRisco/respReg[]/nisResp"),
        field("ValueListEditor16", "NrOc", 'C', 14, "infoExpRisco/respReg[]/nrOc"),
        field("ValueListEditor16", "UfOC", 'C', 2, "infoExpRisco/respReg[]/ufOC"),
    };
}

}  // namespace esocial::editors::exprisco

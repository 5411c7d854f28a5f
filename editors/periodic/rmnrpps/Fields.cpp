// What "1.Novo" writes, in schema order: one row per field of the form, with the list items
// opened where a repeated group starts. Like rows of the two branches (this period and
// earlier periods) keep their own kinds and lengths.
#include "editors/periodic/rmnrpps/RmnRpps.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::rmnrpps {

using namespace esocial::decl;

// The order of the rows matters. An addItem() row opens an entry in a repeated group, and the "[]"
// in later paths stands for that entry, so it must come before the fields of its group and after
// the row that opens the enclosing group. For example, "dmDev" is opened first, then
// dmDev[]/ideDmDev is filled, and only then is dmDev[]/infoPerApur/ideEstab opened. Each list is
// opened once, so the form yields one entry per list. Single nodes such as infoPerApur and
// infoSaudeColet need no addItem() and stand in the path without brackets.
std::vector<FieldRow> fields() {
    // The grid name is needed with the row name because rows repeat: TpInsc is in
    // ValueListEditor2, 18 and 7, each with its own path. A ValueKind is given where the bound
    // member is a number and must match its declaration: ShortInt for tpInsc, LongWord for
    // qtdDepFP, Integer for codCateg. CodSusp needs Int64, since a 14-digit code such as
    // 12345678901234 is far above the 32-bit limit of 4294967295. Rows without a kind go to text
    // members. That includes the quantities, factors and amounts wrapped in decimal(), which the
    // bindings also hold as text.
    return {
        field("ValueListEditor76", "Id", 'C', 36, "@Id"),
        field("ValueListEditor1", "IndRetif", 'C', 1, "ideEvento/indRetif", ValueKind::ShortInt),
        field("ValueListEditor1", "NrRecibo", 'N', 40, "ideEvento/nrRecibo"),
        field("ValueListEditor1", "IndApuracao", 'N', 1, "ideEvento/indApuracao", ValueKind::ShortInt),
        field("ValueListEditor1", "PerApur", 'C', 7, "ideEvento/perApur"),
        field("ValueListEditor1", "TpAmb", 'N', 1, "ideEvento/tpAmb", ValueKind::ShortInt),
        field("ValueListEditor1", "ProcEmi", 'N', 1, "ideEvento/procEmi", ValueKind::ShortInt),
        field("ValueListEditor1", "VerProc", 'C', 20, "ideEvento/verProc"),
        field("ValueListEditor2", "TpInsc", 'C', 1, "ideEmpregador/tpInsc", ValueKind::ShortInt),
        field("ValueListEditor2", "NrInsc", 'C', 15, "ideEmpregador/nrInsc"),
        field("ValueListEditor3", "CpfTrab", 'C', 11, "ideTrabalhador/cpfTrab"),
        field("ValueListEditor3", "NisTrab", 'C', 11, "ideTrabalhador/nisTrab"),
        field("ValueListEditor3", "QtdDepFP", 'N', 2, "ideTrabalhador/qtdDepFP", ValueKind::LongWord),
        addItem("ideTrabalhador/procJudTrab"),
        field("ValueListEditor4", "TpTrib", 'C', 1, "ideTrabalhador/procJudTrab[]/tpTrib", ValueKind::ShortInt),
        field("ValueListEditor4", "NrProcJud", 'C', 20, "ideTrabalhador/procJudTrab[]/nrProcJud"),
        field("ValueListEditor4", "CodSusp", 'N', 14, "ideTrabalhador/procJudTrab[]/codSusp", ValueKind::Int64),
        addItem("dmDev"),
        field("ValueListEditor17", "IdeDmDev", 'C', 30, "dmDev[]/ideDmDev"),
        addItem("dmDev[]/infoPerApur/ideEstab"),
        field("ValueListEditor18", "TpInsc", 'n', 1, "dmDev[]/infoPerApur/ideEstab[]/tpInsc", ValueKind::ShortInt),
        field("ValueListEditor18", "NrInsc", 'C', 15, "dmDev[]/infoPerApur/ideEstab[]/nrInsc"),
        addItem("dmDev[]/infoPerApur/ideEstab[]/remunPerApur"),
        field("ValueListEditor19", "Matricula", 'C', 30, "dmDev[]/infoPerApur/ideEstab[]/remunPerApur[]/matricula"),
        field("ValueListEditor19", "CodCateg", 'N', 3, "dmDev[]/infoPerApur/ideEstab[]/remunPerApur[]/codCateg", ValueKind::Integer),
        addItem("dmDev[]/infoPerApur/ideEstab[]/remunPerApur[]/itensRemun"),
        field("ValueListEditor20", "CodRubr", 'C', 30, "dmDev[]/infoPerApur/ideEstab[]/remunPerApur[]/itensRemun[]/codRubr"),
        field("ValueListEditor20", "IdeTabRubr", 'C', 8, "dmDev[]/infoPerApur/ideEstab[]/remunPerApur[]/itensRemun[]/ideTabRubr"),
        decimal(field("ValueListEditor20", "QtdRubr", 'N', 8, "dmDev[]/infoPerApur/ideEstab[]/remunPerApur[]/itensRemun[]/qtdRubr")),
        decimal(field("ValueListEditor20", "FatorRubr", 'N', 7, "dmDev[]/infoPerApur/ideEstab[]/remunPerApur[]/itensRemun[]/fatorRubr")),
        decimal(field("ValueListEditor20", "VrUnit", 'N', 16, "dmDev[]/infoPerApur/ideEstab[]/remunPerApur[]/itensRemun[]/vrUnit")),
        decimal(field("ValueListEditor20", "VrRubr", 'N', 16, "dmDev[]/infoPerApur/ideEstab[]/remunPerApur[]/itensRemun[]/vrRubr")),
        addItem("dmDev[]/infoPerApur/ideEstab[]/remunPerApur[]/infoSaudeColet/detOper"),
        field("ValueListEditor21", "CnpjOper", 'C', 14, "dmDev[]/infoPerApur/ideEstab[]/remunPerApur[]/infoSaudeColet/detOper[]/cnpjOper"),
        field("ValueListEditor21", "RegANS", 'C', 6, "dmDev[]/infoPerApur/ideEstab[]/remunPerApur[]/infoSaudeColet/detOper[]/regANS"),
        decimal(field("ValueListEditor21", "VrPgTit", 'N', 16, "dmDev[]/infoPerApur/ideEstab[]/remunPerApur[]/infoSaudeColet/detOper[]/vrPgTit")),
        addItem("dmDev[]/infoPerApur/ideEstab[]/remunPerApur[]/infoSaudeColet/detOper[]/detPlano"),
        field("ValueListEditor22", "TpDep", 'C', 2, "dmDev[]/infoPerApur/ideEstab[]/remunPerApur[]/infoSaudeColet/detOper[]/detPlano[]/tpDep"),
        field("ValueListEditor22", "CpfDep", 'C', 11, "dmDev[]/infoPerApur/ideEstab[]/remunPerApur[]/infoSaudeColet/detOper[]/detPlano[]/cpfDep"),
        field("ValueListEditor22", "NmDep", 'C', 70, "dmDev[]/infoPerApur/ideEstab[]/remunPerApur[]/infoSaudeColet/detOper[]/detPlano[]/nmDep"),
        field("ValueListEditor22", "DtNascto", 'C', 255, "dmDev[]/infoPerApur/ideEstab[]/remunPerApur[]/infoSaudeColet/detOper[]/detPlano[]/dtNascto"),
        decimal(field("ValueListEditor22", "VlrPgDep", 'N', 16, "dmDev[]/infoPerApur/ideEstab[]/remunPerApur[]/infoSaudeColet/detOper[]/detPlano[]/vlrPgDep")),
        addItem("dmDev[]/infoPerAnt/ideADC"),
        field("ValueListEditor5", "DtLei", 'C', 255, "dmDev[]/infoPerAnt/ideADC[]/dtLei"),
        field("ValueListEditor5", "NrLei", 'C', 12, "dmDev[]/infoPerAnt/ideADC[]/nrLei"),
        field("ValueListEditor5", "DtEf", 'C', 255, "dmDev[]/infoPerAnt/ideADC[]/dtEf"),
        addItem("dmDev[]/infoPerAnt/ideADC[]/idePeriodo"),
        field("ValueListEditor6", "PerRef", 'C', 7, "dmDev[]/infoPerAnt/ideADC[]/idePeriodo[]/perRef"),
        addItem("dmDev[]/infoPerAnt/ideADC[]/idePeriodo[]/ideEstab"),
        field("ValueListEditor7", "TpInsc", 'N', 1, "dmDev[]/infoPerAnt/ideADC[]/idePeriodo[]/ideEstab[]/tpInsc", ValueKind::ShortInt),
        field("ValueListEditor7", "NrInsc", 'C', 15, "dmDev[]/infoPerAnt/ideADC[]/idePeriodo[]/ideEstab[]/nrInsc"),
        addItem("dmDev[]/infoPerAnt/ideADC[]/idePeriodo[]/ideEstab[]/remunPerAnt"),
        field("ValueListEditor8", "Matricula", 'C', 30, "dmDev[]/infoPerAnt/ideADC[]/idePeriodo[]/ideEstab[]/remunPerAnt[]/matricula"),
        field("ValueListEditor8", "CodCateg", 'C', 3, "dmDev[]/infoPerAnt/ideADC[]/idePeriodo[]/ideEstab[]/remunPerAnt[]/codCateg", ValueKind::Integer),
        addItem("dmDev[]/infoPerAnt/ideADC[]/idePeriodo[]/ideEstab[]/remunPerAnt[]/itensRemun"),
        field("ValueListEditor9", "CodRubr", 'C', 30, "dmDev[]/infoPerAnt/ideADC[]/idePeriodo[]/ideEstab[]/remunPerAnt[]/itensRemun[]/codRubr"),
        field("ValueListEditor9", "IdeTabRubr", 'C', 8, "dmDev[]/infoPerAnt/ideADC[]/idePeriodo[]/ideEstab[]/remunPerAnt[]/itensRemun[]/ideTabRubr"),
        decimal(field("ValueListEditor9", "QtdRubr", 'C', 8, "dmDev[]/infoPerAnt/ideADC[]/idePeriodo[]/ideEstab[]/remunPerAnt[]/itensRemun[]/qtdRubr")),
        decimal(field("ValueListEditor9", "FatorRubr", 'N', 7, "dmDev[]/infoPerAnt/ideADC[]/idePeriodo[]/ideEstab[]/remunPerAnt[]/itensRemun[]/fatorRubr")),
        decimal(field("ValueListEditor9", "VrUnit", 'N', 16, "dmDev[]/infoPerAnt/ideADC[]/idePeriodo[]/ideEstab[]/remunPerAnt[]/itensRemun[]/vrUnit")),
        decimal(field("ValueListEditor9", "VrRubr", 'N', 16, "dmDev[]/infoPerAnt/ideADC[]/idePeriodo[]/ideEstab[]/remunPerAnt[]/itensRemun[]/vrRubr")),

    };
}

}  // namespace esocial::editors::rmnrpps

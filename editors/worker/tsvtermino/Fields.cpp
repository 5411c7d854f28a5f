// What "1.Novo" writes, in schema order: one row per field of the form, naming its grid and
// row, how the value is cleaned (kind and maximum length), the element below evtTSVTermino and
// the value kind of that element.
// The pay from other employers (remunOutrEmpr) repeats in the official schema, so it gets one
// item opened before its first field. The suspension code is kept whole as a 64-bit number.
// Quantities, factors and amounts keep one character more than their digits, for the decimal
// point: "1234.56", "150.25" or "123456789012.34" are whole values that a shorter cut would change.
// The version of the emitting program is cleaned as text: a version such as "v2.4.01" keeps its
// letters, which a digits-only cleaning would drop.
#include "editors/worker/tsvtermino/TsvTermino.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::tsvtermino {

using namespace esocial::decl;

// The rows are ordered by the path they write and not by grid number: the grids are visited as 1
// to 4, 18, 19, 5, 6, 9, 10, 7, 20, 11, 12, 13 and 8. Sorting them by grid would break the schema
// order and could put a field before the item it belongs to. TpInsc and NrInsc are read from grid
// 3 for the employer, grid 5 for the establishment and grid 13 for another employer, so the grid
// name decides which element gets the value.
std::vector<FieldRow> fields() {
    // An addItem row opens an item in a list, and a path with [] after that list's name refers to
    // the open item, so the addItem row must come first. Nested lists open from the outside in:
    // dmDev, then dmDev[]/ideEstabLot, then ideEstabLot[]/detVerbas. infoSaudeColet has no
    // brackets because it is a single group, though detOper and detPlano below it repeat. Each
    // list gets one addItem row, so one item of it is written. CodSusp needs Int64: its 14 digits
    // can reach 99999999999999, far above the 32-bit limit of 2147483647.
    return {
        field("ValueListEditor1", "Id", 'C', 36, "@Id"),
        field("ValueListEditor2", "IndRetif", 'N', 1, "ideEvento/indRetif", ValueKind::ShortInt),
        field("ValueListEditor2", "NrRecibo", 'N', 40, "ideEvento/nrRecibo"),
        field("ValueListEditor2", "TpAmb", 'N', 1, "ideEvento/tpAmb", ValueKind::ShortInt),
        field("ValueListEditor2", "ProcEmi", 'N', 1, "ideEvento/procEmi", ValueKind::ShortInt),
        field("ValueListEditor2", "VerProc", 'C', 20, "ideEvento/verProc"),
        field("ValueListEditor3", "TpInsc", 'C', 1, "ideEmpregador/tpInsc", ValueKind::ShortInt),
        field("ValueListEditor3", "NrInsc", 'C', 15, "ideEmpregador/nrInsc"),
        field("ValueListEditor4", "CpfTrab", 'C', 11, "ideTrabSemVinculo/cpfTrab"),
        field("ValueListEditor4", "NisTrab", 'C', 11, "ideTrabSemVinculo/nisTrab"),
        field("ValueListEditor4", "CodCateg", 'N', 3, "ideTrabSemVinculo/codCateg", ValueKind::Integer),
        field("ValueListEditor18", "DtTerm", 'C', 14, "infoTSVTermino/dtTerm"),
        field("ValueListEditor18", "MtvDesligTSV", 'C', 2, "infoTSVTermino/mtvDesligTSV"),
        addItem("infoTSVTermino/verbasResc/dmDev"),
        field("ValueListEditor19", "IdeDmDev", 'C', 30, "infoTSVTermino/verbasResc/dmDev[]/ideDmDev"),
        addItem("infoTSVTermino/verbasResc/dmDev[]/ideEstabLot"),
        field("ValueListEditor5", "TpInsc", 'C', 1, "infoTSVTermino/verbasResc/dmDev[]/ideEstabLot[]/tpInsc",
              ValueKind::ShortInt),
        field("ValueListEditor5", "NrInsc", 'C', 15, "infoTSVTermino/verbasResc/dmDev[]/ideEstabLot[]/nrInsc"),
        field("ValueListEditor5", "CodLotacao", 'C', 30, "infoTSVTermino/verbasResc/dmDev[]/ideEstabLot[]/codLotacao"),
        addItem("infoTSVTermino/verbasResc/dmDev[]/ideEstabLot[]/detVerbas"),
        field("ValueListEditor6", "CodRubr", 'C', 30,
              "infoTSVTermino/verbasResc/dmDev[]/ideEstabLot[]/detVerbas[]/codRubr"),
        field("ValueListEditor6", "IdeTabRubr", 'C', 8,
              "infoTSVTermino/verbasResc/dmDev[]/ideEstabLot[]/detVerbas[]/ideTabRubr"),
        decimal(field("ValueListEditor6", "QtdRubr", 'C', 7,
                      "infoTSVTermino/verbasResc/dmDev[]/ideEstabLot[]/detVerbas[]/qtdRubr")),
        decimal(field("ValueListEditor6", "FatorRubr", 'N', 6,
                      "infoTSVTermino/verbasResc/dmDev[]/ideEstabLot[]/detVerbas[]/fatorRubr")),
        decimal(field("ValueListEditor6", "VrUnit", 'C', 15,
                      "infoTSVTermino/verbasResc/dmDev[]/ideEstabLot[]/detVerbas[]/vrUnit")),
        decimal(field("ValueListEditor6", "VrRubr", 'C', 15,
                      "infoTSVTermino/verbasResc/dmDev[]/ideEstabLot[]/detVerbas[]/vrRubr")),
        addItem("infoTSVTermino/verbasResc/dmDev[]/ideEstabLot[]/infoSaudeColet/detOper"),
        field("ValueListEditor9", "CnpjOper", 'C', 14,
              "infoTSVTermino/verbasResc/dmDev[]/ideEstabLot[]/infoSaudeColet/detOper[]/cnpjOper"),
        field("ValueListEditor9", "RegANS", 'C', 6,
              "infoTSVTermino/verbasResc/dmDev[]/ideEstabLot[]/infoSaudeColet/detOper[]/regANS"),
        decimal(field("ValueListEditor9", "VrPgTit", 'N', 15,
                      "infoTSVTermino/verbasResc/dmDev[]/ideEstabLot[]/infoSaudeColet/detOper[]/vrPgTit")),
        addItem("infoTSVTermino/verbasResc/dmDev[]/ideEstabLot[]/infoSaudeColet/detOper[]/detPlano"),
        field("ValueListEditor10", "TpDep", 'C', 2,
              "infoTSVTermino/verbasResc/dmDev[]/ideEstabLot[]/infoSaudeColet/detOper[]/detPlano[]/tpDep"),
        field("ValueListEditor10", "CpfDep", 'C', 11,
              "infoTSVTermino/verbasResc/dmDev[]/ideEstabLot[]/infoSaudeColet/detOper[]/detPlano[]/cpfDep"),
        field("ValueListEditor10", "NmDep", 'C', 70,
              "infoTSVTermino/verbasResc/dmDev[]/ideEstabLot[]/infoSaudeColet/detOper[]/detPlano[]/nmDep"),
        field("ValueListEditor10", "DtNascto", 'C', 40,
              "infoTSVTermino/verbasResc/dmDev[]/ideEstabLot[]/infoSaudeColet/detOper[]/detPlano[]/dtNascto"),
        decimal(field("ValueListEditor10", "VlrPgDep", 'N', 15,
                      "infoTSVTermino/verbasResc/dmDev[]/ideEstabLot[]/infoSaudeColet/detOper[]/detPlano[]/vlrPgDep")),
        field("ValueListEditor7", "GrauExp", 'N', 1,
              "infoTSVTermino/verbasResc/dmDev[]/ideEstabLot[]/infoAgNocivo/grauExp", ValueKind::ShortInt),
        field("ValueListEditor20", "IndSimples", 'N', 1,
              "infoTSVTermino/verbasResc/dmDev[]/ideEstabLot[]/infoSimples/indSimples", ValueKind::ShortInt),
        addItem("infoTSVTermino/verbasResc/procJudTrab"),
        field("ValueListEditor11", "TpTrib", 'N', 1, "infoTSVTermino/verbasResc/procJudTrab[]/tpTrib",
              ValueKind::ShortInt),
        field("ValueListEditor11", "NrProcJud", 'C', 20, "infoTSVTermino/verbasResc/procJudTrab[]/nrProcJud"),
        field("ValueListEditor11", "CodSusp", 'N', 14, "infoTSVTermino/verbasResc/procJudTrab[]/codSusp",
              ValueKind::Int64),
        field("ValueListEditor12", "IndMV", 'N', 1, "infoTSVTermino/verbasResc/infoMV/indMV", ValueKind::ShortInt),
        addItem("infoTSVTermino/verbasResc/infoMV/remunOutrEmpr"),
        field("ValueListEditor13", "TpInsc", 'N', 1, "infoTSVTermino/verbasResc/infoMV/remunOutrEmpr[]/tpInsc",
              ValueKind::ShortInt),
        field("ValueListEditor13", "NrInsc", 'C', 15, "infoTSVTermino/verbasResc/infoMV/remunOutrEmpr[]/nrInsc"),
        field("ValueListEditor13", "CodCateg", 'N', 3, "infoTSVTermino/verbasResc/infoMV/remunOutrEmpr[]/codCateg",
              ValueKind::Integer),
        decimal(field("ValueListEditor13", "VlrRemunOE", 'N', 15,
                      "infoTSVTermino/verbasResc/infoMV/remunOutrEmpr[]/vlrRemunOE")),
        field("ValueListEditor8", "DtFimQuar", 'C', 40, "infoTSVTermino/quarentena/dtFimQuar"),
    };
}

}  // namespace esocial::editors::tsvtermino

// The event tab of Dunmere: the Id grid on top and the nested tabs of name=value grids
// that mirror the groups of the event, with the values the form starts with (made-up samples).
// Some grids belong to no element of the event and are read by no command: the payment receipts
// (ValueListEditor4), the earlier-period operator grid (ValueListEditor23) and the earlier-period
// health plan (ValueListEditor24, ValueListEditor25), which the official schema does not have.
#include "editors/worker/deslig/Deslig.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::deslig {

using namespace esocial::decl;

// Returns the grid that stands above the tabs, as a new vector on each call. The editor settings
// name ValueListEditor76 and Id as saveGrid and saveRow, so the grid name and the row name here
// must stay equal to those two strings. Both sides are plain text, and the compiler does not
// notice when only one of them is changed. The name must also stay distinct from the grid names
// used in tabs().
std::vector<GridDecl> topGrids() {
    // The outer braces hold the list of rows and the inner pair is one row, its name followed by
    // its starting value. A second row would be another inner pair. The sample value has 36
    // characters, the length to keep in mind when replacing it with another sample.
    return {grid("ValueListEditor76", {{"Id", "ID1123456780001952017120112000000001"}})};
}

// Builds the whole tab tree in one expression: a tab takes a caption, a list of grids and,
// optionally, a list of child tabs. An empty grid list makes a tab that only groups others, as for
// VerbasResc, InfoPerAnt and the outer InfoSaudeColet of the earlier period. Captions repeat:
// DetVerbas occurs twice and InfoSaudeColet three times, so a caption alone does not identify a
// place in the tree. The grid names do, because each is used once here. Their numbers follow no
// tree order, so check the whole tree before giving a new grid a number.
std::vector<TabDecl> tabs() {
    // The tree follows the binding classes closely but not step for step. The sample 1500.00 sits
    // under InfoDeslig, VerbasResc, DmDev, IdeEstabLot and DetVerbas, in row VrRubr of
    // ValueListEditor11, while the classes reach vrRubr through infoDeslig, verbasResc, dmDev,
    // infoPerApur, ideEstabLot and detVerbas: infoPerApur has no tab. Earlier periods do have
    // their InfoPerAnt tab. Groups bound as lists, such as dmDev and detVerbas, get one grid per
    // place, so the form shows the rows of one item. Rows that start empty are still declared,
    // which gives the user a named row to fill in.
    return {
        tab("IdEvento",
            {grid("ValueListEditor6",
                  {{"IndRetif", "1"}, {"NrRecibo", ""}, {"TpAmb", "2"}, {"ProcEmi", "1"}, {"VerProc", "1.0"}})}),
        tab("IdeEmpregador", {grid("ValueListEditor7", {{"TpInsc", "1"}, {"NrInsc", "12345678"}})}),
        tab("IdeVinculo", {grid("ValueListEditor1",
                                {{"CpfTrab", "12345678909"}, {"NisTrab", "12345678901"}, {"Matricula", "MAT001"}})}),
        tab("InfoDeslig",
            {grid("ValueListEditor2", {{"MtvDeslig", "02"},
                                       {"DtDeslig", "2017-12-15"},
                                       {"IndPagtoAPI", "N"},
                                       {"DtProjFimAPI", ""},
                                       {"PensAlim", "0"},
                                       {"PercAliment", ""},
                                       {"NrCertObito", ""},
                                       {"NrProcTrab", ""},
                                       {"IndCumprParc", "0"},
                                       {"Observacao", ""}})},
            {
                tab("SucessaoVinc", {grid("ValueListEditor3", {{"CnpjSucessora", ""}})}),
                tab("VerbasResc", {},
                    {
                        tab("DmDev", {grid("ValueListEditor16", {{"IdeDmDev", "DM001"}})},
                            {
                                tab("IdeEstabLot",
                                    {grid("ValueListEditor5",
                                          {{"TpInsc", "1"}, {"NrInsc", "12345678000195"}, {"CodLotacao", "LOT01"}})},
                                    {
                                        tab("DetVerbas", {grid("ValueListEditor11", {{"CodRubr", "R001"},
                                                                                     {"IdeTabRubr", "TAB01"},
                                                                                     {"QtdRubr", ""},
                                                                                     {"fatorRubr", ""},
                                                                                     {"VrUnit", ""},
                                                                                     {"VrRubr", "1500.00"}})}),
                                        tab("InfoSaudeColet",
                                            {grid("ValueListEditor17",
                                                  {{"CnpjOper", ""}, {"RegANS", ""}, {"VrPgTit", ""}})},
                                            {
                                                tab("DetPlano", {grid("ValueListEditor18", {{"tpDep", ""},
                                                                                            {"CpfDep", ""},
                                                                                            {"NmDep", ""},
                                                                                            {"DtNascto", ""},
                                                                                            {"VlrPgDep", ""}})}),
                                            }),
                                        tab("InfoAgNocivo", {grid("ValueListEditor10", {{"GrauExp", "1"}})}),
                                        tab("InfoSimples", {grid("ValueListEditor12", {{"IndSimples", ""}})}),
                                    }),
                                tab("InfoPerAnt", {},
                                    {
                                        tab("IdeADC",
                                            {grid("ValueListEditor19", {{"DtAcConv", ""},
                                                                        {"TpAcConv", ""},
                                                                        {"compAcConv", ""},
                                                                        {"DtEfAcConv", ""},
                                                                        {"Dsc", ""}})},
                                            {
                                                tab("IdePeriodo", {grid("ValueListEditor20", {{"PerRef", ""}})},
                                                    {
                                                        tab("ideEstabLot",
                                                            {grid(
                                                                "ValueListEditor21",
                                                                {{"TpInsc", ""}, {"NrInsc", ""}, {"CodLotacao", ""}})},
                                                            {
                                                                tab("DetVerbas",
                                                                    {grid("ValueListEditor22", {{"CodRubr", ""},
                                                                                                {"IdeTabRubr", ""},
                                                                                                {"QtdRubr", ""},
                                                                                                {"FatorRubr", ""},
                                                                                                {"VrUnit", ""},
                                                                                                {"VrRubr", ""}})}),
                                                                tab("InfoSaudeColet", {},
                                                                    {
                                                                        tab("DetOper",
                                                                            {grid("ValueListEditor23",
                                                                                  {{"TpInsc", ""},
                                                                                   {"NrInsc", ""},
                                                                                   {"CodLotacao", ""}})},
                                                                            {
                                                                                tab("InfoSaudeColet",
                                                                                    {grid("ValueListEditor24",
                                                                                          {{"CnpjOper", ""},
                                                                                           {"RegANS", ""},
                                                                                           {"VrPgTit", ""}})},
                                                                                    {
                                                                                        tab("DetPlano",
                                                                                            {grid("ValueListEditor25",
                                                                                                  {{"CpfDep", ""},
                                                                                                   {"NmDep", ""},
                                                                                                   {"DtNascto", ""},
                                                                                                   {"VlrPgDep", ""}})}),
                                                                                    }),
                                                                            }),
                                                                    }),
                                                                tab("InfoAgNocivo",
                                                                    {grid("ValueListEditor26", {{"GrauExp", ""}})}),
                                                                tab("InfoSimples",
                                                                    {grid("ValueListEditor27", {{"IndSimples", ""}})}),
                                                            }),
                                                    }),
                                            }),
                                    }),
                            }),
                        tab("RecPgtos", {grid("ValueListEditor4", {{"IdeRecPgto", ""}, {"VlrPgto", ""}})}),
                        tab("ProcJudTrab",
                            {grid("ValueListEditor13", {{"TpTrib", ""}, {"NrProcJud", ""}, {"CodSusp", ""}})}),
                        tab("InfoMV", {grid("ValueListEditor28", {{"IndMV", ""}})},
                            {
                                tab("RemunOutrEmpr",
                                    {grid("ValueListEditor29",
                                          {{"TpInsc", ""}, {"NrInsc", ""}, {"CodCateg", ""}, {"VlrRemunOE", ""}})}),
                            }),
                    }),
                tab("Quarentena", {grid("ValueListEditor14", {{"DtFimQuar", ""}})}),
                tab("ConsigFGTS", {grid("ValueListEditor15", {{"IdConsig", "N"}, {"InsConsig", ""}, {"NrContr", ""}})}),
            }),
    };
}

}  // namespace esocial::editors::deslig

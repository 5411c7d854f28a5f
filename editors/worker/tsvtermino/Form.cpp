// The event tab of Kelmoro: the Id grid on top and the nested tabs of name=value grids
// that mirror the groups of the event, with the values the form starts with (made-up samples).
#include "editors/worker/tsvtermino/TsvTermino.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::tsvtermino {

using namespace esocial::decl;

// Gives the form's single top grid, with one row, Id. The sample agrees with the tabs: its digits
// contain 12345678000195, the NrInsc under IdeEstabLot, whose first eight digits are the NrInsc
// under IdeEmpregador. Change the three together, or the starting form shows an Id that disagrees
// with its own body. The vector is built anew on each call, so a caller may alter its copy without
// touching later ones.
std::vector<GridDecl> topGrids() {
    return {grid("ValueListEditor1", {{"Id", "ID1123456780001952017120112000000001"}})};
}

// Builds the tab tree as one nested expression. A tab takes its name, its own grids and, where it
// has them, its child tabs, so the braces alone decide which tab is the parent. VerbasResc and
// InfoSaudeColet pass an empty grid list because they hold only further tabs. The deepest path has
// seven levels: InfoTSVTermino, VerbasResc, dmDev, IdeEstabLot, InfoSaudeColet, DetOper, DetPlano.
std::vector<TabDecl> tabs() {
    // Grid names are unique over the whole form, topGrids() included, but their numbers do not
    // follow the tab order: ValueListEditor18 comes right after ValueListEditor4. Row keys do
    // repeat: TpInsc and NrInsc stand in ValueListEditor3, ValueListEditor5 and ValueListEditor13,
    // so a field is identified only by grid name and key together. A row without a sample value is
    // still listed, with an empty text.
    return {
        tab("IdeEvento",
            {grid("ValueListEditor2",
                  {{"IndRetif", "1"}, {"NrRecibo", ""}, {"TpAmb", "2"}, {"ProcEmi", "1"}, {"VerProc", "1.0"}})}),
        tab("IdeEmpregador", {grid("ValueListEditor3", {{"TpInsc", "1"}, {"NrInsc", "12345678"}})}),
        tab("IdeTrabSemVinculo",
            {grid("ValueListEditor4", {{"CpfTrab", "12345678909"}, {"NisTrab", "12345678901"}, {"CodCateg", "901"}})}),
        tab("InfoTSVTermino", {grid("ValueListEditor18", {{"DtTerm", "2017-12-15"}, {"MtvDesligTSV", ""}})},
            {
                tab("VerbasResc", {},
                    {
                        tab("dmDev", {grid("ValueListEditor19", {{"IdeDmDev", "DM001"}})},
                            {
                                tab("IdeEstabLot",
                                    {grid("ValueListEditor5",
                                          {{"TpInsc", "1"}, {"NrInsc", "12345678000195"}, {"CodLotacao", "LOT01"}})},
                                    {
                                        tab("DetVerbas", {grid("ValueListEditor6", {{"CodRubr", "R001"},
                                                                                    {"IdeTabRubr", "TAB01"},
                                                                                    {"QtdRubr", ""},
                                                                                    {"FatorRubr", ""},
                                                                                    {"VrUnit", ""},
                                                                                    {"VrRubr", "1200.00"}})}),
                                        tab("InfoAgNocivo", {grid("ValueListEditor7", {{"GrauExp", "1"}})}),
                                        tab("InfoSaudeColet", {},
                                            {
                                                tab("DetOper",
                                                    {grid("ValueListEditor9",
                                                          {{"CnpjOper", ""}, {"RegANS", ""}, {"VrPgTit", ""}})},
                                                    {
                                                        tab("DetPlano",
                                                            {grid("ValueListEditor10", {{"TpDep", ""},
                                                                                        {"CpfDep", ""},
                                                                                        {"NmDep", ""},
                                                                                        {"DtNascto", ""},
                                                                                        {"VlrPgDep", ""}})}),
                                                    }),
                                            }),
                                    }),
                            }),
                        tab("InfoSimples", {grid("ValueListEditor20", {{"IndSimples", ""}})}),
                        tab("ProcJudTrab",
                            {grid("ValueListEditor11", {{"TpTrib", ""}, {"NrProcJud", ""}, {"CodSusp", ""}})}),
                        tab("InfoMV", {grid("ValueListEditor12", {{"IndMV", ""}})},
                            {
                                tab("RemunOutrEmpr",
                                    {grid("ValueListEditor13",
                                          {{"TpInsc", ""}, {"NrInsc", ""}, {"CodCateg", ""}, {"VlrRemunOE", ""}})}),
                            }),
                    }),
                tab("Quarentena", {grid("ValueListEditor8", {{"DtFimQuar", ""}})}),
            }),
    };
}

}  // namespace esocial::editors::tsvtermino

// The event tab of Ulvarre: the Id grid on top, then the event and employer identification and
// the three blocks of the process table. Each process's data grid sits above the tabs of its
// court and its suspension. The event Id and the registration number are made-up samples.
#include "editors/tables/tabprocesso/TabProcesso.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::tabprocesso {

using namespace esocial::decl;

namespace {

// Builds the event's starting form as nested values: topGrids() gives the grid above the tabs and
// tabs() the tab tree below it. The helper here makes the identification tab that the inclusion,
// change and exclusion blocks share, differing in grid name and sample values. The second argument
// of tab() lists the tab's own grids and the optional third its child tabs, so a tab with an empty
// second argument is a mere container. Each call builds fresh values, and no state is shared.
TabDecl ideProcesso(const char* gridName, const char* tpProc, const char* nrProc, const char* ini, const char* fim) {
    return tab("IdeProcesso",
               {grid(gridName, {{"TpProc", tpProc}, {"NrProc", nrProc}, {"IniValid", ini}, {"FimValid", fim}})});
}

}  // namespace

std::vector<GridDecl> topGrids() {
    // The outer braces hold the grid's rows, the inner pair one row: its name, then its value. The
    // sample contains the digits 12345678 that tabs() gives NrInsc, so change both if the two are
    // to stay in step.
    return {grid("ValueListEditor1", {{"Id", "ID1123456780001952017051512000000001"}})};
}

std::vector<TabDecl> tabs() {
    // Row names such as IniValid and CodMunic recur, so the grid name tells them apart: the court
    // rows are in ValueListEditor10 under Inclusao and in ValueListEditor11 under Alteracao. The
    // numbers do not follow tab order. Exclusao holds nothing but the identification: TpProc 7,
    // NrProc 032016, valid from 2017-04 to 2017-05.
    return {
        tab("IdeEvento", {grid("ValueListEditor2", {{"TpAmb", "2"}, {"ProcEmi", "1"}, {"VerProc", "1.0"}})}),
        tab("IdeEmpregador", {grid("ValueListEditor3", {{"TpInsc", "1"}, {"NrInsc", "12345678"}})}),
        tab("InfoProcesso", {},
            {
                tab("Inclusao", {},
                    {
                        ideProcesso("ValueListEditor4", "1", "022016", "2016-02", "2016-03"),
                        tab("DadosProc", {grid("ValueListEditor5", {{"IndAutoria", "1"}, {"IndMatProc", "32"}})},
                            {
                                tab("DadosProcJud", {grid("ValueListEditor10",
                                                          {{"UfVara", "BA"}, {"CodMunic", "23"}, {"IdVara", "14"}})}),
                                tab("InfoSusp", {grid("ValueListEditor12", {{"CodSusp", "123"},
                                                                            {"IndSusp", "23"},
                                                                            {"DtDecisao", "14"},
                                                                            {"IndDeposito", "45"}})}),
                            }),
                    }),
                tab("Alteracao", {},
                    {
                        ideProcesso("ValueListEditor6", "2", "789456123321", "2016-03", "2016-04"),
                        tab("DadosProc", {grid("ValueListEditor7", {{"IndAutoria", "1"}, {"IndMatProc", "1"}})},
                            {
                                tab("DadosProcJud", {grid("ValueListEditor11",
                                                          {{"UfVara", "BA"}, {"CodMunic", "22"}, {"IdVara", "12"}})}),
                                tab("InfoSusp", {grid("ValueListEditor13", {{"CodSusp", "123"},
                                                                            {"IndSusp", "23"},
                                                                            {"DtDecisao", "14"},
                                                                            {"IndDeposito", "45"}})}),
                            }),
                        tab("NovaValidade",
                            {grid("ValueListEditor8", {{"IniValid", "2016-03"}, {"FimValid", "2017-04"}})}),
                    }),
                tab("Exclusao", {}, {ideProcesso("ValueListEditor9", "7", "032016", "2017-04", "2017-05")}),
            }),
    };
}

}  // namespace esocial::editors::tabprocesso

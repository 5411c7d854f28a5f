// The event tab of Xelvira: the Id grid on top, then the event and employer identification and
// the three blocks of the working-hours table. Each schedule's data grid sits above the tab of
// its break. The event Id and the registration number are made-up samples.
#include "editors/tables/tabhortur/TabHorTur.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::tabhortur {

using namespace esocial::decl;

// Describes the editor's form as plain data: topGrids() gives the grid that stands above the tabs,
// and tabs() gives the tab tree. Each grid is a name with a list of row names and starting values,
// all strings; each tab is a caption, its grids and, where needed, child tabs. Row names repeat
// from block to block, so the grid name is what tells one IniValid from another. Both functions
// build a new list on each call.
std::vector<GridDecl> topGrids() {
    // One grid with the single row Id. The settings of the other table editors name this same
    // pair, ValueListEditor1 and Id, as saveGrid and saveRow.
    return {grid("ValueListEditor1", {{"Id", "ID1123456780001952017051512000000001"}})};
}

std::vector<TabDecl> tabs() {
    // InfoHorContratual and its three blocks pass an empty grid list because they hold only child
    // tabs. Grid numbers run on through the blocks (4 to 6, 7 to 10, then 11) and none is used
    // twice. Clock times are four digits with no colon, while DurInterv counts minutes: the
    // inclusion break from 1540 to 1600 gives 20, and the change break from 1610 to 1640 gives 30.
    return {
        tab("IdeEvento", {grid("ValueListEditor2", {{"TpAmb", "2"}, {"ProcEmi", "1"}, {"VerProc", "1.0"}})}),
        tab("IdeEmpregador", {grid("ValueListEditor3", {{"TpInsc", "1"}, {"NrInsc", "12345678"}})}),
        tab("InfoHorContratual", {},
            {
                tab("Inclusao", {},
                    {
                        tab("IdeHorContratual",
                            {grid("ValueListEditor4",
                                  {{"CodHorContrat", "123"}, {"IniValid", "2016-02"}, {"FimValid", "2017-02"}})}),
                        tab("DadosHorContratual",
                            {grid("ValueListEditor5", {{"HrEntr", "1315"},
                                                       {"HrSaida", "1715"},
                                                       {"DurJornada", "0400"},
                                                       {"PerHorFlexivel", "S"}})},
                            {tab("HorarioIntervalo", {grid("ValueListEditor6", {{"TpInterv", "2"},
                                                                                {"DurInterv", "20"},
                                                                                {"IniInterv", "1540"},
                                                                                {"TermInterv", "1600"}})})}),
                    }),
                tab("Alteracao", {},
                    {
                        tab("IdeHorContratual",
                            {grid("ValueListEditor7",
                                  {{"CodHorContrat", "123"}, {"IniValid", "2016-02"}, {"FimValid", "2017-02"}})}),
                        tab("DadosHorContratual",
                            {grid("ValueListEditor8", {{"HrEntr", "0830"},
                                                       {"HrSaida", "2035"},
                                                       {"DurJornada", "0800"},
                                                       {"PerHorFlexivel", "1"}})},
                            {tab("HorarioIntervalo", {grid("ValueListEditor9", {{"TpInterv", "2"},
                                                                                {"DurInterv", "30"},
                                                                                {"IniInterv", "1610"},
                                                                                {"TermInterv", "1640"}})})}),
                        tab("NovaValidade",
                            {grid("ValueListEditor10", {{"IniValid", "2016-02"}, {"FimValid", "2017-02"}})}),
                    }),
                tab("Exclusao", {},
                    {
                        tab("IdeHorContratual",
                            {grid("ValueListEditor11",
                                  {{"CodHorContrat", "123"}, {"IniValid", "2016-01"}, {"FimValid", "2017-02"}})}),
                    }),
            }),
    };
}

}  // namespace esocial::editors::tabhortur

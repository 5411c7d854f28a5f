// The event tab of Xelvira: the Id grid on top, then the event and employer identification and
// the three blocks of the working-hours table. Each schedule's data grid sits above the tab of
// its break. The event Id and the registration number are made-up samples.
#include "editors/tables/tabhortur/TabHorTur.h"

namespace esocial::editors::tabhortur {

std::vector<GridDecl> topGrids() {
    return {{"ValueListEditor1", {{"Id", "ID1123456780001952017051512000000001"}}}};
}

std::vector<TabDecl> tabs() {
    return {
        {"IdeEvento", {{"ValueListEditor2", {{"TpAmb", "2"}, {"ProcEmi", "1"}, {"VerProc", "1.0"}}}}, {}},
        {"IdeEmpregador", {{"ValueListEditor3", {{"TpInsc", "1"}, {"NrInsc", "12345678"}}}}, {}},
        {"InfoHorContratual",
         {},
         {
             {"Inclusao",
              {},
              {
                  {"IdeHorContratual",
                   {{"ValueListEditor4", {{"CodHorContrat", "123"}, {"IniValid", "2016-02"}, {"FimValid", "2017-02"}}}},
                   {}},
                  {"DadosHorContratual",
                   {{"ValueListEditor5",
                     {{"HrEntr", "1315"}, {"HrSaida", "1715"}, {"DurJornada", "0400"}, {"PerHorFlexivel", "S"}}}},
                   {{"HorarioIntervalo",
                     {{"ValueListEditor6",
                       {{"TpInterv", "2"}, {"DurInterv", "20"}, {"IniInterv", "1540"}, {"TermInterv", "1600"}}}},
                     {}}}},
              }},
             {"Alteracao",
              {},
              {
                  {"IdeHorContratual",
                   {{"ValueListEditor7", {{"CodHorContrat", "123"}, {"IniValid", "2016-02"}, {"FimValid", "2017-02"}}}},
                   {}},
                  {"DadosHorContratual",
                   {{"ValueListEditor8",
                     {{"HrEntr", "0830"}, {"HrSaida", "2035"}, {"DurJornada", "0800"}, {"PerHorFlexivel", "1"}}}},
                   {{"HorarioIntervalo",
                     {{"ValueListEditor9",
                       {{"TpInterv", "2"}, {"DurInterv", "30"}, {"IniInterv", "1610"}, {"TermInterv", "1640"}}}},
                     {}}}},
                  {"NovaValidade", {{"ValueListEditor10", {{"IniValid", "2016-02"}, {"FimValid", "2017-02"}}}}, {}},
              }},
             {"Exclusao",
              {},
              {
                  {"IdeHorContratual",
                   {{"ValueListEditor11", {{"CodHorContrat", "123"}, {"IniValid", "2016-01"}, {"FimValid", "2017-02"}}}},
                   {}},
              }},
         }},
    };
}

}  // namespace esocial::editors::tabhortur

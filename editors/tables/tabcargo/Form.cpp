// The event tab of Yormand. Its only inner tab (captioned "EvtTabAmbiente", as the form has it)
// holds the Id grid on top and the groups of the event. In the change block the job data sits
// inside the identification tab, each tab holding the next one below its grid. The event Id and
// the registration number are made-up samples.
#include "editors/tables/tabcargo/TabCargo.h"

namespace esocial::editors::tabcargo {

namespace {

TabDecl inclusao() {
    return {"Inclusao",
            {},
            {
                {"IdeCargo",
                 {{"ValueListEditor4", {{"CodCargo", "12345"}, {"IniValid", "2016-01"}, {"FimValid", "2016-01"}}}},
                 {}},
                {"DadosCargo",
                 {{"ValueListEditor5", {{"NmCargo", "Gerente"}, {"CodCBO", "12010"}}}},
                 {{"CargoPublico",
                   {{"ValueListEditor6", {{"AcumCargo", "1"}, {"ContagemEsp", "2"}, {"DedicExcl", ""}}}},
                   {{"LeiCargo", {{"ValueListEditor7", {{"NrLei", ""}, {"DtLei", ""}, {"SitCargo", ""}}}}, {}}}}}},
            }};
}

TabDecl alteracao() {
    return {"Alteracao",
            {},
            {
                {"IdeCargo",
                 {{"ValueListEditor8",
                   {{"CodCargo", "123432"}, {"IniValid", "30/01/2016"}, {"FimValid", "31/01/2016"}}}},
                 {{"DadosCargo",
                   {{"ValueListEditor9", {{"NmCargo", ""}, {"CodCBO", ""}}}},
                   {{"CargoPublico",
                     {{"ValueListEditor10", {{"AcumCargo", ""}, {"ContagemEsp", ""}, {"DedicExcl", ""}}}},
                     {{"LeiCargo",
                       {{"ValueListEditor11", {{"NrLei", ""}, {"DtLei", ""}, {"SitCargo", ""}}}},
                       {}}}}}}}},
                {"NovaValidade", {{"ValueListEditor12", {{"IniValid", "2016-01"}, {"FimValid", "2016-01"}}}}, {}},
            }};
}

TabDecl exclusao() {
    return {"Exclusao",
            {},
            {
                {"IdeCargo",
                 {{"ValueListEditor13", {{"CodCargo", "1213"}, {"IniValid", "2016-01"}, {"FimValid", "2016-02"}}}},
                 {}},
            }};
}

}  // namespace

std::vector<GridDecl> topGrids() { return {}; }

std::vector<TabDecl> tabs() {
    return {
        {"EvtTabAmbiente",
         {{"ValueListEditor1", {{"Id", "ID1123456780001952017051512000000001"}}}},
         {
             {"IdeEvento", {{"ValueListEditor2", {{"TpAmb", "2"}, {"ProcEmi", "1"}, {"VerProc", "1.0"}}}}, {}},
             {"IdeEmpregador", {{"ValueListEditor3", {{"TpInsc", "1"}, {"NrInsc", "12345678"}}}}, {}},
             {"InfoCargo", {}, {inclusao(), alteracao(), exclusao()}},
         }},
    };
}

}  // namespace esocial::editors::tabcargo

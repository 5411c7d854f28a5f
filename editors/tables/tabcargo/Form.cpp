// The event tab of Yormand. Its only inner tab (captioned "EvtTabAmbiente", as the form has it)
// holds the Id grid on top and the groups of the event. In the change block the job data sits
// inside the identification tab, each tab holding the next one below its grid. The event Id and
// the registration number are made-up samples.
#include "editors/tables/tabcargo/TabCargo.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::tabcargo {

using namespace esocial::decl;

namespace {

TabDecl inclusao() {
    return tab(
        "Inclusao", {},
        {
            tab("IdeCargo",
                {grid("ValueListEditor4", {{"CodCargo", "12345"}, {"IniValid", "2016-01"}, {"FimValid", "2016-01"}})}),
            tab("DadosCargo", {grid("ValueListEditor5", {{"NmCargo", "Gerente"}, {"CodCBO", "12010"}})},
                {tab("CargoPublico",
                     {grid("ValueListEditor6", {{"AcumCargo", "1"}, {"ContagemEsp", "2"}, {"DedicExcl", ""}})},
                     {tab("LeiCargo", {grid("ValueListEditor7", {{"NrLei", ""}, {"DtLei", ""}, {"SitCargo", ""}})})})}),
        });
}

TabDecl alteracao() {
    return tab(
        "Alteracao", {},
        {
            tab("IdeCargo",
                {grid("ValueListEditor8",
                      {{"CodCargo", "123432"}, {"IniValid", "30/01/2016"}, {"FimValid", "31/01/2016"}})},
                {tab("DadosCargo", {grid("ValueListEditor9", {{"NmCargo", ""}, {"CodCBO", ""}})},
                     {tab("CargoPublico",
                          {grid("ValueListEditor10", {{"AcumCargo", ""}, {"ContagemEsp", ""}, {"DedicExcl", ""}})},
                          {tab("LeiCargo",
                               {grid("ValueListEditor11", {{"NrLei", ""}, {"DtLei", ""}, {"SitCargo", ""}})})})})}),
            tab("NovaValidade", {grid("ValueListEditor12", {{"IniValid", "2016-01"}, {"FimValid", "2016-01"}})}),
        });
}

TabDecl exclusao() {
    return tab("Exclusao", {},
               {
                   tab("IdeCargo", {grid("ValueListEditor13",
                                         {{"CodCargo", "1213"}, {"IniValid", "2016-01"}, {"FimValid", "2016-02"}})}),
               });
}

}  // namespace

std::vector<GridDecl> topGrids() { return {}; }

std::vector<TabDecl> tabs() {
    return {
        tab("EvtTabAmbiente", {grid("ValueListEditor1", {{"Id", "ID1123456780001952017051512000000001"}})},
            {
                tab("IdeEvento", {grid("ValueListEditor2", {{"TpAmb", "2"}, {"ProcEmi", "1"}, {"VerProc", "1.0"}})}),
                tab("IdeEmpregador", {grid("ValueListEditor3", {{"TpInsc", "1"}, {"NrInsc", "12345678"}})}),
                tab("InfoCargo", {}, {inclusao(), alteracao(), exclusao()}),
            }),
    };
}

}  // namespace esocial::editors::tabcargo

// The event tab of Abrevo. Its only inner tab holds the Id grid on top and the groups of the
// event; each environment's data grid sits above the tab of its risk factor. The exclusion grid
// keeps the lower number (ValueListEditor7) although its tab comes last. The event Id and the
// registration numbers are made-up samples.
#include "editors/tables/tabambiente/TabAmbiente.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::tabambiente {

using namespace esocial::decl;

namespace {

TabDecl infoAmbiente() {
    return tab(
        "InfoAmbiente", {},
        {
            tab("Inclusao", {},
                {
                    tab("IdeAmbiente", {grid("ValueListEditor4",
                                             {{"CodAmb", "1"}, {"IniValid", "2016-01"}, {"FimValid", "2016-01"}})}),
                    tab("DadosAmbiente",
                        {grid("ValueListEditor5",
                              {{"DscAmb", "Sala"}, {"LocalAmb", "1"}, {"TpInsc", "1"}, {"NrInsc", "12345678000195"}})},
                        {tab("FatorRisco", {grid("ValueListEditor6", {{"CodFatRis", "12345"}})})}),
                }),
            tab("Alteracao", {},
                {
                    tab("IdeAmbiente",
                        {grid("ValueListEditor8",
                              {{"CodAmb", "111"}, {"IniValid", "30/01/2016"}, {"FimValid", "31/01/2016"}})}),
                    tab("DadosAmbiente",
                        {grid("ValueListEditor9", {{"DscAmb", ""}, {"LocalAmb", ""}, {"TpInsc", ""}, {"NrInsc", ""}})},
                        {tab("FatorRisco", {grid("ValueListEditor10", {{"CodFatRis", ""}})})}),
                    tab("NovaValidade", {grid("ValueListEditor11", {{"IniValid", ""}, {"FimValid", ""}})}),
                }),
            tab("Exclusao", {},
                {
                    tab("IdeAmbiente",
                        {grid("ValueListEditor7", {{"CodAmb", ""}, {"IniValid", ""}, {"FimValid", ""}})}),
                }),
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
                infoAmbiente(),
            }),
    };
}

}  // namespace esocial::editors::tabambiente

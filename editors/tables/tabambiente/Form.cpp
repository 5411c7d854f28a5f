// The event tab of Abrevo. Its only inner tab holds the Id grid on top and the groups of the
// event; each environment's data grid sits above the tab of its risk factor. The exclusion grid
// keeps the lower number (ValueListEditor7) although its tab comes last. The event Id and the
// registration numbers are made-up samples.
#include "editors/tables/tabambiente/TabAmbiente.h"

namespace esocial::editors::tabambiente {

namespace {

TabDecl infoAmbiente() {
    return {"InfoAmbiente",
            {},
            {
                {"Inclusao",
                 {},
                 {
                     {"IdeAmbiente",
                      {{"ValueListEditor4", {{"CodAmb", "1"}, {"IniValid", "2016-01"}, {"FimValid", "2016-01"}}}},
                      {}},
                     {"DadosAmbiente",
                      {{"ValueListEditor5",
                        {{"DscAmb", "Sala"}, {"LocalAmb", "1"}, {"TpInsc", "1"}, {"NrInsc", "12345678000195"}}}},
                      {{"FatorRisco", {{"ValueListEditor6", {{"CodFatRis", "12345"}}}}, {}}}},
                 }},
                {"Alteracao",
                 {},
                 {
                     {"IdeAmbiente",
                      {{"ValueListEditor8",
                        {{"CodAmb", "111"}, {"IniValid", "30/01/2016"}, {"FimValid", "31/01/2016"}}}},
                      {}},
                     {"DadosAmbiente",
                      {{"ValueListEditor9", {{"DscAmb", ""}, {"LocalAmb", ""}, {"TpInsc", ""}, {"NrInsc", ""}}}},
                      {{"FatorRisco", {{"ValueListEditor10", {{"CodFatRis", ""}}}}, {}}}},
                     {"NovaValidade", {{"ValueListEditor11", {{"IniValid", ""}, {"FimValid", ""}}}}, {}},
                 }},
                {"Exclusao",
                 {},
                 {
                     {"IdeAmbiente",
                      {{"ValueListEditor7", {{"CodAmb", ""}, {"IniValid", ""}, {"FimValid", ""}}}},
                      {}},
                 }},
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
             infoAmbiente(),
         }},
    };
}

}  // namespace esocial::editors::tabambiente

// The event tab of Cressol: the Id grid on top, then the event and employer identification and
// the three blocks of the port operator table (inclusion, change, exclusion). The event Id and
// the registration numbers are made-up samples.
#include "editors/tables/taboperport/TabOperPort.h"

namespace esocial::editors::taboperport {

std::vector<GridDecl> topGrids() {
    return {{"ValueListEditor1", {{"Id", "ID1123456780001952017051512000000001"}}}};
}

std::vector<TabDecl> tabs() {
    return {
        {"IdeEvento", {{"ValueListEditor2", {{"TpAmb", "2"}, {"ProcEmi", "1"}, {"VerProc", "1.0"}}}}, {}},
        {"IdeEmpregador", {{"ValueListEditor3", {{"TpInsc", "1"}, {"NrInsc", "12345678"}}}}, {}},
        {"InfoOperPortuario",
         {},
         {
             {"Inclusao",
              {},
              {
                  {"IdeOperPortuario",
                   {{"ValueListEditor4",
                     {{"CnpjOpPortuario", "12345678000195"}, {"IniValid", "2016-02"}, {"FimValid", "2017-02"}}}},
                   {}},
                  {"DadosOperPortuario",
                   {{"ValueListEditor5", {{"AliqRat", "1"}, {"Fap", "12345"}, {"AliqRatAjust", "3426"}}}},
                   {}},
              }},
             {"Alteracao",
              {},
              {
                  {"IdeOperPortuario",
                   {{"ValueListEditor6", {{"CnpjOpPortuario", ""}, {"IniValid", ""}, {"FimValid", ""}}}},
                   {}},
                  {"DadosOperPortuario",
                   {{"ValueListEditor7", {{"AliqRat", ""}, {"Fap", ""}, {"AliqRatAjust", ""}}}},
                   {}},
                  {"NovaValidade", {{"ValueListEditor8", {{"IniValid", ""}, {"FimValid", ""}}}}, {}},
              }},
             {"Exclusao",
              {},
              {
                  {"IdeOperPortuario",
                   {{"ValueListEditor9", {{"CnpjOpPortuario", ""}, {"IniValid", ""}, {"FimValid", ""}}}},
                   {}},
              }},
         }},
    };
}

}  // namespace esocial::editors::taboperport

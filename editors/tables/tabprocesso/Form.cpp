// The event tab of Ulvarre: the Id grid on top, then the event and employer identification and
// the three blocks of the process table. Each process's data grid sits above the tabs of its
// court and its suspension. The event Id and the registration number are made-up samples.
#include "editors/tables/tabprocesso/TabProcesso.h"

namespace esocial::editors::tabprocesso {

namespace {

TabDecl ideProcesso(const char* grid, const char* tpProc, const char* nrProc, const char* ini, const char* fim) {
    return {"IdeProcesso",
            {{grid, {{"TpProc", tpProc}, {"NrProc", nrProc}, {"IniValid", ini}, {"FimValid", fim}}}},
            {}};
}

}  // namespace

std::vector<GridDecl> topGrids() {
    return {{"ValueListEditor1", {{"Id", "ID1123456780001952017051512000000001"}}}};
}

std::vector<TabDecl> tabs() {
    return {
        {"IdeEvento", {{"ValueListEditor2", {{"TpAmb", "2"}, {"ProcEmi", "1"}, {"VerProc", "1.0"}}}}, {}},
        {"IdeEmpregador", {{"ValueListEditor3", {{"TpInsc", "1"}, {"NrInsc", "12345678"}}}}, {}},
        {"InfoProcesso",
         {},
         {
             {"Inclusao",
              {},
              {
                  ideProcesso("ValueListEditor4", "1", "022016", "2016-02", "2016-03"),
                  {"DadosProc",
                   {{"ValueListEditor5", {{"IndAutoria", "1"}, {"IndMatProc", "32"}}}},
                   {
                       {"DadosProcJud",
                        {{"ValueListEditor10", {{"UfVara", "BA"}, {"CodMunic", "23"}, {"IdVara", "14"}}}},
                        {}},
                       {"InfoSusp",
                        {{"ValueListEditor12",
                          {{"CodSusp", "123"}, {"IndSusp", "23"}, {"DtDecisao", "14"}, {"IndDeposito", "45"}}}},
                        {}},
                   }},
              }},
             {"Alteracao",
              {},
              {
                  ideProcesso("ValueListEditor6", "2", "789456123321", "2016-03", "2016-04"),
                  {"DadosProc",
                   {{"ValueListEditor7", {{"IndAutoria", "1"}, {"IndMatProc", "1"}}}},
                   {
                       {"DadosProcJud",
                        {{"ValueListEditor11", {{"UfVara", "BA"}, {"CodMunic", "22"}, {"IdVara", "12"}}}},
                        {}},
                       {"InfoSusp",
                        {{"ValueListEditor13",
                          {{"CodSusp", "123"}, {"IndSusp", "23"}, {"DtDecisao", "14"}, {"IndDeposito", "45"}}}},
                        {}},
                   }},
                  {"NovaValidade", {{"ValueListEditor8", {{"IniValid", "2016-03"}, {"FimValid", "2017-04"}}}}, {}},
              }},
             {"Exclusao", {}, {ideProcesso("ValueListEditor9", "7", "032016", "2017-04", "2017-05")}},
         }},
    };
}

}  // namespace esocial::editors::tabprocesso

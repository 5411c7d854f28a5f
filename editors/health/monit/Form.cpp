// The event tab of Wendaro: the Id grid on top and the nested tabs of name=value grids that
// mirror the groups of the event. Rows hold the values the form starts with: made-up samples of
// an admission certificate with one examination. The "ResultMonit" grid is shown and cleared
// like the others; the event has no element for it.
#include "editors/health/monit/Monit.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::monit {

using namespace esocial::decl;

namespace {

// The tab tree is for display and differs from the element tree: RespMonit sits under MonitBiolog,
// yet its rows are written to aso/exame[]/respMonit. Fields.cpp refers to rows by grid name and
// row name, so a tab can move without touching the paths, while renaming a grid or row means
// changing Fields.cpp too. The grid name also tells apart rows that share a name, such as
// InterprExm in ValueListEditor3 and ValueListEditor4. MonitBiolog has an empty grid list because
// it only groups the tabs below it.
TabDecl asoTab() {
    return tab("Aso", {grid("ValueListEditor2", {{"DtAso", "2017-05-10"}, {"TpAso", "0"}, {"ResAso", "1"}})},
               {
                   tab("Exame", {grid("ValueListEditor3",
                                      {{"DtExm", "2017-05-09"},
                                       {"ProcRealizado", "295"},
                                       {"ObsProc", ""},
                                       {"InterprExm", "1"},
                                       {"OrdExame", "1"},
                                       {"DtIniMonit", "2017-05-09"},
                                       {"DtFimMonit", ""},
                                       {"IndResult", "1"}})}),
                   tab("MonitBiolog", {},
                       {
                           tab("ResultMonit", {grid("ValueListEditor4",
                                                    {{"CodAgntQuim", "01.01.001"},
                                                     {"MatBiolog", "UR"},
                                                     {"CodAnalise", "AC"},
                                                     {"InterprExm", "1"},
                                                     {"OrdExame", "1"},
                                                     {"DtIniMonit", "2017-05-09"},
                                                     {"DtFimMonit", ""},
                                                     {"IndResult", "1"}})}),
                           tab("RespMonit", {grid("ValueListEditor5",
                                                  {{"NisResp", "12345678901"},
                                                   {"NrConsClasse", "123456"},
                                                   {"UfConsClasse", "BA"}})}),
                       }),
                   tab("IdeServSaude",
                       {grid("ValueListEditor8",
                             {{"CodCNES", "1234567"}, {"FrmCtt", "7133334444"}, {"Email", "clinica@exemplo.com.br"}})},
                       {
                           tab("Medico", {grid("ValueListEditor9", {{"NmMed", "Carlos Souza"}})},
                               {
                                   tab("Crm", {grid("ValueListEditor10", {{"NrCRM", "123456"}, {"UfCRM", "BA"}})}),
                               }),
                       }),
               });
}

}  // namespace

// The sample Id is 36 characters long, exactly the maximum that its row in fields() allows, so a
// longer one would not fit. Editor.cpp names this same grid and row as saveGrid and saveRow.
std::vector<GridDecl> topGrids() {
    return {grid("ValueListEditor76", {{"Id", "ID1123456780001952017051512000000001"}})};
}

// The tabs stand in the order of the groups in evtMonit: event, employer, worker, certificate.
// Matricula is a text element in Bindings.cpp, so its sample 012345 is a string whose leading zero
// counts, not the number 12345. NrRecibo starts blank, beside an IndRetif of 1.
std::vector<TabDecl> tabs() {
    return {
        tab("IdEvento", {grid("ValueListEditor6",
                              {{"IndRetif", "1"},
                               {"NrRecibo", ""},
                               {"tpAmb", "2"},
                               {"ProcEmi", "1"},
                               {"VerProc", "1.00"}})}),
        tab("IdeEmpregador", {grid("ValueListEditor7", {{"TpInsc", "1"}, {"NrInsc", "12345678"}})}),
        tab("IdeVinculo", {grid("ValueListEditor1",
                                {{"CpfTrab", "12345678909"}, {"NisTrab", "12345678901"}, {"Matricula", "012345"}})}),
        asoTab(),
    };
}

}  // namespace esocial::editors::monit

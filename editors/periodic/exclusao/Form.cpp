// The event tab of Lendaro: the Id grid on top, then the event and employer identification and
// the excluded event with its worker and payroll period. Numbers are made-up samples. The
// rectification rows of the first tab are shown but never written: the exclusion event has no
// such elements.
#include "editors/periodic/exclusao/Exclusao.h"

namespace esocial::editors::exclusao {

std::vector<GridDecl> topGrids() {
    return {GridDecl{"ValueListEditor76", {{"Id", "ID1123456780001952017051512000000001"}}}};
}

std::vector<TabDecl> tabs() {
    return {
        TabDecl{"IdEvento",
                {GridDecl{"ValueListEditor6",
                          {{"IndRetif", "1"}, {"NrRecibo", ""}, {"TpAmb", "2"}, {"ProcEmi", "1"}, {"VerProc", "1.00"}}}},
                {}},
        TabDecl{"IdeEmpregador", {GridDecl{"ValueListEditor7", {{"TpInsc", "1"}, {"NrInsc", "12345678"}}}}, {}},
        TabDecl{"InfoExclusao",
                {GridDecl{"ValueListEditor1", {{"TpEvento", "S-1200"}, {"NrRecEvt", "1.2.0000000000000000001"}}}},
                {TabDecl{"IdeTrabalhador",
                         {GridDecl{"ValueListEditor2", {{"CpfTrab", "12345678909"}, {"NisTrab", "12345678901"}}}},
                         {}},
                 TabDecl{"IdeFolhaPagto",
                         {GridDecl{"ValueListEditor3", {{"IndApuracao", "1"}, {"PerApur", "2017-05"}}}},
                         {}}}},
    };
}

}  // namespace esocial::editors::exclusao

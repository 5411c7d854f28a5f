// The event tab of Lendaro: the Id grid on top, then the event and employer identification and
// the excluded event with its worker and payroll period. Numbers are made-up samples. The
// rectification rows of the first tab are shown but never written: the exclusion event has no
// such elements.
#include "editors/periodic/exclusao/Exclusao.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::exclusao {

using namespace esocial::decl;

std::vector<GridDecl> topGrids() {
    return {grid("ValueListEditor76", {{"Id", "ID1123456780001952017051512000000001"}})};
}

std::vector<TabDecl> tabs() {
    return {
        tab("IdEvento",
            {grid("ValueListEditor6",
                  {{"IndRetif", "1"}, {"NrRecibo", ""}, {"TpAmb", "2"}, {"ProcEmi", "1"}, {"VerProc", "1.00"}})}),
        tab("IdeEmpregador", {grid("ValueListEditor7", {{"TpInsc", "1"}, {"NrInsc", "12345678"}})}),
        tab("InfoExclusao",
            {grid("ValueListEditor1", {{"TpEvento", "S-1200"}, {"NrRecEvt", "1.2.0000000000000000001"}})},
            {tab("IdeTrabalhador",
                 {grid("ValueListEditor2", {{"CpfTrab", "12345678909"}, {"NisTrab", "12345678901"}})}),
             tab("IdeFolhaPagto", {grid("ValueListEditor3", {{"IndApuracao", "1"}, {"PerApur", "2017-05"}})})}),
    };
}

}  // namespace esocial::editors::exclusao

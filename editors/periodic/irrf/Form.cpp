// The event tab of Morvena: the Id grid on top, then the period, the employer and the tax
// information with its one tax code. Numbers are made-up samples; "NatInfo" and "Observacao"
// are shown for the user's notes and never written.
#include "editors/periodic/irrf/Irrf.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::irrf {

using namespace esocial::decl;

std::vector<GridDecl> topGrids() {
    return {grid("ValueListEditor76", {{"Id", "ID1123456780001952017051512000000001"}})};
}

std::vector<TabDecl> tabs() {
    return {
        tab("IdEvento", {grid("ValueListEditor6", {{"PerApur", "2017-05"}})}),
        tab("IdeEmpregador", {grid("ValueListEditor7", {{"TpInsc", "1"}, {"NrInsc", "12345678"}})}),
        tab("InfoIRRF",
            {grid("ValueListEditor1", {{"NatInfo", "1"},
                                       {"NrRecArqBase", "1.2.0000000000000000001"},
                                       {"IndExistInfo", "1"},
                                       {"Observacao", "Sem observacoes"}})},
            {tab("InfoCRContrib", {grid("ValueListEditor2", {{"TpCR", "056107"}, {"VrCR", "95.20"}})})}),
    };
}

}  // namespace esocial::editors::irrf

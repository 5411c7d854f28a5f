// The event tab of Estrano: one tab for the event (captioned as the form always was) holding
// the Id grid and the nested tabs of name=value grids. Rows hold made-up sample values.
#include "editors/periodic/benprrp/BenPrRP.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::benprrp {

using namespace esocial::decl;

// The Id grid stands on the event's own tab, with the group tabs below it.
std::vector<GridDecl> topGrids() { return {}; }

std::vector<TabDecl> tabs() {
    return {tab("EvtInsApo", {grid("ValueListEditor1", {{"Id", "ID1123456780000002017051512000000001"}})},
                {
                    tab("IdeEvento", {grid("ValueListEditor2",
                                           {{"IndRetif", "1"},
                                            {"NrRecibo", ""},
                                            {"IndApuracao", "1"},
                                            {"PerApur", "2017-05"},
                                            {"TpAmb", "2"},
                                            {"ProcEmi", "1"},
                                            {"VerProc", "1.00"}})}),
                    tab("IdeEmpregador", {grid("ValueListEditor3", {{"TpInsc", "1"}, {"NrInsc", "12345678"}})}),
                    tab("IdeBenef", {grid("ValueListEditor4", {{"CpfBenef", "12345678909"}})}),
                    tab("DmDev",
                        {grid("ValueListEditor5", {{"TpBenef", "1"}, {"NrBenefic", "1234567890"}, {"IdeDmDev", "DM001"}})},
                        {tab("Itens", {grid("ValueListEditor6",
                                            {{"CodRubr", "1000"}, {"IdeTabRubr", "TAB01"}, {"VrRubr", "2500.00"}})})}),
                })};
}

}  // namespace esocial::editors::benprrp

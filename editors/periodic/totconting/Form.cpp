// The event tab of Nelvaro: the Id grid on top, then the event and employer identification
// and the person responsible, whose rows start empty.
#include "editors/periodic/reabreevper/SharedIdeEvento.h"
#include "editors/periodic/totconting/TotConting.h"

namespace esocial::editors::totconting {

std::vector<GridDecl> topGrids() { return reabreevper::idGrid(); }

std::vector<TabDecl> tabs() {
    std::vector<TabDecl> t = reabreevper::identificationTabs("IdeEvento");
    t.push_back(TabDecl{
        "ideRespInf",
        {GridDecl{"ValueListEditor8", {{"NmResp", ""}, {"CpfResp", ""}, {"Telefone", ""}, {"Email", ""}}}},
        {}});
    return t;
}

}  // namespace esocial::editors::totconting

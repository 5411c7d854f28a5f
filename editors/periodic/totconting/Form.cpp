// The event tab of Nelvaro: the Id grid on top, then the event and employer identification
// and the person responsible, whose rows start empty.
#include "editors/periodic/totconting/TotConting.h"

#include "core/bindings/Decl.h"
#include "editors/periodic/reabreevper/SharedIdeEvento.h"

namespace esocial::editors::totconting {

using namespace esocial::decl;

std::vector<GridDecl> topGrids() { return reabreevper::idGrid(); }

std::vector<TabDecl> tabs() {
    std::vector<TabDecl> t = reabreevper::identificationTabs("IdeEvento");
    t.push_back(tab("ideRespInf",
                    {grid("ValueListEditor8", {{"NmResp", ""}, {"CpfResp", ""}, {"Telefone", ""}, {"Email", ""}})}));
    return t;
}

}  // namespace esocial::editors::totconting

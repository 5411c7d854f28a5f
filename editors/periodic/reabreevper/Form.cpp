// The event tab of Pardelo: the Id grid on top, then the event and employer identification.
#include "editors/periodic/reabreevper/ReabreEvPer.h"
#include "editors/periodic/reabreevper/SharedIdeEvento.h"

namespace esocial::editors::reabreevper {

std::vector<GridDecl> topGrids() { return idGrid(); }

std::vector<TabDecl> tabs() { return identificationTabs("IdEvento"); }

}  // namespace esocial::editors::reabreevper

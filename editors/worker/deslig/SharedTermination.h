// Termination pay (`verbasResc` and what hangs below it: establishment or work-site items with
// their pay items, unhealthy-agent exposure, tax-regime flag, multiple employment with the pay
// from other employers) and the non-compete period `quarentena`. Shared by the termination
// events of employees and of workers without an employment bond; each module declares its
// own `dmDev` class, which the `dmDev` items of `verbasResc` are bound to, and takes the
// health-plan and lawsuit classes from the monthly pay set.
#pragma once

#include "core/EditorDef.h"

#include <vector>

namespace esocial::editors::deslig {

// TXMLVerbasResc, TXMLIdeEstabLot, TXMLDetVerbas, TXMLInfoAgNocivo, TXMLInfoSimples,
// TXMLInfoMV, TXMLTRemunOutrasEmpresas, TXMLQuarentena.
const std::vector<TypeDecl>& terminationTypes();

}  // namespace esocial::editors::deslig

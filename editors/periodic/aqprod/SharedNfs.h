// The invoice of rural production (nfs) of the acquisition event (evtAqProd), which the
// sale-of-production event holds unchanged. Its list needs no class: a repeated nfs child
// holds the item class of the module that uses it.
#pragma once

#include "core/EditorDef.h"

#include <vector>

namespace esocial::editors::aqprod {

// TXMLNfs: serie, nrDocto, dtEmisNF, vlrBruto, vrCPDescPR, vrRatDescPR, vrSenarDesc.
const std::vector<TypeDecl>& sharedTypes();

}  // namespace esocial::editors::aqprod

// The issuer of a medical certificate (name, professional council and its number and state),
// as the accident report writes it; the leave event's certificate uses the same group.
#pragma once

#include "core/EditorDef.h"

#include <vector>

namespace esocial::editors::cat {

// TXMLEmitente: nmEmit, ideOC, nrOc, ufOC.
const std::vector<TypeDecl>& emitenteTypes();

}  // namespace esocial::editors::cat

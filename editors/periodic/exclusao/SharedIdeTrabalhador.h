// Worker identification by taxpayer number and social security number, as the exclusion
// event writes it; the accident report uses the same group and lists this set.
#pragma once

#include "core/EditorDef.h"

#include <vector>

namespace esocial::editors::exclusao {

// TXMLIdeTrabalhador: cpfTrab, nisTrab.
const std::vector<TypeDecl>& ideTrabalhadorTypes();

}  // namespace esocial::editors::exclusao

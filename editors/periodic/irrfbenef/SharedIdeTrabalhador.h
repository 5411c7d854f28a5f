// Worker identification by taxpayer number alone, as the withholding-tax totalizer writes it;
// the registration-change event uses the same group and lists this set.
#pragma once

#include "core/EditorDef.h"

#include <vector>

namespace esocial::editors::irrfbenef {

// TXMLIdeTrabalhador: cpfTrab.
const std::vector<TypeDecl>& ideTrabalhadorTypes();

}  // namespace esocial::editors::irrfbenef

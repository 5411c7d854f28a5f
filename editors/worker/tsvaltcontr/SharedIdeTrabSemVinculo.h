// Identification of a worker without an employment bond (`ideTrabSemVinculo`: CPF, NIS and
// category), shared by the contract-change and termination events of such workers.
#pragma once

#include "core/EditorDef.h"

#include <vector>

namespace esocial::editors::tsvaltcontr {

// TXMLIdeTrabSemVinculo.
const std::vector<TypeDecl>& ideTrabSemVinculoTypes();

}  // namespace esocial::editors::tsvaltcontr

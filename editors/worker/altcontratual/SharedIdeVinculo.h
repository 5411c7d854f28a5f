// Identification of a worker and of the employment bond (`ideVinculo`: CPF, NIS and registration
// number), shared by the contract-change, notice, intermittent-call, reinstatement and
// termination events.
#pragma once

#include "core/EditorDef.h"

#include <vector>

namespace esocial::editors::altcontratual {

// TXMLTIdeVinculoNisObrig.
const std::vector<TypeDecl>& ideVinculoTypes();

}  // namespace esocial::editors::altcontratual

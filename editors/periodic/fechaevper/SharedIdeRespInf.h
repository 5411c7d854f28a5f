// The person responsible for the information of the closing event; the contingency totalizer
// carries the same group unchanged and lists this set.
#pragma once

#include "core/EditorDef.h"

#include <vector>

namespace esocial::editors::fechaevper {

// TXMLIdeRespInf: nmResp, cpfResp, telefone, email.
const std::vector<TypeDecl>& ideRespInfTypes();

}  // namespace esocial::editors::fechaevper

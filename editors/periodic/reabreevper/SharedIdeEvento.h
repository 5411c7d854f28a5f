// Event identification of the reopening event: the assessment indicator and period with the
// environment, emission process and version. The closing event and the contingency totalizer
// carry the same group unchanged and list this set.
#pragma once

#include "core/EditorDef.h"

#include <vector>

namespace esocial::editors::reabreevper {

// TXMLIdeEvento: indApuracao, perApur, tpAmb, procEmi, verProc.
const std::vector<TypeDecl>& ideEventoTypes();

}  // namespace esocial::editors::reabreevper

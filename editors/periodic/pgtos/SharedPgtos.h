// Classes of the payments event (evtPgtos) that other event modules hold unchanged: the
// event identification of the monthly payroll events, and the identification of a payment
// to a beneficiary resident abroad with its country and foreign address.
#pragma once

#include "core/EditorDef.h"

#include <vector>

namespace esocial::editors::pgtos {

// TXMLTIdeEveFopagMensal (ideEvento), TXMLTNaoResid (idePgtoExt: idePais, endExt),
// TXMLIdePais and TXMLEndExt.
const std::vector<TypeDecl>& sharedTypes();

}  // namespace esocial::editors::pgtos

// What the two risk events share: the worker identification of employees, interns and
// cooperative members, and the work environment of an ending condition (its code alone).
#pragma once

#include "core/EditorDef.h"
#include "core/bindings/Decl.h"

#include <vector>

namespace esocial::editors::exprisco {

// TXMLTIdeVincEstagCoop (cpfTrab, nisTrab, matricula) and TXMLInfoAmb (codAmb).
const std::vector<TypeDecl>& riskEventTypes();

// The infoAmb items of an ending condition (TXMLInfoAmbList): the repeated child that a
// group declares to hold TXMLInfoAmb items.
inline ChildDecl infoAmbList() { return decl::list("infoAmb", "TXMLInfoAmb"); }

}  // namespace esocial::editors::exprisco

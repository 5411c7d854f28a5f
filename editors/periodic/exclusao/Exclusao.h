// Lendaro, the editor of event S-3000 (evtExclusao): exclusion of an event sent earlier,
// named by its type and receipt, with the worker or the payroll period it concerned.
// Everything here is data for the shared shell.
#pragma once

#include "core/EditorDef.h"

#include <vector>

namespace esocial::editors::exclusao {

// The whole editor: settings, binding module, form and field table.
const EditorDef& editor();

// Its parts.
const BindingModule& module();
std::vector<GridDecl> topGrids();
std::vector<TabDecl> tabs();
std::vector<FieldRow> fields();

}  // namespace esocial::editors::exclusao

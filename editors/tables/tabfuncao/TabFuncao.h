// Delvaro, the editor of event S-1040 (evtTabFuncao): the employer's table of functions and commissioned posts.
// Everything here is data for the shared shell.
#pragma once

#include "core/EditorDef.h"

#include <vector>

namespace esocial::editors::tabfuncao {

// The whole editor: settings, binding module, form and field table.
const EditorDef& editor();

// Its parts.
const BindingModule& module();
std::vector<GridDecl> topGrids();
std::vector<TabDecl> tabs();
std::vector<FieldRow> fields();

}  // namespace esocial::editors::tabfuncao

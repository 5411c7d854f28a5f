// Nelvaro, the editor of event evtTotConting: the contingency totalizer, with the period, the
// employer and the person responsible. Everything here is data for the shared shell.
#pragma once

#include "core/EditorDef.h"

#include <vector>

namespace esocial::editors::totconting {

// The whole editor: settings, binding module, form and field table.
const EditorDef& editor();

// Its parts.
const BindingModule& module();
std::vector<GridDecl> topGrids();
std::vector<TabDecl> tabs();
std::vector<FieldRow> fields();

}  // namespace esocial::editors::totconting

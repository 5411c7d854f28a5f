// Ulvarre, the editor of event S-1070 (evtTabProcesso): the employer's table of administrative
// and judicial processes, one process included, changed or removed per event. Everything here
// is data for the shared shell.
#pragma once

#include "core/EditorDef.h"

#include <vector>

namespace esocial::editors::tabprocesso {

// The whole editor: settings, binding module, form and field table.
const EditorDef& editor();

// Its parts.
const BindingModule& module();
std::vector<GridDecl> topGrids();
std::vector<TabDecl> tabs();
std::vector<FieldRow> fields();

}  // namespace esocial::editors::tabprocesso

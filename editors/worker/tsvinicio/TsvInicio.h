// Ardeno, the editor of event S-2300 (evtTSVInicio): start of work of a worker without an
// employment bond or of a statutory worker. Everything here is data for the shared shell.
#pragma once

#include "core/EditorDef.h"

#include <vector>

namespace esocial::editors::tsvinicio {

// The whole editor: settings, binding module, form and field table.
const EditorDef& editor();

// Its parts.
const BindingModule& module();
std::vector<GridDecl> topGrids();
std::vector<TabDecl> tabs();
std::vector<FieldRow> fields();

}  // namespace esocial::editors::tsvinicio

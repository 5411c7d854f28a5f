// Wendaro, the editor of event S-2220 (evtMonit): monitoring of the worker's health (the occupational
// health certificate, its examinations and the health service).
// Everything here is data for the shared shell.
#pragma once

#include "core/EditorDef.h"

#include <vector>

namespace esocial::editors::monit {

// The whole editor: settings, binding module, form and field table.
const EditorDef& editor();

// Its parts.
const BindingModule& module();
std::vector<GridDecl> topGrids();
std::vector<TabDecl> tabs();
std::vector<FieldRow> fields();

}  // namespace esocial::editors::monit

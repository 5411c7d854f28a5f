// Abrevo, the editor of event S-1060 (evtTabAmbiente): the employer's table of work environments,
// one environment included, changed or removed per event. Everything here is data for the shared
// shell.
#pragma once

#include "core/EditorDef.h"

#include <vector>

namespace esocial::editors::tabambiente {

// The whole editor: settings, binding module, form and field table.
const EditorDef& editor();

// Its parts.
const BindingModule& module();
std::vector<GridDecl> topGrids();
std::vector<TabDecl> tabs();
std::vector<FieldRow> fields();

}  // namespace esocial::editors::tabambiente

// Ostrevo, the editor of event S-2190 (evtAdmPrelim): preliminary registration of a worker's admission (CPF, date of
// birth, date of admission). Everything here is data for the shared shell.
#pragma once

#include "core/EditorDef.h"

#include <vector>

namespace esocial::editors::admprelim {

// The whole editor: settings, binding module, form and field table.
const EditorDef& editor();

// Its parts.
const BindingModule& module();
std::vector<GridDecl> topGrids();
std::vector<TabDecl> tabs();
std::vector<FieldRow> fields();

}  // namespace esocial::editors::admprelim

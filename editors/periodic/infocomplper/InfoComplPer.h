// Hestrel, the editor of event S-1280 (evtInfoComplPer): complementary information to the periodic events. Everything here is data for the
// shared shell.
#pragma once

#include "core/EditorDef.h"

#include <vector>

namespace esocial::editors::infocomplper {

// The whole editor: settings, binding module, form and field table.
const EditorDef& editor();

// Its parts.
const BindingModule& module();
std::vector<GridDecl> topGrids();
std::vector<TabDecl> tabs();
std::vector<FieldRow> fields();

}  // namespace esocial::editors::infocomplper

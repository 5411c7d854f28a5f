// Event identification of the reopening event: the assessment indicator and period with the
// environment, emission process and version. The closing event and the contingency totalizer
// carry the same group unchanged and list this set; their editors also share the Id grid, the
// identification tabs and the first field rows that fill them.
#pragma once

#include "core/EditorDef.h"

#include <string>
#include <vector>

namespace esocial::editors::reabreevper {

// TXMLIdeEvento: indApuracao, perApur, tpAmb, procEmi, verProc.
const std::vector<TypeDecl>& ideEventoTypes();

// The Id grid ValueListEditor76 with its sample Id.
std::vector<GridDecl> idGrid();
// The event identification tab (grid ValueListEditor6) under `caption`, then the employer tab
// (grid ValueListEditor7), with made-up samples.
std::vector<TabDecl> identificationTabs(const std::string& ideEventoCaption);
// Their field rows: the Id attribute, ideEvento and ideEmpregador, cleaned alike in the three
// editors (the program version as text, so its letters stay).
std::vector<FieldRow> identificationFields();

}  // namespace esocial::editors::reabreevper

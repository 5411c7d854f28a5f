// A small editor used by the tests of the binding engine and the shell: a handful of
// fields, an attribute, a repeated group opened twice, integer fields of three kinds and a
// row (ValueListEditor7 "Site") that no field reads.
#pragma once

#include "core/EditorDef.h"

namespace esocial::testeditor {

extern const char* const kNamespace;
const BindingModule& module();
const EditorDef& editor();
// The same editor without the "Abrir" command.
const EditorDef& editorWithoutOpen();

}  // namespace esocial::testeditor

// Every editor of the build, as registered by esocial_add_editor().
#pragma once

#include "core/EditorDef.h"

#include <ostream>
#include <string>
#include <vector>

namespace esocial::testsupport {

struct NamedEditor {
    std::string name;  // the editor's folder name, as registered
    const EditorDef* def;
};

std::vector<NamedEditor> allEditors();

// Test names and messages show the editor's name.
inline void PrintTo(const NamedEditor& e, std::ostream* os) { *os << e.name; }

}  // namespace esocial::testsupport

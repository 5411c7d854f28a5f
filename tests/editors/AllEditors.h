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

// The editors of events (the lot-query tool's message is no event).
inline std::vector<NamedEditor> eventEditors() {
    std::vector<NamedEditor> out;
    for (const NamedEditor& e : allEditors())
        if (e.def->module && e.def->module->ns.find("/schema/evt/") != std::string::npos) out.push_back(e);
    return out;
}

// Test names and messages show the editor's name.
inline void PrintTo(const NamedEditor& e, std::ostream* os) { *os << e.name; }

}  // namespace esocial::testsupport

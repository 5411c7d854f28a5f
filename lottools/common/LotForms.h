// Form pieces the lot tools add to the shell: the panel of command buttons and the names of
// the grids a tab declaration holds. (Pages of grids come from the shell's fillGridPage.)
#pragma once

#include "core/EditorDef.h"
#include "platform/forms/Widgets.h"

#include <QWidget>

#include <vector>

namespace esocial::lottools {

// A bottom panel with bold buttons; returns the panel. Buttons are found by name later.
struct ButtonSpec {
    const char* name;
    const char* caption;
};
QWidget* buttonPanel(QWidget* parent, const std::vector<ButtonSpec>& buttons);

// The names of every grid declared in `tabs`, depth first.
std::vector<std::string> gridNames(const std::vector<TabDecl>& tabs);

}  // namespace esocial::lottools

// Form pieces the lot tools add to the shell: pages of name=value grids built from the same
// tab declarations the editors use, and the panel of command buttons.
#pragma once

#include "core/EditorDef.h"
#include "platform/forms/Widgets.h"

#include <QWidget>

#include <vector>

namespace esocial::lottools {

// Puts `grids` on `page`, then a page control holding `tabs` (recursively).
void fillGridPage(QWidget* page, const std::vector<GridDecl>& grids, const std::vector<TabDecl>& tabs);

// A bottom panel with bold buttons; returns the panel. Buttons are found by name later.
struct ButtonSpec {
    const char* name;
    const char* caption;
};
QWidget* buttonPanel(QWidget* parent, const std::vector<ButtonSpec>& buttons);

// The names of every grid declared in `tabs`, depth first.
std::vector<std::string> gridNames(const std::vector<TabDecl>& tabs);

}  // namespace esocial::lottools

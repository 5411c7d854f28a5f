/*
 * Lays out command buttons in a row and flattens nested tab declarations into a plain list of grid
 * names, which the answer page uses to clear its grids.
 */
#include "lottools/common/LotForms.h"

#include <QHBoxLayout>

namespace esocial::lottools {

namespace {
void collect(const std::vector<TabDecl>& tabs, std::vector<std::string>& out) {
    for (const TabDecl& t : tabs) {
        for (const GridDecl& g : t.grids) out.push_back(g.name);
        collect(t.tabs, out);
    }
}
}  // namespace

QWidget* buttonPanel(QWidget* parent, const std::vector<ButtonSpec>& buttons) {
    auto* panel = new QWidget(parent);
    auto* row = new QHBoxLayout(panel);
    for (const ButtonSpec& b : buttons) row->addWidget(new forms::Button(QLatin1String(b.name), QString::fromUtf8(b.caption), panel));
    // The stretch takes the spare width, so the buttons keep to the left.
    row->addStretch(1);
    return panel;
}

std::vector<std::string> gridNames(const std::vector<TabDecl>& tabs) {
    std::vector<std::string> out;
    collect(tabs, out);
    return out;
}

}  // namespace esocial::lottools

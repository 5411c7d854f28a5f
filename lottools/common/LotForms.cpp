#include "lottools/common/LotForms.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace esocial::lottools {

namespace {
QString u8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

void collect(const std::vector<TabDecl>& tabs, std::vector<std::string>& out) {
    for (const TabDecl& t : tabs) {
        for (const GridDecl& g : t.grids) out.push_back(g.name);
        collect(t.tabs, out);
    }
}
}  // namespace

void fillGridPage(QWidget* page, const std::vector<GridDecl>& grids, const std::vector<TabDecl>& tabs) {
    auto* layout = qobject_cast<QVBoxLayout*>(page->layout());
    if (!layout) {
        layout = new QVBoxLayout(page);
        layout->setContentsMargins(4, 4, 4, 4);
    }
    for (const GridDecl& gd : grids) {
        auto* g = new forms::ValueListEditor(u8(gd.name), page);
        for (const GridRow& r : gd.rows) g->appendRow(u8(r.key), u8(r.value));
        layout->addWidget(g, tabs.empty() ? 1 : 0);
    }
    if (!tabs.empty()) {
        auto* pc = new forms::PageControl(page->objectName() + QStringLiteral("_Pages"), page);
        int n = 0;
        for (const TabDecl& t : tabs) {
            QWidget* p = pc->addPage(QStringLiteral("%1_%2").arg(pc->objectName()).arg(++n), u8(t.caption));
            fillGridPage(p, t.grids, t.tabs);
        }
        layout->addWidget(pc, 1);
    }
}

QWidget* buttonPanel(QWidget* parent, const std::vector<ButtonSpec>& buttons) {
    auto* panel = new QWidget(parent);
    auto* row = new QHBoxLayout(panel);
    for (const ButtonSpec& b : buttons) row->addWidget(new forms::Button(QLatin1String(b.name), QString::fromUtf8(b.caption), panel));
    row->addStretch(1);
    return panel;
}

std::vector<std::string> gridNames(const std::vector<TabDecl>& tabs) {
    std::vector<std::string> out;
    collect(tabs, out);
    return out;
}

}  // namespace esocial::lottools

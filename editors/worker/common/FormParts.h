// Short constructors for the form trees of the worker event editors: a name=value grid with
// its initial rows, and a tab with its grids and its nested tabs.
#pragma once

#include "core/EditorDef.h"

#include <string>
#include <utility>
#include <vector>

namespace esocial::editors::worker {

inline GridDecl grid(std::string name, std::vector<GridRow> rows) { return GridDecl{std::move(name), std::move(rows)}; }

inline TabDecl tab(std::string caption, std::vector<GridDecl> grids, std::vector<TabDecl> inner = {}) {
    return TabDecl{std::move(caption), std::move(grids), std::move(inner)};
}

}  // namespace esocial::editors::worker

// Short constructors for binding declarations, form trees and field-table rows, so that a
// binding module reads like the schema it mirrors (one line per attribute or child, in schema
// order), a form like its tree of tabs and a field table like a table (one line per field).
#pragma once

#include "core/EditorDef.h"

#include <string>
#include <utility>
#include <vector>

namespace esocial::decl {

// A text attribute ("Id", "Algorithm").
inline ChildDecl attr(std::string name) {
    ChildDecl c;
    c.name = std::move(name);
    c.attribute = true;
    return c;
}

// A simple child element; text unless another value kind is given.
inline ChildDecl text(std::string name, ValueKind kind = ValueKind::Text) {
    ChildDecl c;
    c.name = std::move(name);
    c.kind = kind;
    return c;
}
inline ChildDecl shortInt(std::string name) { return text(std::move(name), ValueKind::ShortInt); }
inline ChildDecl integer(std::string name) { return text(std::move(name), ValueKind::Integer); }
inline ChildDecl longWord(std::string name) { return text(std::move(name), ValueKind::LongWord); }
inline ChildDecl int64(std::string name) { return text(std::move(name), ValueKind::Int64); }

// A complex child element bound by class `cls`.
inline ChildDecl node(std::string name, std::string cls) {
    ChildDecl c;
    c.name = std::move(name);
    c.type = std::move(cls);
    return c;
}

// A complex child that is written whenever its parent is, even with nothing in it:
// alwaysWritten(node("localTrabalho", "TXMLLocalTrabalho")).
inline ChildDecl alwaysWritten(ChildDecl c) {
    c.alwaysWritten = true;
    return c;
}

// A repeated complex child: items of class `cls`, reached through the list of the parent.
inline ChildDecl list(std::string name, std::string cls) {
    ChildDecl c = node(std::move(name), std::move(cls));
    c.repeated = true;
    return c;
}

// A repeated child whose items hold only text (string or base64 items).
inline ChildDecl textList(std::string name) {
    ChildDecl c = text(std::move(name));
    c.repeated = true;
    return c;
}

// ---------------------------------------------------------------------------
// Form trees.

// A name=value grid with its initial rows.
inline GridDecl grid(std::string name, std::vector<GridRow> rows) { return GridDecl{std::move(name), std::move(rows)}; }

// A tab: its grids, then its nested tabs.
inline TabDecl tab(std::string caption, std::vector<GridDecl> grids, std::vector<TabDecl> inner = {}) {
    return TabDecl{std::move(caption), std::move(grids), std::move(inner)};
}

// ---------------------------------------------------------------------------
// Field-table rows.

// A field: grid row `key` of `grid`, cleaned by `kind` and `maxLength`, written to `path`
// below the message element with value kind `value`.
inline FieldRow field(std::string grid, std::string key, char kind, int maxLength, std::string path,
                      ValueKind value = ValueKind::Text) {
    FieldRow row;
    row.grid = std::move(grid);
    row.key = std::move(key);
    row.kind = kind;
    row.maxLength = maxLength;
    row.path = std::move(path);
    row.value = value;
    return row;
}

// A field whose element holds a decimal number, read the Brazilian way when typed so.
inline FieldRow decimal(FieldRow row) {
    row.decimal = true;
    return row;
}

// Opens a new item of the repeated element `listPath` ("trabalhador/dependente"); the fields
// after it reach that item as "trabalhador/dependente[]/...".
inline FieldRow addItem(std::string listPath) {
    FieldRow row;
    row.op = FieldRow::AddItem;
    row.path = std::move(listPath);
    return row;
}

}  // namespace esocial::decl

// Short constructors for binding declarations and field-table rows, so that a binding module
// reads like the schema it mirrors (one line per attribute or child, in schema order) and a
// field table like a table (one line per field).
#pragma once

#include "core/EditorDef.h"

#include <string>

namespace esocial::decl {

// A text attribute ("Id", "Algorithm").
inline ChildDecl attr(std::string name) {
    return ChildDecl{std::move(name), true, ValueKind::Text, {}, false};
}

// A simple child element; text unless another value kind is given.
inline ChildDecl text(std::string name, ValueKind kind = ValueKind::Text) {
    return ChildDecl{std::move(name), false, kind, {}, false};
}
inline ChildDecl shortInt(std::string name) { return text(std::move(name), ValueKind::ShortInt); }
inline ChildDecl integer(std::string name) { return text(std::move(name), ValueKind::Integer); }
inline ChildDecl longWord(std::string name) { return text(std::move(name), ValueKind::LongWord); }

// A complex child element bound by class `cls`.
inline ChildDecl node(std::string name, std::string cls) {
    return ChildDecl{std::move(name), false, ValueKind::Text, std::move(cls), false};
}

// A repeated complex child: items of class `cls`, reached through the list of the parent.
inline ChildDecl list(std::string name, std::string cls) {
    return ChildDecl{std::move(name), false, ValueKind::Text, std::move(cls), true};
}

// A repeated child whose items hold only text (string or base64 items).
inline ChildDecl textList(std::string name) {
    return ChildDecl{std::move(name), false, ValueKind::Text, {}, true};
}

// ---------------------------------------------------------------------------
// Field-table rows.

// A field: grid row `key` of `grid`, cleaned by `kind` and `maxLength`, written to `path`
// below the message element with value kind `value`.
inline FieldRow field(std::string grid, std::string key, char kind, int maxLength, std::string path,
                      ValueKind value = ValueKind::Text) {
    return FieldRow{FieldRow::Write, std::move(grid), std::move(key), kind, maxLength, std::move(path), value};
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

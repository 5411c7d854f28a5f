// Shows a saved service answer field by field: a table says which value of the answer goes
// into which grid row.
#pragma once

#include "core/EditorDef.h"
#include "core/binding/Binding.h"

#include <string>
#include <vector>

namespace esocial::lottools {

struct AnswerRow {
    std::string grid;     // grid name
    std::string key;      // row key (found ignoring letter case; added when missing)
    // Path below the message element: element names joined by "/", "#N" for item N of a
    // collection element, "@name" for an attribute as the last segment.
    std::string path;
    ValueKind kind = ValueKind::Text;   // Integer and Byte values are shown as decimal text
};

// Empties every row of the named grids.
void clearGrids(const std::vector<std::string>& grids, const binding::GridLookup& lookup);

// Loads `path` with `module` and fills the rows of `table` in order. A value whose element,
// item or attribute the answer lacks leaves its row empty. Reading adds nothing to the
// document. Throws on a file larger than the transport's answer limit (before reading it), on a
// file that cannot be loaded, on an answer of another message type and on a number that is not
// a whole number of its kind or lies outside its range; rows filled before stay filled.
binding::EsocialDocument readAnswer(const BindingModule& module, const std::string& path,
                                    const std::vector<AnswerRow>& table, const binding::GridLookup& lookup);

// The value of one row, or false when the answer lacks it.
bool answerValue(const binding::Element& message, const AnswerRow& row, std::string& value);

}  // namespace esocial::lottools

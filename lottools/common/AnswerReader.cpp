/*
 * Copies chosen values of a saved service answer into the rows of name=value grids. readAnswer()
 * loads the file into a document and walks the table: answerValue() follows each row's path from
 * the message element, and a value it finds goes to the grid that the caller's lookup returns.
 * Data missing from the answer is skipped quietly, while malformed numbers throw. readAnswer()
 * does not empty old values, so a caller reusing grids runs clearGrids() first.
 */
#include "lottools/common/AnswerReader.h"

#include "platform/forms/Widgets.h"
#include "platform/http/HttpsPost.h"
#include "platform/xml/XmlRuntime.h"

#include <QString>

#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace esocial::lottools {

namespace {

// Empty pieces are dropped, so answerValue() can read the first character of each part:
// "status//cdResposta" gives status and cdResposta. An empty path gives no parts and so selects
// the message element itself.
std::vector<std::string> split(const std::string& path) {
    std::vector<std::string> parts;
    std::stringstream in(path);
    std::string part;
    while (std::getline(in, part, '/'))
        if (!part.empty()) parts.push_back(part);
    return parts;
}

forms::ValueListEditor* grid(const binding::GridLookup& lookup, const std::string& name) {
    forms::ValueListEditor* g = lookup(name);
    if (!g) throw std::runtime_error("grid " + name + " not found");
    return g;
}

std::string shown(ValueKind kind, const std::string& text) {
    if (kind != ValueKind::Integer && kind != ValueKind::Byte && kind != ValueKind::ShortInt &&
        kind != ValueKind::LongWord)
        return text;
    // Throws for empty or malformed numbers and for numbers outside the kind's range.
    return binding::storedText(kind, text);
}

}  // namespace

void clearGrids(const std::vector<std::string>& grids, const binding::GridLookup& lookup) {
    for (const std::string& name : grids) {
        forms::ValueListEditor* g = grid(lookup, name);
        // Only the values are blanked; the rows and their keys stay for the next answer.
        for (int r = 0; r < g->rowCountData(); ++r) g->setValueAt(r, QString());
    }
}

// For "retornoEventos/#0/@Id" this finds retornoEventos, takes its first item and reads the
// attribute Id. When it returns false, value is left untouched.
bool answerValue(const binding::Element& message, const AnswerRow& row, std::string& value) {
    binding::Element at = message;
    const std::vector<std::string> parts = split(row.path);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (at.isNull()) return false;
        const std::string& seg = parts[i];
        const bool last = i + 1 == parts.size();
        if (seg[0] == '#') {
            binding::List items = at.items();
            const int index = std::stoi(seg.substr(1));
            // N counts from 0: with two items, #1 is the last, and #2 stops here because 2 <= 2.
            if (items.count() <= index) return false;
            at = items.item(index);
        } else if (seg[0] == '@') {
            if (!last) throw std::logic_error("attribute in the middle of " + row.path);
            std::optional<std::string> a = at.node().findAttribute(seg.substr(1));
            if (!a) return false;
            value = shown(row.kind, *a);
            return true;
        } else {
            at = at.find(seg);
        }
    }
    if (at.isNull()) return false;
    value = shown(row.kind, at.node().text());
    return true;
}

binding::EsocialDocument readAnswer(const BindingModule& module, const std::string& path,
                                    const std::vector<AnswerRow>& table, const binding::GridLookup& lookup) {
    // No answer the service can give is larger than the transport accepts: a larger file is
    // not an answer, and reading it whole would only tie up the memory and the window.
    std::error_code error;
    // With an error code this call does not throw, and its result means nothing when error is set.
    // A missing file therefore passes the size check and is left to the loader.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size > http::kMaxResponseBytes)
        throw std::runtime_error("O arquivo " + path + " tem " + std::to_string(size) +
                                 " bytes, mais que os " + std::to_string(http::kMaxResponseBytes) +
                                 " bytes (64 MB) de uma resposta do eSocial; ele não foi lido.");
    binding::EsocialDocument doc = binding::LoadEsocialDocument(module, path);
    const binding::Element message = doc.root.find(module.messageTag);
    for (const AnswerRow& row : table) {
        std::string value;
        // The grid is looked up only once a value is found, so a misspelt grid name in the table
        // goes unnoticed until an answer carries that value.
        if (!answerValue(message, row, value)) continue;
        grid(lookup, row.grid)->setValue(QString::fromStdString(row.key), QString::fromStdString(value));
    }
    return doc;
}

}  // namespace esocial::lottools

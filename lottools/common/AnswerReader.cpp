#include "lottools/common/AnswerReader.h"

#include "platform/forms/Widgets.h"
#include "platform/xml/XmlRuntime.h"

#include <QString>

#include <sstream>
#include <stdexcept>

namespace esocial::lottools {

namespace {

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
    // Throws "'x' is not a valid integer value" for empty or malformed numbers.
    const std::int64_t n = xml::parseInteger(text);
    if (kind == ValueKind::Byte && (n < 0 || n > 255))
        throw xml::XmlError("'" + text + "' is not a valid Byte value");
    return std::to_string(n);
}

}  // namespace

void clearGrids(const std::vector<std::string>& grids, const binding::GridLookup& lookup) {
    for (const std::string& name : grids) {
        forms::ValueListEditor* g = grid(lookup, name);
        for (int r = 0; r < g->rowCountData(); ++r) g->setValueAt(r, QString());
    }
}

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
    binding::EsocialDocument doc = binding::LoadEsocialDocument(module, path);
    const binding::Element message = doc.root.find(module.messageTag);
    for (const AnswerRow& row : table) {
        std::string value;
        if (!answerValue(message, row, value)) continue;
        grid(lookup, row.grid)->setValue(QString::fromStdString(row.key), QString::fromStdString(value));
    }
    return doc;
}

}  // namespace esocial::lottools

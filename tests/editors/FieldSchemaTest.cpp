// Every field row of every editor against the official schema of its event: the longest value
// that the schema type of the row's element accepts is written whole, a decimal number typed the
// Brazilian way included, and rows are marked decimal exactly where the schema type is a decimal
// number. The schema's facets are read with libxml2; the editors are run through the builder.
#include "AllEditors.h"
#include "EditorSession.h"
#include "OfficialSchema.h"
#include "core/binding/Binding.h"
#include "platform/forms/Widgets.h"

#include <libxml/xmlregexp.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace esocial {
namespace {

using namespace testsupport;

// The longest text that a regular expression of the schemas' kind matches: digits, word
// characters, classes, literals and groups, each repeated its largest count. `word` stands for
// \w. Empty optional when a part may repeat without bound.
std::optional<std::string> longestMatch(const std::string& re, size_t& i, char word) {
    // The index i is shared with the caller and with nested calls, so each call continues where
    // the last one stopped. A call returns at the closing parenthesis without consuming it, and
    // the caller steps over it.
    std::string best, current;
    bool bounded = true;
    while (i < re.size() && re[i] != ')') {
        if (re[i] == '|') {
            // Alternatives compete by length, and a tie keeps the earlier one: for "\d{3}|\w{5}"
            // the five-character branch wins.
            if (current.size() > best.size()) best = current;
            current.clear();
            ++i;
            continue;
        }
        std::string atom;
        if (re[i] == '(') {
            ++i;
            std::optional<std::string> inner = longestMatch(re, i, word);
            ++i;   // ')'
            // An unbounded group doesn't end the scan at once, because i must still reach the end
            // of the enclosing group. The flag turns the result into an empty optional at the end.
            if (!inner) bounded = false;
            atom = inner.value_or("");
        } else if (re[i] == '[') {
            const size_t close = re.find(']', i);
            // A class is represented by the first character after its bracket, so "[0-9]{4}"
            // yields "0000". Only the length matters here; the test checks the result against the
            // patterns afterwards.
            atom = re.substr(i + 1, 1);
            i = close + 1;
        } else if (re[i] == '\\') {
            const char c = re[i + 1];
            atom = c == 'd' ? "9" : c == 'w' ? std::string(1, word) : std::string(1, c);
            i += 2;
        } else {
            atom = re[i] == '.' ? std::string(1, word) : std::string(1, re[i]);
            ++i;
        }
        // An atom without a quantifier counts once. "{3}" gives 3, "{1,3}" gives its upper count
        // 3, and "{2,}" gives 2 but clears bounded.
        int times = 1;
        if (i < re.size() && re[i] == '{') {
            const size_t close = re.find('}', i);
            const std::string q = re.substr(i + 1, close - i - 1);
            const size_t comma = q.find(',');
            if (comma == std::string::npos) times = std::stoi(q);
            else if (comma + 1 == q.size()) bounded = false, times = std::stoi(q);
            else times = std::stoi(q.substr(comma + 1));
            i = close + 1;
        } else if (i < re.size() && (re[i] == '*' || re[i] == '+' || re[i] == '?')) {
            if (re[i] != '?') bounded = false;
            ++i;
        }
        for (int k = 0; k < times; ++k) current += atom;
    }
    if (current.size() > best.size()) best = current;
    if (!bounded) return std::nullopt;
    return best;
}

bool matches(const std::string& pattern, const std::string& value) {
    // libxml2 matches the whole value, as schema patterns require, and returns 1 only for a match.
    // A pattern that doesn't compile counts as no match, so the row is reported and not passed
    // over.
    xmlRegexpPtr re = xmlRegexpCompile(reinterpret_cast<const xmlChar*>(pattern.c_str()));
    if (!re) return false;
    const bool ok = xmlRegexpExec(re, reinterpret_cast<const xmlChar*>(value.c_str())) == 1;
    xmlRegFreeRegexp(re);
    return ok;
}

// The longest value a simple type accepts, written with digits for a row of kind N or D;
// empty optional when the type sets no bound on the length (xs:ID, a plain xs:integer).
std::optional<std::string> longestValue(const Facets& f, char kind) {
    const char letter = (kind == 'N' || kind == 'n' || kind == 'D' || kind == 'd') ? '9' : 'A';
    // An enumeration is decided first, since only its listed values can be typed, whatever the
    // other facets say.
    if (!f.enumeration.empty()) {
        std::string best;
        for (const std::string& e : f.enumeration)
            if (e.size() > best.size()) best = e;
        return best;
    }
    if (f.builtin == "date") return "2017-05-31";
    if (f.builtin == "gYearMonth") return "2017-05";
    if (f.builtin == "dateTime") return "2017-05-31T23:59:59";
    if (f.builtin == "decimal") {
        if (f.totalDigits < 0) return std::nullopt;
        // totalDigits counts the digits on both sides of the point, so 14 total with 2 fraction
        // digits gives twelve nines, a point and two more. A missing fractionDigits is -1 and is
        // raised to 0, which leaves the point out.
        const int fraction = std::max(f.fractionDigits, 0);
        return std::string(f.totalDigits - fraction, '9') + (fraction ? "." + std::string(fraction, '9') : "");
    }
    std::optional<std::string> value;
    if (!f.patterns.empty()) {
        size_t i = 0;
        // facetsOf collects patterns from the most derived restriction down to its base, so the
        // front one is the most specific. The test then checks the value against every pattern.
        value = longestMatch(f.patterns.front(), i, letter);
    } else if (f.totalDigits > 0) {
        value = std::string(f.totalDigits, '9');
    } else if (f.length >= 0 || f.maxLength >= 0) {
        value = std::string(f.length >= 0 ? f.length : f.maxLength, letter);
    }
    // A pattern can allow more characters than maxLength does, so its longest match is cut to the
    // tighter bound.
    if (value && f.maxLength >= 0 && static_cast<int>(value->size()) > f.maxLength) value->resize(f.maxLength);
    return value;
}

// "9999999999999.99" as a Brazilian would type it: "9.999.999.999.999,99".
std::string brazilian(const std::string& decimal) {
    const size_t point = decimal.find('.');
    const std::string whole = decimal.substr(0, point);
    std::string out;
    for (size_t k = 0; k < whole.size(); ++k) {
        // A dot goes in where the digits still to come are a multiple of three: "1234567" gets one
        // before the 2 and one before the 5. Testing k first keeps "999" from starting with a dot.
        if (k && (whole.size() - k) % 3 == 0) out += '.';
        out += whole[k];
    }
    return point == std::string::npos ? out : out + "," + decimal.substr(point + 1);
}

// The text at a field path of a built document (first item of each list); empty optional when
// nothing is there.
std::optional<std::string> writtenAt(const binding::EsocialDocument& doc, const std::string& messageTag,
                                     const std::string& path) {
    // The walk starts at the message element, so paths are relative to it, as in Schema::resolve.
    // A missing element makes n null, which ends the loop with an empty optional.
    xml::Node n = doc.root.node().findChild(messageTag);
    size_t start = 0;
    while (n) {
        const size_t slash = path.find('/', start);
        std::string seg = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (seg.size() > 2 && seg.compare(seg.size() - 2, 2, "[]") == 0) seg.resize(seg.size() - 2);
        if (slash == std::string::npos) {
            // An attribute is looked up on the element reached so far and is recognised only as
            // the last segment of the path.
            if (seg[0] == '@') return n.findAttribute(seg.substr(1));
            xml::Node leaf = n.findChild(seg);
            return leaf ? std::optional<std::string>(leaf.text()) : std::nullopt;
        }
        n = n.findChild(seg);
        start = slash + 1;
    }
    return std::nullopt;
}

std::string describe(const Facets& f) {
    std::string s = f.builtin;
    if (f.length >= 0) s += " length " + std::to_string(f.length);
    if (f.maxLength >= 0) s += " maxLength " + std::to_string(f.maxLength);
    if (f.totalDigits >= 0) s += " totalDigits " + std::to_string(f.totalDigits);
    if (f.fractionDigits >= 0) s += " fractionDigits " + std::to_string(f.fractionDigits);
    for (const std::string& p : f.patterns) s += " pattern " + p;
    return s;
}

// Qt widgets need a QApplication first, so the suite creates it before any test constructs an
// EditorSession.
class EveryEditorRow : public ::testing::TestWithParam<NamedEditor> {
protected:
    static void SetUpTestSuite() { ensureApplication(); }
};

TEST_P(EveryEditorRow, LongestSchemaValuesAreWrittenWhole) {
    const EditorDef& def = *GetParam().def;
    ASSERT_NE(def.module, nullptr);
    const std::filesystem::path xsd = std::filesystem::path(ESOCIAL_SHARED_XSD) / "events" / (def.module->name + ".xsd");
    // An absent schema skips the test, while one that exists but can't be parsed fails it below.
    if (!std::filesystem::exists(xsd)) GTEST_SKIP() << "official schema not available: " << xsd;
    const Schema schema(xsd.string());
    ASSERT_TRUE(schema.loaded()) << xsd;

    EditorSession session(def);
    // Rows start blank and are blanked again after each typing, so each build has just one row
    // filled in by the test.
    session.setAll(QString());
    const binding::GridLookup grids = [&](const std::string& name) {
        return session.form().grid(QString::fromStdString(name));
    };
    std::vector<std::string> problems;
    for (const FieldRow& row : def.fields) {
        if (row.op != FieldRow::Write) continue;
        const std::string label = row.grid + " \"" + row.key + "\" (" + row.kind + " " + std::to_string(row.maxLength) +
                                  ", " + row.path + ")";
        xmlNodePtr decl = schema.resolve(row.path);
        // Problems are collected and the loop goes on, so one run lists every wrong row of the
        // editor.
        if (!decl) {
            problems.push_back(label + ": the schema has no such element");
            continue;
        }
        const Facets facets = schema.facetsOf(decl);
        const bool decimal = facets.builtin == "decimal";
        if (row.decimal != decimal)
            problems.push_back(label + (decimal ? ": the schema type is a decimal number: mark the row decimal"
                                                : ": marked decimal, but the schema type is " + facets.builtin));
        const std::optional<std::string> longest = longestValue(facets, row.kind);
        if (!longest) continue;   // no bound to check
        bool accepted = true;
        // longestMatch builds a candidate from one pattern and sample characters, so it must be
        // confirmed before the editor is judged by it.
        for (const std::string& p : facets.patterns) accepted = accepted && matches(p, *longest);
        if (!accepted) {
            problems.push_back(label + ": found no longest value for " + describe(facets));
            continue;
        }
        // Both typings of a decimal must produce the same schema form: "1234.56" and "1.234,56"
        // are each expected as "1234.56".
        std::vector<std::string> typings = {*longest};
        if (decimal) typings.push_back(brazilian(*longest));
        forms::ValueListEditor* grid = grids(row.grid);
        ASSERT_NE(grid, nullptr) << label;
        const QString key = QString::fromStdString(row.key);
        for (const std::string& typed : typings) {
            grid->setValue(key, QString::fromStdString(typed));
            // A new document for each typing keeps earlier output from being mistaken for this
            // one's.
            binding::EsocialDocument doc = binding::NewEsocialDocument(*def.module);
            std::optional<std::string> written;
            try {
                binding::buildDocument(def, doc, grids);
                written = writtenAt(doc, def.module->messageTag, row.path);
            } catch (const std::exception& e) {
                // An exception becomes text that differs from the expected value, so it is
                // reported below and the row is still blanked.
                written = std::string("(build failed: ") + e.what() + ")";
            }
            // An empty optional compares unequal to any string, so an element that wasn't written
            // also counts as a problem.
            if (written != *longest)
                problems.push_back(label + ": typed \"" + typed + "\", wrote \"" + written.value_or("(nothing)") +
                                   "\"; the schema takes \"" + *longest + "\" (" + describe(facets) + ")");
            grid->setValue(key, QString());
        }
    }
    std::string all;
    for (const std::string& p : problems) all += "\n  " + p;
    EXPECT_TRUE(problems.empty()) << problems.size() << " rows:" << all;
}

// Each registered editor becomes its own test, named after it; GoogleTest needs these names to be
// unique.
INSTANTIATE_TEST_SUITE_P(Registered, EveryEditorRow, ::testing::ValuesIn(eventEditors()),
                         [](const ::testing::TestParamInfo<NamedEditor>& p) { return p.param.name; });

}  // namespace
}  // namespace esocial

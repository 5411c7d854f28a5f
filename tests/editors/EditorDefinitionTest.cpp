// Checks every editor of the build against its own binding module and form: a path that
// names no element, a value kind that disagrees with the binding, or a grid row that the form
// lacks would otherwise only show up when a user presses "1.Novo".
#include "AllEditors.h"
#include "core/binding/Binding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace esocial {
namespace {

using testsupport::NamedEditor;

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

bool contains(const std::vector<std::string>& keys, const std::string& key) {
    return std::find(keys.begin(), keys.end(), lower(key)) != keys.end();
}

std::vector<std::string> split(const std::string& path) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        auto slash = path.find('/', start);
        parts.push_back(path.substr(start, slash - start));
        if (slash == std::string::npos) return parts;
        start = slash + 1;
    }
}

// The classes of a module by name; a later set replaces a class of the same name, so that a
// module's own variant wins over the shared one.
std::map<std::string, const TypeDecl*> classesOf(const BindingModule& m) {
    std::map<std::string, const TypeDecl*> classes;
    for (const auto* set : m.typeSets)
        for (const auto& t : *set) classes[t.cls] = &t;
    return classes;
}

// Grid name -> its row keys, lower-cased (the grids look rows up ignoring case).
using FormIndex = std::map<std::string, std::vector<std::string>>;

void indexGrids(const std::vector<GridDecl>& grids, FormIndex& form, std::vector<std::string>& dupes) {
    for (const auto& g : grids) {
        if (form.count(g.name)) dupes.push_back(g.name);
        auto& keys = form[g.name];
        for (const auto& r : g.rows) keys.push_back(lower(r.key));
    }
}

void indexTabs(const std::vector<TabDecl>& tabs, FormIndex& form, std::vector<std::string>& dupes) {
    for (const auto& t : tabs) {
        indexGrids(t.grids, form, dupes);
        indexTabs(t.tabs, form, dupes);
    }
}

class EveryEditor : public ::testing::TestWithParam<NamedEditor> {
protected:
    const EditorDef& def() const { return *GetParam().def; }
    FormIndex form(std::vector<std::string>* dupes = nullptr) const {
        FormIndex f;
        std::vector<std::string> d;
        indexGrids(def().topGrids, f, d);
        indexTabs(def().tabs, f, d);
        if (dupes) *dupes = d;
        return f;
    }
};

TEST_P(EveryEditor, ModuleIsComplete) {
    ASSERT_NE(def().module, nullptr);
    const BindingModule& m = *def().module;
    EXPECT_FALSE(m.ns.empty());
    EXPECT_FALSE(m.messageTag.empty());
    auto classes = classesOf(m);
    EXPECT_TRUE(classes.count(m.messageType)) << "message class " << m.messageType << " is not declared";
    if (m.hasSignature) {
        EXPECT_TRUE(classes.count("TXMLSignatureType")) << "events carry Signature";
    }

    for (const auto* set : m.typeSets) {
        std::set<std::string> seen;
        for (const auto& t : *set) {
            EXPECT_TRUE(seen.insert(t.cls).second) << "class declared twice in one set: " << t.cls;
            std::set<std::string> names;
            for (const auto& c : t.children) {
                EXPECT_TRUE(names.insert((c.attribute ? "@" : "") + c.name).second)
                    << t.cls << " declares " << c.name << " twice";
                if (!c.type.empty()) {
                    EXPECT_TRUE(classes.count(c.type)) << t.cls << "/" << c.name << ": no class " << c.type;
                }
                EXPECT_FALSE(c.attribute && (c.repeated || !c.type.empty())) << t.cls << "/@" << c.name;
            }
            if (!t.itemTag.empty()) {
                auto item = std::find_if(t.children.begin(), t.children.end(),
                                         [&](const ChildDecl& c) { return c.name == t.itemTag; });
                EXPECT_TRUE(item != t.children.end() && item->repeated)
                    << t.cls << ": collection item " << t.itemTag << " must be a repeated child";
            }
        }
    }
}

TEST_P(EveryEditor, FormHasUniqueGridsAndKeys) {
    std::vector<std::string> dupes;
    auto f = form(&dupes);
    EXPECT_TRUE(dupes.empty()) << "grid declared twice: " << (dupes.empty() ? "" : dupes.front());
    for (const auto& [grid, keys] : f) {
        std::set<std::string> unique(keys.begin(), keys.end());
        EXPECT_EQ(unique.size(), keys.size()) << grid << " has two rows with the same key";
    }
    const auto& s = def().settings;
    EXPECT_FALSE(s.program.empty());
    EXPECT_FALSE(s.eventTitle.empty());
    EXPECT_FALSE(s.eventTabCaption.empty());
    ASSERT_TRUE(f.count(s.saveGrid)) << "save grid " << s.saveGrid << " is not in the form";
    const auto& keys = f.at(s.saveGrid);
    EXPECT_TRUE(contains(keys, s.saveRow)) << "save row " << s.saveRow << " is not in " << s.saveGrid;
}

// Walks `path` from the message class; returns "" when it names what the row needs, else why not.
std::string resolve(const std::map<std::string, const TypeDecl*>& classes, const std::string& messageType,
                    const FieldRow& row, const std::set<std::string>& openLists) {
    auto cls = classes.find(messageType);
    if (cls == classes.end()) return "no message class";
    auto parts = split(row.path);
    std::string walked;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::string seg = parts[i];
        bool last = i + 1 == parts.size();
        bool item = seg.size() > 2 && seg.compare(seg.size() - 2, 2, "[]") == 0;
        if (item) seg.resize(seg.size() - 2);
        bool attr = !seg.empty() && seg[0] == '@';
        if (attr) seg.erase(0, 1);
        if (seg.empty()) return "empty segment";
        const auto& children = cls->second->children;
        auto c = std::find_if(children.begin(), children.end(),
                              [&](const ChildDecl& d) { return d.name == seg && d.attribute == attr; });
        if (c == children.end()) return cls->first + " has no " + (attr ? "attribute " : "child ") + seg;
        walked += (walked.empty() ? "" : "/") + seg;
        if (last) {
            if (row.op == FieldRow::AddItem) {
                if (!c->repeated || c->type.empty()) return seg + " is not a repeated complex child";
                return "";
            }
            if (item) return "a field cannot end on an item";
            if (!c->type.empty() || c->repeated) return seg + " is not a simple value";
            if (c->kind != row.value)
                return std::string("value kind ") + binding::valueKindName(row.value) + " but the binding has " +
                       binding::valueKindName(c->kind);
            return "";
        }
        if (attr) return "attribute " + seg + " in the middle of the path";
        if (c->type.empty()) return seg + " is simple and has no children";
        if (c->repeated != item)
            return seg + (item ? " is not repeated" : " is repeated: write it as " + seg + "[] after an item is added");
        if (item && !openLists.count(walked)) return "no item of " + walked + " was added before this row";
        auto next = classes.find(c->type);
        if (next == classes.end()) return "no class " + c->type;
        cls = next;
    }
    return "empty path";
}

TEST_P(EveryEditor, FieldTableResolvesThroughBindingsAndForm) {
    ASSERT_NE(def().module, nullptr);
    auto classes = classesOf(*def().module);
    auto f = form();
    std::set<std::string> openLists;
    ASSERT_FALSE(def().fields.empty());
    for (std::size_t i = 0; i < def().fields.size(); ++i) {
        const FieldRow& row = def().fields[i];
        SCOPED_TRACE("field row " + std::to_string(i + 1) + ": " + row.grid + "/" + row.key + " -> " + row.path);
        EXPECT_EQ(resolve(classes, def().module->messageType, row, openLists), "");
        if (row.op == FieldRow::AddItem) {
            // A nested list is named through the items above it ("a[]/b"); the rows below
            // reach its items by the plain path ("a/b"), which is what `resolve` looks up.
            std::string plain = row.path;
            for (std::size_t at; (at = plain.find("[]")) != std::string::npos;) plain.erase(at, 2);
            openLists.insert(plain);
            continue;
        }
        EXPECT_TRUE(row.maxLength == -1 || row.maxLength > 0) << "maximum length " << row.maxLength;
        EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(row.kind))) << "kind '" << row.kind << "'";
        auto grid = f.find(row.grid);
        if (grid == f.end()) {
            ADD_FAILURE() << "grid " << row.grid << " is not in the form";
            continue;
        }
        EXPECT_TRUE(contains(grid->second, row.key)) << "row " << row.key << " is not in " << row.grid;
    }
}

// Position of each element of `path` among the declared children of its parent; empty when
// the path does not resolve or ends on an attribute (attributes do not take part in the order).
std::vector<int> declarationOrder(const std::map<std::string, const TypeDecl*>& classes, const std::string& messageType,
                                  const std::string& path) {
    std::vector<int> order;
    auto cls = classes.find(messageType);
    for (std::string seg : split(path)) {
        if (cls == classes.end() || seg.empty() || seg[0] == '@') return {};
        if (seg.size() > 2 && seg.compare(seg.size() - 2, 2, "[]") == 0) seg.resize(seg.size() - 2);
        const auto& children = cls->second->children;
        auto c = std::find_if(children.begin(), children.end(),
                              [&](const ChildDecl& d) { return d.name == seg && !d.attribute; });
        if (c == children.end()) return {};
        order.push_back(static_cast<int>(c - children.begin()));
        cls = c->type.empty() ? classes.end() : classes.find(c->type);
    }
    return order;
}

// Elements stand in the order in which the table first writes them, so the table must follow
// the order of the declarations (the schema's): otherwise the document breaks the schema.
TEST_P(EveryEditor, FieldTableFollowsTheDeclarationOrder) {
    ASSERT_NE(def().module, nullptr);
    auto classes = classesOf(*def().module);
    std::vector<int> last;
    std::string lastPath;
    for (std::size_t i = 0; i < def().fields.size(); ++i) {
        const FieldRow& row = def().fields[i];
        std::vector<int> here = declarationOrder(classes, def().module->messageType, row.path);
        if (here.empty()) continue;
        if (row.op == FieldRow::AddItem) {
            // A new item starts after everything written so far; its fields start afresh.
            EXPECT_FALSE(here < std::vector<int>(last.begin(), last.begin() + std::min(last.size(), here.size())))
                << "row " << i + 1 << ": item of " << row.path << " added after " << lastPath;
            last = here;
            lastPath = row.path;
            continue;
        }
        EXPECT_FALSE(here < last) << "row " << i + 1 << " writes " << row.path << " after " << lastPath;
        last = here;
        lastPath = row.path;
    }
}

// The engine's own check of the table must agree with the one above.
TEST_P(EveryEditor, EngineAcceptsTheFieldTable) {
    std::string all;
    for (const auto& p : binding::validateFieldTable(def())) all += "\n  " + p;
    EXPECT_TRUE(all.empty()) << all;
    ASSERT_NE(def().module, nullptr);
    EXPECT_TRUE(binding::Module(*def().module).missingTypes().empty());
}

std::vector<NamedEditor> editors() { return testsupport::allEditors(); }

INSTANTIATE_TEST_SUITE_P(Registered, EveryEditor, ::testing::ValuesIn(editors()),
                         [](const ::testing::TestParamInfo<NamedEditor>& p) { return p.param.name; });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EveryEditor);

TEST(EditorRegistry, ProgramNamesAreUnique) {
    std::set<std::string> programs;
    for (const auto& e : testsupport::allEditors())
        EXPECT_TRUE(programs.insert(e.def->settings.program).second) << "two editors build " << e.def->settings.program;
    EXPECT_FALSE(programs.empty()) << "no editor is registered in the build";
}

}  // namespace
}  // namespace esocial

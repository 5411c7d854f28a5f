// Every event editor driven through its commands, from the small data folder that each editor
// keeps in tests/editors/<name>/:
//   initial.xml  what "1.Novo" and "2.Salvar" write from the form's initial values (golden file;
//                ESOCIAL_UPDATE_GOLDEN=1 rewrites it);
//   valid.tsv    "grid<TAB>key<TAB>value" lines set over the initial values, in order ("*<TAB>*<TAB>v"
//                sets every row of every grid to v); the event built from them must satisfy the
//                official schema, and it must survive "Abrir", "1.Novo", "2.Salvar" byte for byte;
//   opened/*.xml event files (optional) that a fresh editor's "Abrir", "1.Novo", "2.Salvar" must
//                give back byte for byte.
#include "AllEditors.h"
#include "EditorSession.h"
#include "core/binding/Binding.h"

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace esocial {
namespace {

namespace fs = std::filesystem;
using namespace testsupport;

fs::path dataFolder(const std::string& editor) { return fs::path(ESOCIAL_TEST_SOURCE_DIR) / editor; }

struct GridValue {
    QString grid, key, value;
    int line;
};

// Reads valid.tsv; a malformed line is a test failure with its line number.
std::vector<GridValue> readValues(const fs::path& file) {
    std::vector<GridValue> out;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const QStringList parts = QString::fromUtf8(line.c_str()).split(QLatin1Char('\t'));
        if (parts.size() != 3) {
            ADD_FAILURE() << file << ":" << n << ": expected grid<TAB>key<TAB>value";
            continue;
        }
        out.push_back({parts[0], parts[1], parts[2], n});
    }
    return out;
}

class EditorData : public ::testing::TestWithParam<NamedEditor> {
protected:
    static void SetUpTestSuite() { ensureApplication(); }
    void SetUp() override {
        folder_ = dataFolder(GetParam().name);
        ASSERT_TRUE(fs::is_directory(folder_)) << "every event editor keeps its data folder " << folder_;
        title_ = QString::fromStdString(GetParam().def->settings.eventTitle);
    }
    fs::path file(const std::string& name) const { return fs::path(dir_.path().toStdString()) / name; }
    const EditorDef& def() const { return *GetParam().def; }

    // A fresh editor with valid.tsv applied, then `adjust`: "1.Novo" and "2.Salvar" into `out`.
    void buildValid(const fs::path& out, const std::function<void(EditorSession&)>& adjust = {}) {
        const fs::path tsv = folder_ / "valid.tsv";
        ASSERT_TRUE(fs::exists(tsv)) << tsv << " is missing";
        EditorSession s(def());
        for (const GridValue& v : readValues(tsv)) {
            if (v.grid == QLatin1String("*") && v.key == QLatin1String("*")) {
                s.setAll(v.value);
                continue;
            }
            forms::ValueListEditor* g = s.form().grid(v.grid);
            ASSERT_TRUE(g) << "valid.tsv:" << v.line << ": no grid " << v.grid.toStdString();
            ASSERT_TRUE(g->hasKey(v.key)) << "valid.tsv:" << v.line << ": grid " << v.grid.toStdString()
                                          << " has no row " << v.key.toStdString();
            g->setValue(v.key, v.value);
        }
        if (adjust) adjust(s);
        s.novo();
        ASSERT_EQ(s.lastMessage(), builtLine(title_));
        s.save(out);
        ASSERT_EQ(s.lastMessage(), savedLine(title_, out));
    }

    fs::path folder_;
    QString title_;
    QTemporaryDir dir_;
};

TEST_P(EditorData, InitialValuesGiveTheGoldenDocument) {
    EditorSession s(def());
    s.novo();
    ASSERT_EQ(s.lastMessage(), builtLine(title_)) << "the form's initial values must build";
    s.save(file("initial.xml"));
    ASSERT_EQ(s.lastMessage(), savedLine(title_, file("initial.xml")));
    expectGolden(readFile(file("initial.xml")), folder_ / "initial.xml");
}

TEST_P(EditorData, ValidValuesSatisfyTheOfficialSchema) {
    const std::string event = def().module->name;
    if (!fs::exists(eventSchema(event))) GTEST_SKIP() << "official schema not available: " << eventSchema(event);
    if (!xmllintAvailable()) GTEST_SKIP() << "xmllint is not installed";
    ASSERT_NO_FATAL_FAILURE(buildValid(file("event.xml")));
    std::ofstream(file("signed.xml"), std::ios::binary) << withSignatureTemplate(readFile(file("event.xml")));
    EXPECT_EQ(schemaProblems(file("signed.xml"), event), "") << readFile(file("event.xml"));
}

// The field paths of the groups that the module declares always written ("a/b[]/c"), below the
// message element.
void alwaysWrittenGroups(const binding::Module& m, const std::string& cls, const std::string& prefix,
                         std::vector<std::string>& out) {
    const TypeDecl* t = m.type(cls);
    if (!t || prefix.size() > 512) return;
    for (const ChildDecl& c : t->children) {
        if (c.type.empty()) continue;
        const std::string path = prefix + c.name + (c.repeated ? "[]" : "");
        if (c.alwaysWritten) out.push_back(path);
        alwaysWrittenGroups(m, c.type, path + "/", out);
    }
}

// Each group that the schema requires but that is valid empty is written, and the event satisfies
// the schema, when every row below it is left empty over the values of valid.tsv.
TEST_P(EditorData, RequiredGroupsAreWrittenWithNothingTypedInThem) {
    const std::string event = def().module->name;
    std::vector<std::string> groups;
    alwaysWrittenGroups(binding::Module::of(*def().module), def().module->messageType, "", groups);
    if (groups.empty()) return;   // the event has no such group
    if (!fs::exists(eventSchema(event))) GTEST_SKIP() << "official schema not available: " << eventSchema(event);
    if (!xmllintAvailable()) GTEST_SKIP() << "xmllint is not installed";
    for (const std::string& group : groups) {
        SCOPED_TRACE(group);
        const fs::path saved = file("empty-group-" + std::to_string(&group - groups.data()) + ".xml");
        ASSERT_NO_FATAL_FAILURE(buildValid(saved, [&](EditorSession& s) {
            for (const FieldRow& row : def().fields)
                if (row.op == FieldRow::Write && row.path.compare(0, group.size() + 1, group + "/") == 0)
                    s.set(row.grid.c_str(), row.key.c_str(), "");
        }));
        const std::string xml = readFile(saved);
        // Below a parent that the event holds (the first item of each list), the group is there, empty.
        xml::Document doc = xml::Document::loadFile(saved.string());
        xml::Node n = doc.documentElement().findChild(def().module->messageTag);
        std::string rest = group;
        for (size_t slash; n && (slash = rest.find('/')) != std::string::npos; rest.erase(0, slash + 1)) {
            std::string seg = rest.substr(0, slash);
            if (seg.size() > 2 && seg.compare(seg.size() - 2, 2, "[]") == 0) seg.resize(seg.size() - 2);
            n = n.findChild(seg);
        }
        if (n) {
            xml::Node written = n.findChild(rest);
            EXPECT_TRUE(written && written.childNodeCount() == 0) << xml;
        }
        std::ofstream(file("signed.xml"), std::ios::binary) << withSignatureTemplate(xml);
        EXPECT_EQ(schemaProblems(file("signed.xml"), event), "") << xml;
    }
}

// A freshly started editor (its sample values shown) opens `file`, builds and saves: the saved
// document is the opened one, byte for byte, and the log holds the three success lines only.
void expectOpenBuildSaveKeeps(const EditorDef& def, const fs::path& file, const fs::path& again) {
    const QString title = QString::fromStdString(def.settings.eventTitle);
    EditorSession s(def);
    s.open(file);
    EXPECT_EQ(s.lastMessage(), openedLine(title));
    s.novo();
    s.save(again);
    EXPECT_EQ(s.messages(), (std::vector<QString>{openedLine(title), builtLine(title), savedLine(title, again)}));
    EXPECT_EQ(readFile(again), readFile(file));
}

// Save, a freshly started editor opens the file, builds and saves again: the same bytes, from the
// initial values and from valid.tsv, whose file leaves out groups that the form's samples fill.
TEST_P(EditorData, SaveOpenBuildSaveGivesTheSameFile) {
    if (!def().settings.openEnabled) {
        EditorSession s(def());
        EXPECT_FALSE(s.form().button(QStringLiteral("Button12"))->isEnabled()) << "\"Abrir\" stays disabled";
        GTEST_SKIP() << "\"Abrir\" is disabled in this editor";
    }
    for (const bool fromValid : {false, true}) {
        SCOPED_TRACE(fromValid ? "from valid.tsv" : "from the initial values");
        const fs::path first = file(fromValid ? "valid-1.xml" : "initial-1.xml");
        const fs::path again = file(fromValid ? "valid-2.xml" : "initial-2.xml");
        if (fromValid) {
            ASSERT_NO_FATAL_FAILURE(buildValid(first));
        } else {
            EditorSession s(def());
            s.novo();
            s.save(first);
            ASSERT_EQ(s.lastMessage(), savedLine(title_, first));
        }
        expectOpenBuildSaveKeeps(def(), first, again);
    }
}

// Event files that another program could have written, kept in the editor's data folder under
// opened/: each comes back whole through a fresh editor's "Abrir", "1.Novo", "2.Salvar".
TEST_P(EditorData, OpenedFilesComeBackWhole) {
    const fs::path opened = folder_ / "opened";
    if (!fs::is_directory(opened)) return;
    if (!def().settings.openEnabled) GTEST_SKIP() << "\"Abrir\" is disabled in this editor";
    const std::string event = def().module->name;
    const bool checkSchema = fs::exists(eventSchema(event)) && xmllintAvailable();
    int n = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(opened)) {
        if (e.path().extension() != ".xml") continue;
        SCOPED_TRACE(e.path().string());
        ++n;
        if (checkSchema) {
            const fs::path signedFile = file("opened-signed-" + std::to_string(n) + ".xml");
            std::ofstream(signedFile, std::ios::binary) << withSignatureTemplate(readFile(e.path()));
            EXPECT_EQ(schemaProblems(signedFile, event), "") << "the file must be a valid event";
        }
        expectOpenBuildSaveKeeps(def(), e.path(), file("opened-" + std::to_string(n) + ".xml"));
    }
}

INSTANTIATE_TEST_SUITE_P(Registered, EditorData, ::testing::ValuesIn(eventEditors()),
                         [](const auto& p) { return p.param.name; });

}  // namespace
}  // namespace esocial

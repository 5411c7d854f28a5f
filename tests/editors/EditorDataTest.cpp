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

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace esocial {
namespace {

namespace fs = std::filesystem;
using namespace testsupport;

bool isEventEditor(const EditorDef& def) {
    return def.module && def.module->ns.find("/schema/evt/") != std::string::npos;
}

std::vector<NamedEditor> eventEditors() {
    std::vector<NamedEditor> out;
    for (const NamedEditor& e : allEditors())
        if (isEventEditor(*e.def)) out.push_back(e);
    return out;
}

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

    // A fresh editor with valid.tsv applied: "1.Novo" and "2.Salvar" into `out`.
    void buildValid(const fs::path& out) {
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

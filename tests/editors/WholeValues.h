// A value typed into one grid row must reach the built and saved event document unchanged: the
// check that editor tests share for codes, amounts and dates whose rows once kept too little.
#pragma once

#include "tests/editors/EditorSession.h"

#include <QTemporaryDir>

#include <filesystem>
#include <span>
#include <string>

namespace esocial::testsupport {

struct WholeValue {
    const char* what;
    const EditorDef& (*editor)();
    const char* grid;
    const char* key;
    const char* value;
    const char* element;  // written as <element>value</element>
};

// A fresh editor with the one row set: "1.Novo", "2.Salvar" into `out`, and the saved file holds
// the element with the whole value.
inline void expectWrittenWhole(const WholeValue& c, const std::filesystem::path& out) {
    SCOPED_TRACE(c.what);
    const EditorDef& def = c.editor();
    EditorSession s(def);
    s.set(c.grid, c.key, c.value);
    s.novo();
    const QString title = QString::fromStdString(def.settings.eventTitle);
    ASSERT_EQ(s.lastMessage(), builtLine(title));
    s.save(out);
    ASSERT_EQ(s.lastMessage(), savedLine(title, out));
    const std::string xml = readFile(out);
    EXPECT_NE(xml.find(std::string("<") + c.element + ">" + c.value + "</" + c.element + ">"), std::string::npos)
        << xml;
}

// Every case in turn, each into its own file of a fresh temporary folder.
inline void expectAllWrittenWhole(std::span<const WholeValue> cases) {
    ensureApplication();
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const std::filesystem::path folder = out.path().toStdString();
    int n = 0;
    for (const WholeValue& c : cases) expectWrittenWhole(c, folder / ("event" + std::to_string(++n) + ".xml"));
}

}  // namespace esocial::testsupport

// Small helpers shared by the lot tool tests: files in a temporary folder, the application
// object, xmllint against the official schemas.
#pragma once

#include "platform/forms/Widgets.h"
#include "tests/support/ShellRun.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace lottest {

inline void app() {
    static int argc = 1;
    static char name[] = "lottools_test";
    static char* argv[] = {name, nullptr};
    static QApplication* a = new QApplication(argc, argv);
    (void)a;
}

// Every key of the grid is shown whole in its column.
inline void expectKeysShownWhole(const esocial::forms::ValueListEditor* grid, const std::string& name) {
    ASSERT_NE(grid, nullptr) << name;
    for (int row = 0; row < grid->rowCount(); ++row) {
        const int needed = grid->sizeHintForIndex(grid->model()->index(row, 0)).width();
        EXPECT_GE(grid->columnWidth(0), needed) << name << " " << grid->keyAt(row).toStdString();
        EXPECT_GT(grid->columnWidth(0), grid->fontMetrics().horizontalAdvance(grid->keyAt(row)))
            << name << " " << grid->keyAt(row).toStdString();
    }
}

inline void writeFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A small event document with the given Id.
inline std::string eventXml(const std::string& id, const std::string& eol = "\n") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + eol +
           "<eSocial xmlns=\"http://www.esocial.gov.br/schema/evt/evtTSVTermino/v02_04_01\">" + eol +
           "<evtTSVTermino Id=\"" + id + "\"><ideEvento><indRetif>1</indRetif></ideEvento></evtTSVTermino>" + eol +
           "</eSocial>" + eol;
}

inline std::string schemaPath(const std::string& relative) {
    return std::string(ESOCIAL_SHARED_XSD) + "/" + relative;
}

// True when xmllint validates `file` against `schema` (under the shared schemas folder).
inline bool validates(const std::filesystem::path& file, const std::string& schema, std::string* output = nullptr) {
    const esocial::testsupport::ShellResult r = esocial::testsupport::RunShell(
        "xmllint --noout --nonet --schema '" + schemaPath(schema) + "' '" + file.string() + "'");
    if (output) *output = r.output;
    return r.status == 0;
}

#define SKIP_WITHOUT_SCHEMAS()                                                                 \
    if (!std::filesystem::exists(lottest::schemaPath("lot")))                                  \
    GTEST_SKIP() << "official schemas not found at " << ESOCIAL_SHARED_XSD << "; skipping"

}  // namespace lottest

// One editor window driven as a user drives it, with every dialog answered from a script, and
// the checks that editor tests share: golden files, the official schema (xmllint) with a
// signature of the right shape inserted.
#pragma once

#include "core/EditorDef.h"
#include "core/shell/Shell.h"
#include "platform/forms/Dialogs.h"
#include "tests/support/SignatureTemplate.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace esocial::testsupport {

inline void ensureApplication() {
    static int argc = 1;
    static char name[] = "editor_test";
    static char* argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
}

inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Compares with a golden file; ESOCIAL_UPDATE_GOLDEN=1 rewrites the golden file instead.
inline void expectGolden(const std::string& actual, const std::filesystem::path& golden) {
    if (std::getenv("ESOCIAL_UPDATE_GOLDEN")) {
        std::ofstream(golden, std::ios::binary) << actual;
        return;
    }
    ASSERT_TRUE(std::filesystem::exists(golden)) << golden << " is missing (ESOCIAL_UPDATE_GOLDEN=1 writes it)";
    EXPECT_EQ(actual, readFile(golden)) << "differs from " << golden;
}

class EditorSession {
public:
    explicit EditorSession(const EditorDef& def) : scope_(dialogs_), form_(def) {}

    forms::ValueListEditor& grid(const QString& name) {
        forms::ValueListEditor* g = form_.grid(name);
        if (!g) throw std::runtime_error("no grid " + name.toStdString());
        return *g;
    }
    void set(const QString& g, const QString& key, const QString& value) { grid(g).setValue(key, value); }
    QString get(const QString& g, const QString& key) { return grid(g).value(key); }
    void set(const char* g, const char* key, const char* value) {
        set(QString::fromUtf8(g), QString::fromUtf8(key), QString::fromUtf8(value));
    }
    QString get(const char* g, const char* key) { return get(QString::fromUtf8(g), QString::fromUtf8(key)); }
    // Every data row of every grid.
    void setAll(const QString& value) {
        for (auto* g : form_.grids())
            for (int r = 0; r < g->rowCountData(); ++r) g->setValueAt(r, value);
    }

    void novo() { form_.Button10Click(); }
    void clear() { form_.Button5Click(); }
    void save(const std::filesystem::path& p) {
        dialogs_.saveAs(QString::fromStdString(p.string()));
        form_.Button2Click();
    }
    void open(const std::filesystem::path& p) {
        dialogs_.open(QString::fromStdString(p.string()));
        form_.Button12Click();
    }

    // The log lines without their date-time, which must read "dd/MM/yyyy HH:mm:ss".
    std::vector<QString> messages() const {
        static const QRegularExpression stamp(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d"));
        std::vector<QString> out;
        for (const QString& line : form_.logLines()) {
            auto m = stamp.match(line);
            EXPECT_TRUE(m.hasMatch()) << line.toStdString();
            out.push_back(line.mid(m.capturedLength()));
        }
        return out;
    }
    QString lastMessage() const {
        auto m = messages();
        return m.empty() ? QString() : m.back();
    }

    forms::ScriptedDialogs& dialogs() { return dialogs_; }
    shell::TForm1& form() { return form_; }

private:
    forms::ScriptedDialogs dialogs_;
    forms::ScopedDialogProvider scope_;
    shell::TForm1 form_;
};

// The log lines of the commands, for an editor's title.
inline QString builtLine(const QString& title) {
    return QStringLiteral(" - ") + title +
           QStringLiteral(" gerada com Sucesso! Clique em \"Salvar\" para gerar o arquivo XML referente a ") + title +
           QStringLiteral(" criada");
}
inline QString buildFailedLine(const QString& title) { return QStringLiteral(" - Erro ao tentar gerar ") + title + QStringLiteral("!"); }
inline QString savedLine(const QString& title, const std::filesystem::path& p) {
    return QStringLiteral(" - Arquivo de ") + title + QStringLiteral("(") + QString::fromStdString(p.string()) +
           QStringLiteral(") salvo com sucesso!");
}
inline QString openedLine(const QString& title) {
    return QStringLiteral(" - Arquivo de ") + title + QStringLiteral(" carregado com sucesso!");
}

// The schema requires the signature that the signing library adds later; a signature of the
// right shape stands in for it, so the check is about the event the editor wrote.
inline std::string withSignatureTemplate(std::string xml) {
    auto end = xml.rfind("</eSocial>");
    if (end != std::string::npos) xml.insert(end, kSignatureTemplate);
    return xml;
}

inline bool xmllintAvailable() {
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--version")});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

inline std::filesystem::path eventSchema(const std::string& event) {
    return std::filesystem::path(ESOCIAL_SHARED_XSD) / "events" / (event + ".xsd");
}

// xmllint's verdict on `file` against an event's official schema; empty when valid.
inline std::string schemaProblems(const std::filesystem::path& file, const std::string& event) {
    QProcess p;
    p.start(QStringLiteral("xmllint"),
            {QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("--schema"),
             QString::fromStdString(eventSchema(event).string()), QString::fromStdString(file.string())});
    if (!p.waitForFinished(60000)) return "xmllint did not finish";
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return "";
    return p.readAllStandardError().toStdString();
}

}  // namespace esocial::testsupport

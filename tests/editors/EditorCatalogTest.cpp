// The catalogue of the event editors: forty event types, each with exactly one editor program.
// The editors registered in the build, the programs in its bin folder and the official event
// schemas must all agree with the list below, so an editor that is missing, named wrongly or
// registered twice shows up here rather than in a user's hands.
#include "AllEditors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace esocial {
namespace {

namespace fs = std::filesystem;

struct CatalogEntry {
    const char* event;    // event element, the name of its official schema and of the module
    const char* folder;   // editors/<family>/<folder>/, registered under this name
    const char* program;  // the editor program
};

// Every event type the toolkit edits, grouped as the editor folders are.
const std::vector<CatalogEntry>& catalog() {
    static const std::vector<CatalogEntry> entries = {
        // Employer registration and tables (S-1000 to S-1080).
        {"evtInfoEmpregador", "infoempregador", "galvere"},
        {"evtTabRubrica", "tabrubrica", "marvado"},
        {"evtTabLotacao", "tablotacao", "quintaro"},
        {"evtTabCargo", "tabcargo", "yormand"},
        {"evtTabFuncao", "tabfuncao", "delvaro"},
        {"evtTabHorTur", "tabhortur", "xelvira"},
        {"evtTabAmbiente", "tabambiente", "abrevo"},
        {"evtTabProcesso", "tabprocesso", "ulvarre"},
        {"evtTabOperPort", "taboperport", "cressol"},
        // Periodic, reopening and closing, exclusion and totalizers.
        {"evtRmnRPPS", "rmnrpps", "istrano"},
        {"evtBenPrRP", "benprrp", "estrano"},
        {"evtPgtos", "pgtos", "elvato"},
        {"evtAqProd", "aqprod", "salvenor"},
        {"evtComProd", "comprod", "tornivo"},
        {"evtContratAvNP", "contratavnp", "gostavo"},
        {"evtInfoComplPer", "infocomplper", "hestrel"},
        {"evtReabreEvPer", "reabreevper", "pardelo"},
        {"evtFechaEvPer", "fechaevper", "ilvaro"},
        {"evtContrSindPatr", "contrsindpatr", "korvale"},
        {"evtTotConting", "totconting", "nelvaro"},
        {"evtExclusao", "exclusao", "lendaro"},
        {"evtBasesTrab", "basestrab", "varnelo"},
        {"evtIrrfBenef", "irrfbenef", "zandrel"},
        {"evtIrrf", "irrf", "morvena"},
        // Worker registration, contract and termination (S-2190 to S-2399).
        {"evtAdmPrelim", "admprelim", "ostrevo"},
        {"evtAltCadastral", "altcadastral", "fornal"},
        {"evtAltContratual", "altcontratual", "harnol"},
        {"evtAvPrevio", "avprevio", "fendrel"},
        {"evtConvInterm", "convinterm", "bortane"},
        {"evtReintegr", "reintegr", "jastren"},
        {"evtDeslig", "deslig", "dunmere"},
        {"evtTSVInicio", "tsvinicio", "ardeno"},
        {"evtTSVAltContr", "tsvaltcontr", "pelvara"},
        {"evtTSVTermino", "tsvtermino", "kelmoro"},
        // Accident, health, leave, risk and benefit.
        {"evtCAT", "cat", "lustreno"},
        {"evtMonit", "monit", "wendaro"},
        {"evtAfastTemp", "afasttemp", "orbeno"},
        {"evtExpRisco", "exprisco", "jorvane"},
        {"evtInsApo", "insapo", "rostavel"},
        {"evtCdBenPrRP", "cdbenprrp", "nestoval"},
    };
    return entries;
}

// Event schemas of the official set that the toolkit has no editor for.
const std::set<std::string>& eventsWithoutEditor() {
    static const std::set<std::string> events = {"evtTabEstab", "evtTabCarreira", "evtRemun", "evtCS", "evtAdmissao"};
    return events;
}

bool isEventEditor(const EditorDef& def) {
    return def.module && def.module->ns.find("/schema/evt/") != std::string::npos;
}

TEST(EditorCatalog, ListsFortyDistinctEvents) {
    std::set<std::string> events, folders, programs;
    for (const CatalogEntry& e : catalog()) {
        EXPECT_TRUE(events.insert(e.event).second) << e.event << " listed twice";
        EXPECT_TRUE(folders.insert(e.folder).second) << e.folder << " listed twice";
        EXPECT_TRUE(programs.insert(e.program).second) << e.program << " listed twice";
        EXPECT_EQ(eventsWithoutEditor().count(e.event), 0u) << e.event;
    }
    EXPECT_EQ(catalog().size(), 40u);
}

TEST(EditorCatalog, EveryEventHasExactlyOneRegisteredEditor) {
    std::map<std::string, std::vector<const testsupport::NamedEditor*>> byEvent;
    const std::vector<testsupport::NamedEditor> editors = testsupport::allEditors();
    for (const auto& e : editors)
        if (isEventEditor(*e.def)) byEvent[e.def->module->name].push_back(&e);

    std::set<std::string> listed;
    for (const CatalogEntry& c : catalog()) {
        listed.insert(c.event);
        auto it = byEvent.find(c.event);
        if (it == byEvent.end()) {
            ADD_FAILURE() << c.event << ": no editor registered (expected " << c.folder << ", program " << c.program
                          << ")";
            continue;
        }
        ASSERT_EQ(it->second.size(), 1u) << c.event << " has more than one editor";
        const testsupport::NamedEditor& e = *it->second.front();
        EXPECT_EQ(e.name, c.folder) << c.event;
        EXPECT_EQ(e.def->settings.program, c.program) << c.event;
        EXPECT_EQ(e.def->module->messageTag, c.event);
    }
    for (const auto& [event, list] : byEvent)
        EXPECT_TRUE(listed.count(event)) << list.front()->name << " edits " << event << ", which the catalogue lacks";
}

TEST(EditorCatalog, BuildHoldsEveryEditorProgram) {
    const fs::path bin(ESOCIAL_BIN_DIR);
    ASSERT_TRUE(fs::is_directory(bin)) << bin;
    int built = 0;
    for (const CatalogEntry& c : catalog()) {
        const fs::path program = bin / c.program;
        const bool runnable = fs::is_regular_file(program) &&
                              (fs::status(program).permissions() & fs::perms::owner_exec) != fs::perms::none;
        EXPECT_TRUE(runnable) << program << " (" << c.event << ") is not built";
        built += runnable;
    }
    EXPECT_EQ(built, 40);
}

TEST(EditorCatalog, MatchesTheOfficialEventSchemas) {
    const fs::path events = fs::path(ESOCIAL_SHARED_XSD) / "events";
    if (!fs::is_directory(events)) GTEST_SKIP() << "official schemas not available: " << events;
    std::set<std::string> schemas;
    for (const auto& f : fs::directory_iterator(events)) {
        const std::string stem = f.path().stem().string();
        if (f.path().extension() == ".xsd" && stem.rfind("evt", 0) == 0) schemas.insert(stem);
    }
    std::set<std::string> withEditor;
    for (const CatalogEntry& c : catalog()) {
        EXPECT_TRUE(schemas.count(c.event)) << c.event << " has no official schema";
        withEditor.insert(c.event);
    }
    for (const std::string& s : schemas)
        EXPECT_TRUE(withEditor.count(s) || eventsWithoutEditor().count(s)) << s << ": an official event with no editor";
    for (const std::string& s : eventsWithoutEditor()) EXPECT_TRUE(schemas.count(s)) << s;
}

}  // namespace
}  // namespace esocial

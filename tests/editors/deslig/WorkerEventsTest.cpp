// Values that must reach the worker event documents whole, and the termination event's key
// information class, which replaces the one of the signature set.
#include "core/binding/Binding.h"
#include "editors/worker/admprelim/AdmPrelim.h"
#include "editors/worker/altcontratual/AltContratual.h"
#include "editors/worker/avprevio/AvPrevio.h"
#include "editors/worker/convinterm/ConvInterm.h"
#include "editors/worker/deslig/Deslig.h"
#include "editors/worker/reintegr/Reintegr.h"
#include "editors/worker/tsvaltcontr/TsvAltContr.h"
#include "editors/worker/tsvtermino/TsvTermino.h"
#include "tests/editors/EditorSession.h"
#include "tests/editors/WholeValues.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace esocial {
namespace {

namespace fs = std::filesystem;
using testsupport::EditorSession;
using testsupport::WholeValue;

// Types long or awkward values into worker-event editors and looks for them in the saved files,
// then checks how the termination editor treats a signature it did not write. The table of values
// feeds the shared whole-value check, which runs each row through a new editor session: set,
// build, save, search. The second test first reads the module's declarations, then opens a
// hand-written signed document and saves it without building. The fixture prepares the Qt
// application once for the suite and gives each test its own folder.
class WorkerEvents : public ::testing::Test {
protected:
    // Qt needs its application object before the first widget exists, so this runs ahead of the
    // first test of the suite and not inside a session.
    static void SetUpTestSuite() { testsupport::ensureApplication(); }
    fs::path file(const std::string& name) const { return fs::path(dir_.path().toStdString()) / name; }
    // googletest makes a new fixture object for each test, so the folder is fresh each time and is
    // removed with its contents when the test ends.
    QTemporaryDir dir_;
};

// Each value is longer or larger than the older layout allowed, or holds letters or a decimal
// point that its cleaning once dropped or cut, and must be written unchanged.
const WholeValue kWhole[] = {
    {"working-hours code of an intermittent call", &editors::convinterm::editor, "ValueListEditor5", "CodHorContrat",
     "NOTURNO-ESCALA-12X36", "codHorContrat"},
    {"description of the working day", &editors::convinterm::editor, "ValueListEditor5", "DscJornada",
     "Jornada semanal de quarenta horas", "dscJornada"},
    {"working-hours code of a contract change", &editors::altcontratual::editor, "ValueListEditor13", "CodHorContrat",
     "HOR01-NOITE", "codHorContrat"},
    {"career code of a contract change", &editors::altcontratual::editor, "ValueListEditor5", "CodCarreira", "A12",
     "codCarreira"},
    {"supervisor of an intern", &editors::tsvaltcontr::editor, "ValueListEditor11", "NmSuperv",
     "Maria Aparecida dos Santos Oliveira Pereira da Costa Rodrigues Lima", "nmSuperv"},
    {"suspension code of a termination", &editors::deslig::editor, "ValueListEditor13", "CodSusp", "12345678901234",
     "codSusp"},
    {"suspension code of a termination without a bond", &editors::tsvtermino::editor, "ValueListEditor11", "CodSusp",
     "98765432109876", "codSusp"},
    {"program version of a preliminary admission", &editors::admprelim::editor, "ValueListEditor6", "VerProc",
     "v2.4.01", "verProc"},
    {"program version of a notice", &editors::avprevio::editor, "ValueListEditor6", "VerProc", "v2.4.01", "verProc"},
    {"program version of an intermittent call", &editors::convinterm::editor, "ValueListEditor2", "VerProc",
     "v2.4.01", "verProc"},
    {"program version of a reinstatement", &editors::reintegr::editor, "ValueListEditor6", "VerProc", "v2.4.01",
     "verProc"},
    {"program version of a termination without a bond", &editors::tsvtermino::editor, "ValueListEditor2", "VerProc",
     "v2.4.01", "verProc"},
    {"agreement type of an earlier period", &editors::deslig::editor, "ValueListEditor19", "TpAcConv", "A",
     "tpAcConv"},
    {"weekly hours of a contract change", &editors::altcontratual::editor, "ValueListEditor12", "QtdHrsSem", "43.75",
     "qtdHrsSem"},
    {"quantity of a termination pay item", &editors::deslig::editor, "ValueListEditor11", "QtdRubr", "1234.56",
     "qtdRubr"},
    {"factor of an earlier-period pay item", &editors::deslig::editor, "ValueListEditor22", "FatorRubr", "150.25",
     "fatorRubr"},
    {"factor of a pay item without a bond", &editors::tsvtermino::editor, "ValueListEditor6", "FatorRubr", "150.25",
     "fatorRubr"},
    {"unit value of a pay item without a bond", &editors::tsvtermino::editor, "ValueListEditor6", "VrUnit",
     "123456789012.34", "vrUnit"},
    {"pay from another employer", &editors::tsvtermino::editor, "ValueListEditor13", "VlrRemunOE", "123456789012.34",
     "vlrRemunOE"},
};

TEST_F(WorkerEvents, LongCodesAndLargeNumbersAreWrittenWhole) { testsupport::expectAllWrittenWhole(kWhole); }

// The termination module's key information class offers no PGPData; a PGPData element of a
// loaded file is still kept and saved again.
TEST_F(WorkerEvents, TerminationKeyInfoWithoutPgpDataKeepsALoadedOne) {
    const binding::Module& m = binding::Module::of(editors::deslig::module());
    const TypeDecl* keyInfo = m.type("TXMLKeyInfoType");
    // The checks below dereference the pointer, so the test has to stop here if the module has no
    // class of that name.
    ASSERT_NE(keyInfo, nullptr);
    EXPECT_TRUE(std::none_of(keyInfo->children.begin(), keyInfo->children.end(),
                             [](const ChildDecl& c) { return c.name == "PGPData"; }));
    // An empty list of children would also satisfy the PGPData check above; finding SPKIData shows
    // that the class does declare its alternatives.
    EXPECT_TRUE(std::any_of(keyInfo->children.begin(), keyInfo->children.end(),
                            [](const ChildDecl& c) { return c.name == "SPKIData"; }));

    // The same string is written into the input and searched for in the output, so the element has
    // to come back character for character, without added spaces or a prefix.
    const std::string pgp = "<PGPData><PGPKeyID>QUJDRA==</PGPKeyID></PGPData>";
    // The stream is a temporary object: it is flushed and closed at the end of this statement,
    // before the editor opens the file.
    std::ofstream(file("signed.xml"), std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<eSocial xmlns=\"http://www.esocial.gov.br/schema/evt/evtDeslig/v02_04_01\">"
           "<evtDeslig Id=\"ID1\"><ideEvento><indRetif>1</indRetif></ideEvento></evtDeslig>"
           "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><KeyInfo>"
        << pgp << "</KeyInfo></Signature></eSocial>";
    EditorSession s(editors::deslig::editor());
    s.open(file("signed.xml"));
    const QString title = QString::fromStdString(editors::deslig::editor().settings.eventTitle);
    // The signature is no field's, and the log says a new build would leave it out.
    ASSERT_EQ(s.messages().size(), 2u);
    ASSERT_EQ(s.messages()[0], testsupport::openedLine(title));
    EXPECT_TRUE(s.messages()[1].contains(QStringLiteral("\"Signature\" (1 elemento)")));
    // Saving directly after opening writes the document that was loaded. A "1.Novo" in between
    // would replace it with one built from the grids, which has no place for the signature.
    s.save(file("again.xml"));
    ASSERT_EQ(s.lastMessage(), testsupport::savedLine(title, file("again.xml")));
    EXPECT_NE(testsupport::readFile(file("again.xml")).find(pgp), std::string::npos);
}

}  // namespace
}  // namespace esocial

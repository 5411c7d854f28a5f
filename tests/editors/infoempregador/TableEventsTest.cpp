// Values that must reach the employer table event documents whole: amounts and rates with their
// decimal point, 14-digit suspension codes, full codes and dates, each as long as its element takes.
#include "editors/tables/infoempregador/InfoEmpregador.h"
#include "editors/tables/tabambiente/TabAmbiente.h"
#include "editors/tables/tablotacao/TabLotacao.h"
#include "editors/tables/taboperport/TabOperPort.h"
#include "editors/tables/tabprocesso/TabProcesso.h"
#include "editors/tables/tabrubrica/TabRubrica.h"
#include "tests/editors/WholeValues.h"

#include <gtest/gtest.h>

namespace esocial {
namespace {

using testsupport::WholeValue;

// Sends values typed into the employer table editors through build and save, and expects each one
// unchanged in the file. A row gives the editor, the grid, the row key, the value and the element
// that must hold it, and the shared check uses a new session per row, so rows cannot influence one
// another. One key can sit in several grids of an editor, as VrSubteto does for inclusion and
// change, so the grid name decides which block is filled.
const WholeValue kWhole[] = {
    {"ceiling amount of a public body (inclusion)", &editors::infoempregador::editor, "ValueListEditor34", "VrSubteto",
     "123456789012.34", "vrSubteto"},
    {"ceiling amount of a public body (change)", &editors::infoempregador::editor, "ValueListEditor35", "VrSubteto",
     "987654321098.76", "vrSubteto"},
    {"suspension code of a pay item's social-security process", &editors::tabrubrica::editor, "ValueListEditor10",
     "CodSusp", "12345678901234", "codSusp"},
    {"suspension code of a pay item's tax process (change)", &editors::tabrubrica::editor, "ValueListEditor15",
     "CodSusp", "98765432109876", "codSusp"},
    {"program version with letters", &editors::tabrubrica::editor, "ValueListEditor2", "VerProc", "SIS-2.4.01",
     "verProc"},
    {"union incidence code of a pay item (change)", &editors::tabrubrica::editor, "ValueListEditor7", "CodIncSIND",
     "91", "codIncSIND"},
    {"suspension code of a third-party lawsuit", &editors::tablotacao::editor, "ValueListEditor12", "CodSusp",
     "12345678901234", "codSusp"},
    {"contractor's registration number", &editors::tablotacao::editor, "ValueListEditor13", "NrInscContrat",
     "123456789012345", "nrInscContrat"},
    {"owner's registration number (change)", &editors::tablotacao::editor, "ValueListEditor15", "NrInscProp",
     "543210987654321", "nrInscProp"},
    {"environment code of an exclusion", &editors::tabambiente::editor, "ValueListEditor7", "CodAmb",
     "AMB0123456789XYZ", "codAmb"},
    {"suspension code of a process", &editors::tabprocesso::editor, "ValueListEditor12", "CodSusp", "12345678901234",
     "codSusp"},
    {"date of a suspension decision (change)", &editors::tabprocesso::editor, "ValueListEditor13", "DtDecisao",
     "2017-05-20", "dtDecisao"},
    {"rate factor with four decimals", &editors::taboperport::editor, "ValueListEditor5", "Fap", "1.2345", "fap"},
    {"adjusted rate with four decimals (change)", &editors::taboperport::editor, "ValueListEditor7", "AliqRatAjust",
     "3.7035", "aliqRatAjust"},
};

// No fixture is needed, since the helper prepares the application and the folder itself. The
// search text includes both tags: "1.2345" has to appear as <fap>1.2345</fap>, so a factor cut to
// "1.23" or written without its point fails.
TEST(TableEvents, LongCodesAmountsAndDatesAreWrittenWhole) { testsupport::expectAllWrittenWhole(kWhole); }

}  // namespace
}  // namespace esocial

// Values that must reach the periodic, totalizer and health event documents whole: program
// versions with letters, a year-month period with its hyphen, descriptions and names as long as
// their elements take, and amounts of fourteen digits with their decimal point.
#include "editors/health/cdbenprrp/CdBenPrRP.h"
#include "editors/health/exprisco/ExpRisco.h"
#include "editors/health/monit/Monit.h"
#include "editors/periodic/irrf/Irrf.h"
#include "editors/periodic/irrfbenef/IrrfBenef.h"
#include "editors/periodic/pgtos/Pgtos.h"
#include "editors/periodic/reabreevper/ReabreEvPer.h"
#include "editors/periodic/rmnrpps/RmnRpps.h"
#include "tests/editors/WholeValues.h"

#include <gtest/gtest.h>

namespace esocial {
namespace {

using testsupport::WholeValue;

// Feeds periodic, totalizer and health editors with values that cleaning could shorten or alter,
// and expects the same characters in the saved event. Each row is built and saved in its own
// session by the shared check. The texts are written without accents because the comparison is
// exact, and the S-2300 tests show an editor turning "José" into "Jose".
const WholeValue kWhole[] = {
    {"program version of a reopening", &editors::reabreevper::editor, "ValueListEditor6", "VerProc", "v2.4.01",
     "verProc"},
    {"program version of a health monitoring", &editors::monit::editor, "ValueListEditor6", "VerProc", "v2.4.01",
     "verProc"},
    {"period of a tax totalizer", &editors::irrf::editor, "ValueListEditor6", "PerApur", "2017-05", "perApur"},
    {"period of a public servants' pay", &editors::rmnrpps::editor, "ValueListEditor1", "PerApur", "2017-05",
     "perApur"},
    {"period of payments", &editors::pgtos::editor, "ValueListEditor6", "PerApur", "2017-05", "perApur"},
    {"tax amount of a tax totalizer", &editors::irrf::editor, "ValueListEditor2", "VrCR", "123456789012.34", "vrCR"},
    {"dependants' deduction of a worker's tax", &editors::irrfbenef::editor, "ValueListEditor5", "VrDedDep",
     "123456789012.34", "vrDedDep"},
    {"tax base of a worker's tax", &editors::irrfbenef::editor, "ValueListEditor2", "Valor", "987654321098.76",
     "valor"},
    {"withheld tax of a worker's tax", &editors::irrfbenef::editor, "ValueListEditor3", "VrIrrfDesc",
     "123456789012.34", "vrIrrfDesc"},
    {"collective protection of a starting exposure", &editors::exprisco::editor, "ValueListEditor8", "DscEpc",
     "Cabine de comando isolada com vedacao acustica nas portas", "dscEpc"},
    {"father of a beneficiary", &editors::cdbenprrp::editor, "ValueListEditor9", "NmPai",
     "Joao Carlos Pereira da Silva Santos", "nmPai"},
    {"starting benefit amount", &editors::cdbenprrp::editor, "ValueListEditor11", "VrBenef", "123456789012.34",
     "vrBenef"},
    {"changed benefit amount", &editors::cdbenprrp::editor, "ValueListEditor13", "VrBenef", "987654321098.76",
     "vrBenef"},
};

// A period typed as "2017-05" must be found as <perApur>2017-05</perApur>; "201705" would fail.
// The amount "123456789012.34" has fourteen digits but fifteen characters, so a limit that forgot
// to count the point would cut off the last decimal and fail here.
TEST(PeriodicHealthEvents, VersionsPeriodsTextsAndAmountsAreWrittenWhole) { testsupport::expectAllWrittenWhole(kWhole); }

}  // namespace
}  // namespace esocial

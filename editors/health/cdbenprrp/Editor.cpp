// Nestoval's settings and the editor definition that the shell runs.
#include "editors/health/cdbenprrp/CdBenPrRP.h"

namespace esocial::editors::cdbenprrp {

// module() is handed over as a reference to a static object, while the grids, tabs and fields are
// built for this call; the static definition keeps that work to the first use.
const EditorDef& editor() {
    // saveGrid points at the top grid from topGrids(), not at one inside tabs(); its single row is
    // the Id.
    static const EditorDef def = makeEditor(
        {
            .program = "nestoval",
            .windowCaption = "Nestoval - eSocial",
            .eventTitle = "evtCdBenPrRP - Cadastro de Benefícios Previdenciários de Regimes Próprios",
            .eventTabCaption = "Evento cadastro de beneficios previdenciarios de regimes proprios do e-Social (evtCdBenPrRP)",
            .saveGrid = "ValueListEditor76",
            .saveRow = "Id",
            .fileSuffix = "_evtCdBenPrRP.xml",
            .saveErrorText = " - Erro ao tentar Salvar o eSocial!",
            .openEnabled = true,
            .sideCaption1 = "Formatado para v2.2.02",
            .sideCaption2 = "Conforme Manual  - Maio de 2012",
        },
        module(), topGrids(), tabs(), fields());
    return def;
}

}  // namespace esocial::editors::cdbenprrp

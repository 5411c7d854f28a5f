// Morvena's settings and the editor definition that the shell runs.
#include "editors/periodic/irrf/Irrf.h"

namespace esocial::editors::irrf {

// Builds the definition once, on the first call, because a local static is initialised when
// control first reaches it. The four part functions do not depend on each other, so the
// unspecified order in which C++ evaluates these arguments does not matter.
const EditorDef& editor() {
    static const EditorDef def = makeEditor(
        {
            .program = "morvena",
            .windowCaption = "Morvena - eSocial",
            .eventTitle = "S-5012 - Informações do IRRF consolidadas por contribuinte",
            .eventTabCaption = "Evento Irrf do e-Social (evtIrrf)",
            .saveGrid = "ValueListEditor76",
            .saveRow = "Id",
            .fileSuffix = "_evtIrrf.xml",
            .saveErrorText = " - Erro ao tentar Salvar o eSocial !",
            .openEnabled = true,
            .sideCaption1 = "Formatado para v2.2.02",
            .sideCaption2 = "Conforme Manual - Maio de 2017",
        },
        module(), topGrids(), tabs(), fields());
    return def;
}

}  // namespace esocial::editors::irrf

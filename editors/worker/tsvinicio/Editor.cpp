// Ardeno's settings and the editor definition that the shell runs.
#include "editors/worker/tsvinicio/TsvInicio.h"

namespace esocial::editors::tsvinicio {

// The four parts are built inside the initializer, and so only on the first call. C++ does not fix
// the order in which these arguments are evaluated, so none of the builders may rely on another
// having run before it.
const EditorDef& editor() {
    // The Id row named by saveGrid and saveRow lives in the grid from topGrids(), outside the
    // tabs. Renaming it there without changing it here would leave these settings pointing at
    // nothing.
    static const EditorDef def = makeEditor(
        {
            .program = "ardeno",
            .windowCaption = "Ardeno - eSocial",
            .eventTitle = "S-2300 - Trabalhador Sem Vínculo de Emprego/Estatutário - Início",
            .eventTabCaption = "Evento tabela sem vinculo - inicio do e-Social (evtTSVInicio)",
            .saveGrid = "ValueListEditor1",
            .saveRow = "Id",
            .fileSuffix = "_evtTSVInicio.xml",
            .saveErrorText = " - Erro ao tentar Salvar eSocial!",
            .openEnabled = true,
            .sideCaption1 = "Formatado para v.2.2.02",
            .sideCaption2 = "Conforme Manual - Maio de 2017",
        },
        module(), topGrids(), tabs(), fields());
    return def;
}

}  // namespace esocial::editors::tsvinicio

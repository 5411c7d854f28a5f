// Dunmere's settings and the editor definition that the shell runs.
#include "editors/worker/deslig/Deslig.h"

namespace esocial::editors::deslig {

// The static local is initialized once, on the first call; if building it throws, the next call
// tries again. The order in which module(), topGrids(), tabs() and fields() are evaluated as
// arguments is unspecified, so none of them may rely on another having run first.
const EditorDef& editor() {
    static const EditorDef def = makeEditor(
        {
            .program = "dunmere",
            .windowCaption = "Dunmere - eSocial",
            .eventTitle = "S-2299 - Desligamento",
            .eventTabCaption = "Evento desligamento do e-Social (evtDeslig)",
            .saveGrid = "ValueListEditor76",
            .saveRow = "Id",
            .fileSuffix = "_evtDeslig.xml",
            .saveErrorText = " - Erro ao tentar Salvar o eSocial !",
            .openEnabled = true,
            .sideCaption1 = "Formatado para v2.2.02",
            .sideCaption2 = "Conforme Manual  - Maio de 2017",
        },
        module(), topGrids(), tabs(), fields());
    return def;
}

}  // namespace esocial::editors::deslig

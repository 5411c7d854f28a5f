// Lendaro's settings and the editor definition that the shell runs.
#include "editors/periodic/exclusao/Exclusao.h"

namespace esocial::editors::exclusao {

// Puts the S-3000 window texts and save settings together with the binding module, form and field
// rows in one definition.
const EditorDef& editor() {
    // module() keeps its own static too, so calling it here builds it on demand and the
    // initialisation order between source files plays no part.
    static const EditorDef def = makeEditor(
        {
            .program = "lendaro",
            .windowCaption = "Lendaro - eSocial",
            .eventTitle = "S-3000 - Exclusão de eventos",
            .eventTabCaption = "Evento exclusao do e-Social (evtExclusao)",
            .saveGrid = "ValueListEditor76",
            .saveRow = "Id",
            .fileSuffix = "_evtExclusao.xml",
            .saveErrorText = " - Erro ao tentar Salvar o eSocial !",
            .openEnabled = true,
            .sideCaption1 = "Formatado para v2.2.02",
            .sideCaption2 = "Conforme Manual - Maio de 2017",
        },
        module(), topGrids(), tabs(), fields());
    return def;
}

}  // namespace esocial::editors::exclusao

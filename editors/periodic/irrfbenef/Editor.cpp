// Zandrel's settings and the editor definition that the shell runs.
#include "editors/periodic/irrfbenef/IrrfBenef.h"

namespace esocial::editors::irrfbenef {

// The parts are tied together by text: a grid name and row key in fields() must exist in
// topGrids() or tabs(), and its path must follow the children declared in module(). A change to
// one part therefore calls for checking the others.
const EditorDef& editor() {
    static const EditorDef def = makeEditor(
        {
            .program = "zandrel",
            .windowCaption = "Zandrel - eSocial",
            .eventTitle = "S-5002 - Imposto de Renda Retido na Fonte",
            .eventTabCaption = "Evento IrrfBenef do e-Social (evtIrrfBenef)",
            .saveGrid = "ValueListEditor76",
            .saveRow = "Id",
            .fileSuffix = "_evtIrrfBenef.xml",
            .saveErrorText = " - Erro ao tentar Salvar o eSocial !",
            .openEnabled = true,
            .sideCaption1 = "Formatado para v2.2.02",
            .sideCaption2 = "Conforme Manual  - Maio de 2017",
        },
        module(), topGrids(), tabs(), fields());
    return def;
}

}  // namespace esocial::editors::irrfbenef

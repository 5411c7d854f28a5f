// Fornal's settings and the editor definition that the shell runs.
#include "editors/worker/altcadastral/AltCadastral.h"

namespace esocial::editors::altcadastral {

// Assembles the editor on the first call from its settings and the results of module(),
// topGrids(), tabs() and fields(); later calls return the same object.
const EditorDef& editor() {
    // saveGrid and saveRow must keep naming the Id row of topGrids(), which is in
    // ValueListEditor76 and not in ValueListEditor1.
    static const EditorDef def = makeEditor(
        {
            .program = "fornal",
            .windowCaption = "Fornal - eSocial",
            .eventTitle = "S-2205 - Alteração de Dados Cadastrais do Trabalhador",
            .eventTabCaption = "Evento alteracao cadastral do e-Social (evtAltCadastral)",
            .saveGrid = "ValueListEditor76",
            .saveRow = "Id",
            .fileSuffix = "_evtAltCadastral.xml",
            .saveErrorText = " - Erro ao tentar Salvar eSocial!",
            .openEnabled = true,
            .sideCaption1 = "Formatado para v2.2.02",
            .sideCaption2 = "Conforme Manual - Maio de 2017",
        },
        module(), topGrids(), tabs(), fields());
    return def;
}

}  // namespace esocial::editors::altcadastral

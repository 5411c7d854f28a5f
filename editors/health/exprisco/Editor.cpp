// Jorvane's settings and the editor definition that the shell runs.
#include "editors/health/exprisco/ExpRisco.h"

namespace esocial::editors::exprisco {

// Builds the definition on the first call and hands out the same object afterwards. saveGrid and
// saveRow point at the Id row that topGrids() declares in ValueListEditor76, so renaming that grid
// or row means changing these settings and the "@Id" row of fields() as well.
const EditorDef& editor() {
    static const EditorDef def = makeEditor(
        {
            .program = "jorvane",
            .windowCaption = "Jorvane - eSocial",
            .eventTitle = "S-2240 - Condições Ambientais do Trabalho - Fatores de Risco",
            .eventTabCaption = "Evento expedicao risco do e-Social (evtExpRisco)",
            .saveGrid = "ValueListEditor76",
            .saveRow = "Id",
            .fileSuffix = "_evtExpRisco.xml",
            .saveErrorText = " - Erro ao tentar Salvar o eSocial !",
            .openEnabled = true,
            .sideCaption1 = "Formatado para v2.2.02",
            .sideCaption2 = "Conforme Manual  - Maio de 2017",
        },
        module(), topGrids(), tabs(), fields());
    return def;
}

}  // namespace esocial::editors::exprisco

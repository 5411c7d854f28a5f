// Estrano's settings and the editor definition that the shell runs.
#include "editors/periodic/benprrp/BenPrRP.h"

namespace esocial::editors::benprrp {

// Builds the S-1207 editor definition on the first call from this folder's binding module, form
// and field rows, and returns the same object on later calls.
const EditorDef& editor() {
    // saveGrid and saveRow have to name a row the form declares: here Id sits in ValueListEditor1
    // inside tabs(), since topGrids() is empty.
    static const EditorDef def = makeEditor(
        {
            .program = "estrano",
            .windowCaption = "Estrano - eSocial",
            .eventTitle = "S-1207 - Benefícios previdenciários - RPPS",
            .eventTabCaption = "Evento Benefícios previdenciários - RPPS do e-Social (evtBenPrRP)",
            .saveGrid = "ValueListEditor1",
            .saveRow = "Id",
            .fileSuffix = "_evtBenPrRP.xml",
            .saveErrorText = " - Erro ao tentar Salvar o eSocial !",
            .openEnabled = true,
            .sideCaption1 = "Formatado para v2.2.02",
            .sideCaption2 = "Conforme Manual  - Maio de 2017",
        },
        module(), topGrids(), tabs(), fields());
    return def;
}

}  // namespace esocial::editors::benprrp

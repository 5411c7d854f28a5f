// Quintaro's settings and the editor definition that the shell runs.
#include "editors/tables/tablotacao/TabLotacao.h"

namespace esocial::editors::tablotacao {

// Joins Quintaro's settings with its binding module, form and field list into one definition,
// which main() hands to the shell.
const EditorDef& editor() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. saveGrid and saveRow must name a row that topGrids() declares.
    static const EditorDef def = makeEditor(
        {
            .program = "quintaro",
            .windowCaption = "Quintaro - eSocial",
            .eventTitle = "S-1020 - Tabela de Lotações Tributárias",
            .eventTabCaption = "Evento tabela de lotacao do e-Social (evtTabLotacao)",
            .saveGrid = "ValueListEditor1",
            .saveRow = "Id",
            .fileSuffix = "_evtTabLotacao.xml",
            .saveErrorText = " - Erro ao tentar Salvar eSocial!",
            .openEnabled = true,
            .sideCaption1 = "Formatado para v.2.4.01",
            .sideCaption2 = "Conforme Manual - Dezembro de 2017",
        },
        module(), topGrids(), tabs(), fields());
    return def;
}

}  // namespace esocial::editors::tablotacao

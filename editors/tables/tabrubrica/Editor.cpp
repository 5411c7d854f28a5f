// Marvado's settings and the editor definition that the shell runs.
#include "editors/tables/tabrubrica/TabRubrica.h"

namespace esocial::editors::tabrubrica {

// Assembles the editor on the first call from its settings and the results of module(),
// topGrids(), tabs() and fields(); later calls return the same object.
const EditorDef& editor() {
    // saveGrid and saveRow name the Id row that topGrids() declares, so a rename there must be
    // repeated here.
    static const EditorDef def = makeEditor(
        {
            .program = "marvado",
            .windowCaption = "Marvado - eSocial",
            .eventTitle = "S-1010 - Tabela de Rubricas",
            .eventTabCaption = "Evento tabela de de rubricas do e-Social (evtTabRubrica)",
            .saveGrid = "ValueListEditor1",
            .saveRow = "Id",
            .fileSuffix = "_evtTabRubrica.xml",
            .saveErrorText = " - Erro ao tentar Salvar eSocial!",
            .openEnabled = true,
            .sideCaption1 = "Formatado para v2.4.01",
            .sideCaption2 = "Conforme Manual  - Dezembro de 2017",
        },
        module(), topGrids(), tabs(), fields());
    return def;
}

}  // namespace esocial::editors::tabrubrica

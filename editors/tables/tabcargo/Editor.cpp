// Yormand's settings and the editor definition that the shell runs.
#include "editors/tables/tabcargo/TabCargo.h"

namespace esocial::editors::tabcargo {

// Builds the editor definition on the first call and hands out the same object afterwards. The Id
// row named by saveGrid and saveRow sits in a grid inside the event tab, since topGrids() is empty
// here; renaming that grid means changing tabs() and fields() too.
const EditorDef& editor() {
    static const EditorDef def = makeEditor(
        {
            .program = "yormand",
            .windowCaption = "Yormand - eSocial",
            .eventTitle = "S-1030 - Tabela de Cargos/Empregos Públicos",
            .eventTabCaption = "Evento trabalho cargo  do e-Social (evtTabCargo)",
            .saveGrid = "ValueListEditor1",
            .saveRow = "Id",
            .fileSuffix = "_evtTabCargo.xml",
            .saveErrorText = " - Erro ao tentar Salvar o eSocial !",
            .openEnabled = true,
            .sideCaption1 = "Formatado para v2.4.01",
            .sideCaption2 = "Conforme Manual  - Dezembro de 2017",
        },
        module(), topGrids(), tabs(), fields());
    return def;
}

}  // namespace esocial::editors::tabcargo

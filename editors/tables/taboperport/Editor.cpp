// Cressol's settings and the editor definition that the shell runs.
#include "editors/tables/taboperport/TabOperPort.h"

namespace esocial::editors::taboperport {

// Gathers Cressol's captions, save settings, binding module, form and field rows into a single
// definition, and callers share it by reference.
const EditorDef& editor() {
    // A function-local static is initialised once, so the grids, tabs and field rows are built
    // here only on the first call. ValueListEditor1 and Id match the grid in topGrids().
    static const EditorDef def = makeEditor(
        {
            .program = "cressol",
            .windowCaption = "Cressol - eSocial",
            .eventTitle = "S-1080 - Tabela de Operadores Portuários",
            .eventTabCaption = "Evento tabela de operadores portuarios do e-Social (evtTabOperPort)",
            .saveGrid = "ValueListEditor1",
            .saveRow = "Id",
            .fileSuffix = "_evtTabOperPort.xml",
            .saveErrorText = " - Erro ao tentar Salvar eSocial!",
            .openEnabled = true,
            .sideCaption1 = "Formatado para v2.4.01",
            .sideCaption2 = "Conforme Manual  - Dezembro de 2017",
        },
        module(), topGrids(), tabs(), fields());
    return def;
}

}  // namespace esocial::editors::taboperport

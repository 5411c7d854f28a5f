// Nelvaro's settings and the editor definition that the shell runs. The title, the event-tab
// caption and the file-name suffix name this editor's own event, so that a saved file is
// never labelled as another event's.
#include "editors/periodic/totconting/TotConting.h"

namespace esocial::editors::totconting {

const EditorDef& editor() {
    static const EditorDef def = makeEditor(
        {
            .program = "nelvaro",
            .windowCaption = "Nelvaro - eSocial",
            .eventTitle = "evtTotConting - Totalizador de Contingência",
            .eventTabCaption = "Evento totalizador de contingencia do e-Social (evtTotConting)",
            .saveGrid = "ValueListEditor76",
            .saveRow = "Id",
            .fileSuffix = "_evtTotConting.xml",
            .saveErrorText = " - Erro ao tentar Salvar o eSocial!",
            .openEnabled = true,
            .sideCaption1 = "Formatado para v2.2.02",
            .sideCaption2 = "Conforme Manual  - Maio de 2012",
        },
        module(), topGrids(), tabs(), fields());
    return def;
}

}  // namespace esocial::editors::totconting

// Varnelo's settings and the editor definition that the shell runs.
#include "editors/periodic/basestrab/BasesTrab.h"

namespace esocial::editors::basestrab {

// The parts are joined once, on the first call, and the reference returned stays valid until the
// program ends. Editing tabs() or fields() therefore changes the editor only at start, not while
// it runs. The saveGrid and saveRow pair must keep matching the grid that topGrids() declares.
const EditorDef& editor() {
    static const EditorDef def = makeEditor(
        {
            .program = "varnelo",
            .windowCaption = "Varnelo - eSocial",
            .eventTitle = "S-5001 - Informações das contribuições sociais por trabalhador",
            .eventTabCaption = "Evento informacoes das contribuições sociais por trabalhador do e-Social (evtBasesTrab)",
            .saveGrid = "ValueListEditor76",
            .saveRow = "Id",
            .fileSuffix = "_evtBasesTrab.xml",
            .saveErrorText = " - Erro ao tentar Salvar o eSocial!",
            .openEnabled = true,
            .sideCaption1 = "Formatado para v2.2.02",
            .sideCaption2 = "Conforme Manual  - Maio de 2012",
        },
        module(), topGrids(), tabs(), fields());
    return def;
}

}  // namespace esocial::editors::basestrab

// Fendrel's settings and the editor definition that the shell runs.
#include "editors/worker/avprevio/AvPrevio.h"

namespace esocial::editors::avprevio {

// The unqualified calls to module(), topGrids(), tabs() and fields() resolve to this namespace;
// the altcontratual editor has functions of the same names.
const EditorDef& editor() {
    // Built once and kept for the whole run, so main() can hand the shell a reference. Here too,
    // saveGrid and saveRow must name a row that topGrids() creates.
    static const EditorDef def = makeEditor(
        {
            .program = "fendrel",
            .windowCaption = "Fendrel - eSocial",
            .eventTitle = "S-2250 - Aviso Prévio",
            .eventTabCaption = "Evento aviso previo do e-Social (evtAvPrevio)",
            .saveGrid = "ValueListEditor76",
            .saveRow = "Id",
            .fileSuffix = "_evtAvPrevio.xml",
            .saveErrorText = " - Erro ao tentar Salvar eSocial!",
            .openEnabled = true,
            .sideCaption1 = "Formatado para v2.2.02",
            .sideCaption2 = "Conforme Manual - Maio de 2017",
        },
        module(), topGrids(), tabs(), fields());
    return def;
}

}  // namespace esocial::editors::avprevio

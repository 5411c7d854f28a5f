// Jastren's settings and the editor definition that the shell runs.
#include "editors/worker/reintegr/Reintegr.h"

namespace esocial::editors::reintegr {

// Main passes the returned reference straight to the shell, so the definition is a static local
// and not a temporary. The Id row of ValueListEditor76 appears in three places that must agree:
// these settings, topGrids() and the "@Id" row of fields().
const EditorDef& editor() {
    static const EditorDef def = makeEditor(
        {
            .program = "jastren",
            .windowCaption = "Jastren - eSocial",
            .eventTitle = "S-2298 - Reintegração",
            .eventTabCaption = "Evento reintegracao do e-Social (evtReintegr)",
            .saveGrid = "ValueListEditor76",
            .saveRow = "Id",
            .fileSuffix = "evtReintegr.xml",
            .saveErrorText = " - Erro ao tentar Salvar o eSocial !",
            .openEnabled = true,
            .sideCaption1 = "Formatado para versão 2.4.01",
            .sideCaption2 = "Conforme Manual - Dezembro de 2017",
        },
        module(), topGrids(), tabs(), fields());
    return def;
}

}  // namespace esocial::editors::reintegr

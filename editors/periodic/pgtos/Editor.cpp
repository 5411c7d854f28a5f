// Elvato's settings and the editor definition that the shell runs.
#include "editors/periodic/pgtos/Pgtos.h"

namespace esocial::editors::pgtos {

// The definition is built on the first call and kept for the life of the program, so the reference
// that main hands to the shell stays valid.
const EditorDef& editor() {
    // The saveGrid and saveRow strings must match a grid and row of the form, here the one from
    // topGrids(). With its sample Id the proposed name is
    // ID1123456780000002017051512000000001_evtPgtos.xml.
    static const EditorDef def = makeEditor(
        {
            .program = "elvato",
            .windowCaption = "Elvato - eSocial",
            .eventTitle = "S-1210 - Pagamentos de Rendimentos do Trabalho",
            .eventTabCaption = "Evento pagamentos do e-Social (evtPgtos)",
            .saveGrid = "ValueListEditor76",
            .saveRow = "Id",
            .fileSuffix = "_evtPgtos.xml",
            .saveErrorText = " - Erro ao tentar Salvar o eSocial !",
            .openEnabled = true,
            .sideCaption1 = "Formatado para v2.2.02",
            .sideCaption2 = "Conforme Manual - Maio de 2017",
        },
        module(), topGrids(), tabs(), fields());
    return def;
}

}  // namespace esocial::editors::pgtos

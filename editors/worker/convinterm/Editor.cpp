// Bortane's settings and the editor definition that the shell runs.
#include "editors/worker/convinterm/ConvInterm.h"

namespace esocial::editors::convinterm {

// Builds the definition on the first call and hands out the same object afterwards, so the
// reference that main() passes to the shell stays valid while the program runs. saveGrid and
// saveRow have to match the grid and row declared by topGrids(), here ValueListEditor1 and Id.
const EditorDef& editor() {
    static const EditorDef def = makeEditor(
        {
            .program = "bortane",
            .windowCaption = "Bortane - eSocial",
            .eventTitle = "S-2260 - Convocação para Trabalho Intermitente",
            .eventTabCaption = "Evento de Convocação para Trabalho Intermitente do e-Social evtConvInterm)",
            .saveGrid = "ValueListEditor1",
            .saveRow = "Id",
            .fileSuffix = "evtConvInterm.xml",
            .saveErrorText = " - Erro ao tentar Salvar eSocial!",
            .openEnabled = true,
            .sideCaption1 = "Formatado para v2.4.01",
            .sideCaption2 = "Conforme Manual  - Dezembro de 2017",
        },
        module(), topGrids(), tabs(), fields());
    return def;
}

}  // namespace esocial::editors::convinterm

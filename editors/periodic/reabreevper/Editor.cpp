// Pardelo's settings and the editor definition that the shell runs.
#include "editors/periodic/reabreevper/ReabreEvPer.h"

namespace esocial::editors::reabreevper {

// Runs makeEditor() once, on the first call. Later calls return the same object, which lets main
// pass it on by reference.
const EditorDef& editor() {
    // ValueListEditor76 and its row Id come from idGrid() by way of topGrids(), and the names must
    // agree. The sample Id gives the file name
    // ID1123456780001952017051512000000001_evtReabreEvPer.xml, with the underscore supplied by the
    // suffix.
    static const EditorDef def = makeEditor(
        {
            .program = "pardelo",
            .windowCaption = "Pardelo - eSocial",
            .eventTitle = "S-1298 - Reabertura dos Eventos Periódicos",
            .eventTabCaption = "Evento reabertura do evento permissao do e-Social (evtReabreEvPer)",
            .saveGrid = "ValueListEditor76",
            .saveRow = "Id",
            .fileSuffix = "_evtReabreEvPer.xml",
            .saveErrorText = " - Erro ao tentar Salvar o eSocial !",
            .openEnabled = true,
            .sideCaption1 = "Formatado para v2.2.02",
            .sideCaption2 = "Conforme Manual - Março de 2017",
        },
        module(), topGrids(), tabs(), fields());
    return def;
}

}  // namespace esocial::editors::reabreevper

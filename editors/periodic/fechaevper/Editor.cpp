// Ilvaro's settings and the editor definition that the shell runs.
#include "editors/periodic/fechaevper/FechaEvPer.h"

namespace esocial::editors::fechaevper {

// Joins the settings below with the results of module(), topGrids(), tabs() and fields() on the
// first call; later calls return that same object. saveGrid and saveRow name their grid and row by
// text, and the Id grid itself comes from the reopening event's idGrid().
const EditorDef& editor() {
    static const EditorDef def = makeEditor(
        {
            .program = "ilvaro",
            .windowCaption = "Ilvaro - eSocial",
            .eventTitle = "S-1299 - Fechamento dos Eventos Periódicos Tabela de",
            .eventTabCaption = "Evento fechamento evento permissao do e-Social (evtFechaEvPer)",
            .saveGrid = "ValueListEditor76",
            .saveRow = "Id",
            .fileSuffix = "_evtFechaEvPer.xml",
            .saveErrorText = " - Erro ao tentar Salvar o eSocial !",
            .openEnabled = true,
            .sideCaption1 = "Formatado para V2.2.02",
            .sideCaption2 = "Conforme Manual  - MaIo de 2017",
        },
        module(), topGrids(), tabs(), fields());
    return def;
}

}  // namespace esocial::editors::fechaevper

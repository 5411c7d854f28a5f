// Hestrel's settings and the editor definition that the shell runs.
#include "editors/periodic/infocomplper/InfoComplPer.h"

namespace esocial::editors::infocomplper {

// saveGrid and saveRow match by text the grid that topGrids() declares and its Id row, the same
// pair that fields() uses for @Id, so a rename must reach all three places. The definition is
// static, so the reference that main() passes on stays valid throughout the run.
const EditorDef& editor() {
    static const EditorDef def = makeEditor(
        {
            .program = "hestrel",
            .windowCaption = "Hestrel - eSocial",
            .eventTitle = "S-1280 - Informações Complementares aos Eventos Periódicos",
            .eventTabCaption = "Evento informacao completa permissao do e-Social (evtInfoComplPer)",
            .saveGrid = "ValueListEditor76",
            .saveRow = "Id",
            .fileSuffix = "_evtInfoComplPer.xml",
            .saveErrorText = " - Erro ao tentar Salvar o eSocial !",
            .openEnabled = true,
            .sideCaption1 = "Formatado para v2.2.02",
            .sideCaption2 = "Conforme Manual  - Maio de 2017",
        },
        module(), topGrids(), tabs(), fields());
    return def;
}

}  // namespace esocial::editors::infocomplper

// Orbeno's settings and the editor definition that the shell runs.
#include "editors/health/afasttemp/AfastTemp.h"

namespace esocial::editors::afasttemp {

// Built on the first call and kept until the program ends, so main() can pass the reference on
// without owning anything.
const EditorDef& editor() {
    // saveGrid and saveRow name the Id cell that topGrids() creates and fields() writes to @Id, so
    // a rename has to reach all three places.
    static const EditorDef def = makeEditor(
        {
            .program = "orbeno",
            .windowCaption = "Orbeno - eSocial",
            .eventTitle = "S-2230 - Afastamento Temporário",
            .eventTabCaption = "Evento Afastamento Temporario do e-Social (evtAfastTemp)",
            .saveGrid = "ValueListEditor76",
            .saveRow = "Id",
            .fileSuffix = "_evtAfastTemp.xml",
            .saveErrorText = " - Erro ao tentar eSocial!",
            .openEnabled = false,
            .sideCaption1 = "Formatado para v2.2.02",
            .sideCaption2 = "Conforme Manual - Maio de 2017",
        },
        module(), topGrids(), tabs(), fields());
    return def;
}

}  // namespace esocial::editors::afasttemp

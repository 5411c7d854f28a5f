// Salvenor's settings and the editor definition that the shell runs.
#include "editors/periodic/aqprod/AqProd.h"

namespace esocial::editors::aqprod {

// One static definition serves the whole run: the first call puts the settings together with the
// module, grids, tabs and field rows, and later calls reuse it. The file suffix says evtAquisProd
// while the message tag in Bindings.cpp is evtAqProd; they are separate strings, so changing one
// leaves the other alone.
const EditorDef& editor() {
    static const EditorDef def = makeEditor(
        {
            .program = "salvenor",
            .windowCaption = "Salvenor - eSocial",
            .eventTitle = "S-1250 - Aquisição de Produção Rural",
            .eventTabCaption = "Evento aquisicao producao do e-Social (EvtAqProd)",
            .saveGrid = "ValueListEditor76",
            .saveRow = "Id",
            .fileSuffix = "_evtAquisProd.xml",
            .saveErrorText = " - Erro ao tentar Salvar eSocial!",
            .openEnabled = true,
            .sideCaption1 = "Formatado para v2.2.02",
            .sideCaption2 = "Conforme Manual - Maio de 2017",
        },
        module(), topGrids(), tabs(), fields());
    return def;
}

}  // namespace esocial::editors::aqprod

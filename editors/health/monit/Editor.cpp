// Wendaro's settings and the editor definition that the shell runs.
#include "editors/health/monit/Monit.h"

namespace esocial::editors::monit {

// The definition is assembled on the first call, and later calls return the same object. saveGrid
// and saveRow must name a row that the form has: ValueListEditor76 and Id are the pair that
// topGrids() declares, so rename them in both places.
const EditorDef& editor() {
    static const EditorDef def = makeEditor(
        {
            .program = "wendaro",
            .windowCaption = "Wendaro - eSocial",
            .eventTitle = "S-2220 - Monitoramento da Saúde do Trabalhador",
            .eventTabCaption = "Evento monitoramento do e-Social (evtMonit)",
            .saveGrid = "ValueListEditor76",
            .saveRow = "Id",
            .fileSuffix = "_evtMonit.xml",
            .saveErrorText = " - Erro ao tentar Salvar o eSocial !",
            .openEnabled = true,
            .sideCaption1 = "Formatado para v2.2.02",
            .sideCaption2 = "Conforme Manual - Maio de 2017",
        },
        module(), topGrids(), tabs(), fields());
    return def;
}

}  // namespace esocial::editors::monit

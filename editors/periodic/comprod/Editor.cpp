// Tornivo's settings and the editor definition that the shell runs.
#include "editors/periodic/comprod/ComProd.h"

namespace esocial::editors::comprod {

// Joins the S-1260 binding module, form and field rows with the window texts into one definition,
// which main passes to the shell by reference.
const EditorDef& editor() {
    // As a function-local static, the definition is built once and lives until the program ends,
    // so the returned reference stays valid while the shell runs.
    static const EditorDef def = makeEditor(
        {
            .program = "tornivo",
            .windowCaption = "Tornivo - eSocial",
            .eventTitle = "S-1260 - Comercialização da Produção Rural Pessoa Física",
            .eventTabCaption = "Evento comercializacao da poducao rural pessoa fisica do e-Social (evtComProd)",
            .saveGrid = "ValueListEditor76",
            .saveRow = "Id",
            .fileSuffix = "_evtComProd.xml",
            .saveErrorText = " - Erro ao tentar Salvar o eSocial !",
            .openEnabled = true,
            .sideCaption1 = "Formatado para v2.2.02",
            .sideCaption2 = "Conforme Manual - Maio de 2017",
        },
        module(), topGrids(), tabs(), fields());
    return def;
}

}  // namespace esocial::editors::comprod

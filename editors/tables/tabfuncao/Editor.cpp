// Delvaro's settings and the editor definition that the shell runs.
#include "editors/tables/tabfuncao/TabFuncao.h"

namespace esocial::editors::tabfuncao {

// Combines the settings with the parts of the editor once, on the first call, and returns that
// same object from then on. The Id row lives in ValueListEditor10, which topGrids() places outside
// the tabs, so saveGrid names that grid and not ValueListEditor1.
const EditorDef& editor() {
    static const EditorDef def = makeEditor(
        {
            .program = "delvaro",
            .windowCaption = "Delvaro - eSocial",
            .eventTitle = "S-1040 - Tabela de Funções/Cargos em Comissão",
            .eventTabCaption = "Evento trabalho funcao do e-Social (evtTabFuncao)",
            .saveGrid = "ValueListEditor10",
            .saveRow = "Id",
            .fileSuffix = "_evtTabFuncao.xml",
            .saveErrorText = " - Erro ao tentar Salvar o eSocial !",
            .openEnabled = true,
            .sideCaption1 = "Formatado para v2.4.01",
            .sideCaption2 = "Conforme Manual - Dezembro de 2017",
        },
        module(), topGrids(), tabs(), fields());
    return def;
}

}  // namespace esocial::editors::tabfuncao

// Ulvarre's settings and the editor definition that the shell runs.
#include "editors/tables/tabprocesso/TabProcesso.h"

namespace esocial::editors::tabprocesso {

// Puts Ulvarre's settings, binding module, form and field rows together into one constant
// definition that lives until the program ends.
const EditorDef& editor() {
    // The named settings must stay in the order in which their type declares them, or the code
    // does not compile. Later calls skip makeEditor and return the same object.
    static const EditorDef def = makeEditor(
        {
            .program = "ulvarre",
            .windowCaption = "Ulvarre - eSocial",
            .eventTitle = "S-1070 - Tabela de Processos Administrativos/Judiciais",
            .eventTabCaption = "Evento tabela de processo do e-Social (evtTabProcesso)",
            .saveGrid = "ValueListEditor1",
            .saveRow = "Id",
            .fileSuffix = "_evtTabProcesso.xml",
            .saveErrorText = " - Erro ao tentar Salvar eSocial!",
            .openEnabled = true,
            .sideCaption1 = "Formatado para v2.4.01",
            .sideCaption2 = "Conforme Manual - Dezembro de 2017",
        },
        module(), topGrids(), tabs(), fields());
    return def;
}

}  // namespace esocial::editors::tabprocesso

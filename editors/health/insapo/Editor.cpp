// Rostavel's settings and the editor definition that the shell runs.
#include "editors/health/insapo/InsApo.h"

namespace esocial::editors::insapo {

// Here the save row lies in ValueListEditor1, which tabs() puts inside the EvtInsApo tab. In the
// risk-exposure editor that same grid name holds the worker's identification, so these settings
// cannot be carried over between the two. The file suffix is "_evtInsPerApo.xml" while the message
// element is evtInsApo, so neither can be derived from the other.
const EditorDef& editor() {
    static const EditorDef def = makeEditor(
        {
            .program = "rostavel",
            .windowCaption = "Rostavel - eSocial",
            .eventTitle = "S-2241 - Insalubridade, Periculosidade e Aposentadoria Especial",
            .eventTabCaption = "Evento inscricao permissao aposentado do e-Social (evtInsApo)",
            .saveGrid = "ValueListEditor1",
            .saveRow = "Id",
            .fileSuffix = "_evtInsPerApo.xml",
            .saveErrorText = " - Erro ao tentar Salvar o eSocial !",
            .openEnabled = true,
            .sideCaption1 = "Formatado para v2.2.02",
            .sideCaption2 = "Conforme Manual  - Maio de 2017",
        },
        module(), topGrids(), tabs(), fields());
    return def;
}

}  // namespace esocial::editors::insapo

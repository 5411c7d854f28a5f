// Korvale's settings and the editor definition that the shell runs.
#include "editors/periodic/contrsindpatr/ContrSindPatr.h"

namespace esocial::editors::contrsindpatr {

// Creates the S-1300 definition on first use and returns that one object from then on, so main and
// the shell work on the same settings.
const EditorDef& editor() {
    // Designated initialisers have to follow the order in which the settings struct declares its
    // members, so a new setting goes in at its declared place, not simply at the end.
    static const EditorDef def = makeEditor(
        {
            .program = "korvale",
            .windowCaption = "Korvale - eSocial",
            .eventTitle = "S-1300 - Contribuição Sindical Patronal",
            .eventTabCaption = "Evento contrato sindical patronal do e-Social (evtContrSindPatr)",
            .saveGrid = "ValueListEditor76",
            .saveRow = "Id",
            .fileSuffix = "_evtContrSindPatr.xml",
            .saveErrorText = " - Erro ao tentar Salvar o eSocial !",
            .openEnabled = true,
            .sideCaption1 = "Formatado para v2.2.02",
            .sideCaption2 = "Conforme Manual - Maio de 2017",
        },
        module(), topGrids(), tabs(), fields());
    return def;
}

}  // namespace esocial::editors::contrsindpatr

// Xelvira's settings and the editor definition that the shell runs.
#include "editors/tables/tabhortur/TabHorTur.h"

namespace esocial::editors::tabhortur {

// Creates the definition on the first call from the settings and the four parts, and returns the
// same object on every later call. The Id row used for saving is the one that fields() hands to
// headerFields() as ValueListEditor1, so the two names must change together.
const EditorDef& editor() {
    static const EditorDef def = makeEditor(
        {
            .program = "xelvira",
            .windowCaption = "Xelvira - eSocial",
            .eventTitle = "S-1050 - Tabela de Horários/Turnos de Trabalho",
            .eventTabCaption = "Evento tabela de horaios do e-Social (evtTabHorTur)",
            .saveGrid = "ValueListEditor1",
            .saveRow = "Id",
            .fileSuffix = "_evtTabHorTur.xml",
            .saveErrorText = " - Erro ao tentar Salvar o eSocial !",
            .openEnabled = true,
            .sideCaption1 = "Formatado para v2.4.01",
            .sideCaption2 = "Conforme Manual  - Dezembro de 2017",
        },
        module(), topGrids(), tabs(), fields());
    return def;
}

}  // namespace esocial::editors::tabhortur

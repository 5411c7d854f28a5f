// Abrevo's settings and the editor definition that the shell runs.
#include "editors/tables/tabambiente/TabAmbiente.h"

namespace esocial::editors::tabambiente {

// Joins the settings below with the binding module, form and field table on the first call; later
// calls return the same object. saveGrid and saveRow point at the Id row, so the grid name must
// stay equal to the one in tabs() and in the headerFields() call.
const EditorDef& editor() {
    static const EditorDef def = makeEditor(
        {
            .program = "abrevo",
            .windowCaption = "Abrevo - eSocial",
            .eventTitle = "S-1060 - Tabela de Ambientes de Trabalho",
            .eventTabCaption = "Evento tabela ambiente trabalho do e-Social (evtTabAmbiente)",
            .saveGrid = "ValueListEditor1",
            .saveRow = "Id",
            .fileSuffix = "evtTabAmbTrabalho.xml",
            .saveErrorText = " - Erro ao tentar Salvar o eSocial !",
            .openEnabled = true,
            .sideCaption1 = "Formatado para v2.4.01",
            .sideCaption2 = "Conforme Manual - Dezembro de 2017",
        },
        module(), topGrids(), tabs(), fields());
    return def;
}

}  // namespace esocial::editors::tabambiente

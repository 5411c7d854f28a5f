// Galvere's settings and the editor definition that the shell runs.
#include "editors/tables/infoempregador/InfoEmpregador.h"

namespace esocial::editors::infoempregador {

const EditorDef& editor() {
    // Assembled once, on the first call; later calls return the same object. saveGrid and saveRow
    // have to name a row that topGrids() creates, here "Id" in ValueListEditor76, and the grid
    // names in fields() have to match those in tabs() in the same way.
    static const EditorDef def = makeEditor(
        {
            .program = "galvere",
            .windowCaption = "Galvere - eSocial",
            .eventTitle = "S-1000 - Informações do Empregador/Contribuinte/Órgão Público",
            .eventTabCaption = "Evento informacao empregador do e-Social (evtInfoEmpregador)",
            .saveGrid = "ValueListEditor76",
            .saveRow = "Id",
            .fileSuffix = "evtInfoEmpregador.xml",
            .saveErrorText = " - Erro ao tentar Salvar o eSocial !",
            .openEnabled = true,
            .sideCaption1 = "Formatado para versão 2.4.01",
            .sideCaption2 = "Conforme Manual - Dezembro de 2017",
        },
        module(), topGrids(), tabs(), fields());
    return def;
}

}  // namespace esocial::editors::infoempregador

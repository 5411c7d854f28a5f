// Ostrevo's settings and the editor definition that the shell runs.
#include "editors/worker/admprelim/AdmPrelim.h"

namespace esocial::editors::admprelim {

// Assembles the editor on the first call from its settings and the results of module(),
// topGrids(), tabs() and fields(); later calls return the same object.
const EditorDef& editor() {
    // saveGrid is ValueListEditor76 because topGrids() declares the Id row there; ValueListEditor1
    // does not exist on this form.
    static const EditorDef def = makeEditor(
        {
            .program = "ostrevo",
            .windowCaption = "Ostrevo - eSocial",
            .eventTitle = "S-2190 - Admissão de Trabalhador - Registro Preliminar",
            .eventTabCaption = "Evento Admissão Preliminar do e-Social (EvtAdmPrelim)",
            .saveGrid = "ValueListEditor76",
            .saveRow = "Id",
            .fileSuffix = "_evtAdmissaoPreliminar.xml",
            .saveErrorText = " - Erro ao tentar Salvar eSocial!",
            .openEnabled = false,
            .sideCaption1 = "Formatado para v2.2.02",
            .sideCaption2 = "Conforme Manual - Maio de 2017",
        },
        module(), topGrids(), tabs(), fields());
    return def;
}

}  // namespace esocial::editors::admprelim

// Harnol's settings and the editor definition that the shell runs.
#include "editors/worker/altcontratual/AltContratual.h"

namespace esocial::editors::altcontratual {

// Joins the settings, the binding module, the form and the field rows into one definition, built
// on the first call and then shared by reference with main().
const EditorDef& editor() {
    // The saveGrid and saveRow pair names the Id row that topGrids() creates and that the first
    // row of fields() reads. The four calls at the end may run in any order, so none may rely on
    // another having run.
    static const EditorDef def = makeEditor(
        {
            .program = "harnol",
            .windowCaption = "Harnol - eSocial",
            .eventTitle = "S-2206 - Alteração de Contrato de Trabalho",
            .eventTabCaption = "Evento alteracao contratual do e-Social (evtAltContratuall)",
            .saveGrid = "ValueListEditor76",
            .saveRow = "Id",
            .fileSuffix = "_evtAltContratual.xml",
            .saveErrorText = " - Erro ao tentar Salvar eSocial!",
            .openEnabled = true,
            .sideCaption1 = "Formatado para v2.2.02",
            .sideCaption2 = "Conforme Manual - Maio de 2017",
        },
        module(), topGrids(), tabs(), fields());
    return def;
}

}  // namespace esocial::editors::altcontratual

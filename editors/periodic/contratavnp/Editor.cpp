// Gostavo's settings and the editor definition that the shell runs.
#include "editors/periodic/contratavnp/ContratAvNP.h"

namespace esocial::editors::contratavnp {

// Assembles the S-1270 definition from the binding module, the form and the field rows; main hands
// the result to the shell.
const EditorDef& editor() {
    // The three lists are returned by value and handed straight to makeEditor, and none of the
    // builders depends on another, so the unspecified order in which C++ evaluates the arguments
    // does no harm.
    static const EditorDef def = makeEditor(
        {
            .program = "gostavo",
            .windowCaption = "Gostavo - eSocial",
            .eventTitle = "S-1270 - Contratação de Trabalhadores Avulsos Não Portuários",
            .eventTabCaption = "Evento contrato avulso nao portuarios do e-Social (evtContratAvNP)",
            .saveGrid = "ValueListEditor76",
            .saveRow = "Id",
            .fileSuffix = "_evtContratAvNP.xml",
            .saveErrorText = " - Erro ao tentar Salvar o eSocial !",
            .openEnabled = true,
            .sideCaption1 = "Formatado para v2.2.02",
            .sideCaption2 = "Conforme Manual - Maio de 2017",
        },
        module(), topGrids(), tabs(), fields());
    return def;
}

}  // namespace esocial::editors::contratavnp

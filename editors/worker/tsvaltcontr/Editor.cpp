// Pelvara's settings and the editor definition that the shell runs.
#include "editors/worker/tsvaltcontr/TsvAltContr.h"

namespace esocial::editors::tsvaltcontr {

// Builds the definition on the first call and hands out the same object afterwards, so the form
// and field table are assembled once per run. If a builder throws, the static stays unset and the
// next call tries again.
const EditorDef& editor() {
    // saveGrid and saveRow must keep naming the Id row that tabs() declares and fields() writes to
    // @Id. The designated initializers have to stay in the member order of the settings type.
    static const EditorDef def = makeEditor(
        {
            .program = "pelvara",
            .windowCaption = "Pelvara - eSocial",
            .eventTitle = "S-2306 - Trabalhador Sem Vínculo de Emprego/Estatutário - Alteração Contratual",
            .eventTabCaption = "Evento tabela sem vinculo - alteracao contratual do e-Social (evtTSVAltContratual)",
            .saveGrid = "ValueListEditor1",
            .saveRow = "Id",
            .fileSuffix = "_evtTSVAltContratual.xml",
            .saveErrorText = " - Erro ao tentar Salvar eSocial!",
            .openEnabled = true,
            .sideCaption1 = "Formatado para eSocial",
            .sideCaption2 = "Conforme Manual - Maio de 2017",
        },
        module(), topGrids(), tabs(), fields());
    return def;
}

}  // namespace esocial::editors::tsvaltcontr

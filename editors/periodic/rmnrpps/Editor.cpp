// Istrano's settings and the editor definition that the shell runs.
#include "editors/periodic/rmnrpps/RmnRpps.h"

namespace esocial::editors::rmnrpps {

const EditorDef& editor() {
    static const EditorDef def = makeEditor(
        {
            .program = "istrano",
            .windowCaption = "Istrano - eSocial",
            .eventTitle = "S-1202 - Remuneração de servidor vinculado a Regime Próprio de Previd. Social",
            .eventTabCaption = "Evento RmnRPPS do e-Social (EvtRmnRPPS)",
            // The proposed file name is the receipt number followed directly by the suffix.
            .saveGrid = "ValueListEditor1",
            .saveRow = "NrRecibo",
            .fileSuffix = "evtRemunRPPS.xml",
            .saveErrorText = " - Erro ao tentar Salvar o eSocial !",
            .openEnabled = true,
            .sideCaption1 = "Formatado para v2.2.02",
            .sideCaption2 = "Conforme Manual  - Maio de 2017",
        },
        module(), topGrids(), tabs(), fields());
    return def;
}

}  // namespace esocial::editors::rmnrpps

// Lustreno's settings and the editor definition that the shell runs.
#include "editors/health/cat/Cat.h"

namespace esocial::editors::cat {

// The function-local static runs makeEditor once; topGrids(), tabs() and fields() return fresh
// vectors by value, so calling them again only builds separate copies.
const EditorDef& editor() {
    // The settings use designated initializers, which C++20 accepts only in the order the members
    // are declared, so a new one cannot go just anywhere.
    static const EditorDef def = makeEditor(
        {
            .program = "lustreno",
            .windowCaption = "Lustreno - eSocial",
            .eventTitle = "S-2210 - Comunicação de Acidente de Trabalho",
            .eventTabCaption = "Evento Comunicacao de acidente de trabalho do e-Social (evtCAT)",
            .saveGrid = "ValueListEditor76",
            .saveRow = "Id",
            .fileSuffix = "_evtCAT.xml",
            .saveErrorText = " - Erro ao tentar Salvar o eSocial !",
            .openEnabled = true,
            .sideCaption1 = "Formatado para v2.2.02",
            .sideCaption2 = "Conforme Manual - Maio de 2017",
        },
        module(), topGrids(), tabs(), fields());
    return def;
}

}  // namespace esocial::editors::cat

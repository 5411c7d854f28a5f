// Kelmoro's settings and the editor definition that the shell runs.
#include "editors/worker/tsvtermino/TsvTermino.h"

namespace esocial::editors::tsvtermino {

// The definition is a function-local static, so it is built on first use and its reference stays
// valid until the program shuts down. Callers share one constant object and must not expect a
// fresh copy.
const EditorDef& editor() {
    // ValueListEditor1 and Id are also the key of the first row in fields(), which writes the same
    // value to @Id. The grid name and the row name must stay equal in both tables.
    static const EditorDef def = makeEditor(
        {
            .program = "kelmoro",
            .windowCaption = "Kelmoro - eSocial",
            .eventTitle = "S-2399 - Trabalhador Sem Vínculo de Emprego/Estatutário - Término",
            .eventTabCaption = "Evento trabalhador sem vinculo - Termino do e-Social (evtTSVTermino)",
            .saveGrid = "ValueListEditor1",
            .saveRow = "Id",
            .fileSuffix = "_evtTSVTermino.xml",
            .saveErrorText = " - Erro ao tentar Salvar eSocial!",
            .openEnabled = true,
            .sideCaption1 = "Formatado para v2.2.02",
            .sideCaption2 = "Conforme Manual - Maio de 2017",
        },
        module(), topGrids(), tabs(), fields());
    return def;
}

}  // namespace esocial::editors::tsvtermino

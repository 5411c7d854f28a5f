// Pelvara's settings and the editor definition that the shell runs.
#include "editors/worker/tsvaltcontr/TsvAltContr.h"

namespace esocial::editors::tsvaltcontr {

const EditorDef& editor() {
    static const EditorDef def = [] {
        EditorDef d;
        EditorSettings& s = d.settings;
        s.program = "pelvara";
        s.windowCaption = "Pelvara - eSocial";
        s.eventTitle = "S-2306 - Trabalhador Sem Vínculo de Emprego/Estatutário - Alteração Contratual";
        s.eventTabCaption = "Evento tabela sem vinculo - alteracao contratual do e-Social (evtTSVAltContratual)";
        s.saveGrid = "ValueListEditor1";
        s.saveRow = "Id";
        s.fileSuffix = "_evtTSVAltContratual.xml";
        s.saveErrorText = " - Erro ao tentar Salvar eSocial!";
        s.openEnabled = true;
        s.sideCaption1 = "Formatado para eSocial";
        s.sideCaption2 = "Conforme Manual - Maio de 2017";
        d.module = &module();
        d.topGrids = topGrids();
        d.tabs = tabs();
        d.fields = fields();
        return d;
    }();
    return def;
}

}  // namespace esocial::editors::tsvaltcontr

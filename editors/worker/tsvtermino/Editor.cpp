// Kelmoro's settings and the editor definition that the shell runs.
#include "editors/worker/tsvtermino/TsvTermino.h"

namespace esocial::editors::tsvtermino {

const EditorDef& editor() {
    static const EditorDef def = [] {
        EditorDef d;
        EditorSettings& s = d.settings;
        s.program = "kelmoro";
        s.windowCaption = "Kelmoro - eSocial";
        s.eventTitle = "S-2399 - Trabalhador Sem Vínculo de Emprego/Estatutário - Término";
        s.eventTabCaption = "Evento trabalhador sem vinculo - Termino do e-Social (evtTSVTermino)";
        s.saveGrid = "ValueListEditor1";
        s.saveRow = "Id";
        s.fileSuffix = "_evtTSVTermino.xml";
        s.saveErrorText = " - Erro ao tentar Salvar eSocial!";
        s.openEnabled = true;
        s.sideCaption1 = "Formatado para v2.2.02";
        s.sideCaption2 = "Conforme Manual - Maio de 2017";
        d.module = &module();
        d.topGrids = topGrids();
        d.tabs = tabs();
        d.fields = fields();
        return d;
    }();
    return def;
}

}  // namespace esocial::editors::tsvtermino

// Marvado's settings and the editor definition that the shell runs.
#include "editors/tables/tabrubrica/TabRubrica.h"

namespace esocial::editors::tabrubrica {

const EditorDef& editor() {
    static const EditorDef def = [] {
        EditorDef d;
        EditorSettings& s = d.settings;
        s.program = "marvado";
        s.windowCaption = "Marvado - eSocial";
        s.eventTitle = "S-1010 - Tabela de Rubricas";
        s.eventTabCaption = "Evento tabela de de rubricas do e-Social (evtTabRubrica)";
        s.saveGrid = "ValueListEditor1";
        s.saveRow = "Id";
        s.fileSuffix = "_evtTabRubrica.xml";
        s.saveErrorText = " - Erro ao tentar Salvar eSocial!";
        s.openEnabled = true;
        s.sideCaption1 = "Formatado para v2.4.01";
        s.sideCaption2 = "Conforme Manual  - Dezembro de 2017";
        d.module = &module();
        d.topGrids = topGrids();
        d.tabs = tabs();
        d.fields = fields();
        return d;
    }();
    return def;
}

}  // namespace esocial::editors::tabrubrica

// Cressol's settings and the editor definition that the shell runs.
#include "editors/tables/taboperport/TabOperPort.h"

namespace esocial::editors::taboperport {

const EditorDef& editor() {
    static const EditorDef def = [] {
        EditorDef d;
        EditorSettings& s = d.settings;
        s.program = "cressol";
        s.windowCaption = "Cressol - eSocial";
        s.eventTitle = "S-1080 - Tabela de Operadores Portuários";
        s.eventTabCaption = "Evento tabela de operadores portuarios do e-Social (evtTabOperPort)";
        s.saveGrid = "ValueListEditor1";
        s.saveRow = "Id";
        s.fileSuffix = "_evtTabOperPort.xml";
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

}  // namespace esocial::editors::taboperport

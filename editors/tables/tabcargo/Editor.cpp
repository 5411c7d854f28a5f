// Yormand's settings and the editor definition that the shell runs.
#include "editors/tables/tabcargo/TabCargo.h"

namespace esocial::editors::tabcargo {

const EditorDef& editor() {
    static const EditorDef def = [] {
        EditorDef d;
        EditorSettings& s = d.settings;
        s.program = "yormand";
        s.windowCaption = "Yormand - eSocial";
        s.eventTitle = "S-1030 - Tabela de Cargos/Empregos Públicos";
        s.eventTabCaption = "Evento trabalho cargo  do e-Social (evtTabCargo)";
        s.saveGrid = "ValueListEditor1";
        s.saveRow = "Id";
        s.fileSuffix = "_evtTabCargo.xml";
        s.saveErrorText = " - Erro ao tentar Salvar o eSocial !";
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

}  // namespace esocial::editors::tabcargo

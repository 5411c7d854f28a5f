// Ulvarre's settings and the editor definition that the shell runs.
#include "editors/tables/tabprocesso/TabProcesso.h"

namespace esocial::editors::tabprocesso {

const EditorDef& editor() {
    static const EditorDef def = [] {
        EditorDef d;
        EditorSettings& s = d.settings;
        s.program = "ulvarre";
        s.windowCaption = "Ulvarre - eSocial";
        s.eventTitle = "S-1070 - Tabela de Processos Administrativos/Judiciais";
        s.eventTabCaption = "Evento tabela de processo do e-Social (evtTabProcesso)";
        s.saveGrid = "ValueListEditor1";
        s.saveRow = "Id";
        s.fileSuffix = "_evtTabProcesso.xml";
        s.saveErrorText = " - Erro ao tentar Salvar eSocial!";
        s.openEnabled = true;
        s.sideCaption1 = "Formatado para v2.4.01";
        s.sideCaption2 = "Conforme Manual - Dezembro de 2017";
        d.module = &module();
        d.topGrids = topGrids();
        d.tabs = tabs();
        d.fields = fields();
        return d;
    }();
    return def;
}

}  // namespace esocial::editors::tabprocesso

// Xelvira's settings and the editor definition that the shell runs.
#include "editors/tables/tabhortur/TabHorTur.h"

namespace esocial::editors::tabhortur {

const EditorDef& editor() {
    static const EditorDef def = [] {
        EditorDef d;
        EditorSettings& s = d.settings;
        s.program = "xelvira";
        s.windowCaption = "Xelvira - eSocial";
        s.eventTitle = "S-1050 - Tabela de Horários/Turnos de Trabalho";
        s.eventTabCaption = "Evento tabela de horaios do e-Social (evtTabHorTur)";
        s.saveGrid = "ValueListEditor1";
        s.saveRow = "Id";
        s.fileSuffix = "_evtTabHorTur.xml";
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

}  // namespace esocial::editors::tabhortur

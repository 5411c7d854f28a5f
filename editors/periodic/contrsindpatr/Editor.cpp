// Korvale's settings and the editor definition that the shell runs.
#include "editors/periodic/contrsindpatr/ContrSindPatr.h"

namespace esocial::editors::contrsindpatr {

const EditorDef& editor() {
    static const EditorDef def = [] {
        EditorDef d;
        EditorSettings& s = d.settings;
        s.program = "korvale";
        s.windowCaption = "Korvale - eSocial";
        s.eventTitle = "S-1300 - Contribuição Sindical Patronal";
        s.eventTabCaption = "Evento contrato sindical patronal do e-Social (evtContrSindPatr)";
        s.saveGrid = "ValueListEditor76";
        s.saveRow = "Id";
        s.fileSuffix = "_evtContrSindPatr.xml";
        s.saveErrorText = " - Erro ao tentar Salvar o eSocial !";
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

}  // namespace esocial::editors::contrsindpatr

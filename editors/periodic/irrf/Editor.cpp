// Morvena's settings and the editor definition that the shell runs.
#include "editors/periodic/irrf/Irrf.h"

namespace esocial::editors::irrf {

const EditorDef& editor() {
    static const EditorDef def = [] {
        EditorDef d;
        EditorSettings& s = d.settings;
        s.program = "morvena";
        s.windowCaption = "Morvena - eSocial";
        s.eventTitle = "S-5012 - Informações do IRRF consolidadas por contribuinte";
        s.eventTabCaption = "Evento Irrf do e-Social (evtIrrf)";
        s.saveGrid = "ValueListEditor76";
        s.saveRow = "Id";
        s.fileSuffix = "_evtIrrf.xml";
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

}  // namespace esocial::editors::irrf

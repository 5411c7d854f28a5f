// Zandrel's settings and the editor definition that the shell runs.
#include "editors/periodic/irrfbenef/IrrfBenef.h"

namespace esocial::editors::irrfbenef {

const EditorDef& editor() {
    static const EditorDef def = [] {
        EditorDef d;
        EditorSettings& s = d.settings;
        s.program = "zandrel";
        s.windowCaption = "Zandrel - eSocial";
        s.eventTitle = "S-5002 - Imposto de Renda Retido na Fonte";
        s.eventTabCaption = "Evento IrrfBenef do e-Social (evtIrrfBenef)";
        s.saveGrid = "ValueListEditor76";
        s.saveRow = "Id";
        s.fileSuffix = "_evtIrrfBenef.xml";
        s.saveErrorText = " - Erro ao tentar Salvar o eSocial !";
        s.openEnabled = true;
        s.sideCaption1 = "Formatado para v2.2.02";
        s.sideCaption2 = "Conforme Manual  - Maio de 2017";
        d.module = &module();
        d.topGrids = topGrids();
        d.tabs = tabs();
        d.fields = fields();
        return d;
    }();
    return def;
}

}  // namespace esocial::editors::irrfbenef

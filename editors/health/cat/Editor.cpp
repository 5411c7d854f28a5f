// Lustreno's settings and the editor definition that the shell runs.
#include "editors/health/cat/Cat.h"

namespace esocial::editors::cat {

const EditorDef& editor() {
    static const EditorDef def = [] {
        EditorDef d;
        EditorSettings& s = d.settings;
        s.program = "lustreno";
        s.windowCaption = "Lustreno - eSocial";
        s.eventTitle = "S-2210 - Comunicação de Acidente de Trabalho";
        s.eventTabCaption = "Evento Comunicacao de acidente de trabalho do e-Social (evtCAT)";
        s.saveGrid = "ValueListEditor76";
        s.saveRow = "Id";
        s.fileSuffix = "_evtCAT.xml";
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

}  // namespace esocial::editors::cat

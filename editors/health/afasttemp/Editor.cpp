// Orbeno's settings and the editor definition that the shell runs.
#include "editors/health/afasttemp/AfastTemp.h"

namespace esocial::editors::afasttemp {

const EditorDef& editor() {
    static const EditorDef def = [] {
        EditorDef d;
        EditorSettings& s = d.settings;
        s.program = "orbeno";
        s.windowCaption = "Orbeno - eSocial";
        s.eventTitle = "S-2230 - Afastamento Temporário";
        s.eventTabCaption = "Evento Afastamento Temporario do e-Social (evtAfastTemp)";
        s.saveGrid = "ValueListEditor76";
        s.saveRow = "Id";
        s.fileSuffix = "_evtAfastTemp.xml";
        s.saveErrorText = " - Erro ao tentar eSocial!";
        s.openEnabled = false;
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

}  // namespace esocial::editors::afasttemp

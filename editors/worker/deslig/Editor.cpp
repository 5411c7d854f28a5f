// Dunmere's settings and the editor definition that the shell runs.
#include "editors/worker/deslig/Deslig.h"

namespace esocial::editors::deslig {

const EditorDef& editor() {
    static const EditorDef def = [] {
        EditorDef d;
        EditorSettings& s = d.settings;
        s.program = "dunmere";
        s.windowCaption = "Dunmere - eSocial";
        s.eventTitle = "S-2299 - Desligamento";
        s.eventTabCaption = "Evento desligamento do e-Social (evtDeslig)";
        s.saveGrid = "ValueListEditor76";
        s.saveRow = "Id";
        s.fileSuffix = "_evtDeslig.xml";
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

}  // namespace esocial::editors::deslig

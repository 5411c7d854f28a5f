// Jastren's settings and the editor definition that the shell runs.
#include "editors/worker/reintegr/Reintegr.h"

namespace esocial::editors::reintegr {

const EditorDef& editor() {
    static const EditorDef def = [] {
        EditorDef d;
        EditorSettings& s = d.settings;
        s.program = "jastren";
        s.windowCaption = "Jastren - eSocial";
        s.eventTitle = "S-2298 - Reintegração";
        s.eventTabCaption = "Evento reintegracao do e-Social (evtReintegr)";
        s.saveGrid = "ValueListEditor76";
        s.saveRow = "Id";
        s.fileSuffix = "evtReintegr.xml";
        s.saveErrorText = " - Erro ao tentar Salvar o eSocial !";
        s.openEnabled = true;
        s.sideCaption1 = "Formatado para versão 2.4.01";
        s.sideCaption2 = "Conforme Manual - Dezembro de 2017";
        d.module = &module();
        d.topGrids = topGrids();
        d.tabs = tabs();
        d.fields = fields();
        return d;
    }();
    return def;
}

}  // namespace esocial::editors::reintegr

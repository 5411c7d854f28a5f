// Fendrel's settings and the editor definition that the shell runs.
#include "editors/worker/avprevio/AvPrevio.h"

namespace esocial::editors::avprevio {

const EditorDef& editor() {
    static const EditorDef def = [] {
        EditorDef d;
        EditorSettings& s = d.settings;
        s.program = "fendrel";
        s.windowCaption = "Fendrel - eSocial";
        s.eventTitle = "S-2250 - Aviso Prévio";
        s.eventTabCaption = "Evento aviso previo do e-Social (evtAvPrevio)";
        s.saveGrid = "ValueListEditor76";
        s.saveRow = "Id";
        s.fileSuffix = "_evtAvPrevio.xml";
        s.saveErrorText = " - Erro ao tentar Salvar eSocial!";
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

}  // namespace esocial::editors::avprevio

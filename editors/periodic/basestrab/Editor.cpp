// Varnelo's settings and the editor definition that the shell runs.
#include "editors/periodic/basestrab/BasesTrab.h"

namespace esocial::editors::basestrab {

const EditorDef& editor() {
    static const EditorDef def = [] {
        EditorDef d;
        EditorSettings& s = d.settings;
        s.program = "varnelo";
        s.windowCaption = "Varnelo - eSocial";
        s.eventTitle = "S-5001 - Informações das contribuições sociais por trabalhador";
        s.eventTabCaption = "Evento informacoes das contribuições sociais por trabalhador do e-Social (evtBasesTrab)";
        s.saveGrid = "ValueListEditor76";
        s.saveRow = "Id";
        s.fileSuffix = "_evtBasesTrab.xml";
        s.saveErrorText = " - Erro ao tentar Salvar o eSocial!";
        s.openEnabled = true;
        s.sideCaption1 = "Formatado para v2.2.02";
        s.sideCaption2 = "Conforme Manual  - Maio de 2012";
        d.module = &module();
        d.topGrids = topGrids();
        d.tabs = tabs();
        d.fields = fields();
        return d;
    }();
    return def;
}

}  // namespace esocial::editors::basestrab

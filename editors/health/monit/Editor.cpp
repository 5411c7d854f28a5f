// Wendaro's settings and the editor definition that the shell runs.
#include "editors/health/monit/Monit.h"

namespace esocial::editors::monit {

const EditorDef& editor() {
    static const EditorDef def = [] {
        EditorDef d;
        EditorSettings& s = d.settings;
        s.program = "wendaro";
        s.windowCaption = "Wendaro - eSocial";
        s.eventTitle = "S-2220 - Monitoramento da Saúde do Trabalhador";
        s.eventTabCaption = "Evento monitoramento do e-Social (evtMonit)";
        s.saveGrid = "ValueListEditor76";
        s.saveRow = "Id";
        s.fileSuffix = "_evtMonit.xml";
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

}  // namespace esocial::editors::monit

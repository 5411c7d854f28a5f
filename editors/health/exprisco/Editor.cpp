// Jorvane's settings and the editor definition that the shell runs.
#include "editors/health/exprisco/ExpRisco.h"

namespace esocial::editors::exprisco {

const EditorDef& editor() {
    static const EditorDef def = [] {
        EditorDef d;
        EditorSettings& s = d.settings;
        s.program = "jorvane";
        s.windowCaption = "Jorvane - eSocial";
        s.eventTitle = "S-2240 - Condições Ambientais do Trabalho - Fatores de Risco";
        s.eventTabCaption = "Evento expedicao risco do e-Social (evtExpRisco)";
        s.saveGrid = "ValueListEditor76";
        s.saveRow = "Id";
        s.fileSuffix = "_evtExpRisco.xml";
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

}  // namespace esocial::editors::exprisco

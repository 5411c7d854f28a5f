// Elvato's settings and the editor definition that the shell runs.
#include "editors/periodic/pgtos/Pgtos.h"

namespace esocial::editors::pgtos {

const EditorDef& editor() {
    static const EditorDef def = [] {
        EditorDef d;
        EditorSettings& s = d.settings;
        s.program = "elvato";
        s.windowCaption = "Elvato - eSocial";
        s.eventTitle = "S-1210 - Pagamentos de Rendimentos do Trabalho";
        s.eventTabCaption = "Evento pagamentos do e-Social (evtPgtos)";
        s.saveGrid = "ValueListEditor76";
        s.saveRow = "Id";
        s.fileSuffix = "_evtPgtos.xml";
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

}  // namespace esocial::editors::pgtos

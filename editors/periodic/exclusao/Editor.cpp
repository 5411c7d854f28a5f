// Lendaro's settings and the editor definition that the shell runs.
#include "editors/periodic/exclusao/Exclusao.h"

namespace esocial::editors::exclusao {

const EditorDef& editor() {
    static const EditorDef def = [] {
        EditorDef d;
        EditorSettings& s = d.settings;
        s.program = "lendaro";
        s.windowCaption = "Lendaro - eSocial";
        s.eventTitle = "S-3000 - Exclusão de eventos";
        s.eventTabCaption = "Evento exclusao do e-Social (evtExclusao)";
        s.saveGrid = "ValueListEditor76";
        s.saveRow = "Id";
        s.fileSuffix = "_evtExclusao.xml";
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

}  // namespace esocial::editors::exclusao

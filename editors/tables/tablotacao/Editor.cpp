// Quintaro's settings and the editor definition that the shell runs.
#include "editors/tables/tablotacao/TabLotacao.h"

namespace esocial::editors::tablotacao {

const EditorDef& editor() {
    static const EditorDef def = [] {
        EditorDef d;
        EditorSettings& s = d.settings;
        s.program = "quintaro";
        s.windowCaption = "Quintaro - eSocial";
        s.eventTitle = "S-1020 - Tabela de Lotações Tributárias";
        s.eventTabCaption = "Evento tabela de lotacao do e-Social (evtTabLotacao)";
        s.saveGrid = "ValueListEditor1";
        s.saveRow = "Id";
        s.fileSuffix = "_evtTabLotacao.xml";
        s.saveErrorText = " - Erro ao tentar Salvar eSocial!";
        s.openEnabled = true;
        s.sideCaption1 = "Formatado para v.2.4.01";
        s.sideCaption2 = "Conforme Manual - Dezembro de 2017";
        d.module = &module();
        d.topGrids = topGrids();
        d.tabs = tabs();
        d.fields = fields();
        return d;
    }();
    return def;
}

}  // namespace esocial::editors::tablotacao

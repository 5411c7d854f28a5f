// Delvaro's settings and the editor definition that the shell runs.
#include "editors/tables/tabfuncao/TabFuncao.h"

namespace esocial::editors::tabfuncao {

const EditorDef& editor() {
    static const EditorDef def = [] {
        EditorDef d;
        EditorSettings& s = d.settings;
        s.program = "delvaro";
        s.windowCaption = "Delvaro - eSocial";
        s.eventTitle = "S-1040 - Tabela de Funções/Cargos em Comissão";
        s.eventTabCaption = "Evento trabalho funcao do e-Social (evtTabFuncao)";
        s.saveGrid = "ValueListEditor10";
        s.saveRow = "Id";
        s.fileSuffix = "_evtTabFuncao.xml";
        s.saveErrorText = " - Erro ao tentar Salvar o eSocial !";
        s.openEnabled = true;
        s.sideCaption1 = "Formatado para v2.4.01";
        s.sideCaption2 = "Conforme Manual - Dezembro de 2017";
        d.module = &module();
        d.topGrids = topGrids();
        d.tabs = tabs();
        d.fields = fields();
        return d;
    }();
    return def;
}

}  // namespace esocial::editors::tabfuncao

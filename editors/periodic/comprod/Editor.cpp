// Tornivo's settings and the editor definition that the shell runs.
#include "editors/periodic/comprod/ComProd.h"

namespace esocial::editors::comprod {

const EditorDef& editor() {
    static const EditorDef def = [] {
        EditorDef d;
        EditorSettings& s = d.settings;
        s.program = "tornivo";
        s.windowCaption = "Tornivo - eSocial";
        s.eventTitle = "S-1260 - Comercialização da Produção Rural Pessoa Física";
        s.eventTabCaption = "Evento comercializacao da poducao rural pessoa fisica do e-Social (evtComProd)";
        s.saveGrid = "ValueListEditor76";
        s.saveRow = "Id";
        s.fileSuffix = "_evtComProd.xml";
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

}  // namespace esocial::editors::comprod

// Salvenor's settings and the editor definition that the shell runs.
#include "editors/periodic/aqprod/AqProd.h"

namespace esocial::editors::aqprod {

const EditorDef& editor() {
    static const EditorDef def = [] {
        EditorDef d;
        EditorSettings& s = d.settings;
        s.program = "salvenor";
        s.windowCaption = "Salvenor - eSocial";
        s.eventTitle = "S-1250 - Aquisição de Produção Rural";
        s.eventTabCaption = "Evento aquisicao producao do e-Social (EvtAqProd)";
        s.saveGrid = "ValueListEditor76";
        s.saveRow = "Id";
        s.fileSuffix = "_evtAquisProd.xml";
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

}  // namespace esocial::editors::aqprod

// Nestoval's settings and the editor definition that the shell runs.
#include "editors/health/cdbenprrp/CdBenPrRP.h"

namespace esocial::editors::cdbenprrp {

const EditorDef& editor() {
    static const EditorDef def = [] {
        EditorDef d;
        EditorSettings& s = d.settings;
        s.program = "nestoval";
        s.windowCaption = "Nestoval - eSocial";
        s.eventTitle = "evtCdBenPrRP - Cadastro de Benefícios Previdenciários de Regimes Próprios";
        s.eventTabCaption = "Evento cadastro de beneficios previdenciarios de regimes proprios do e-Social (evtCdBenPrRP)";
        s.saveGrid = "ValueListEditor76";
        s.saveRow = "Id";
        s.fileSuffix = "_evtCdBenPrRP.xml";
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

}  // namespace esocial::editors::cdbenprrp

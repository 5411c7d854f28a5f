// Estrano's settings and the editor definition that the shell runs.
#include "editors/periodic/benprrp/BenPrRP.h"

namespace esocial::editors::benprrp {

const EditorDef& editor() {
    static const EditorDef def = [] {
        EditorDef d;
        EditorSettings& s = d.settings;
        s.program = "estrano";
        s.windowCaption = "Estrano - eSocial";
        s.eventTitle = "S-1207 - Benefícios previdenciários - RPPS";
        s.eventTabCaption = "Evento Benefícios previdenciários - RPPS do e-Social (evtBenPrRP)";
        s.saveGrid = "ValueListEditor1";
        s.saveRow = "Id";
        s.fileSuffix = "_evtBenPrRP.xml";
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

}  // namespace esocial::editors::benprrp

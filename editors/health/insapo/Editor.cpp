// Rostavel's settings and the editor definition that the shell runs.
#include "editors/health/insapo/InsApo.h"

namespace esocial::editors::insapo {

const EditorDef& editor() {
    static const EditorDef def = [] {
        EditorDef d;
        EditorSettings& s = d.settings;
        s.program = "rostavel";
        s.windowCaption = "Rostavel - eSocial";
        s.eventTitle = "S-2241 - Insalubridade, Periculosidade e Aposentadoria Especial";
        s.eventTabCaption = "Evento inscricao permissao aposentado do e-Social (evtInsApo)";
        s.saveGrid = "ValueListEditor1";
        s.saveRow = "Id";
        s.fileSuffix = "_evtInsPerApo.xml";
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

}  // namespace esocial::editors::insapo

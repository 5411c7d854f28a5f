// Fornal's settings and the editor definition that the shell runs.
#include "editors/worker/altcadastral/AltCadastral.h"

namespace esocial::editors::altcadastral {

const EditorDef& editor() {
    static const EditorDef def = [] {
        EditorDef d;
        EditorSettings& s = d.settings;
        s.program = "fornal";
        s.windowCaption = "Fornal - eSocial";
        s.eventTitle = "S-2205 - Alteração de Dados Cadastrais do Trabalhador";
        s.eventTabCaption = "Evento alteracao cadastral do e-Social (evtAltCadastral)";
        s.saveGrid = "ValueListEditor76";
        s.saveRow = "Id";
        s.fileSuffix = "_evtAltCadastral.xml";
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

}  // namespace esocial::editors::altcadastral

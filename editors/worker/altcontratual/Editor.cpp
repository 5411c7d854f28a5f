// Harnol's settings and the editor definition that the shell runs.
#include "editors/worker/altcontratual/AltContratual.h"

namespace esocial::editors::altcontratual {

const EditorDef& editor() {
    static const EditorDef def = [] {
        EditorDef d;
        EditorSettings& s = d.settings;
        s.program = "harnol";
        s.windowCaption = "Harnol - eSocial";
        s.eventTitle = "S-2206 - Alteração de Contrato de Trabalho";
        s.eventTabCaption = "Evento alteracao contratual do e-Social (evtAltContratuall)";
        s.saveGrid = "ValueListEditor76";
        s.saveRow = "Id";
        s.fileSuffix = "_evtAltContratual.xml";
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

}  // namespace esocial::editors::altcontratual

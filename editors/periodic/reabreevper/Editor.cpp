// Pardelo's settings and the editor definition that the shell runs.
#include "editors/periodic/reabreevper/ReabreEvPer.h"

namespace esocial::editors::reabreevper {

const EditorDef& editor() {
    static const EditorDef def = [] {
        EditorDef d;
        EditorSettings& s = d.settings;
        s.program = "pardelo";
        s.windowCaption = "Pardelo - eSocial";
        s.eventTitle = "S-1298 - Reabertura dos Eventos Periódicos";
        s.eventTabCaption = "Evento reabertura do evento permissao do e-Social (evtReabreEvPer)";
        s.saveGrid = "ValueListEditor76";
        s.saveRow = "Id";
        s.fileSuffix = "_evtReabreEvPer.xml";
        s.saveErrorText = " - Erro ao tentar Salvar o eSocial !";
        s.openEnabled = true;
        s.sideCaption1 = "Formatado para v2.2.02";
        s.sideCaption2 = "Conforme Manual - Março de 2017";
        d.module = &module();
        d.topGrids = topGrids();
        d.tabs = tabs();
        d.fields = fields();
        return d;
    }();
    return def;
}

}  // namespace esocial::editors::reabreevper

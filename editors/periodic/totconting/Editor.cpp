// Nelvaro's settings and the editor definition that the shell runs. The title, the event-tab
// caption and the file-name suffix name this editor's own event, so that a saved file is
// never labelled as another event's.
#include "editors/periodic/totconting/TotConting.h"

namespace esocial::editors::totconting {

const EditorDef& editor() {
    static const EditorDef def = [] {
        EditorDef d;
        EditorSettings& s = d.settings;
        s.program = "nelvaro";
        s.windowCaption = "Nelvaro - eSocial";
        s.eventTitle = "evtTotConting - Totalizador de Contingência";
        s.eventTabCaption = "Evento totalizador de contingencia do e-Social (evtTotConting)";
        s.saveGrid = "ValueListEditor76";
        s.saveRow = "Id";
        s.fileSuffix = "_evtTotConting.xml";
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

}  // namespace esocial::editors::totconting

// Bortane's settings and the editor definition that the shell runs.
#include "editors/worker/convinterm/ConvInterm.h"

namespace esocial::editors::convinterm {

const EditorDef& editor() {
    static const EditorDef def = [] {
        EditorDef d;
        EditorSettings& s = d.settings;
        s.program = "bortane";
        s.windowCaption = "Bortane - eSocial";
        s.eventTitle = "S-2260 - Convocação para Trabalho Intermitente";
        s.eventTabCaption = "Evento de Convocação para Trabalho Intermitente do e-Social evtConvInterm)";
        s.saveGrid = "ValueListEditor1";
        s.saveRow = "Id";
        s.fileSuffix = "evtConvInterm.xml";
        s.saveErrorText = " - Erro ao tentar Salvar eSocial!";
        s.openEnabled = true;
        s.sideCaption1 = "Formatado para v2.4.01";
        s.sideCaption2 = "Conforme Manual  - Dezembro de 2017";
        d.module = &module();
        d.topGrids = topGrids();
        d.tabs = tabs();
        d.fields = fields();
        return d;
    }();
    return def;
}

}  // namespace esocial::editors::convinterm

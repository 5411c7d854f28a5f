// Ilvaro's settings and the editor definition that the shell runs.
#include "editors/periodic/fechaevper/FechaEvPer.h"

namespace esocial::editors::fechaevper {

const EditorDef& editor() {
    static const EditorDef def = [] {
        EditorDef d;
        EditorSettings& s = d.settings;
        s.program = "ilvaro";
        s.windowCaption = "Ilvaro - eSocial";
        s.eventTitle = "S-1299 - Fechamento dos Eventos Periódicos Tabela de";
        s.eventTabCaption = "Evento fechamento evento permissao do e-Social (evtFechaEvPer)";
        s.saveGrid = "ValueListEditor76";
        s.saveRow = "Id";
        s.fileSuffix = "_evtFechaEvPer.xml";
        s.saveErrorText = " - Erro ao tentar Salvar o eSocial !";
        s.openEnabled = true;
        s.sideCaption1 = "Formatado para V2.2.02";
        s.sideCaption2 = "Conforme Manual  - MaIo de 2017";
        d.module = &module();
        d.topGrids = topGrids();
        d.tabs = tabs();
        d.fields = fields();
        return d;
    }();
    return def;
}

}  // namespace esocial::editors::fechaevper

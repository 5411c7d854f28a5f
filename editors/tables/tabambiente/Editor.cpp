// Abrevo's settings and the editor definition that the shell runs.
#include "editors/tables/tabambiente/TabAmbiente.h"

namespace esocial::editors::tabambiente {

const EditorDef& editor() {
    static const EditorDef def = [] {
        EditorDef d;
        EditorSettings& s = d.settings;
        s.program = "abrevo";
        s.windowCaption = "Abrevo - eSocial";
        s.eventTitle = "S-1060 - Tabela de Ambientes de Trabalho";
        s.eventTabCaption = "Evento tabela ambiente trabalho do e-Social (evtTabAmbiente)";
        s.saveGrid = "ValueListEditor1";
        s.saveRow = "Id";
        s.fileSuffix = "evtTabAmbTrabalho.xml";
        s.saveErrorText = " - Erro ao tentar Salvar o eSocial !";
        s.openEnabled = true;
        s.sideCaption1 = "Formatado para v2.4.01";
        s.sideCaption2 = "Conforme Manual - Dezembro de 2017";
        d.module = &module();
        d.topGrids = topGrids();
        d.tabs = tabs();
        d.fields = fields();
        return d;
    }();
    return def;
}

}  // namespace esocial::editors::tabambiente

// Ardeno's settings and the editor definition that the shell runs.
#include "editors/worker/tsvinicio/TsvInicio.h"

namespace esocial::editors::tsvinicio {

const EditorDef& editor() {
    static const EditorDef def = [] {
        EditorDef d;
        EditorSettings& s = d.settings;
        s.program = "ardeno";
        s.windowCaption = "Ardeno - eSocial";
        s.eventTitle = "S-2300 - Trabalhador Sem Vínculo de Emprego/Estatutário - Início";
        s.eventTabCaption = "Evento tabela sem vinculo - inicio do e-Social (evtTSVInicio)";
        s.saveGrid = "ValueListEditor1";
        s.saveRow = "Id";
        s.fileSuffix = "_evtTSVInicio.xml";
        s.saveErrorText = " - Erro ao tentar Salvar eSocial!";
        s.openEnabled = true;
        s.sideCaption1 = "Formatado para v.2.2.02";
        s.sideCaption2 = "Conforme Manual - Maio de 2017";
        d.module = &module();
        d.topGrids = topGrids();
        d.tabs = tabs();
        d.fields = fields();
        return d;
    }();
    return def;
}

}  // namespace esocial::editors::tsvinicio

// Hestrel's settings and the editor definition that the shell runs.
#include "editors/periodic/infocomplper/InfoComplPer.h"

namespace esocial::editors::infocomplper {

const EditorDef& editor() {
    static const EditorDef def = [] {
        EditorDef d;
        EditorSettings& s = d.settings;
        s.program = "hestrel";
        s.windowCaption = "Hestrel - eSocial";
        s.eventTitle = "S-1280 - Informações Complementares aos Eventos Periódicos";
        s.eventTabCaption = "Evento informacao completa permissao do e-Social (evtInfoComplPer)";
        s.saveGrid = "ValueListEditor76";
        s.saveRow = "Id";
        s.fileSuffix = "_evtInfoComplPer.xml";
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

}  // namespace esocial::editors::infocomplper

// Gostavo's settings and the editor definition that the shell runs.
#include "editors/periodic/contratavnp/ContratAvNP.h"

namespace esocial::editors::contratavnp {

const EditorDef& editor() {
    static const EditorDef def = [] {
        EditorDef d;
        EditorSettings& s = d.settings;
        s.program = "gostavo";
        s.windowCaption = "Gostavo - eSocial";
        s.eventTitle = "S-1270 - Contratação de Trabalhadores Avulsos Não Portuários";
        s.eventTabCaption = "Evento contrato avulso nao portuarios do e-Social (evtContratAvNP)";
        s.saveGrid = "ValueListEditor76";
        s.saveRow = "Id";
        s.fileSuffix = "_evtContratAvNP.xml";
        s.saveErrorText = " - Erro ao tentar Salvar o eSocial !";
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

}  // namespace esocial::editors::contratavnp

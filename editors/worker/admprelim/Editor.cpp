// Ostrevo's settings and the editor definition that the shell runs.
#include "editors/worker/admprelim/AdmPrelim.h"

namespace esocial::editors::admprelim {

const EditorDef& editor() {
    static const EditorDef def = [] {
        EditorDef d;
        EditorSettings& s = d.settings;
        s.program = "ostrevo";
        s.windowCaption = "Ostrevo - eSocial";
        s.eventTitle = "S-2190 - Admissão de Trabalhador - Registro Preliminar";
        s.eventTabCaption = "Evento Admissão Preliminar do e-Social (EvtAdmPrelim)";
        s.saveGrid = "ValueListEditor76";
        s.saveRow = "Id";
        s.fileSuffix = "_evtAdmissaoPreliminar.xml";
        s.saveErrorText = " - Erro ao tentar Salvar eSocial!";
        s.openEnabled = false;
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

}  // namespace esocial::editors::admprelim

// Istrano's settings and the editor definition that the shell runs.
#include "editors/periodic/rmnrpps/RmnRpps.h"

namespace esocial::editors::rmnrpps {

const EditorDef& editor() {
    static const EditorDef def = [] {
        EditorDef d;
        EditorSettings& s = d.settings;
        s.program = "istrano";
        s.windowCaption = "Istrano - eSocial";
        s.eventTitle = "S-1202 - Remuneração de servidor vinculado a Regime Próprio de Previd. Social";
        s.eventTabCaption = "Evento RmnRPPS do e-Social (EvtRmnRPPS)";
        // The proposed file name is the receipt number followed directly by the suffix.
        s.saveGrid = "ValueListEditor1";
        s.saveRow = "NrRecibo";
        s.fileSuffix = "evtRemunRPPS.xml";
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

}  // namespace esocial::editors::rmnrpps

// Galvere's settings and the editor definition that the shell runs.
#include "editors/tables/infoempregador/InfoEmpregador.h"

namespace esocial::editors::infoempregador {

const EditorDef& editor() {
    static const EditorDef def = [] {
        EditorDef d;
        EditorSettings& s = d.settings;
        s.program = "galvere";
        s.windowCaption = "Galvere - eSocial";
        s.eventTitle = "S-1000 - Informações do Empregador/Contribuinte/Órgão Público";
        s.eventTabCaption = "Evento informacao empregador do e-Social (evtInfoEmpregador)";
        s.saveGrid = "ValueListEditor76";
        s.saveRow = "Id";
        s.fileSuffix = "evtInfoEmpregador.xml";
        s.saveErrorText = " - Erro ao tentar Salvar o eSocial !";
        s.openEnabled = true;
        s.sideCaption1 = "Formatado para versão 2.4.01";
        s.sideCaption2 = "Conforme Manual - Dezembro de 2017";
        d.module = &module();
        d.topGrids = topGrids();
        d.tabs = tabs();
        d.fields = fields();
        return d;
    }();
    return def;
}

}  // namespace esocial::editors::infoempregador

// The lot query message as an editor: one grid row, the protocol number.
#include "lottools/common/LotBindings.h"
#include "lottools/rendalo/Rendalo.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::rendalo {

const EditorDef& editor() {
    // The lambda runs once, on the first call; later calls return the same object, so references
    // to it stay valid until static destruction.
    static const EditorDef def = [] {
        EditorDef d;
        d.settings.program = "rendalo";
        d.settings.windowCaption = "Rendalo - Consulta de lote de eventos do eSocial";
        d.settings.eventTitle = "Consulta Lote Eventos";
        d.settings.eventTabCaption = "Consulta lote evento do eSocial (ConsultaLoteEventos)";
        // The grid and row are matched by plain strings repeated in saveGrid and saveRow, topGrids
        // and fields: rename ValueListEditor76 or ProtocoloEnvio in all of them together.
        d.settings.saveGrid = "ValueListEditor76";
        d.settings.saveRow = "ProtocoloEnvio";
        d.settings.fileSuffix = "-ConsultaLoteEvento.xml";
        d.settings.saveErrorText = " - Erro ao tentar Salvar eSocial!";
        d.settings.openEnabled = true;
        d.settings.sideCaption1 = "Formatado para Pacote de Comunicação v1.4.0";
        d.settings.sideCaption2 = "Conforme Manual - Maio de 2017";
        // Only the module's address is stored, so lotQueryModule() must return an object that
        // outlives this definition.
        d.module = &lottools::lotQueryModule();
        d.topGrids = {{"ValueListEditor76", {{"ProtocoloEnvio", "1.1.201701.0000000000000000001"}}}};
        d.fields = {decl::field("ValueListEditor76", "ProtocoloEnvio", 'N', 100, "protocoloEnvio")};
        return d;
    }();
    return def;
}

}  // namespace esocial::editors::rendalo

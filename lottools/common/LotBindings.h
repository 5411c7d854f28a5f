// Binding modules of the lot messages the lot tools read or write: the lot-reception answer
// (v1_1_0), the lot query (v1_0_0) and the lot-processing answer (v1_3_0).
#pragma once

#include "core/EditorDef.h"

namespace esocial::lottools {

inline constexpr const char* kLotEnvelopeNamespace =
    "http://www.esocial.gov.br/schema/lote/eventos/envio/v1_1_1";
inline constexpr const char* kOldLotEnvelopeNamespace =
    "http://www.esocial.gov.br/schema/empregador/lote/eventos/envio/v1_0_0";

// RetornoEnvioLoteEventosv1_1_0: root retornoEnvioLoteEventos.
const BindingModule& receptionAnswerModule();
// ConsultaLoteEventosv1_0_0: root consultaLoteEventos.
const BindingModule& lotQueryModule();
// RetornoProcessamentoLotev1_3_0: root retornoProcessamentoLoteEventos.
const BindingModule& processingAnswerModule();

}  // namespace esocial::lottools

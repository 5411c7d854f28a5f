// What "1.Novo" writes, in schema order: one row per field of the form, naming its grid and
// row, how the value is cleaned (kind and maximum length), the element below evtConvInterm and
// the value kind of that element.
// The working-hours code and the description of the working day keep the lengths the
// official schema allows (30 and 999 characters): a cut to two characters would leave no
// real value whole.
// The version of the emitting program is cleaned as text: a version such as "v2.4.01" keeps its
// letters, which a digits-only cleaning would drop.
#include "editors/worker/convinterm/ConvInterm.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::convinterm {

using namespace esocial::decl;

std::vector<FieldRow> fields() {
    return {
        field("ValueListEditor1", "Id", 'C', 36, "@Id"),
        field("ValueListEditor2", "IndRetif", 'N', 1, "ideEvento/indRetif", ValueKind::ShortInt),
        field("ValueListEditor2", "NrRecibo", 'C', 40, "ideEvento/nrRecibo"),
        field("ValueListEditor2", "TpAmb", 'N', 1, "ideEvento/tpAmb", ValueKind::ShortInt),
        field("ValueListEditor2", "ProcEmi", 'N', 1, "ideEvento/procEmi", ValueKind::ShortInt),
        field("ValueListEditor2", "VerProc", 'C', 20, "ideEvento/verProc"),
        field("ValueListEditor3", "TpInsc", 'N', 1, "ideEmpregador/tpInsc", ValueKind::ShortInt),
        field("ValueListEditor3", "NrInsc", 'C', 15, "ideEmpregador/nrInsc"),
        field("ValueListEditor14", "CpfTrab", 'C', 11, "ideVinculo/cpfTrab"),
        field("ValueListEditor14", "NisTrab", 'C', 11, "ideVinculo/nisTrab"),
        field("ValueListEditor14", "Matricula", 'C', 30, "ideVinculo/matricula"),
        field("ValueListEditor4", "CodConv", 'C', 30, "infoConvInterm/codConv"),
        field("ValueListEditor4", "DtInicio", 'C', 255, "infoConvInterm/dtInicio"),
        field("ValueListEditor4", "DtFim", 'C', 255, "infoConvInterm/dtFim"),
        field("ValueListEditor5", "CodHorContrat", 'C', 30, "infoConvInterm/jornada/codHorContrat"),
        field("ValueListEditor5", "DscJornada", 'C', 999, "infoConvInterm/jornada/dscJornada"),
        field("ValueListEditor6", "IndLocal", 'N', 1, "infoConvInterm/localTrab/indLocal", ValueKind::ShortInt),
        field("ValueListEditor7", "TpLograd", 'C', 4, "infoConvInterm/localTrab/localTrabInterm/tpLograd"),
        field("ValueListEditor7", "DscLograd", 'C', 80, "infoConvInterm/localTrab/localTrabInterm/dscLograd"),
        field("ValueListEditor7", "NrLograd", 'C', 10, "infoConvInterm/localTrab/localTrabInterm/nrLograd"),
        field("ValueListEditor7", "Complem", 'C', 30, "infoConvInterm/localTrab/localTrabInterm/complem"),
        field("ValueListEditor7", "Bairro", 'C', 60, "infoConvInterm/localTrab/localTrabInterm/bairro"),
        field("ValueListEditor7", "Cep", 'C', 8, "infoConvInterm/localTrab/localTrabInterm/cep"),
        field("ValueListEditor7", "CodMunic", 'N', 7, "infoConvInterm/localTrab/localTrabInterm/codMunic",
              ValueKind::Integer),
        field("ValueListEditor7", "Uf", 'C', 2, "infoConvInterm/localTrab/localTrabInterm/uf"),
    };
}

}  // namespace esocial::editors::convinterm

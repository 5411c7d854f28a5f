// The event tab of Jastren: the Id grid on top and the nested tabs of name=value grids
// that mirror the groups of the event, with the values the form starts with (made-up samples).
#include "editors/worker/reintegr/Reintegr.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::reintegr {

using namespace esocial::decl;

std::vector<GridDecl> topGrids() {
    return {grid("ValueListEditor76", {{"Id", "ID1123456780001952017120112000000001"}})};
}

std::vector<TabDecl> tabs() {
    return {
        tab("IdEvento",
            {grid("ValueListEditor6",
                  {{"IndRetif", "1"}, {"NrRecibo", ""}, {"TpAmb", "2"}, {"ProcEmi", "1"}, {"VerProc", "1.0"}})}),
        tab("IdeEmpregador", {grid("ValueListEditor7", {{"TpInsc", "1"}, {"NrInsc", "12345678"}})}),
        tab("IdeVinculo", {grid("ValueListEditor1",
                                {{"CpfTrab", "12345678909"}, {"NisTrab", "12345678901"}, {"Matricula", "MAT001"}})}),
        tab("InfoReintegr", {grid("ValueListEditor2", {{"TpReint", "1"},
                                                       {"NrProcJud", ""},
                                                       {"NrLeiAnistia", ""},
                                                       {"DtEfetRetorno", "2017-12-01"},
                                                       {"DtEfeito", "2017-12-01"},
                                                       {"IndPagtoJuizo", "N"}})}),
    };
}

}  // namespace esocial::editors::reintegr

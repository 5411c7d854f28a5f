// The event tab of Fendrel: the Id grid on top and the nested tabs of name=value grids
// that mirror the groups of the event, with the values the form starts with (made-up samples).
// The notice and its cancellation exclude each other, so the cancellation grid starts empty.
#include "editors/worker/avprevio/AvPrevio.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::avprevio {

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
        tab("InfoAvPrevio", {},
            {
                tab("DetAvPrevio", {grid("ValueListEditor2", {{"DtAvPrv", "2017-12-01"},
                                                              {"DtPrevDeslig", "2017-12-31"},
                                                              {"TpAvPrevio", "1"},
                                                              {"Observacao", ""}})}),
                tab("CancAvPrevio",
                    {grid("ValueListEditor3", {{"DtCancAvPrv", ""}, {"Observacao", ""}, {"MtvCancAvPrevio", ""}})}),
            }),
    };
}

}  // namespace esocial::editors::avprevio

// The event tab of Ostrevo: the Id grid on top and the nested tabs of name=value grids
// that mirror the groups of the event, with the values the form starts with (made-up samples).
#include "editors/worker/admprelim/AdmPrelim.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::admprelim {

using namespace esocial::decl;

std::vector<GridDecl> topGrids() {
    return {grid("ValueListEditor76", {{"Id", "ID1123456780001952017120112000000001"}})};
}

std::vector<TabDecl> tabs() {
    return {
        tab("IdEvento", {grid("ValueListEditor6", {{"TpAmb", "2"}, {"ProcEmi", "1"}, {"VerProc", "1.0"}})}),
        tab("IdeEmpregador", {grid("ValueListEditor7", {{"TpInsc", "1"}, {"NrInsc", "12345678"}})}),
        tab("InfoRegPrelim", {grid("ValueListEditor8",
                                   {{"CpfTrab", "12345678909"}, {"DtNascto", "1980-05-10"}, {"DtAdm", "2017-12-01"}})}),
    };
}

}  // namespace esocial::editors::admprelim

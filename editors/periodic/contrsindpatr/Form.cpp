// The event tab of Korvale: the Id grid on top, then the event and employer identification
// and one union contribution. Numbers are made-up samples; the receipt of the rectified event
// starts empty, as an original event has none.
#include "editors/periodic/contrsindpatr/ContrSindPatr.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::contrsindpatr {

using namespace esocial::decl;

std::vector<GridDecl> topGrids() {
    return {grid("ValueListEditor76", {{"Id", "ID1123456780001952017051512000000001"}})};
}

std::vector<TabDecl> tabs() {
    return {
        tab("IdEvento", {grid("ValueListEditor6", {{"IndRetif", "1"},
                                                   {"NrRecibo", ""},
                                                   {"IndApuracao", "1"},
                                                   {"PerApur", "2017-05"},
                                                   {"TpAmb", "2"},
                                                   {"ProcEmi", "1"},
                                                   {"VerProc", "1.00"}})}),
        tab("IdeEmpregador", {grid("ValueListEditor7", {{"TpInsc", "1"}, {"NrInsc", "12345678"}})}),
        tab("ContribSind",
            {grid("ValueListEditor1",
                  {{"CnpjSind", "12345678000195"}, {"TpContribSind", "1"}, {"VlrContribSind", "150.00"}})}),
    };
}

}  // namespace esocial::editors::contrsindpatr

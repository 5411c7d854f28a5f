// The event tab of Ilvaro: the Id grid on top, then the event and employer identification,
// the person responsible and the closing flags. Names and numbers are made-up samples; every
// flag says "N" (no movement), so the period without movement is filled in as well.
#include "editors/periodic/fechaevper/FechaEvPer.h"

#include "core/bindings/Decl.h"
#include "editors/periodic/reabreevper/SharedIdeEvento.h"

namespace esocial::editors::fechaevper {

using namespace esocial::decl;

std::vector<GridDecl> topGrids() { return reabreevper::idGrid(); }

std::vector<TabDecl> tabs() {
    std::vector<TabDecl> t = reabreevper::identificationTabs("IdEvento");
    t.insert(t.end(), {
                          tab("IdeRespInf", {grid("ValueListEditor1", {{"NmResp", "Maria da Silva"},
                                                                       {"CpfResp", "12345678909"},
                                                                       {"Telefone", "7133334444"},
                                                                       {"Email", "maria.silva@exemplo.com.br"}})}),
                          tab("InfoFech", {grid("ValueListEditor3", {{"EvtRemun", "N"},
                                                                     {"EvtPgtos", "N"},
                                                                     {"EvtAqProd", "N"},
                                                                     {"EvtComProd", "N"},
                                                                     {"EvtContratAvNP", "N"},
                                                                     {"EvtInfoComplPer", "N"},
                                                                     {"CompSemMovto", "2017-04"}})}),
                      });
    return t;
}

}  // namespace esocial::editors::fechaevper

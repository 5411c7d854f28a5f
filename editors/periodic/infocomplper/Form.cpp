// The event tab of Hestrel: the Id grid on top and one tab of name=value grids per group.
// Rows hold made-up sample values.
#include "editors/periodic/infocomplper/InfoComplPer.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::infocomplper {

using namespace esocial::decl;

std::vector<GridDecl> topGrids() {
    return {grid("ValueListEditor76", {{"Id", "ID1123456780000002017051512000000001"}})};
}

std::vector<TabDecl> tabs() {
    return {
        tab("IdEvento", {grid("ValueListEditor6",
                              {{"IndRetif", "1"},
                               {"NrRecibo", ""},
                               {"IndApuracao", "1"},
                               {"PerApur", "2017-05"},
                               {"TpAmb", "2"},
                               {"ProcEmi", "1"},
                               {"VerProc", "1.00"}})}),
        tab("IdeEmpregador", {grid("ValueListEditor7", {{"TpInsc", "1"}, {"NrInsc", "12345678"}})}),
        tab("InfoSubstPatr", {grid("ValueListEditor1", {{"IndSubstPatr", "1"}, {"PercRedContrib", "10.00"}})}),
        tab("InfoSubstPatrOpPort", {grid("ValueListEditor17", {{"CnpjOpPortuario", "11222333000181"}})}),
        tab("InfoAtivConcom", {grid("ValueListEditor2", {{"FatorMes", "0.5"}, {"Fator13", "0.5"}})}),
    };
}

}  // namespace esocial::editors::infocomplper

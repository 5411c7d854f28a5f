// The event tab of Zandrel: the Id grid on top, then tabs that follow the groups of the event;
// the tax information holds its bases and withheld tax on inner tabs. Every row starts with a
// made-up sample. There is no grid for a payment abroad.
#include "editors/periodic/irrfbenef/IrrfBenef.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::irrfbenef {

using namespace esocial::decl;

std::vector<GridDecl> topGrids() {
    return {grid("ValueListEditor76", {{"Id", "ID1123456780001952017051512000000001"}})};
}

std::vector<TabDecl> tabs() {
    return {
        tab("IdEvento",
            {grid("ValueListEditor6", {{"NrRecArqBase", "1.2.0000000000000000001"}, {"PerApur", "2017-05"}})}),
        tab("IdeEmpregador", {grid("ValueListEditor7", {{"TpInsc", "1"}, {"NrInsc", "12345678"}})}),
        tab("IdeTrabalhador", {grid("ValueListEditor1", {{"CpfTrab", "12345678909"}})}),
        tab("infoDep", {grid("ValueListEditor5", {{"VrDedDep", "189.59"}})}),
        tab("InfoIrrf", {grid("ValueListEditor4", {{"CodCateg", "101"}, {"indResBr", "S"}})},
            {tab("BasesIrrf", {grid("ValueListEditor2", {{"TpValor", "11"}, {"Valor", "2500.00"}})}),
             tab("Irrf", {grid("ValueListEditor3", {{"TpCR", "056107"}, {"VrIrrfDesc", "95.20"}})})}),
    };
}

}  // namespace esocial::editors::irrfbenef

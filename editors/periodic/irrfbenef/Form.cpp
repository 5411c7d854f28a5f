// The event tab of Zandrel: the Id grid on top, then tabs that follow the groups of the event;
// the tax information holds its bases and withheld tax on inner tabs. Every row starts with a
// made-up sample. There is no grid for a payment abroad.
#include "editors/periodic/irrfbenef/IrrfBenef.h"

namespace esocial::editors::irrfbenef {

std::vector<GridDecl> topGrids() {
    return {GridDecl{"ValueListEditor76", {{"Id", "ID1123456780001952017051512000000001"}}}};
}

std::vector<TabDecl> tabs() {
    return {
        TabDecl{"IdEvento",
                {GridDecl{"ValueListEditor6", {{"NrRecArqBase", "1.2.0000000000000000001"}, {"PerApur", "2017-05"}}}},
                {}},
        TabDecl{"IdeEmpregador", {GridDecl{"ValueListEditor7", {{"TpInsc", "1"}, {"NrInsc", "12345678"}}}}, {}},
        TabDecl{"IdeTrabalhador", {GridDecl{"ValueListEditor1", {{"CpfTrab", "12345678909"}}}}, {}},
        TabDecl{"infoDep", {GridDecl{"ValueListEditor5", {{"VrDedDep", "189.59"}}}}, {}},
        TabDecl{"InfoIrrf",
                {GridDecl{"ValueListEditor4", {{"CodCateg", "101"}, {"indResBr", "S"}}}},
                {TabDecl{"BasesIrrf", {GridDecl{"ValueListEditor2", {{"TpValor", "11"}, {"Valor", "2500.00"}}}}, {}},
                 TabDecl{"Irrf", {GridDecl{"ValueListEditor3", {{"TpCR", "056107"}, {"VrIrrfDesc", "95.20"}}}}, {}}}},
    };
}

}  // namespace esocial::editors::irrfbenef

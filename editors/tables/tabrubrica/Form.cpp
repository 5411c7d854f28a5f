// The event tab of Marvado: the Id grid on top, the event and employer identification, and the
// inclusion, change and exclusion blocks of the pay-item table; each data tab holds the pay
// item's rows above the tabs of its four process lists. The event Id and the registration
// number are made-up samples.
#include "editors/tables/tabrubrica/TabRubrica.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::tabrubrica {

using namespace esocial::decl;

namespace {

// Builds the starting form from small helpers: this one makes the four identification rows,
// dadosRubrica() puts a pay item's grid over its process tabs, and inclusao() and alteracao()
// combine the two into blocks. tabs() places those blocks and the exclusion under InfoRubrica,
// while topGrids() supplies the Id grid apart from the tabs. Grid and row names are the keys by
// which Fields.cpp finds the values, so both files must change together.
std::vector<GridRow> ideRubrica(std::string cod, std::string tab, std::string ini, std::string fim) {
    // The parameter named tab hides the function tab() in this body, so no tab can be built here;
    // callers wrap the rows in a grid and a tab themselves.
    return {{"CodRubr", std::move(cod)}, {"IdeTabRubr", std::move(tab)}, {"IniValid", std::move(ini)},
            {"FimValid", std::move(fim)}};
}

// The "DadosRubrica" tab: the pay item's grid over the four process tabs.
TabDecl dadosRubrica(GridDecl dados, GridDecl cp, GridDecl irrf, GridDecl fgts, GridDecl sind) {
    // The four process grids have the same type, so the compiler cannot notice two swapped
    // arguments; they would just appear under the wrong tab. Callers must keep the order CP, IRRF,
    // FGTS, SIND.
    return tab("DadosRubrica", {std::move(dados)},
               {tab("IdeProcessoCP", {std::move(cp)}), tab("IdeProcessoIRRF", {std::move(irrf)}),
                tab("IdeProcessoFGTS", {std::move(fgts)}), tab("IdeProcessoSIND", {std::move(sind)})});
}

TabDecl inclusao() {
    // The process grids are numbered 10, 12, 13 and 14; number 11 belongs to the change block.
    // Values are strings, so the leading zero of NatRubr 03 is kept on the form.
    return tab("Inclusao", {},
               {tab("IdeRubrica", {grid("ValueListEditor4", ideRubrica("1", "022016", "2016-02", "2016-03"))}),
                dadosRubrica(grid("ValueListEditor5", {{"DscRubr", ""},
                                                       {"NatRubr", "03"},
                                                       {"TpRubr", "3"},
                                                       {"CodIncCP", "32"},
                                                       {"CodIncIRRF", "12"},
                                                       {"CodIncFGTS", "00"},
                                                       {"CodIncSIND", "00"},
                                                       {"Observacao", ""}}),
                             grid("ValueListEditor10", {{"TpProc", "1"},
                                                        {"NrProc", "231415161231"},
                                                        {"ExtDecisao", "1"},
                                                        {"CodSusp", "12"}}),
                             grid("ValueListEditor12", {{"NrProc", "141516171812139"}, {"CodSusp", "123"}}),
                             grid("ValueListEditor13", {{"NrProc", "201121335544"}}),
                             grid("ValueListEditor14", {{"NrProc", "14151718190"}}))});
}

TabDecl alteracao() {
    // Unlike the inclusion, this block has a third tab, NovaValidade, for a new validity period.
    // The sample identifies the item by 2016-03 to 2016-04 and gives 2016-03 to 2017-04 as the new
    // period, held in a separate grid because the row names are the same.
    return tab("Alteracao", {},
               {tab("IdeRubrica",
                    {grid("ValueListEditor6", ideRubrica("2789456123321", "78945612", "2016-03", "2016-04"))}),
                dadosRubrica(grid("ValueListEditor7", {{"DscRubr", ""},
                                                       {"NatRubr", "0420"},
                                                       {"TpRubr", "1"},
                                                       {"CodIncCP", "11"},
                                                       {"CodIncIRRF", "11"},
                                                       {"CodIncFGTS", "11"},
                                                       {"CodIncSIND", "S"},
                                                       {"Observacao", ""}}),
                             grid("ValueListEditor11", {{"TpProc", "1"},
                                                        {"NrProc", "221214171819222012"},
                                                        {"ExtDecisao", "1"},
                                                        {"CodSusp", "21"}}),
                             grid("ValueListEditor15", {{"NrProc", "101000023012"}, {"CodSusp", "231"}}),
                             grid("ValueListEditor16", {{"NrProc", "1001140245"}}),
                             grid("ValueListEditor17", {{"NrProc", "2012010100320104"}})),
                tab("NovaValidade", {grid("ValueListEditor8", {{"IniValid", "2016-03"}, {"FimValid", "2017-04"}})})});
}

}  // namespace

std::vector<GridDecl> topGrids() {
    // The settings in Editor.cpp name this grid and its Id row for saving.
    return {grid("ValueListEditor1", {{"Id", "ID1123456780001952016020112000000001"}})};
}

std::vector<TabDecl> tabs() {
    // The exclusion is written in place because it has no data tab: it needs just the four
    // identification rows, here in ValueListEditor9.
    return {
        tab("IdeEvento", {grid("ValueListEditor2", {{"TpAmb", "2"}, {"ProcEmi", "1"}, {"VerProc", "1.0"}})}),
        tab("IdeEmpregador", {grid("ValueListEditor3", {{"TpInsc", "1"}, {"NrInsc", "12345678"}})}),
        tab("InfoRubrica", {},
            {inclusao(), alteracao(),
             tab("Exclusao", {},
                 {tab("IdeRubrica", {grid("ValueListEditor9", ideRubrica("71403500", "032016", "2017-04", "2017-05"))})})}),
    };
}

}  // namespace esocial::editors::tabrubrica

// The event tab of Varnelo: the Id grid on top, then tabs that follow the groups of the event,
// nested as the groups are. Every row starts with a made-up sample.
#include "editors/periodic/basestrab/BasesTrab.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::basestrab {

using namespace esocial::decl;

namespace {

// Tabs are built from the inside out, since each parent takes finished children in its list.
TabDecl infoCp() {
    TabDecl infoCategIncid =
        tab("InfoCategIncid",
            {grid("ValueListEditor2", {{"Matricula", "000123"}, {"CodCateg", "101"}, {"IndSimples", "1"}})},
            {tab("InfoBaseCS", {grid("ValueListEditor5", {{"Ind13", "0"}, {"TpValor", "11"}, {"Valor", "2500.00"}})})});
    // CalcTerc is shown next to the category tab, under the establishment, while fields() writes
    // its rows inside infoCategIncid[]. The link between the two is the grid name
    // ValueListEditor3, not the place of the tab.
    TabDecl calcTerc =
        tab("CalcTerc",
            {grid("ValueListEditor3", {{"TpCR", "121802"}, {"VrCsSegTerc", "145.00"}, {"VrDescTerc", "145.00"}})});
    TabDecl ideEstabLot =
        tab("IdeEstabLot",
            {grid("ValueListEditor1", {{"TpInsc", "1"}, {"NrInsc", "12345678000195"}, {"CodLotacao", "LOTACAO01"}})},
            {infoCategIncid, calcTerc});
    return tab("InfoCp", {}, {ideEstabLot});
}

}  // namespace

// The sample Id has the full 36 characters that fields() accepts for it.
std::vector<GridDecl> topGrids() {
    return {grid("ValueListEditor76", {{"Id", "ID1123456780001952017051512000000001"}})};
}

// InfoCpCalc and InfoCp are separate groups despite the similar names: the first has its own grid,
// the second only nested tabs.
std::vector<TabDecl> tabs() {
    return {
        tab("IdEvento",
            {grid("ValueListEditor6",
                  {{"NrRecArqBase", "1.2.0000000000000000001"}, {"IndApuracao", "1"}, {"PerApur", "2017-05"}})}),
        tab("IdeEmpregador", {grid("ValueListEditor7", {{"TpInsc", "1"}, {"NrInsc", "12345678"}})}),
        tab("IdeTrabalhador", {grid("ValueListEditor8", {{"CpfTrab", "12345678909"}})},
            {tab("ProcJudTrab",
                 {grid("ValueListEditor9", {{"NrProcJud", "00000000000000000001"}, {"CodSusp", "12345678901234"}})})}),
        tab("InfoCpCalc",
            {grid("ValueListEditor22", {{"TpCR", "108201"}, {"VrCpSeg", "250.00"}, {"VrDescSeg", "250.00"}})}),
        infoCp(),
    };
}

}  // namespace esocial::editors::basestrab

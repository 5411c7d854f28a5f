// The event tab of Varnelo: the Id grid on top, then tabs that follow the groups of the event,
// nested as the groups are. Every row starts with a made-up sample.
#include "editors/periodic/basestrab/BasesTrab.h"

namespace esocial::editors::basestrab {

namespace {

TabDecl infoCp() {
    TabDecl infoCategIncid{"InfoCategIncid",
                           {GridDecl{"ValueListEditor2", {{"Matricula", "000123"}, {"CodCateg", "101"}, {"IndSimples", "1"}}}},
                           {TabDecl{"InfoBaseCS",
                                    {GridDecl{"ValueListEditor5", {{"Ind13", "0"}, {"TpValor", "11"}, {"Valor", "2500.00"}}}},
                                    {}}}};
    TabDecl calcTerc{"CalcTerc",
                     {GridDecl{"ValueListEditor3", {{"TpCR", "121802"}, {"VrCsSegTerc", "145.00"}, {"VrDescTerc", "145.00"}}}},
                     {}};
    TabDecl ideEstabLot{"IdeEstabLot",
                        {GridDecl{"ValueListEditor1",
                                  {{"TpInsc", "1"}, {"NrInsc", "12345678000195"}, {"CodLotacao", "LOTACAO01"}}}},
                        {infoCategIncid, calcTerc}};
    return TabDecl{"InfoCp", {}, {ideEstabLot}};
}

}  // namespace

std::vector<GridDecl> topGrids() {
    return {GridDecl{"ValueListEditor76", {{"Id", "ID1123456780001952017051512000000001"}}}};
}

std::vector<TabDecl> tabs() {
    return {
        TabDecl{"IdEvento",
                {GridDecl{"ValueListEditor6",
                          {{"NrRecArqBase", "1.2.0000000000000000001"}, {"IndApuracao", "1"}, {"PerApur", "2017-05"}}}},
                {}},
        TabDecl{"IdeEmpregador", {GridDecl{"ValueListEditor7", {{"TpInsc", "1"}, {"NrInsc", "12345678"}}}}, {}},
        TabDecl{"IdeTrabalhador",
                {GridDecl{"ValueListEditor8", {{"CpfTrab", "12345678909"}}}},
                {TabDecl{"ProcJudTrab",
                         {GridDecl{"ValueListEditor9", {{"NrProcJud", "00000000000000000001"}, {"CodSusp", "12345678901234"}}}},
                         {}}}},
        TabDecl{"InfoCpCalc",
                {GridDecl{"ValueListEditor22", {{"TpCR", "108201"}, {"VrCpSeg", "250.00"}, {"VrDescSeg", "250.00"}}}},
                {}},
        infoCp(),
    };
}

}  // namespace esocial::editors::basestrab

// The event tab of Jorvane: the Id grid on top and the nested tabs of name=value grids that
// mirror the groups of the event. Rows hold the values the form starts with: made-up samples of
// one work environment with one risk factor and its protective equipment, in the starting,
// changed and ending conditions; the rows of the person responsible start empty.
#include "editors/health/exprisco/ExpRisco.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::exprisco {

using namespace esocial::decl;

namespace {

// Supplies the same seven rows to ValueListEditor18 in the starting condition and
// ValueListEditor13 in the changed one. fields() looks for these row names in both grids, so a
// name changed here has to be changed in two groups of that table. The "S" values fill the limit
// of one character that fields() sets for them.
std::vector<GridRow> epiRows() {
    return {{"CaEPI", "12345"},     {"EficEpi", "S"},       {"MedProtecao", "S"},  {"CondFuncto", "S"},
            {"PrzValid", "S"},      {"PeriodicTroca", "S"}, {"Higienizacao", "S"}};
}

// The tabs nest as the element paths do: InfoAmb holds FatRisco, which holds EpcEpi, which holds
// Epc and Epi. InfoAtiv stands beside FatRisco because infoAtiv is a child of the environment and
// not of the risk factor. In each tab call the grids come first and the inner tabs after them.
TabDecl iniExpRisco() {
    return tab("IniExpRisco", {grid("ValueListEditor2", {{"DtIniCondicao", "2017-05-10"}})},
               {
                   tab("InfoAmb", {grid("ValueListEditor3", {{"CodAmb", "AMB01"}})},
                       {
                           tab("InfoAtiv", {grid("ValueListEditor4", {{"DscAtivDes", "Operacao de prensa hidraulica"}})}),
                           tab("FatRisco",
                               {grid("ValueListEditor5",
                                     {{"CodFatRis", "02.01.001"}, {"IntConc", "85"}, {"TecMedicao", "Dosimetria"}})},
                               {
                                   tab("EpcEpi", {grid("ValueListEditor17", {{"utilizEPC", "2"}, {"utilizEPI", "2"}})},
                                       {
                                           tab("Epc", {grid("ValueListEditor8",
                                                            {{"DscEpc", "Enclausuramento acustico"}, {"EficEpc", "S"}})}),
                                           tab("Epi", {grid("ValueListEditor18", epiRows())}),
                                       }),
                               }),
                       }),
               });
}

// Repeats the nesting of iniExpRisco() with its own seven grids, because fields() tells the two
// conditions apart by grid name alone. Reusing a grid name from the starting condition would leave
// the two groups without separate values. The sample differs in its date and in IntConc, which is
// 80 here and 85 there.
TabDecl altExpRisco() {
    return tab("AltExpRisco", {grid("ValueListEditor9", {{"DtAltCondicao", "2017-08-01"}})},
               {
                   tab("InfoAmb", {grid("ValueListEditor10", {{"CodAmb", "AMB01"}})},
                       {
                           tab("InfoAtiv", {grid("ValueListEditor11", {{"DscAtivDes", "Operacao de prensa hidraulica"}})}),
                           tab("FatRisco",
                               {grid("ValueListEditor12",
                                     {{"CodFatRis", "02.01.001"}, {"IntConc", "80"}, {"TecMedicao", "Dosimetria"}})},
                               {
                                   tab("EpcEpi", {grid("ValueListEditor19", {{"UtilizEpc", "2"}, {"UtilizEpi", "2"}})},
                                       {
                                           tab("Epc", {grid("ValueListEditor20",
                                                            {{"DscEpc", "Enclausuramento acustico"}, {"EficEpc", "S"}})}),
                                           tab("Epi", {grid("ValueListEditor13", epiRows())}),
                                       }),
                               }),
                       }),
               });
}

// Has no grid of its own, as infoExpRisco carries no plain values, only groups. The InfoAmb tab
// under FimExpRisco stops at CodAmb because TXMLInfoAmb declares nothing else. RespReg stands
// beside the three conditions and not inside one of them, matching its path
// infoExpRisco/respReg[].
TabDecl infoExpRisco() {
    return tab("InfoExpRisco", {},
               {
                   iniExpRisco(),
                   altExpRisco(),
                   tab("FimExpRisco", {grid("ValueListEditor14", {{"DtFimCondicao", "2017-12-31"}})},
                       {
                           tab("InfoAmb", {grid("ValueListEditor15", {{"CodAmb", "AMB01"}})}),
                       }),
                   tab("RespReg", {grid("ValueListEditor16",
                                        {{"DtIni", ""}, {"DtFim", ""}, {"NisResp", ""}, {"NrOc", ""}, {"UfOc", ""}})}),
               });
}

}  // namespace

// This grid stands outside the tabs, and editor() names it as the place of the save row. The
// sample Id is 36 characters long, exactly the maximum that fields() allows for "@Id", so a longer
// one would not fit.
std::vector<GridDecl> topGrids() {
    return {grid("ValueListEditor76", {{"Id", "ID1123456780001952017051512000000001"}})};
}

// The outer tabs follow the order of the groups in TXMLEvtExpRisco. Captions play no part in the
// field table, which goes by grid and row names, so the caption "IdEvento" can differ from the
// element ideEvento. Each grid name appears once in the whole form and has to stay unique, since
// fields() has nothing else to tell grids apart by.
std::vector<TabDecl> tabs() {
    return {
        tab("IdEvento", {grid("ValueListEditor6",
                              {{"IndRetif", "1"},
                               {"NrRecibo", ""},
                               {"TpAmb", "2"},
                               {"ProcEmi", "1"},
                               {"VerProc", "1.00"}})}),
        tab("IdeEmpregador", {grid("ValueListEditor7", {{"TpInsc", "1"}, {"NrInsc", "12345678"}})}),
        tab("IdeVinculo", {grid("ValueListEditor1",
                                {{"CpfTrab", "12345678909"}, {"NisTrab", "12345678901"}, {"Matricula", "012345"}})}),
        infoExpRisco(),
    };
}

}  // namespace esocial::editors::exprisco

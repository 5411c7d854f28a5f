// The event tab of Pelvara: the Id grid on top and the nested tabs of name=value grids
// that mirror the groups of the event, with the values the form starts with (made-up samples).
// Here the Id grid lies inside the one tab of the event tab, above the nested tabs.
#include "editors/worker/tsvaltcontr/TsvAltContr.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::tsvaltcontr {

using namespace esocial::decl;

// Empty because the Id grid is declared inside tabs(), but the function has to exist since
// editor() passes its result to makeEditor. Declaring ValueListEditor1 here as well would give two
// grids the name that saveGrid and the @Id row refer to.
std::vector<GridDecl> topGrids() { return {}; }

// Builds the whole tree in one nested expression, where each tab takes its caption, its own grids
// and then its child tabs. InfoComplementares passes an empty grid list because that group has
// only subgroups and no values of its own. The grid names are the link to fields(), so each must
// stay unique in the tree, and a row added here reaches the XML only when fields() has a matching
// entry.
std::vector<TabDecl> tabs() {
    // A walk that takes a tab's grids before its children meets ValueListEditor1 to
    // ValueListEditor11 in number order, which is also the order of the rows in fields(). For
    // example, InfoEstagiario gives grid 8 first and then its children give 9, 10 and 11. The
    // samples agree with one another: NrInsc 12345678 is the first eight digits of the number
    // 12345678000195 inside the Id. Values are strings, so amounts are typed with a decimal point,
    // as in "1200.00", and rows such as NrRecibo can start out empty.
    return {
        tab("EvtTSVAltContr", {grid("ValueListEditor1", {{"Id", "ID1123456780001952017120112000000001"}})},
            {
                tab("IdeEvento",
                    {grid(
                        "ValueListEditor2",
                        {{"IndRetif", "1"}, {"NrRecibo", ""}, {"TpAmb", "2"}, {"ProcEmi", "1"}, {"VerProc", "1.0"}})}),
                tab("IdeEmpregador", {grid("ValueListEditor3", {{"TpInsc", "1"}, {"NrInsc", "12345678"}})}),
                tab("IdeTrabSemVinculo",
                    {grid("ValueListEditor4",
                          {{"CpfTrab", "12345678909"}, {"NisTrab", "12345678901"}, {"CodCateg", "901"}})}),
                tab("InfoTSVAlteracao",
                    {grid("ValueListEditor5", {{"DtAlteracao", "2017-12-01"}, {"NatAtividade", "1"}})},
                    {
                        tab("InfoComplementares", {},
                            {
                                tab("CargoFuncao",
                                    {grid("ValueListEditor6", {{"CodCargo", "CARGO01"}, {"CodFuncao", ""}})}),
                                tab("Remuneracao",
                                    {grid("ValueListEditor7",
                                          {{"VrSalFx", "1200.00"}, {"UndSalFixo", "5"}, {"DscSalVar", ""}})}),
                                tab("InfoEstagiario",
                                    {grid("ValueListEditor8", {{"NatEstagio", "O"},
                                                               {"NivEstagio", "2"},
                                                               {"AreaAtuacao", "Administracao"},
                                                               {"NrApol", "AP123456"},
                                                               {"VlrBolsa", "1200.00"},
                                                               {"DtPrevTerm", "2018-06-30"}})},
                                    {
                                        tab("InstEnsino",
                                            {grid("ValueListEditor9", {{"CnpjInstEnsino", "12345678000195"},
                                                                       {"NmRazao", "Faculdade Exemplo"},
                                                                       {"DscLograd", "Avenida Sete"},
                                                                       {"NrLograd", "200"},
                                                                       {"Bairro", "Centro"},
                                                                       {"Cep", "40010000"},
                                                                       {"CodMunic", "2927408"},
                                                                       {"Uf", "BA"}})}),
                                        tab("AgeIntegracao", {grid("ValueListEditor10", {{"CnpjAgntInteg", ""},
                                                                                         {"NmRazao", ""},
                                                                                         {"DscLograd", ""},
                                                                                         {"NrLograd", ""},
                                                                                         {"Bairro", ""},
                                                                                         {"Cep", ""},
                                                                                         {"CodMunic", ""},
                                                                                         {"Uf", ""}})}),
                                        tab("SupervisorEstagio",
                                            {grid("ValueListEditor11",
                                                  {{"CpfSupervisor", "98765432100"}, {"NmSuperv", "Maria Souza"}})}),
                                    }),
                            }),
                    }),
            }),
    };
}

}  // namespace esocial::editors::tsvaltcontr

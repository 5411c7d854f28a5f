// The event tab of Nestoval: the Id grid on top and the nested tabs of name=value grids that
// mirror the groups of the event. Rows hold the values the form starts with: made-up samples of
// a beneficiary living in Brazil and the start of a retirement benefit; the foreign address,
// the death pension, the change and the end of a benefit start empty.
#include "editors/health/cdbenprrp/CdBenPrRP.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::cdbenprrp {

using namespace esocial::decl;

namespace {

// DadosBenef and Endereço have no grid of their own: they only group tabs, just as TXMLTDadosBenef
// holds nodes and no values. Brasil and Exterior are both present, with separate grids; the
// samples fill the first and leave the second blank. Uf and CodMunic appear for the birthplace in
// ValueListEditor9 and again for the address in ValueListEditor4 with the same sample values, so
// the value alone does not tell which grid it came from.
TabDecl ideBenef() {
    return tab("IdeBenef", {grid("ValueListEditor8", {{"CpfBenef", "12345678909"}, {"NmBenefic", "Maria da Silva"}})},
               {
                   tab("DadosBenef", {},
                       {
                           tab("DadosNasc", {grid("ValueListEditor9",
                                                  {{"DtNascto", "1950-03-12"},
                                                   {"CodMunic", "2927408"},
                                                   {"Uf", "BA"},
                                                   {"PaisNascto", "105"},
                                                   {"PaisNac", "105"},
                                                   {"NmMae", "Ana da Silva"},
                                                   {"NmPai", ""}})}),
                           tab("Endereço", {},
                               {
                                   tab("Brasil", {grid("ValueListEditor4",
                                                       {{"TpLograd", "R"},
                                                        {"DscLograd", "Rua das Flores"},
                                                        {"NrLograd", "100"},
                                                        {"Complemento", ""},
                                                        {"Bairro", "Centro"},
                                                        {"Cep", "40010000"},
                                                        {"CodMunic", "2927408"},
                                                        {"Uf", "BA"}})}),
                                   tab("Exterior", {grid("ValueListEditor10",
                                                         {{"PaisResid", ""},
                                                          {"DscLograd", ""},
                                                          {"NrLograd", ""},
                                                          {"Complemento", ""},
                                                          {"Bairro", ""},
                                                          {"NmCid", ""},
                                                          {"CodPostal", ""}})}),
                               }),
                       }),
               });
}

// Gives the start and the change of a benefit the same four rows, whose names fields() uses for
// both ValueListEditor11 and ValueListEditor13. A blank group still passes four empty strings, so
// that the named rows exist to be filled in: beneficioRows("", "", "", "") yields four rows
// without a value, not an empty grid.
std::vector<GridRow> beneficioRows(std::string tpBenef, std::string nrBenefic, std::string dtIni, std::string vrBenef) {
    // All four parameters are strings, so a swapped pair would still compile; the call with
    // "2017-05-01" third and "2500.00" fourth fills DtIniBenef and VrBenef.
    return {{"TpBenef", std::move(tpBenef)},
            {"NrBenefic", std::move(nrBenefic)},
            {"DtIniBenef", std::move(dtIni)},
            {"VrBenef", std::move(vrBenef)}};
}

// InfoPenMorte appears twice with the same title, under the start and under the change; the grid
// names ValueListEditor12 and ValueListEditor14 keep the two apart, so they must stay distinct.
// The end of a benefit does not use beneficioRows(), because TXMLFimBeneficio carries an end date
// instead of a start date and has no benefit value.
TabDecl infoBeneficio() {
    return tab("InfoBeneficio", {grid("ValueListEditor22", {{"TpPlanRP", "1"}})},
               {
                   tab("IniBeneficio", {grid("ValueListEditor11", beneficioRows("1", "20170001", "2017-05-01", "2500.00"))},
                       {
                           tab("InfoPenMorte", {grid("ValueListEditor12", {{"IdQuota", ""}, {"CpfInst", ""}})}),
                       }),
                   tab("AltBeneficio", {grid("ValueListEditor13", beneficioRows("", "", "", ""))},
                       {
                           tab("InfoPenMorte", {grid("ValueListEditor14", {{"IdQuota", ""}, {"CpfInst", ""}})}),
                       }),
                   tab("FimBeneficio", {grid("ValueListEditor15",
                                             {{"TpBenef", ""}, {"NrBenefic", ""}, {"DtFimBenef", ""}, {"mtvFim", ""}})}),
               });
}

}  // namespace

std::vector<GridDecl> topGrids() {
    // The 36 characters of the sample are the maximum that fields() keeps for the Id.
    return {grid("ValueListEditor76", {{"Id", "ID1123456780001952017051512000000001"}})};
}

// The order matches the nodes of TXMLEvtCdBenPrRP, with ideBenef() and infoBeneficio() supplying
// the two nested branches.
std::vector<TabDecl> tabs() {
    return {
        tab("IdEvento", {grid("ValueListEditor6",
                              {{"IndRetif", "1"},
                               {"NrRecibo", ""},
                               {"TpAmb", "2"},
                               {"ProcEmi", "1"},
                               {"VerProc", "1.00"}})}),
        tab("IdeEmpregador", {grid("ValueListEditor7", {{"TpInsc", "1"}, {"NrInsc", "12345678"}})}),
        ideBenef(),
        infoBeneficio(),
    };
}

}  // namespace esocial::editors::cdbenprrp

// The event tab of Fornal: the Id grid on top and the nested tabs of name=value grids
// that mirror the groups of the event, with the values the form starts with (made-up samples).
#include "editors/worker/altcadastral/AltCadastral.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::altcadastral {

using namespace esocial::decl;

// Builds the starting form of the registration change: topGrids() gives the Id grid, and tabs() a
// tree that runs from the event and employer down to the worker's single documents and addresses.
// Nesting is written directly as nested braces, so a tab's place in the code is its place on the
// form. Values are plain strings, including dates and numbers, and an empty one still declares its
// row. Both functions build new values on each call and share nothing except the rule that grid
// names must not repeat between them.
std::vector<GridDecl> topGrids() {
    // This grid is numbered 76 while those in tabs() run from 1 to 18, so a new grid can take 19
    // without a clash. The sample Id contains the digits 12345678 that the employer grid gives as
    // NrInsc; a change to one sample does not carry over to the other.
    return {grid("ValueListEditor76", {{"Id", "ID1123456780001952017120112000000001"}})};
}

// The tree follows the groups declared in Bindings.cpp: Alteracao holds the date of change and the
// tab DadosTrabalhador, which holds the worker's own rows and a tab for each subgroup. The deepest
// path has four levels, for example Alteracao, DadosTrabalhador, Documentos, CTPS. Row names match
// the element names apart from the first letter, as NisTrab and nisTrab do, which makes it
// possible to check a group against its type line by line. A new element therefore needs a row
// here as well as a member there.
std::vector<TabDecl> tabs() {
    // A row name is unique just within its grid. OrgaoEmissor occurs in the RIC, RG, RNE and OC
    // grids, and DscLograd in both address grids, so whatever reads a value needs the grid name
    // too: the SSP sample is OrgaoEmissor of ValueListEditor8, while the same row of
    // ValueListEditor5 is empty. Numbers do not follow tab order, as IdEvento has 6 and
    // IdeTrabalhador 1. Dependente has one grid although its element is a list, so the form shows
    // a single dependant. Documentos and Endereco have no rows of their own and pass an empty grid
    // list before their children.
    return {
        tab("IdEvento",
            {grid("ValueListEditor6",
                  {{"IndRetif", "1"}, {"NrRecibo", ""}, {"TpAmb", "2"}, {"ProcEmi", "1"}, {"VerProc", "1.0"}})}),
        tab("IdeEmpregador", {grid("ValueListEditor7", {{"TpInsc", "1"}, {"NrInsc", "12345678"}})}),
        tab("IdeTrabalhador", {grid("ValueListEditor1", {{"CpfTrab", "12345678909"}})}),
        tab("Alteracao", {grid("ValueListEditor2", {{"DtAlteracao", "2017-12-01"}})},
            {
                tab("DadosTrabalhador",
                    {grid("ValueListEditor3", {{"NisTrab", "12345678901"},
                                               {"NmTrab", "Jose da Silva"},
                                               {"Sexo", "M"},
                                               {"RacaCor", "2"},
                                               {"EstCiv", "1"},
                                               {"GrauInstr", "07"},
                                               {"NmSoc", ""}})},
                    {
                        tab("Documentos", {},
                            {
                                tab("CTPS", {grid("ValueListEditor4",
                                                  {{"NrCtps", "1234567"}, {"SerieCtps", "0010"}, {"UfCtps", "BA"}})}),
                                tab("RIC",
                                    {grid("ValueListEditor5", {{"NrRic", ""}, {"OrgaoEmissor", ""}, {"DtExped", ""}})}),
                                tab("RG",
                                    {grid("ValueListEditor8",
                                          {{"NrRg", "1234567"}, {"OrgaoEmissor", "SSP"}, {"DtExped", "2014-03-12"}})}),
                                tab("RNE",
                                    {grid("ValueListEditor9", {{"NrRne", ""}, {"OrgaoEmissor", ""}, {"DtExped", ""}})}),
                                tab("OC",
                                    {grid("ValueListEditor10",
                                          {{"NrOc", ""}, {"OrgaoEmissor", ""}, {"DtExped", ""}, {"DtValid", ""}})}),
                                tab("CNH", {grid("ValueListEditor11", {{"NrRegCnh", "12345678900"},
                                                                       {"DtExped", "2015-02-14"},
                                                                       {"UfCnh", "BA"},
                                                                       {"DtValid", "2020-02-14"},
                                                                       {"DtPriHab", "1995-01-04"},
                                                                       {"CategoriaCnh", "AB"}})}),
                            }),
                        tab("Endereco", {},
                            {
                                tab("Brasil", {grid("ValueListEditor12", {{"TpLograd", "R"},
                                                                          {"DscLograd", "Rua das Flores"},
                                                                          {"NrLograd", "100"},
                                                                          {"Complemento", "Apto 101"},
                                                                          {"Bairro", "Centro"},
                                                                          {"Cep", "40010000"},
                                                                          {"CodMunic", "2927408"},
                                                                          {"Uf", "BA"}})}),
                                tab("Exterior", {grid("ValueListEditor13", {{"PaisResid", ""},
                                                                            {"DscLograd", ""},
                                                                            {"NrLograd", ""},
                                                                            {"Complemento", ""},
                                                                            {"Bairro", ""},
                                                                            {"NmCid", ""},
                                                                            {"CodPostal", ""}})}),
                            }),
                        tab("TrabEstrangeiro",
                            {grid("ValueListEditor14",
                                  {{"DtChegada", ""}, {"ClassTrabEstrang", ""}, {"CasadoBr", ""}, {"FilhosBr", ""}})}),
                        tab("InfoDeficiencia", {grid("ValueListEditor15", {{"DefFisica", "N"},
                                                                           {"DefVisual", "N"},
                                                                           {"DefAuditiva", "N"},
                                                                           {"DefMental", "N"},
                                                                           {"DefIntelectual", "N"},
                                                                           {"ReabReadap", "N"},
                                                                           {"InfoCota", "N"},
                                                                           {"Observacao", ""}})}),
                        tab("Dependente", {grid("ValueListEditor16", {{"TpDep", "03"},
                                                                      {"NmDep", "Ana da Silva"},
                                                                      {"DtNascto", "2010-07-15"},
                                                                      {"CpfDep", "98765432100"},
                                                                      {"DepIRRF", "S"},
                                                                      {"DepSF", "S"},
                                                                      {"IncTrab", "N"}})}),
                        tab("Aposentadoria", {grid("ValueListEditor17", {{"TrabAposent", "N"}})}),
                        tab("Contato", {grid("ValueListEditor18", {{"FonePrinc", "7132221234"},
                                                                   {"FoneAlternat", ""},
                                                                   {"EmailPrinc", "jose@exemplo.com.br"},
                                                                   {"EmailAlternat", ""}})}),
                    }),
            }),
    };
}

}  // namespace esocial::editors::altcadastral

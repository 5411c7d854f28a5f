// The event tab of Ardeno: the Id grid on top and the nested tabs of name=value grids that
// mirror the groups of the event. Rows hold the values the form starts with; the personal and
// company identifiers are made-up samples.
#include "editors/worker/tsvinicio/TsvInicio.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::tsvinicio {

using namespace esocial::decl;

namespace {

// Builds the worker's branch, grids 4 to 17. The child tabs follow the order of the nodes in
// TXMLTrabalhador, from nascimento to contato. Documentos and Endereco hold no grid because they
// only group the documents and the two kinds of address. Row names repeat across the branch:
// OrgaoEmissor is in the RIC, RG, RNE and OC grids, and DtNascto belongs to both the birth and the
// dependant grid. A value can therefore be identified only by grid and row together.
TabDecl trabalhador() {
    // Row values are strings, so codes keep their leading zeros, as in "0102" for TpLograd or
    // "058" for PaisNascto. The OC, Exterior and TrabEstrangeiro grids start with all rows empty,
    // but the rows must still be declared for the user to have somewhere to type. The binding lets
    // dependente repeat, yet the form has the single grid ValueListEditor16 for it, so it shows
    // one dependant at a time.
    return tab("Trabalhador",
               {grid("ValueListEditor4",
                     {{"CpfTrab", "12345678909"}, {"NisTrab", "12345678901"}, {"NmTrab", "Jose da Silva"},
                      {"Sexo", "M"}, {"RacaCor", "2"}, {"EstCiv", "1"}, {"GrauInstr", "12"}, {"NmSoc", "123"}})},
               {
                   tab("Nascimento",
                       {grid("ValueListEditor5",
                             {{"DtNascto", "10/05/1980"}, {"CodMunic", "2927408"}, {"Uf", "BA"},
                              {"PaisNascto", "058"}, {"PaisNac", "058"}, {"NmMae", "Maria da Silva"},
                              {"NmPai", "Joao da Silva"}})}),
                   tab("Documentos", {},
                       {
                           tab("CTPS", {grid("ValueListEditor6",
                                             {{"NrCtps", "1234567"}, {"SerieCtps", "0010"}, {"UfCtps", "BA"}})}),
                           tab("RIC", {grid("ValueListEditor7",
                                            {{"NrRic", "123456789"},
                                             {"OrgaoEmissor", " Secretaria de Segurança Publica"},
                                             {"DtExped", "20/03/2014"}})}),
                           tab("RG", {grid("ValueListEditor8",
                                           {{"NrRg", "1234567"}, {"OrgaoEmissor", "SSP"}, {"DtExped", "12/03/2014"}})}),
                           tab("RNE", {grid("ValueListEditor9",
                                            {{"NrRne", "V1234567"}, {"OrgaoEmissor", "SAC"},
                                             {"DtExped", "20/03/2014"}})}),
                           tab("OC", {grid("ValueListEditor10",
                                           {{"NrOc", ""}, {"OrgaoEmissor", ""}, {"DtExped", ""}, {"DtValid", ""}})}),
                           tab("CNH", {grid("ValueListEditor11",
                                            {{"NrRegCnh", "12345678900"},
                                             {"DtExped", "14/02/2015"},
                                             {"UfCnh", "BA"},
                                             {"DtValid", "14/02/2018"},
                                             {"DtPriHab", "04/01/1995"},
                                             {"CategoriaCnh", "AB"}})}),
                       }),
                   tab("Endereco", {},
                       {
                           tab("Brasil", {grid("ValueListEditor12",
                                               {{"TpLograd", "0102"},
                                                {"DscLograd", "Rua das Flores"},
                                                {"NrLograd", "100"},
                                                {"Complemento", ""},
                                                {"Bairro", "Centro"},
                                                {"Cep", "40010000"},
                                                {"CodMunic", "0001112"},
                                                {"Uf", "BA"}})}),
                           tab("Exterior", {grid("ValueListEditor13",
                                                 {{"PaisResid", ""},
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
                   tab("InfoDeficiencia",
                       {grid("ValueListEditor15",
                             {{"DefFisica", "N"},
                              {"DefVisual", "N"},
                              {"DefAuditiva", "N"},
                              {"DefMental", "N"},
                              {"DefIntelectual", "N"},
                              {"ReabReadap", "N"},
                              {"Observacao", ""}})}),
                   tab("Dependente",
                       {grid("ValueListEditor16",
                             {{"TpDep", ""},
                              {"NmDep", ""},
                              {"DtNascto", ""},
                              {"CpfDep", ""},
                              {"DepIRRF", ""},
                              {"DepSF", ""},
                              {"DepPlan", "12"},
                              {"IncTrab", "123"}})}),
                   tab("Contato",
                       {grid("ValueListEditor17",
                             {{"FonePrinc", "7133334444"},
                              {"FoneAlternat", "71988887777"},
                              {"EmailPrinc", "jose.silva@exemplo.com.br"},
                              {"EmailAlternat", ""}})}),
               });
}

// The four rows of the start of the contract; the complementary tab repeats them for show.
std::vector<GridRow> inicioRows() {
    // Each call returns its own vector, so ValueListEditor18 and ValueListEditor28 start equal but
    // are separate grids, and a later edit in one does not reach the other. A row renamed or added
    // here changes in both grids.
    return {{"CadIni", "123"}, {"CodCateg", "123"}, {"DtInicio", "01/03/2016"}, {"NatAtividade", "1"}};
}

// Builds the intern's branch, grids 24 to 27, which infoTSVInicio() places as the last child of
// InfoComplementares. The intern's own values are in the first grid, and the school, the agency
// and the supervisor each get a child tab.
TabDecl infoEstagiario() {
    // The school and agency grids share seven row names, from NmRazao to Uf, and differ only in
    // the CNPJ row: CnpjInstEnsino in grid 25 and CnpjAgntInteg in grid 26. Swapping the two grid
    // names would put the agency's address under the school without any row name failing to match.
    return tab("InfoEstagiario",
               {grid("ValueListEditor24",
                     {{"NatEstagio", "O"},
                      {"NivEstagio", "4"},
                      {"AreaAtuacao", "Desenvolvimento de Software"},
                      {"NrApol", "123456"},
                      {"VlrBolsa", "450.00"},
                      {"DtPrevTerm", "26/11/2017"}})},
               {
                   tab("InstEnsino", {grid("ValueListEditor25",
                                           {{"CnpjInstEnsino", "98765432000198"},
                                            {"NmRazao", "Escola Tecnica Exemplo"},
                                            {"DscLograd", "Avenida Sete de Setembro"},
                                            {"NrLograd", "500"},
                                            {"Bairro", "Centro"},
                                            {"Cep", "40060000"},
                                            {"CodMunic", "2927408"},
                                            {"Uf", "BA"}})}),
                   tab("AgeIntegracao", {grid("ValueListEditor26",
                                              {{"CnpjAgntInteg", "11222333000181"},
                                               {"NmRazao", "Agencia de Estagios Exemplo"},
                                               {"DscLograd", "Rua Chile"},
                                               {"NrLograd", "20"},
                                               {"Bairro", "Comercio"},
                                               {"Cep", "40020000"},
                                               {"CodMunic", "2927408"},
                                               {"Uf", "BA"}})}),
                   tab("SupervisorEstagio",
                       {grid("ValueListEditor27", {{"CpfSupervisor", ""}, {"NmSuperv", ""}})}),
               });
}

// Builds the contract branch. Its child tabs follow TXMLInfoTSVInicio, and those under
// InfoComplementares follow TXMLInfoComplementares, from cargoFuncao to infoEstagiario. The grid
// numbers do not follow the display order: the walk meets 18, then 28, then 19 to 27, and at the
// end 29 and 30. The numbers are part of names and not positions, so renumbering them to look tidy
// would break whatever refers to a grid by name.
TabDecl infoTSVInicio() {
    // Grid 18 holds the values of infoTSVInicio itself. The copy in grid 28 has no counterpart in
    // the binding, since TXMLInfoComplementares contains only nodes and none of these four rows.
    // CategOrig appears in both grid 22 and grid 23, once for the union leader and once for the
    // assigned worker, so those two also need the grid name to be told apart.
    return tab("InfoTSVInicio", {grid("ValueListEditor18", inicioRows())},
               {
                   tab("InfoComplementares", {grid("ValueListEditor28", inicioRows())},
                       {
                           tab("CargoFuncao", {grid("ValueListEditor19",
                                                    {{"CodCargo", "Gerente"}, {"CodFuncao", "Supervisiona"}})}),
                           tab("Remuneracao",
                               {grid("ValueListEditor20",
                                     {{"VrSalFx", "450.00"}, {"UndSalFixo", "2"}, {"DscSalVar", "a"}})}),
                           tab("Fgts", {grid("ValueListEditor21", {{"OpcFGTS", "2"}, {"DtOpcFGTS", "03/02/2016"}})}),
                           tab("InfoDirigenteSindical",
                               {grid("ValueListEditor22",
                                     {{"CategOrig", "123"},
                                      {"CnpjOrigem", "12345678000195"},
                                      {"DtAdmOrig", "empregado"},
                                      {"MatricOrig", "empregado"}})}),
                           tab("InfoTrabCedido",
                               {grid("ValueListEditor23",
                                     {{"CategOrig", "101"},
                                      {"CnpjCednt", "12345678000276"},
                                      {"MatricCed", "012345680"},
                                      {"DtAdmCed", "14/05/2015"},
                                      {"TpRegTrab", "1"},
                                      {"TpRegPrev", "2"},
                                      {"InfOnus", "3"}})}),
                           infoEstagiario(),
                       }),
                   tab("Afastamento", {grid("ValueListEditor29", {{"DtIniAfast", "123"}, {"CodMotAfast", "123"}})}),
                   tab("Termino", {grid("ValueListEditor30", {{"DtTerm", "01/01/2001"}})}),
               });
}

}  // namespace

// Holds the one grid that stands outside the tabs. Its grid and row names are the ones editor()
// gives as saveGrid and saveRow, so the three places have to change together.
std::vector<GridDecl> topGrids() {
    // The sample Id is 36 characters long: ID, the registration type 1, the 14 digits
    // 12345678000195, the date 20170515, the time 120000 and the sequence 00001. The registration
    // number has to be padded to 14 digits for the length to come out right.
    return {grid("ValueListEditor1", {{"Id", "ID1123456780001952017051512000000001"}})};
}

// Returns the top level of the form in the order of the nodes in TXMLEvtTSVInicio: event,
// employer, worker and start of the contract. Id has no tab here because it is an attribute of the
// event and has its grid in topGrids(). The two large branches come from the helpers above, which
// keeps this list readable and affects nothing in the resulting tree.
std::vector<TabDecl> tabs() {
    // NrInsc takes the first eight digits of the number in the sample Id, 12345678 out of
    // 12345678000195, so the two samples describe the same employer. When one is changed, the
    // other should follow.
    return {
        tab("IdeEvento", {grid("ValueListEditor2",
                               {{"IndRetif", "1"},
                                {"NrRecibo", "12345678910111213"},
                                {"TpAmb", "2"},
                                {"ProcEmi", "1"},
                                {"VerProc", "1.00"}})}),
        tab("IdeEmpregador", {grid("ValueListEditor3", {{"TpInsc", "1"}, {"NrInsc", "12345678"}})}),
        trabalhador(),
        infoTSVInicio(),
    };
}

}  // namespace esocial::editors::tsvinicio

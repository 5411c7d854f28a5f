// The event tab of Lustreno: the Id grid on top and the nested tabs of name=value grids that
// mirror the groups of the event. Rows hold the values the form starts with: made-up samples of
// a typical accident; the rows of a death, a foreign place and an earlier report start empty.
#include "editors/health/cat/Cat.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::cat {

using namespace esocial::decl;

namespace {

// The tabs under Cat follow the child nodes of TXMLCat, with Emitente one level deeper because the
// issuer belongs to the certificate. ParteAtingida and AgenteCausador are lists in the binding,
// yet each has one grid here, matching the single addItem that fields() has for it; the form
// therefore holds one injured part and one cause.
TabDecl catTab() {
    // The samples fit the limits in fields(), so they pass uncut: HrAcid "0930" has the 4
    // characters allowed, CodMunic "2927408" the 7 digits and CnpjLocalAcid the 14. A new sample
    // should keep within the same limits; 09:30, for instance, would have five characters against
    // a maximum of 4.
    return tab("Cat",
               {grid("ValueListEditor1",
                     {{"DtAcid", "2017-05-10"},
                      {"TpAcid", "1.0.01"},
                      {"HrAcid", "0930"},
                      {"HrsTrabAntesAcid", "0230"},
                      {"TpCat", "1"},
                      {"IndCatObito", "N"},
                      {"DtObito", ""},
                      {"IndComunPolicia", "N"},
                      {"CodSitGeradora", "200004300"},
                      {"IniciatCAT", "1"},
                      {"Observacao", ""}})},
               {
                   tab("LocalAcidente", {grid("ValueListEditor2",
                                              {{"TpLocal", "1"},
                                               {"DscLocal", "Galpao de estoque"},
                                               {"DscLograd", "Rua das Flores"},
                                               {"NrLograd", "100"},
                                               {"CodMunic", "2927408"},
                                               {"Uf", "BA"},
                                               {"CnpjLocalAcid", "12345678000195"},
                                               {"Pais", ""},
                                               {"CodPostal", ""}})}),
                   tab("ParteAtingida",
                       {grid("ValueListEditor3", {{"CodParteAting", "753030000"}, {"Lateralidade", "1"}})}),
                   tab("AgenteCausador", {grid("ValueListEditor4", {{"CodAgntCausador", "302010300"}})}),
                   tab("Atestado",
                       {grid("ValueListEditor5",
                             {{"CodCNES", "1234567"},
                              {"DtAtendimento", "2017-05-10"},
                              {"HrAtendimento", "1030"},
                              {"IndInternacao", "N"},
                              {"DurTrat", "5"},
                              {"IndAfast", "S"},
                              {"DscLesao", "706050000"},
                              {"DscCompLesao", ""},
                              {"DiagProvavel", ""},
                              {"CodCID", "S610"},
                              {"Observacao", ""}})},
                       {
                           tab("Emitente", {grid("ValueListEditor10",
                                                 {{"NmEmit", "Carlos Souza"},
                                                  {"IdeOC", "1"},
                                                  {"NrOc", "123456"},
                                                  {"UfOC", "BA"}})}),
                       }),
                   tab("CatOrigem", {grid("ValueListEditor9", {{"DtCatOrig", ""}, {"NrCatOrig", ""}})}),
               });
}

}  // namespace

std::vector<GridDecl> topGrids() {
    // The Id sample is 36 characters long, the full length that fields() allows for @Id.
    // Editor.cpp names this grid and row as saveGrid and saveRow.
    return {grid("ValueListEditor76", {{"Id", "ID1123456780001952017051512000000001"}})};
}

// Tab titles play no part in the entries of fields(), which refer to cells by grid and row name:
// the first tab is titled IdEvento while the element is ideEvento. The order is that of the nodes
// in TXMLEvtCAT.
std::vector<TabDecl> tabs() {
    return {
        tab("IdEvento", {grid("ValueListEditor6",
                              {{"IndRetif", "1"},
                               {"NrRecibo", ""},
                               {"TpAmb", "2"},
                               {"ProcEmi", "1"},
                               {"VerProc", "1.00"}})}),
        tab("IdeRegistrador",
            {grid("ValueListEditor7", {{"TpRegistrador", "1"}, {"TpInsc", "1"}, {"NrInsc", "12345678000195"}})}),
        tab("IdeEmpregador", {grid("ValueListEditor8", {{"TpInsc", "1"}, {"NrInsc", "12345678"}})}),
        tab("IdeTrabalhador", {grid("ValueListEditor22", {{"CpfTrab", "12345678909"}, {"NisTrab", "12345678901"}})}),
        catTab(),
    };
}

}  // namespace esocial::editors::cat

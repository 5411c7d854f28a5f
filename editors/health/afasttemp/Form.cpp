// The event tab of Orbeno: the Id grid on top and the nested tabs of name=value grids that
// mirror the groups of the event. Rows hold the values the form starts with: made-up samples of
// a leave for illness with one medical certificate; the rows of a transfer, a union mandate, a
// correction and the end of the leave start empty.
#include "editors/health/afasttemp/AfastTemp.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::afasttemp {

using namespace esocial::decl;

namespace {

TabDecl infoAfastamento() {
    return tab("InfoAfastamento", {},
               {
                   tab("IniAfastamento",
                       {grid("ValueListEditor1",
                             {{"DtIniAfast", "2017-05-10"},
                              {"CodMotAfast", "01"},
                              {"InfoMesmoMtv", "N"},
                              {"TpAcidTransito", ""},
                              {"Observacao", ""}})},
                       {
                           tab("InfoAtestado", {grid("ValueListEditor2", {{"CodCID", "J11"}, {"QtdDiasAfast", "20"}})},
                               {
                                   tab("Emitente", {grid("ValueListEditor4",
                                                         {{"NmEmit", "Carlos Souza"},
                                                          {"IdeOC", "1"},
                                                          {"NrOc", "123456"},
                                                          {"UfOC", "BA"}})}),
                               }),
                           tab("InfoCessao", {grid("ValueListEditor3", {{"CnpjCess", ""}, {"InfOnus", ""}})}),
                           tab("InfoMandSind", {grid("ValueListEditor5", {{"CnpjSind", ""}, {"InfOnusRemun", ""}})}),
                       }),
                   tab("InfoRetif", {grid("ValueListEditor9", {{"OrigRetif", ""}, {"TpProc", ""}, {"NrProc", ""}})}),
                   tab("FimAfastamento", {grid("ValueListEditor10", {{"DtTermAfast", ""}})}),
               });
}

}  // namespace

std::vector<GridDecl> topGrids() {
    return {grid("ValueListEditor76", {{"Id", "ID1123456780001952017051512000000001"}})};
}

std::vector<TabDecl> tabs() {
    return {
        tab("IdEvento", {grid("ValueListEditor6",
                              {{"IndRetif", "1"},
                               {"NrRecibo", ""},
                               {"TpAmb", "2"},
                               {"ProcEmi", "1"},
                               {"VerProc", "1.00"}})}),
        tab("IdeEmpregador", {grid("ValueListEditor7", {{"TpInsc", "1"}, {"NrInsc", "12345678"}})}),
        tab("IdeVinculo", {grid("ValueListEditor8",
                                {{"CpfTrab", "12345678909"},
                                 {"NisTrab", "12345678901"},
                                 {"Matricula", "012345"},
                                 {"CodCateg", ""}})}),
        infoAfastamento(),
    };
}

}  // namespace esocial::editors::afasttemp

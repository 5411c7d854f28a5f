// The event tab of Bortane: the Id grid on top and the nested tabs of name=value grids
// that mirror the groups of the event, with the values the form starts with (made-up samples).
#include "editors/worker/convinterm/ConvInterm.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::convinterm {

using namespace esocial::decl;

// Declares the one grid that sits outside the tabs. The editor settings name the same grid and row
// as saveGrid and saveRow, and fields() maps the pair to "@Id", so a rename has to reach all of
// these places together.
std::vector<GridDecl> topGrids() {
    // The sample Id is exactly 36 characters long, which is the maximum length that fields() sets
    // for this row.
    return {grid("ValueListEditor1", {{"Id", "ID1123456780001952017120112000000001"}})};
}

// Each tab takes a caption, its grids and, where groups nest, its child tabs: LocalTrabInterm sits
// in LocalTrab, which sits in InfoConvInterm. Grid and row names are the keys that fields() relies
// on, so ValueListEditor7 with row Cep supplies infoConvInterm/localTrab/localTrabInterm/cep. The
// captions do not appear in those field rows.
std::vector<TabDecl> tabs() {
    return {
        tab("IdeEvento",
            {grid("ValueListEditor2",
                  {{"IndRetif", "1"}, {"NrRecibo", ""}, {"TpAmb", "2"}, {"ProcEmi", "1"}, {"VerProc", "1.0"}})}),
        tab("IdeEmpregador", {grid("ValueListEditor3", {{"TpInsc", "1"}, {"NrInsc", "12345678"}})}),
        tab("IdeVinculo", {grid("ValueListEditor14",
                                {{"CpfTrab", "12345678909"}, {"NisTrab", "12345678901"}, {"Matricula", "MAT001"}})}),
        tab("InfoConvInterm",
            {grid("ValueListEditor4", {{"CodConv", "CONV001"}, {"DtInicio", "2017-12-04"}, {"DtFim", "2017-12-08"}})},
            {
                tab("Jornada", {grid("ValueListEditor5", {{"CodHorContrat", "HOR01"},
                                                          {"DscJornada", "Das 8h as 17h com uma hora de intervalo"}})}),
                tab("LocalTrab", {grid("ValueListEditor6", {{"IndLocal", "1"}})},
                    {
                        tab("LocalTrabInterm", {grid("ValueListEditor7", {{"TpLograd", "R"},
                                                                          {"DscLograd", "Rua das Flores"},
                                                                          {"NrLograd", "100"},
                                                                          {"Complem", ""},
                                                                          {"Bairro", "Centro"},
                                                                          {"Cep", "40010000"},
                                                                          {"CodMunic", "2927408"},
                                                                          {"Uf", "BA"}})}),
                    }),
            }),
    };
}

}  // namespace esocial::editors::convinterm

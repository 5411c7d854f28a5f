// The event tab of Harnol: the Id grid on top and the nested tabs of name=value grids
// that mirror the groups of the event, with the values the form starts with (made-up samples).
#include "editors/worker/altcontratual/AltContratual.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::altcontratual {

using namespace esocial::decl;

// Holds the one grid that stands outside the tabs. Its name and row are repeated as plain strings
// in fields() and in the saveGrid and saveRow settings of editor(), so a rename has to be made in
// all three places.
std::vector<GridDecl> topGrids() {
    // The sample Id is exactly 36 characters long, the maximum that fields() sets for it, so it
    // passes uncut; a longer one would exceed that limit.
    return {grid("ValueListEditor76", {{"Id", "ID1123456780001952017120112000000001"}})};
}

// Builds the tab tree from the outside in: each tab takes its caption, its own grids and then its
// nested tabs. The nesting is for display, while the target element of a value comes from the path
// in fields(). The order may therefore differ: ServPubl stands before Observacoes here, but
// fields() lists observacoes before servPubl. The numbers in the grid names follow no order
// either, yet each name must stay unique, since fields() finds a value by grid and row name.
std::vector<TabDecl> tabs() {
    // InfoRegimeTrab and LocalTrabalho pass an empty grid list because they only group other tabs;
    // the empty braces are needed to reach the argument for nested tabs. Where a group offers
    // alternatives, the samples fill one and leave the other blank: InfoCeletista has values and
    // InfoEstatutario none, LocalTrabGeral has values and LocalTrabDom none. Keep that pairing
    // when changing samples, or a new form starts with both branches filled. Horario,
    // FiliacaoSindical and Observacoes each have one grid with a single set of values, which
    // matches the single addItem row that fields() has for each list.
    return {
        tab("IdEvento",
            {grid("ValueListEditor6",
                  {{"IndRetif", "1"}, {"NrRecibo", ""}, {"TpAmb", "2"}, {"ProcEmi", "1"}, {"VerProc", "1.0"}})}),
        tab("IdeEmpregador", {grid("ValueListEditor7", {{"TpInsc", "1"}, {"NrInsc", "12345678"}})}),
        tab("IdeVinculo", {grid("ValueListEditor1",
                                {{"CpfTrab", "12345678909"}, {"NisTrab", "12345678901"}, {"Matricula", "MAT001"}})}),
        tab("AltContratual",
            {grid("ValueListEditor2",
                  {{"DtAlteracao", "2017-12-01"}, {"DtEf", "2017-12-01"}, {"DscAlt", "Mudanca de funcao"}})},
            {
                tab("Vinculo", {grid("ValueListEditor3", {{"TpRegPrev", "1"}})}),
                tab("InfoRegimeTrab", {},
                    {
                        tab("InfoCeletista",
                            {grid("ValueListEditor4", {{"TpRegJor", "1"},
                                                       {"NatAtividade", "1"},
                                                       {"DtBase", "5"},
                                                       {"CnpjSindCategProf", "12345678000195"}})},
                            {
                                tab("trabTemp", {grid("ValueListEditor16", {{"justProrr", ""}})}),
                                tab("Aprend", {grid("ValueListEditor19", {{"TpInsc", ""}, {"NrInsc", ""}})}),
                            }),
                        tab("InfoEstatutario", {grid("ValueListEditor17", {{"TpPlanRP", ""}})}),
                    }),
                tab("InfoContrato",
                    {grid("ValueListEditor5", {{"CodCargo", "CARGO01"},
                                               {"CodFuncao", ""},
                                               {"CodCateg", "101"},
                                               {"CodCarreira", ""},
                                               {"DtIngrCarr", ""}})},
                    {
                        tab("Remuneracao", {grid("ValueListEditor8",
                                                 {{"VrSalFx", "2500.00"}, {"UndSalFixo", "5"}, {"DscSalVar", ""}})}),
                        tab("Duracao", {grid("ValueListEditor9", {{"TpContr", "1"}, {"DtTerm", ""}})}),
                        tab("LocalTrabalho", {},
                            {
                                tab("LocalTrabGeral",
                                    {grid("ValueListEditor10",
                                          {{"TpInsc", "1"}, {"NrInsc", "12345678000195"}, {"DescComp", "Sede"}})}),
                                tab("LocalTrabDom", {grid("ValueListEditor11", {{"TpLograd", ""},
                                                                                {"DscLograd", ""},
                                                                                {"NrLograd", ""},
                                                                                {"Complemento", ""},
                                                                                {"Bairro", ""},
                                                                                {"Cep", ""},
                                                                                {"CodMunic", ""},
                                                                                {"Uf", ""}})}),
                            }),
                        tab("HorContratual",
                            {grid("ValueListEditor12",
                                  {{"QtdHrsSem", "44"}, {"TpJornada", "1"}, {"DscTpJorn", ""}, {"TmpParc", "0"}})},
                            {
                                tab("Horario", {grid("ValueListEditor13", {{"Dia", "1"}, {"CodHorContrat", "HOR01"}})}),
                            }),
                        tab("FiliacaoSindical", {grid("ValueListEditor14", {{"CnpjSindTrab", "12345678000195"}})}),
                        tab("AlvaraJudicial", {grid("ValueListEditor15", {{"NrProcJud", ""}})}),
                        tab("ServPubl", {grid("ValueListEditor18", {{"MtvAlter", ""}})}),
                        tab("Observacoes", {grid("ValueListEditor20", {{"Observacao", "Alteracao de cargo"}})}),
                    }),
            }),
    };
}

}  // namespace esocial::editors::altcontratual

// The event tab of Quintaro: the Id grid on top, the event and employer identification, and the
// inclusion, change and exclusion blocks of the allocation-unit table. Each data tab holds the
// unit's rows above the tabs "FpasLotacao" (with its lawsuit tab) and "InfoEmprParcial". The
// event Id and the registration numbers are made-up samples.
#include "editors/tables/tablotacao/TabLotacao.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::tablotacao {

using namespace esocial::decl;

namespace {

std::vector<GridRow> ideLotacao(std::string cod, std::string ini, std::string fim) {
    return {{"CodLotacao", std::move(cod)}, {"IniValid", std::move(ini)}, {"FimValid", std::move(fim)}};
}

// The "DadosLotacao" tab: the unit's grid over "FpasLotacao" (its grid over the lawsuit tab)
// and "InfoEmprParcial".
TabDecl dadosLotacao(GridDecl dados, GridDecl fpas, GridDecl procJud, GridDecl emprParcial) {
    return tab("DadosLotacao", {std::move(dados)},
               {tab("FpasLotacao", {std::move(fpas)}, {tab("InfoProcJudTerceiros", {std::move(procJud)})}),
                tab("InfoEmprParcial", {std::move(emprParcial)})});
}

TabDecl inclusao() {
    return tab("Inclusao", {},
               {tab("IdeLotacao", {grid("ValueListEditor4", ideLotacao("123", "2016-01", "2017-02"))}),
                dadosLotacao(grid("ValueListEditor5", {{"TpLotacao", "1"}, {"TpInsc", "1"}, {"NrInsc", "12345678000195"}}),
                             grid("ValueListEditor6", {{"Fpas", "2"}, {"CodTercs", "20"}, {"CodTercsSusp", "123"}}),
                             grid("ValueListEditor12", {{"CodTerc", "1234"}, {"NrProcJud", "123456"}, {"CodSusp", "123456"}}),
                             grid("ValueListEditor13", {{"TpInscContrat", "1"},
                                                        {"NrInscContrat", "10101010101010"},
                                                        {"TpInscProp", "1"},
                                                        {"NrInscProp", "1515151415"}}))});
}

TabDecl alteracao() {
    return tab("Alteracao", {},
               {tab("IdeLotacao", {grid("ValueListEditor7", ideLotacao("123", "2016-01", "2017-02"))}),
                dadosLotacao(grid("ValueListEditor8", {{"TpLotacao", "12"}, {"TpInsc", "1"}, {"NrInsc", "12345678000195"}}),
                             grid("ValueListEditor9", {{"Fpas", "201"}, {"CodTercs", "3000"}, {"CodTercsSusp", ""}}),
                             grid("ValueListEditor14", {{"CodTerc", "1234"}, {"NrProcJud", "123456789"}, {"CodSusp", ""}}),
                             grid("ValueListEditor15", {{"TpInscContrat", ""},
                                                        {"NrInscContrat", ""},
                                                        {"TpInscProp", ""},
                                                        {"NrInscProp", ""}})),
                tab("NovaValidade", {grid("ValueListEditor10", {{"IniValid", "02/2016"}, {"FimValid", "02/2017"}})})});
}

}  // namespace

std::vector<GridDecl> topGrids() {
    return {grid("ValueListEditor1", {{"Id", "ID1123456780001952016010112000000001"}})};
}

std::vector<TabDecl> tabs() {
    return {
        tab("IdeEvento", {grid("ValueListEditor2", {{"TpAmb", "2"}, {"ProcEmi", "1"}, {"VerProc", "1.0"}})}),
        tab("IdeEmpregador", {grid("ValueListEditor3", {{"TpInsc", "1"}, {"NrInsc", "12345678"}})}),
        tab("InfoLotacao", {},
            {inclusao(), alteracao(),
             tab("Exclusao", {},
                 {tab("IdeLotacao", {grid("ValueListEditor11", ideLotacao("123", "2016-02", "2017-02"))})})}),
    };
}

}  // namespace esocial::editors::tablotacao

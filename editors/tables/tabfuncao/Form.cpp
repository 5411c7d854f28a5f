// The event tab of Delvaro: the Id grid on top, the event and employer identification, and the
// inclusion, change and exclusion blocks of the function table. The event Id and the
// registration number are made-up samples.
#include "editors/tables/tabfuncao/TabFuncao.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::tabfuncao {

using namespace esocial::decl;

std::vector<GridDecl> topGrids() {
    return {grid("ValueListEditor10", {{"Id", "ID1123456780001952016010112000000001"}})};
}

std::vector<TabDecl> tabs() {
    return {
        tab("IdeEvento", {grid("ValueListEditor2", {{"TpAmb", "2"}, {"ProcEmi", "1"}, {"VerProc", "1.0"}})}),
        tab("IdeEmpregador", {grid("ValueListEditor3", {{"TpInsc", "1"}, {"NrInsc", "12345678"}})}),
        tab("InfoFuncao", {},
            {
                tab("Inclusao", {},
                    {
                        tab("IdeFuncao", {grid("ValueListEditor4",
                                               {{"CodFuncao", "123"}, {"IniValid", "2016-01"}, {"FimValid", "2016-02"}})}),
                        tab("DadosFuncao", {grid("ValueListEditor5", {{"DscFuncao", "1"}, {"CodCBO", "12345"}})}),
                    }),
                tab("Alteracao", {},
                    {
                        tab("IdeFuncao", {grid("ValueListEditor6", {{"CodFuncao", "123"},
                                                                    {"IniValid", "02/02/2016"},
                                                                    {"FimValid", "06/02/2016"}})}),
                        tab("DadosFuncao", {grid("ValueListEditor7", {{"DscFuncao", "2"}, {"CodCBO", "123"}})}),
                        tab("NovaValidade", {grid("ValueListEditor8", {{"IniValid", ""}, {"FimValid", ""}})}),
                    }),
                tab("Exclusao", {},
                    {tab("IdeFuncao",
                         {grid("ValueListEditor9", {{"CodFuncao", ""}, {"IniValid", ""}, {"FimValid", ""}})})}),
            }),
    };
}

}  // namespace esocial::editors::tabfuncao

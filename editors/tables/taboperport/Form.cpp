// The event tab of Cressol: the Id grid on top, then the event and employer identification and
// the three blocks of the port operator table (inclusion, change, exclusion). The event Id and
// the registration numbers are made-up samples.
#include "editors/tables/taboperport/TabOperPort.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::taboperport {

using namespace esocial::decl;

std::vector<GridDecl> topGrids() {
    return {grid("ValueListEditor1", {{"Id", "ID1123456780001952017051512000000001"}})};
}

std::vector<TabDecl> tabs() {
    return {
        tab("IdeEvento", {grid("ValueListEditor2", {{"TpAmb", "2"}, {"ProcEmi", "1"}, {"VerProc", "1.0"}})}),
        tab("IdeEmpregador", {grid("ValueListEditor3", {{"TpInsc", "1"}, {"NrInsc", "12345678"}})}),
        tab("InfoOperPortuario", {},
            {
                tab("Inclusao", {},
                    {
                        tab("IdeOperPortuario", {grid("ValueListEditor4", {{"CnpjOpPortuario", "12345678000195"},
                                                                           {"IniValid", "2016-02"},
                                                                           {"FimValid", "2017-02"}})}),
                        tab("DadosOperPortuario",
                            {grid("ValueListEditor5", {{"AliqRat", "1"}, {"Fap", "12345"}, {"AliqRatAjust", "3426"}})}),
                    }),
                tab("Alteracao", {},
                    {
                        tab("IdeOperPortuario",
                            {grid("ValueListEditor6", {{"CnpjOpPortuario", ""}, {"IniValid", ""}, {"FimValid", ""}})}),
                        tab("DadosOperPortuario",
                            {grid("ValueListEditor7", {{"AliqRat", ""}, {"Fap", ""}, {"AliqRatAjust", ""}})}),
                        tab("NovaValidade", {grid("ValueListEditor8", {{"IniValid", ""}, {"FimValid", ""}})}),
                    }),
                tab("Exclusao", {},
                    {
                        tab("IdeOperPortuario",
                            {grid("ValueListEditor9", {{"CnpjOpPortuario", ""}, {"IniValid", ""}, {"FimValid", ""}})}),
                    }),
            }),
    };
}

}  // namespace esocial::editors::taboperport

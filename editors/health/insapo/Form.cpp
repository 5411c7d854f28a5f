// The event tab of Rostavel: one tab "EvtInsApo" holding the Id grid on top and the nested tabs
// of name=value grids that mirror the groups of the event. Rows hold the values the form starts
// with: made-up samples of one work environment with one risk factor in every condition. The
// concentration and measuring rows are shown and cleared like the others; this event has no
// element for them.
#include "editors/health/insapo/InsApo.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::insapo {

using namespace esocial::decl;

namespace {

std::vector<GridRow> fatRiscoRows() {
    return {{"CodFatRis", "02.01.001"}, {"IntConc", "85"}, {"TecMedicao", "Dosimetria"}};
}

TabDecl insalPeric() {
    return tab("InsalPeric", {},
               {
                   tab("IniInsalPeric", {grid("ValueListEditor5", {{"DtIniCondicao", "2017-05-10"}})},
                       {
                           tab("InfoAmb", {grid("ValueListEditor6", {{"CodAmb", "AMB01"}})},
                               {
                                   tab("FatRisco", {grid("ValueListEditor7", fatRiscoRows())}),
                               }),
                       }),
                   tab("AltInsalPeric", {grid("ValueListEditor8", {{"DtAltCondicao", "2017-08-01"}})},
                       {
                           tab("Infoamb", {grid("ValueListEditor9", {{"CodAmb", "AMB01"}})},
                               {
                                   tab("FatRisco", {grid("ValueListEditor10", fatRiscoRows())}),
                               }),
                       }),
                   tab("FimInsalPeric", {grid("ValueListEditor11", {{"DtFimCondicao", "2017-12-31"}})},
                       {
                           tab("InfoAmb", {grid("ValueListEditor12", {{"CodAmb", "AMB01"}})}),
                       }),
               });
}

TabDecl aposentEsp() {
    return tab("AposentEsp", {},
               {
                   tab("IniAposentEsp", {grid("ValueListEditor14", {{"DtIniCondicao", "2017-05-10"}})},
                       {
                           tab("InfoAmb", {grid("ValueListEditor15", {{"CodAmb", "AMB01"}})},
                               {
                                   tab("FatRisco", {grid("ValueListEditor13", {{"CodFatRis", "02.01.001"}})}),
                               }),
                       }),
                   tab("AltAposentEsp", {grid("ValueListEditor17", {{"DtAltCondicao", "2017-08-01"}})},
                       {
                           tab("Infoamb", {grid("ValueListEditor16", {{"CodAmb", ""}})},
                               {
                                   tab("FatRisco", {grid("ValueListEditor18", {{"CodFatRis", "02.01.001"}})}),
                               }),
                       }),
                   tab("FimAposentEsp", {grid("ValueListEditor19", {{"DtFimCondicao", "2017-12-31"}})},
                       {
                           tab("InfoAmb", {grid("ValueListEditor20", {{"CodAmb", "AMB01"}})}),
                       }),
               });
}

}  // namespace

// The Id grid lies inside the event's own tab, so nothing stands above the page control.
std::vector<GridDecl> topGrids() { return {}; }

std::vector<TabDecl> tabs() {
    return {
        tab("EvtInsApo", {grid("ValueListEditor1", {{"Id", "ID1123456780001952017051512000000001"}})},
            {
                tab("IdeEvento", {grid("ValueListEditor2",
                                       {{"IndRetif", "1"},
                                        {"NrRecibo", ""},
                                        {"TpAmb", "2"},
                                        {"ProcEmi", "1"},
                                        {"VerProc", "1.00"}})}),
                tab("IdeEmpregador", {grid("ValueListEditor3", {{"TpInsc", "1"}, {"NrInsc", "12345678"}})}),
                tab("IdeVinculo", {grid("ValueListEditor4",
                                        {{"CpfTrab", "12345678909"}, {"NisTrab", "12345678901"}, {"Matricula", "012345"}})}),
                insalPeric(),
                aposentEsp(),
            }),
    };
}

}  // namespace esocial::editors::insapo

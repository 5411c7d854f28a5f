// The event tab of Salvenor: the Id grid on top and the nested tabs of name=value grids that
// mirror the groups of the acquisition. Rows hold made-up sample values.
#include "editors/periodic/aqprod/AqProd.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::aqprod {

using namespace esocial::decl;

namespace {

// The sample amounts agree across levels: the single invoice shows the same 10000.00, 200.00,
// 10.00 and 20.00 as its producer, and 10000.00 is also the VlrTotAquis of the acquisition in
// tabs(). These are separate literals that nothing here adds up or compares, so a change to one
// sample should be repeated in the others. Nfs and InfoProcJud are sibling tabs, as their lists
// are siblings in TXMLIdeProdutor.
TabDecl ideProdutor() {
    return tab("IdeProdutor",
               {grid("ValueListEditor17", {{"TpInscProd", "2"},
                                           {"NrInscProd", "12345678909"},
                                           {"VlrBruto", "10000.00"},
                                           {"VrCPDescPR", "200.00"},
                                           {"VrRatDescPR", "10.00"},
                                           {"VrSenarDesc", "20.00"}})},
               {
                   tab("Nfs", {grid("ValueListEditor18", {{"Serie", "1"},
                                                          {"NrDocto", "123"},
                                                          {"DtEmisNF", "2017-05-02"},
                                                          {"VlrBruto", "10000.00"},
                                                          {"VrCPDescPR", "200.00"},
                                                          {"VrRatDescPR", "10.00"},
                                                          {"VrSenarDesc", "20.00"}})}),
                   tab("InfoProcJud", {grid("ValueListEditor19", {{"NrProcJud", "12345678901234567890"},
                                                                  {"CodSusp", "12345678901234"},
                                                                  {"VrCPNRet", "200.00"},
                                                                  {"VrRatNRet", "10.00"},
                                                                  {"VrSenarNRet", "20.00"}})}),
               });
}

}  // namespace

// This is the grid and row that Editor.cpp gives as saveGrid and saveRow. The sample fills all 36
// characters allowed by fields().
std::vector<GridDecl> topGrids() {
    return {grid("ValueListEditor76", {{"Id", "ID1123456780000002017051512000000001"}})};
}

// InfoAquisProd has no grid of its own and only holds the tabs below it. TpAquis is shown beside
// IdeEstabAdquir although its element lies inside ideEstabAdquir; the paths in Fields.cpp set the
// nesting of the output, not the tabs.
std::vector<TabDecl> tabs() {
    return {
        tab("IdEvento", {grid("ValueListEditor6",
                              {{"IndRetif", "1"},
                               {"NrRecibo", ""},
                               {"IndApuracao", "1"},
                               {"PerApur", "2017-05"},
                               {"TpAmb", "2"},
                               {"ProcEmi", "1"},
                               {"VerProc", "1.00"}})}),
        tab("IdeEmpregador", {grid("ValueListEditor7", {{"TpInsc", "1"}, {"NrInsc", "12345678"}})}),
        tab("InfoAquisProd", {},
            {
                tab("IdeEstabAdquir", {grid("ValueListEditor1", {{"TpInscAdq", "1"}, {"NrInscAdq", "12345678000195"}})}),
                tab("TpAquis", {grid("ValueListEditor16", {{"IndAquis", "1"}, {"VlrTotAquis", "10000.00"}})},
                    {ideProdutor()}),
            }),
    };
}

}  // namespace esocial::editors::aqprod

// The event tab of Tornivo: the Id grid on top and the nested tabs of name=value grids that
// mirror the groups of the sale. Rows hold made-up sample values; the invoice rows start empty.
#include "editors/periodic/comprod/ComProd.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::comprod {

using namespace esocial::decl;

namespace {

// Declares the grids and nested tabs of the S-1260 form. This helper builds the TpComerc branch,
// tabs() hangs it under IdeEstabel, and topGrids() supplies the Id grid apart from the tabs. The
// field list looks values up by grid and row name, so renaming either here needs the same change
// in Fields.cpp.
TabDecl tpComerc() {
    // The nesting follows the classes in Bindings.cpp: IdeAdquir and InfoProcJud are siblings
    // under TpComerc, and Nfs lies one level deeper, inside IdeAdquir.
    return tab("TpComerc", {grid("ValueListEditor2", {{"IndComerc", "2"}, {"VrTotCom", "5000.00"}})},
               {
                   tab("IdeAdquir",
                       {grid("ValueListEditor3",
                             {{"TpInsc", "1"}, {"NrInsc", "12345678000195"}, {"VrComerc", "5000.00"}})},
                       {tab("Nfs", {grid("ValueListEditor5", {{"Serie", ""},
                                                              {"NrDocto", ""},
                                                              {"DtEmisNF", ""},
                                                              {"VlrBruto", ""},
                                                              {"VrCPDescPR", ""},
                                                              {"VrRatDescPR", ""},
                                                              {"VrSenarDesc", ""}})})}),
                   tab("InfoProcJud", {grid("ValueListEditor4", {{"TpProc", "1"},
                                                                 {"NrProc", "12345678901234567890"},
                                                                 {"CodSusp", "12345678901234"},
                                                                 {"VrCPSusp", "100.00"},
                                                                 {"VrRatSusp", "5.00"},
                                                                 {"VrSenarSusp", "10.00"}})}),
               });
}

}  // namespace

// The Id row belongs to the event itself, not to a group, so its grid stands outside the tabs;
// Editor.cpp names it as saveGrid and saveRow.
std::vector<GridDecl> topGrids() {
    return {grid("ValueListEditor76", {{"Id", "ID1123456780000002017051512000000001"}})};
}

// Lists the tabs in the order of the event's members: identification, employer, then the sale
// data.
std::vector<TabDecl> tabs() {
    // InfoComProd gets an empty grid list because its class has no plain fields, just the
    // ideEstabel node.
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
        tab("InfoComProd", {},
            {tab("IdeEstabel", {grid("ValueListEditor1", {{"NrInscEstabRural", "12345678000195"}})}, {tpComerc()})}),
    };
}

}  // namespace esocial::editors::comprod

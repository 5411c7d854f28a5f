// The event tab of Gostavo: the Id grid on top and three tabs of name=value grids. Rows hold
// made-up sample values; the remuneration rows start empty.
#include "editors/periodic/contratavnp/ContratAvNP.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::contratavnp {

using namespace esocial::decl;

// Supplies the S-1270 form in two parts: the Id grid above, and one tab per group of the event
// below. Fields.cpp reads the rows by grid and row name, so both names must stay equal in the two
// files.
std::vector<GridDecl> topGrids() {
    // The sample Id is 36 characters long, the full length its field row allows.
    return {grid("ValueListEditor76", {{"Id", "ID1123456780000002017051512000000001"}})};
}

// Keeps the tabs flat, as none of the three groups has a nested group of its own.
std::vector<TabDecl> tabs() {
    // Tab captions are separate from the paths: IdEvento here goes with ideEvento in the field
    // list.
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
        tab("RemunAvNP", {grid("ValueListEditor1", {{"TpInsc", ""},
                                                    {"NrInsc", ""},
                                                    {"CodLotacao", ""},
                                                    {"VrBcCp00", ""},
                                                    {"VrBcCp15", ""},
                                                    {"VrBcCp20", ""},
                                                    {"VrBcCp25", ""},
                                                    {"VrBcCp13", ""},
                                                    {"VrBcFgts", ""},
                                                    {"VrDescCP", ""}})}),
    };
}

}  // namespace esocial::editors::contratavnp

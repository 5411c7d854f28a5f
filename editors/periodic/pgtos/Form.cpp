// The event tab of Elvato: the Id grid on top and the nested tabs of name=value grids that
// mirror the groups of the payment. Rows hold made-up sample values.
#include "editors/periodic/pgtos/Pgtos.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::pgtos {

using namespace esocial::decl;

namespace {

// The six rows of a rubric (payroll item).
GridDecl rubric(std::string name, const char* codRubr, const char* vrRubr) {
    // Quantity and factor are both 1, so one argument serves as unit value and as total: 1 x 1 x
    // 3000.00 gives the 3000.00 of ValueListEditor15. A sample with another quantity would need
    // the two values passed separately.
    return grid(std::move(name), {{"CodRubr", codRubr},
                                  {"IdeTabRubr", "TAB01"},
                                  {"QtdRubr", "1"},
                                  {"FatorRubr", "1"},
                                  {"VrUnit", vrRubr},
                                  {"VrRubr", vrRubr}});
}

// Alimony rows for the monthly payment and the vacation payment. Only the grid name differs
// between the two calls, so both tabs open with the same sample beneficiary.
GridDecl penAlim(std::string name) {
    return grid(std::move(name), {{"CpfBenef", "11144477735"},
                                  {"DtNasctoBenef", "2005-01-20"},
                                  {"NmBenefic", "Ana Souza"},
                                  {"VlrPensao", "300.00"}});
}

// Builds the payment branch that tabs() hangs below the beneficiary. Row names such as PerRef,
// VrLiq and CodRubr recur in several of these grids, so the grid name is what tells them apart and
// must stay unique across the whole form. The grid numbers do not follow the tab order.
TabDecl infoPgto() {
    // Each tab() call takes a caption, the tab's own grids and then its child tabs. IdePgtoExt has
    // no rows of its own, so it passes an empty grid list to reach the child argument. The amounts
    // are plain literals that nothing here calculates. In DetPgtoFl they are chosen to agree: the
    // rubric of 3000.00 less the alimony of 300.00 leaves the VrLiq of 2700.00.
    return tab(
        "InfoPgto", {grid("ValueListEditor2", {{"DtPgto", "2017-05-05"}, {"TpPgto", "1"}, {"IndResBr", "S"}})},
        {
            tab("DetPgtoFl",
                {grid("ValueListEditor3", {{"PerRef", "2017-04"},
                                           {"IdeDmDev", "DM001"},
                                           {"IndPgtoTt", "S"},
                                           {"VrLiq", "2700.00"},
                                           {"NrRecArq", "1.2.0000000000000000001"}})},
                {
                    tab("RetPgtoTot", {rubric("ValueListEditor15", "1000", "3000.00")},
                        {tab("PenAlim", {penAlim("ValueListEditor16")})}),
                    tab("InfoPgtoParc", {rubric("ValueListEditor17", "1010", "100.00")}),
                }),
            tab("DetPgtoBenPr",
                {grid("ValueListEditor4",
                      {{"PerRef", "2017-04"}, {"IdeDmDev", "DM002"}, {"IndPgtoTt", "S"}, {"VrLiq", "900.00"}})},
                {
                    tab("RetPgtoTot", {rubric("ValueListEditor18", "2000", "900.00")}),
                    tab("InfoPgtoParc", {rubric("ValueListEditor20", "2010", "50.00")}),
                }),
            tab("DetPgtoFer",
                {grid("ValueListEditor10",
                      {{"CodCateg", "101"}, {"DtIniGoz", "2017-05-10"}, {"QtDias", "30"}, {"VrLiq", "4000.00"}})},
                {tab("DetRubrFer", {rubric("ValueListEditor11", "3000", "4000.00")},
                     {tab("PenAlim", {penAlim("ValueListEditor12")})})}),
            tab("DetPgtoAnt", {grid("ValueListEditor13", {{"CodCateg", "101"}})},
                {tab("InfoPgtoAnt", {grid("ValueListEditor14", {{"TpBcIRRF", "11"}, {"VrBcIRRF", "1200.00"}})})}),
            tab("IdePgtoExt", {},
                {
                    tab("IdePais",
                        {grid("ValueListEditor5", {{"CodPais", "105"}, {"IndNIF", "1"}, {"NifBenef", "NIF12345"}})}),
                    tab("EndExt", {grid("ValueListEditor8", {{"DscLograd", "Rua Augusta"},
                                                             {"NrLograd", "100"},
                                                             {"Complem", "Apto 2"},
                                                             {"Bairro", "Centro"},
                                                             {"NmCid", "Lisboa"},
                                                             {"CodPostal", "1100-053"}})}),
                }),
        });
}

}  // namespace

// The grid name and the row name Id are repeated in editor() as the source of the saved file's
// name, so a rename must be made in both places.
std::vector<GridDecl> topGrids() {
    // The sample is 36 characters long. Its digits after "ID" begin with the TpInsc 1 and NrInsc
    // 12345678 that the employer tab shows, so change them together.
    return {grid("ValueListEditor76", {{"Id", "ID1123456780000002017051512000000001"}})};
}

// Event, employer and beneficiary come first as siblings. The dependants' deduction and the whole
// payment branch are children of the beneficiary tab, because they belong to that one person.
std::vector<TabDecl> tabs() {
    // NrRecibo is the one row of this form that starts empty. It is still listed so that the grid
    // offers a place to type the receipt number.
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
        tab("IdeBenef", {grid("ValueListEditor1", {{"CpfBenef", "12345678909"}})},
            {tab("Deps", {grid("ValueListEditor9", {{"VrDedDep", "189.59"}})}), infoPgto()}),
    };
}

}  // namespace esocial::editors::pgtos

// The event tab of Istrano: one tab for the event holding the Id grid and the nested tabs of
// name=value grids that mirror the groups of the event. Rows hold made-up sample values.
// The alimony tab ("PensaoAlim") has no element in this event: its grid is shown and cleared
// like the others and read by no command.
#include "editors/periodic/rmnrpps/RmnRpps.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::rmnrpps {

using namespace esocial::decl;

namespace {

// Gives the pay item rows for both branches, ValueListEditor20 for this period and
// ValueListEditor9 for earlier ones. It returns rows rather than a grid, so the caller picks the
// grid name.
std::vector<GridRow> rubricRows(const char* codRubr, const char* vrUnit, const char* vrRubr) {
    // The total is not calculated from the unit value. With quantity and factor fixed at 1 the two
    // arguments should be equal, as in 1 x 1 x 200.00 = 200.00.
    return {{"CodRubr", codRubr}, {"IdeTabRubr", "TAB01"}, {"QtdRubr", "1"}, {"FatorRubr", "1"},
            {"VrUnit", vrUnit},   {"VrRubr", vrRubr}};
}

// The caption joins two levels because infoPerApur holds nothing but its list of establishments
// and so has no rows to show. InfoSaudeColet.DetOper is joined for the same reason.
TabDecl infoPerApur() {
    // The nesting follows the bindings: pay items and health plan both hang below the
    // remuneration, and DetPlano lies one level deeper because each operator holds its own list of
    // dependants.
    return tab("InfoPerApur.IdeEstab", {grid("ValueListEditor18", {{"TpInsc", "1"}, {"nrInsc", "12345678000195"}})},
               {tab("RemunPerApur", {grid("ValueListEditor19", {{"Matricula", "MAT001"}, {"CodCateg", "301"}})},
                    {
                        tab("ItensRemun", {grid("ValueListEditor20", rubricRows("1000", "3000.00", "3000.00"))}),
                        tab("InfoSaudeColet.DetOper",
                            {grid("ValueListEditor21",
                                  {{"CnpjOper", "11222333000181"}, {"RegANS", "123456"}, {"VrPgTit", "150.00"}})},
                            {tab("DetPlano", {grid("ValueListEditor22",
                                                   {{"TpDep", "03"},
                                                    {"CpfDep", "98765432100"},
                                                    {"NmDep", "Maria da Silva"},
                                                    {"DtNascto", "2010-03-15"},
                                                    {"VlrPgDep", "50.00"}})})}),
                        tab("PensaoAlim", {grid("ValueListEditor23",
                                                {{"CpfBenef", "11144477735"},
                                                 {"DtNasctoBenef", "2005-01-20"},
                                                 {"NmBenefic", "Ana Souza"},
                                                 {"VlrPensao", "500.00"}})}),
                    })});
}

// The branch for earlier periods puts the law and the reference period above the establishment. It
// has no health plan tab, since TXMLRemunPerAnt has no such member.
TabDecl infoPerAnt() {
    // Grid names, not tab captions, tie the form to the XML: fields() sends ValueListEditor8 to
    // remunPerAnt and ValueListEditor9 to the items below it.
    return tab("InfoPerAnt.IdeADC",
               {grid("ValueListEditor5", {{"DtLei", "2017-01-10"}, {"NrLei", "1234/2017"}, {"DtEf", "2017-02-01"}})},
               {tab("IdePeriodo", {grid("ValueListEditor6", {{"PerRef", "2016-12"}})},
                    {tab("IdeEstab", {grid("ValueListEditor7", {{"TpInsc", "1"}, {"nrInsc", "12345678000195"}})},
                         {tab("RemunPerApur", {grid("ValueListEditor8", {{"Matricula", "MAT001"}, {"CodCateg", "301"}})},
                              {tab("ItensRemun", {grid("ValueListEditor9", rubricRows("2000", "200.00", "200.00"))})})})})});
}

}  // namespace

// The Id grid stands on the event's own tab, with the group tabs below it.
std::vector<GridDecl> topGrids() { return {}; }

// One outer tab holds the entire form. The Id grid can sit inside it because fields() refers to
// ValueListEditor76 by name alone, without its place among the tabs.
std::vector<TabDecl> tabs() {
    // NrRecibo has a sample because editor() takes the proposed file name from it:
    // 12345678901234567890evtRemunRPPS.xml. The two branches below DmDev stand in the order in
    // which TXMLDmDev declares them.
    return {tab("EvtRmnRPPS", {grid("ValueListEditor76", {{"Id", "ID1123456780000002017051512000000001"}})},
                {
                    tab("IdeEvento", {grid("ValueListEditor1",
                                           {{"IndRetif", "1"},
                                            {"NrRecibo", "12345678901234567890"},
                                            {"IndApuracao", "1"},
                                            {"PerApur", "2017-05"},
                                            {"TpAmb", "2"},
                                            {"ProcEmi", "1"},
                                            {"VerProc", "1.00"}})}),
                    tab("IdeEmpregador", {grid("ValueListEditor2", {{"TpInsc", "1"}, {"NrInsc", "12345678"}})}),
                    tab("IdeTrabalhador",
                        {grid("ValueListEditor3", {{"CpfTrab", "12345678909"}, {"NisTrab", "12345678901"}, {"QtdDepFP", "1"}})},
                        {tab("ProcJudTrab", {grid("ValueListEditor4",
                                                  {{"TpTrib", "2"},
                                                   {"NrProcJud", "12345678901234567890"},
                                                   {"CodSusp", "12345678901234"}})})}),
                    tab("DmDev", {grid("ValueListEditor17", {{"IdeDmDev", "DM001"}})}, {infoPerApur(), infoPerAnt()}),
                })};
}

}  // namespace esocial::editors::rmnrpps

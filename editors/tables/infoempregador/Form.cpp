// The event tab of Galvere: the Id grid on top, then the event identification, the employer
// identification and the three blocks of infoEmpregador. The inclusion and change blocks
// hold twin grids for infoCadastro; only the inclusion block has the "InfoRPPS" tab, whose
// grids no command reads. Event Id, registration numbers, names and contact data are made-up
// samples.
#include "editors/tables/infoempregador/InfoEmpregador.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::infoempregador {

using namespace esocial::decl;

namespace {

// Shared by all the period grids, idePeriodo and novaValidade alike, since both have the same two
// labels. The grid name tells them apart in the field table.
std::vector<GridRow> periodRows(std::string ini, std::string fim) {
    return {{"IniValid", std::move(ini)}, {"FimValid", std::move(fim)}};
}

// Start values of the main infoCadastro grid, the same for inclusion and change. The labels must
// equal those that fields() uses for ValueListEditor4 and 19.
std::vector<GridRow> cadastroRows() {
    return {{"NmRazao", "Empresa Exemplo Ltda"}, {"ClassTrib", "1"}, {"NatJurid", "1234"}, {"IndCoop", "0"},
            {"IndConstr", "0"}, {"IndDesFolha", "0"}, {"IndOptRegEletron", "0"}, {"IndEntEd", "N"},
            {"IndEtt", "N"}, {"NrRegEtt", ""}};
}

std::vector<GridRow> contatoRows() {
    return {{"NmCtt", "Maria Souza"}, {"CpfCtt", "12345678909"}, {"FoneFixo", "7133334444"},
            {"FoneCel", "71988887777"}, {"Email", "contato@exemplo.com.br"}};
}

std::vector<GridRow> softwareHouseRows() {
    return {{"CnpjSoftHouse", "11222333000181"}, {"NmRazao", "Software Exemplo Ltda"}, {"NmCont", "Carlos Lima"},
            {"Telefone", "7132223333"}, {"Email", "suporte@softexemplo.com.br"}};
}

std::vector<GridRow> infoEnteRows() {
    return {{"NmEnte", "1"}, {"Uf", "BA"}, {"CodMunic", "1"}, {"IndRPPS", "123"}, {"Subteto", "146"}, {"VrSubteto", "5646"}};
}

// Grid names and the rows that differ between the twin infoCadastro tabs.
struct Cadastro {
    // Filled by position, so this order must match the initialisers in inclusao() and alteracao().
    // It follows the tabs of the form, with infoOP before contato, and not the schema. All ten are
    // plain strings to the compiler: two exchanged names would still build, but put rows in a grid
    // where the field table does not look for them.
    const char *top, *dadosIsencao, *infoOP, *infoEFR, *infoEnte, *contato, *orgInternacional, *softwareHouse,
        *situacaoPJ, *situacaoPF;
    // Start rows of the DadosIsencao grid: same labels in both blocks, but empty for the inclusion
    // and filled for the change.
    std::vector<GridRow> isencao;
    std::string nrSiafi, indAcordoIsenMulta, indSitPJ, indSitPF;
};

// Builds one infoCadastro tab from the names in `c`, so both blocks get the same structure and a
// tab added here appears in both. Each then needs its own grid name in Cadastro.
TabDecl infoCadastro(const Cadastro& c, std::vector<TabDecl> extra) {
    std::vector<TabDecl> inner = {
        tab("DadosIsencao", {grid(c.dadosIsencao, c.isencao)}),
        tab("InfoOP", {grid(c.infoOP, {{"NrSiafi", c.nrSiafi}})},
            {
                tab("infoEFR", {grid(c.infoEFR, {{"IdeEFR", "1"}, {"CnpjEFR", "834774632"}})}),
                tab("InfoEnte", {grid(c.infoEnte, infoEnteRows())}),
            }),
        tab("Contato", {grid(c.contato, contatoRows())}),
        tab("InfoOrgInternacional", {grid(c.orgInternacional, {{"IndAcordoIsenMulta", c.indAcordoIsenMulta}})}),
        tab("SoftwareHouse", {grid(c.softwareHouse, softwareHouseRows())}),
        tab("InfoComplementares", {},
            {
                tab("SituacaoPJ", {grid(c.situacaoPJ, {{"IndSitPJ", c.indSitPJ}})}),
                tab("SituacaoPF", {grid(c.situacaoPF, {{"IndSitPF", c.indSitPF}})}),
            }),
    };
    // The extra tabs go behind the six common ones: InfoRPPS becomes the seventh tab of the
    // inclusion, while the change passes an empty list and keeps six.
    inner.insert(inner.end(), extra.begin(), extra.end());
    return tab("InfoCadastro", {grid(c.top, cadastroRows())}, std::move(inner));
}

// Regime data of the public body's own pension scheme: shown and reset, written nowhere.
TabDecl infoRPPS() {
    // The "IndRPPS" row here is not the one that is written: infoEnte/indRPPS takes its value from
    // the row of the same label in ValueListEditor34.
    return tab("InfoRPPS", {grid("ValueListEditor15", {{"IndRPPS", "234"}})},
               {tab("InfEnteFed", {grid("ValueListEditor16", {{"UfEnteFed", "BA"}, {"CodMunic", "23"}})},
                    {
                        tab("AliqEnteFed", {grid("ValueListEditor17", {{"TpPublAlvo", "2"}, {"DescSegDif", "JHSMN"}})},
                            {tab("Perc", {grid("ValueListEditor2",
                                               {{"PercSeg", "12"}, {"PercEnte", "13"}, {"PercSupl", "14"}})})}),
                        tab("LimitesRem", {grid("ValueListEditor18",
                                                {{"IdeSubteto", "12"}, {"ValSubteto", "54321"}, {"IdMaior", "18"}})}),
                    })});
}

TabDecl inclusao() {
    // The names run top, dadosIsencao, infoOP, infoEFR, infoEnte, contato and so on, so
    // ValueListEditor5 holds NrSiafi and ValueListEditor10 the contact. The four strings after the
    // rows are the start values of single-row grids, beginning with NrSiafi "98837".
    const Cadastro c{"ValueListEditor4",  "ValueListEditor9",  "ValueListEditor5",  "ValueListEditor21",
                     "ValueListEditor34", "ValueListEditor10", "ValueListEditor11", "ValueListEditor12",
                     "ValueListEditor13", "ValueListEditor14",
                     {{"IdeMinLei", ""}, {"NrCertif", ""}, {"DtEmisCertif", ""}, {"DtVencCertif", ""},
                      {"NrProtRenov", ""}, {"DtProtRenov", ""}, {"DtDou", ""}, {"PagDou", ""}},
                     "98837", "3", "29", "9"};
    return tab("Inclusao", {},
               {tab("IdePeriodo", {grid("ValueListEditor1", periodRows("2017-01", "2017-02"))}),
                infoCadastro(c, {infoRPPS()})});
}

TabDecl alteracao() {
    // Same positions as in inclusao() with a separate set of grids, so that editing the change
    // leaves the inclusion's values alone. NrSiafi, for example, sits in ValueListEditor20 and
    // starts as "76633".
    const Cadastro c{"ValueListEditor19", "ValueListEditor22", "ValueListEditor20", "ValueListEditor8",
                     "ValueListEditor35", "ValueListEditor23", "ValueListEditor24", "ValueListEditor25",
                     "ValueListEditor26", "ValueListEditor27",
                     {{"IdeMinLei", "1"}, {"NrCertif", "12344"}, {"DtEmisCertif", "12/03/2016"},
                      {"DtVencCertif", "20/03/2016"}, {"NrProtRenov", "918836771836"}, {"DtProtRenov", "30/05/2017"},
                      {"DtDou", "29/05/2017"}, {"PagDou", "31"}},
                     "76633", "12", "0", "0"};
    // Only the change has NovaValidade, in line with TXMLAlteracao, the one frame class that
    // declares novaValidade.
    return tab("Alteracao", {},
               {tab("IdePeriodo", {grid("ValueListEditor3", periodRows("2017-01", "2017-02"))}),
                infoCadastro(c, {}),
                tab("NovaValidade", {grid("ValueListEditor32", periodRows("2017-02", "2017-03"))})});
}

}  // namespace

std::vector<GridDecl> topGrids() {
    // The editor settings name this grid and row as saveGrid and saveRow, so a rename has to be
    // made there and in fields() too.
    return {grid("ValueListEditor76", {{"Id", "ID1123456780001952017010112000000001"}})};
}

std::vector<TabDecl> tabs() {
    // The exclusion holds a period and no infoCadastro, as TXMLExclusao has only the
    // identification element.
    return {
        tab("IdEvento", {grid("ValueListEditor6", {{"TpAmb", "1"}, {"ProcEmi", "88800"}, {"VerProc", "11221"}})}),
        tab("IdeEmpregador", {grid("ValueListEditor7", {{"TpInsc", "1"}, {"NrInsc", "12345678"}})}),
        tab("InfoEmpregador", {},
            {inclusao(), alteracao(),
             tab("Exclusao", {}, {tab("IdePeriodo", {grid("ValueListEditor33", periodRows("2017-02", "2017-02"))})})}),
    };
}

}  // namespace esocial::editors::infoempregador

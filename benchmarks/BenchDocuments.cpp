/*
 * Builds a payroll event as one string: a fixed head, numbered item groups up to the requested
 * size, then a fixed tail. The shape changes only the groups, so both shapes share the same root,
 * event element and Id. Nothing is random: equal arguments yield equal bytes, so sides that build
 * their input separately measure the same document.
 */
#include "BenchDocuments.h"

namespace belcora::bench {

std::string makeEvent(std::size_t bytes, Shape shape) {
    const std::string head =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<eSocial xmlns=\"http://www.esocial.gov.br/schema/evt/evtRemun/v02_04_01\">\n"
        "  <evtRemun Id=\"ID1112223330001812026121711000000001\">\n"
        "    <ideEvento><indRetif>1</indRetif><indApuracao>1</indApuracao>"
        "<perApur>2026-11</perApur><tpAmb>2</tpAmb><procEmi>1</procEmi>"
        "<verProc>1.0</verProc></ideEvento>\n"
        "    <ideEmpregador><tpInsc>1</tpInsc><nrInsc>11222333</nrInsc></ideEmpregador>\n"
        "    <ideTrabalhador><cpfTrab>12345678909</cpfTrab><nisTrab>12345678901</nisTrab>"
        "</ideTrabalhador>\n";
    const std::string tail = "  </evtRemun>\n</eSocial>\n";
    std::string doc = head;
    // The spare 1024 bytes hold the last group, which may cross the target, so appending does not
    // reallocate.
    doc.reserve(bytes + 1024);
    // The tail's 25 bytes count towards the target: for 3072 bytes, groups are added while doc is
    // shorter than 3047. The result can overshoot by part of a group, and a target below head plus
    // tail gives an event without groups.
    for (int item = 1; doc.size() + tail.size() < bytes; ++item) {
        const std::string n = std::to_string(item);
        if (shape == Shape::Accented) {
            doc += "    <dmDev ideDmDev=\"DM" + n + "\" codCateg=\"101\" descricao=\"Remuneração nº " + n +
                   " — férias &amp; décimo\"><infoPerApur><ideEstabLot tpInsc=\"1\" nrInsc=\"11222333000181\" "
                   "codLotacao=\"LOT" + n + "\"><remunPerApur matricula=\"M" + n + "\"><itensRemun codRubr=\"R" + n +
                   "\" ideTabRubr=\"T1\" qtdRubr=\"1\" vrRubr=\"1500.00\">Salário de férias: João Antônio Conceição, "
                   "São Paulo</itensRemun><obs>Adicional de insalubridade — ação judicial nº " + n +
                   "</obs></remunPerApur></ideEstabLot></infoPerApur></dmDev>\n";
            continue;
        }
        doc += "    <dmDev><ideDmDev>DM" + n + "</ideDmDev><codCateg>101</codCateg>"
               "<infoPerApur><ideEstabLot><tpInsc>1</tpInsc><nrInsc>11222333000181</nrInsc>"
               "<codLotacao>LOT" + n + "</codLotacao><remunPerApur><matricula>M" + n +
               "</matricula><itensRemun><codRubr>R" + n + "</codRubr><ideTabRubr>T1</ideTabRubr>"
               "<qtdRubr>1</qtdRubr><vrRubr>1500.00</vrRubr></itensRemun></remunPerApur>"
               "</ideEstabLot></infoPerApur><!-- grupo " + n + " &amp; cia --></dmDev>\n";
    }
    return doc + tail;
}

}  // namespace belcora::bench

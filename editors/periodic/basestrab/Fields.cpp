// What "1.Novo" writes below evtBasesTrab, in schema order. Each repeated group gets one
// item, right before its first row (the category group of the establishment too). The suspension code is a 64-bit number, so all fourteen
// digits that its row allows are kept.
#include "editors/periodic/basestrab/BasesTrab.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::basestrab {

using namespace esocial::decl;

// infoCp is a single element, so its path has no [], unlike infoCpCalc, ideEstabLot and
// infoCategIncid, which are lists. Rows with the same name are told apart by grid: TpCR comes from
// ValueListEditor22 for infoCpCalc and from ValueListEditor3 for calcTerc. Its six digits, as in
// 121802, do not fit in 16 bits, so both rows use Integer.
std::vector<FieldRow> fields() {
    // Shared prefix for everything inside the category item; incid + "/calcTerc" becomes
    // infoCp/ideEstabLot[]/infoCategIncid[]/calcTerc. It ends in [] and so means an item that is
    // already open. That is why the addItem that opens the category spells out its path without
    // the final [], and why it has to stand after the establishment's addItem and before the first
    // row that uses incid. infoBaseCS and calcTerc are both opened inside that one category.
    const std::string incid = "infoCp/ideEstabLot[]/infoCategIncid[]";
    return {
        field("ValueListEditor76", "Id", 'C', 36, "@Id"),
        field("ValueListEditor6", "NrRecArqBase", 'C', 40, "ideEvento/nrRecArqBase"),
        field("ValueListEditor6", "IndApuracao", 'N', 1, "ideEvento/indApuracao", ValueKind::ShortInt),
        field("ValueListEditor6", "PerApur", 'C', 7, "ideEvento/perApur"),
        field("ValueListEditor7", "TpInsc", 'N', 1, "ideEmpregador/tpInsc", ValueKind::ShortInt),
        field("ValueListEditor7", "NrInsc", 'C', 15, "ideEmpregador/nrInsc"),
        field("ValueListEditor8", "CpfTrab", 'C', 11, "ideTrabalhador/cpfTrab"),
        addItem("ideTrabalhador/procJudTrab"),
        field("ValueListEditor9", "NrProcJud", 'C', 20, "ideTrabalhador/procJudTrab[]/nrProcJud"),
        field("ValueListEditor9", "CodSusp", 'N', 14, "ideTrabalhador/procJudTrab[]/codSusp", ValueKind::Int64),
        addItem("infoCpCalc"),
        field("ValueListEditor22", "TpCR", 'N', 6, "infoCpCalc[]/tpCR", ValueKind::Integer),
        decimal(field("ValueListEditor22", "VrCpSeg", 'N', 16, "infoCpCalc[]/vrCpSeg")),
        decimal(field("ValueListEditor22", "VrDescSeg", 'N', 16, "infoCpCalc[]/vrDescSeg")),
        addItem("infoCp/ideEstabLot"),
        field("ValueListEditor1", "TpInsc", 'N', 1, "infoCp/ideEstabLot[]/tpInsc", ValueKind::ShortInt),
        field("ValueListEditor1", "NrInsc", 'C', 15, "infoCp/ideEstabLot[]/nrInsc"),
        field("ValueListEditor1", "CodLotacao", 'C', 30, "infoCp/ideEstabLot[]/codLotacao"),
        addItem("infoCp/ideEstabLot[]/infoCategIncid"),
        field("ValueListEditor2", "Matricula", 'C', 30, incid + "/matricula"),
        field("ValueListEditor2", "CodCateg", 'N', 3, incid + "/codCateg", ValueKind::Integer),
        field("ValueListEditor2", "IndSimples", 'N', 1, incid + "/indSimples", ValueKind::ShortInt),
        addItem(incid + "/infoBaseCS"),
        field("ValueListEditor5", "Ind13", 'N', 1, incid + "/infoBaseCS[]/ind13", ValueKind::ShortInt),
        field("ValueListEditor5", "TpValor", 'N', 2, incid + "/infoBaseCS[]/tpValor", ValueKind::ShortInt),
        decimal(field("ValueListEditor5", "Valor", 'C', 16, incid + "/infoBaseCS[]/valor")),
        addItem(incid + "/calcTerc"),
        field("ValueListEditor3", "TpCR", 'N', 6, incid + "/calcTerc[]/tpCR", ValueKind::Integer),
        decimal(field("ValueListEditor3", "VrCsSegTerc", 'C', 16, incid + "/calcTerc[]/vrCsSegTerc")),
        decimal(field("ValueListEditor3", "VrDescTerc", 'C', 16, incid + "/calcTerc[]/vrDescTerc")),
    };
}

}  // namespace esocial::editors::basestrab

// What "1.Novo" writes, in schema order: one row per field of the form. Each row names its
// grid and row, how the value is cleaned (kind and maximum length), the element it goes to
// below evtCAT and the value kind of that element.
#include "editors/health/cat/Cat.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::cat {

using namespace esocial::decl;

// The row name alone does not identify a cell: TpInsc and NrInsc exist in ValueListEditor7 for
// ideRegistrador and in ValueListEditor8 for the employer, and Observacao exists for the accident
// and for the certificate, so the grid has to be given too. Grid numbers follow neither the tab
// order nor the other editors: ValueListEditor7 holds the employer in the leave editor but
// ideRegistrador here, so entries copied between editors need their grid checked. The value kind
// has to agree with the class in Bindings.cpp, for instance Integer for integer("codMunic") and
// none for text("uf").
std::vector<FieldRow> fields() {
    // Two lists need addItem, parteAtingida and agenteCausador, and each call stands before the
    // entries whose path holds that list's []. The certificate needs none, because atestado is a
    // single node in this event. The nine-digit codes leave room in a signed 32-bit integer:
    // CodSitGeradora starts as 200004300, and even 999999999 stays below 2147483647. Times are
    // four characters without a colon and remain text, so "0930" keeps its leading zero; TpAcid is
    // text because "1.0.01" holds two dots, and its six characters fill the limit exactly.
    return {
        field("ValueListEditor76", "Id", 'C', 36, "@Id"),
        field("ValueListEditor6", "IndRetif", 'N', 1, "ideEvento/indRetif", ValueKind::ShortInt),
        field("ValueListEditor6", "NrRecibo", 'C', 40, "ideEvento/nrRecibo"),
        field("ValueListEditor6", "TpAmb", 'N', 1, "ideEvento/tpAmb", ValueKind::ShortInt),
        field("ValueListEditor6", "ProcEmi", 'N', 1, "ideEvento/procEmi", ValueKind::ShortInt),
        field("ValueListEditor6", "VerProc", 'C', 20, "ideEvento/verProc"),
        field("ValueListEditor7", "TpRegistrador", 'N', 2, "ideRegistrador/tpRegistrador", ValueKind::ShortInt),
        field("ValueListEditor7", "TpInsc", 'N', 1, "ideRegistrador/tpInsc", ValueKind::ShortInt),
        field("ValueListEditor7", "NrInsc", 'C', 15, "ideRegistrador/nrInsc"),
        field("ValueListEditor8", "TpInsc", 'N', 1, "ideEmpregador/tpInsc", ValueKind::ShortInt),
        field("ValueListEditor8", "NrInsc", 'C', 15, "ideEmpregador/nrInsc"),
        field("ValueListEditor22", "CpfTrab", 'C', 11, "ideTrabalhador/cpfTrab"),
        field("ValueListEditor22", "NisTrab", 'C', 11, "ideTrabalhador/nisTrab"),
        field("ValueListEditor1", "DtAcid", 'C', 255, "cat/dtAcid"),
        field("ValueListEditor1", "TpAcid", 'C', 6, "cat/tpAcid"),
        field("ValueListEditor1", "HrAcid", 'C', 4, "cat/hrAcid"),
        field("ValueListEditor1", "HrsTrabAntesAcid", 'C', 4, "cat/hrsTrabAntesAcid"),
        field("ValueListEditor1", "TpCat", 'N', 1, "cat/tpCat", ValueKind::ShortInt),
        field("ValueListEditor1", "IndCatObito", 'C', 1, "cat/indCatObito"),
        field("ValueListEditor1", "DtObito", 'C', 255, "cat/dtObito"),
        field("ValueListEditor1", "IndComunPolicia", 'C', 1, "cat/indComunPolicia"),
        field("ValueListEditor1", "CodSitGeradora", 'N', 9, "cat/codSitGeradora", ValueKind::Integer),
        field("ValueListEditor1", "IniciatCAT", 'N', 1, "cat/iniciatCAT", ValueKind::ShortInt),
        field("ValueListEditor1", "Observacao", 'C', 255, "cat/observacao"),
        field("ValueListEditor2", "TpLocal", 'N', 1, "cat/localAcidente/tpLocal", ValueKind::ShortInt),
        field("ValueListEditor2", "DscLocal", 'C', 80, "cat/localAcidente/dscLocal"),
        field("ValueListEditor2", "DscLograd", 'C', 80, "cat/localAcidente/dscLograd"),
        field("ValueListEditor2", "NrLograd", 'C', 10, "cat/localAcidente/nrLograd"),
        field("ValueListEditor2", "CodMunic", 'N', 7, "cat/localAcidente/codMunic", ValueKind::Integer),
        field("ValueListEditor2", "Uf", 'C', 2, "cat/localAcidente/uf"),
        field("ValueListEditor2", "CnpjLocalAcid", 'C', 14, "cat/localAcidente/cnpjLocalAcid"),
        field("ValueListEditor2", "Pais", 'C', 3, "cat/localAcidente/pais"),
        field("ValueListEditor2", "CodPostal", 'C', 12, "cat/localAcidente/codPostal"),
        addItem("cat/parteAtingida"),
        field("ValueListEditor3", "CodParteAting", 'N', 9, "cat/parteAtingida[]/codParteAting", ValueKind::Integer),
        field("ValueListEditor3", "Lateralidade", 'N', 1, "cat/parteAtingida[]/lateralidade", ValueKind::ShortInt),
        addItem("cat/agenteCausador"),
        field("ValueListEditor4", "CodAgntCausador", 'N', 9, "cat/agenteCausador[]/codAgntCausador", ValueKind::Integer),
        field("ValueListEditor5", "CodCNES", 'C', 7, "cat/atestado/codCNES"),
        field("ValueListEditor5", "DtAtendimento", 'C', 255, "cat/atestado/dtAtendimento"),
        field("ValueListEditor5", "HrAtendimento", 'C', 4, "cat/atestado/hrAtendimento"),
        field("ValueListEditor5", "IndInternacao", 'C', 1, "cat/atestado/indInternacao"),
        field("ValueListEditor5", "DurTrat", 'N', 4, "cat/atestado/durTrat", ValueKind::Integer),
        field("ValueListEditor5", "IndAfast", 'C', 1, "cat/atestado/indAfast"),
        field("ValueListEditor5", "DscLesao", 'N', 9, "cat/atestado/dscLesao", ValueKind::Integer),
        field("ValueListEditor5", "DscCompLesao", 'C', 200, "cat/atestado/dscCompLesao"),
        field("ValueListEditor5", "DiagProvavel", 'C', 100, "cat/atestado/diagProvavel"),
        field("ValueListEditor5", "CodCID", 'C', 4, "cat/atestado/codCID"),
        field("ValueListEditor5", "Observacao", 'C', 255, "cat/atestado/observacao"),
        field("ValueListEditor10", "NmEmit", 'C', 70, "cat/atestado/emitente/nmEmit"),
        field("ValueListEditor10", "IdeOC", 'N', 1, "cat/atestado/emitente/ideOC", ValueKind::ShortInt),
        field("ValueListEditor10", "NrOc", 'C', 14, "cat/atestado/emitente/nrOc"),
        field("ValueListEditor10", "UfOC", 'C', 2, "cat/atestado/emitente/ufOC"),
        field("ValueListEditor9", "DtCatOrig", 'C', 255, "cat/catOrigem/dtCatOrig"),
        field("ValueListEditor9", "NrCatOrig", 'C', 40, "cat/catOrigem/nrCatOrig"),
    };
}

}  // namespace esocial::editors::cat

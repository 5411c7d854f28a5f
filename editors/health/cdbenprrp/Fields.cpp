// What "1.Novo" writes, in schema order: one row per field of the form. Each row names its
// grid and row, how the value is cleaned (kind and maximum length), the element it goes to
// below evtCdBenPrRP and the value kind of that element. The country of birth and the benefit
// values keep only digits and dots and are written as text; a benefit value keeps 15 characters,
// fourteen digits with the decimal point. The parents' names and the foreign address are text of
// the lengths their elements allow.
#include "editors/health/cdbenprrp/CdBenPrRP.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::cdbenprrp {

using namespace esocial::decl;

// Row names repeat across grids, so grid and row must be read together: DscLograd is in
// ValueListEditor4 for the Brazilian address and in ValueListEditor10 for the foreign one, and
// TpBenef is in 11, 13 and 15 for the start, change and end of the benefit. The blocks for 11 and
// 13 are twins, as are 12 and 14, because iniBeneficio and altBeneficio share the class
// TXMLTDadosBeneficio; a change to a limit or kind in one block belongs in the other too. No list
// occurs here, so there is no addItem and no path with [].
std::vector<FieldRow> fields() {
    // The cleaning kind and the value kind are separate choices. PaisNascto is cleaned as 'N' but
    // has no value kind, so "105" still reaches paisNascto as text, in line with its declaration
    // text("paisNascto"); TpBenef is cleaned as 'N' and also converted to ShortInt, which two
    // digits, at most 99, cannot overflow. VrBenef is wrapped in decimal(), and the point and the
    // digits after it count towards the limit, so "2500.00" uses 7 of its 15 characters. Cep has a
    // limit of 8, which fits "40010000" written without a hyphen.
    return {
        field("ValueListEditor76", "Id", 'C', 36, "@Id"),
        field("ValueListEditor6", "IndRetif", 'N', 1, "ideEvento/indRetif", ValueKind::ShortInt),
        field("ValueListEditor6", "NrRecibo", 'C', 40, "ideEvento/nrRecibo"),
        field("ValueListEditor6", "TpAmb", 'N', 1, "ideEvento/tpAmb", ValueKind::ShortInt),
        field("ValueListEditor6", "ProcEmi", 'N', 1, "ideEvento/procEmi", ValueKind::ShortInt),
        field("ValueListEditor6", "VerProc", 'C', 20, "ideEvento/verProc"),
        field("ValueListEditor7", "TpInsc", 'N', 1, "ideEmpregador/tpInsc", ValueKind::ShortInt),
        field("ValueListEditor7", "NrInsc", 'C', 15, "ideEmpregador/nrInsc"),
        field("ValueListEditor8", "CpfBenef", 'C', 11, "ideBenef/cpfBenef"),
        field("ValueListEditor8", "NmBenefic", 'C', 70, "ideBenef/nmBenefic"),
        field("ValueListEditor9", "DtNascto", 'C', 20, "ideBenef/dadosBenef/dadosNasc/dtNascto"),
        field("ValueListEditor9", "CodMunic", 'N', 14, "ideBenef/dadosBenef/dadosNasc/codMunic", ValueKind::Integer),
        field("ValueListEditor9", "Uf", 'C', 20, "ideBenef/dadosBenef/dadosNasc/uf"),
        field("ValueListEditor9", "PaisNascto", 'N', 14, "ideBenef/dadosBenef/dadosNasc/paisNascto"),
        field("ValueListEditor9", "PaisNac", 'C', 20, "ideBenef/dadosBenef/dadosNasc/paisNac"),
        field("ValueListEditor9", "NmMae", 'C', 70, "ideBenef/dadosBenef/dadosNasc/nmMae"),
        field("ValueListEditor9", "NmPai", 'C', 70, "ideBenef/dadosBenef/dadosNasc/nmPai"),
        field("ValueListEditor4", "TpLograd", 'C', 4, "ideBenef/dadosBenef/endereco/brasil/tpLograd"),
        field("ValueListEditor4", "DscLograd", 'C', 80, "ideBenef/dadosBenef/endereco/brasil/dscLograd"),
        field("ValueListEditor4", "NrLograd", 'C', 10, "ideBenef/dadosBenef/endereco/brasil/nrLograd"),
        field("ValueListEditor4", "Complemento", 'C', 30, "ideBenef/dadosBenef/endereco/brasil/complemento"),
        field("ValueListEditor4", "Bairro", 'C', 60, "ideBenef/dadosBenef/endereco/brasil/bairro"),
        field("ValueListEditor4", "Cep", 'C', 8, "ideBenef/dadosBenef/endereco/brasil/cep"),
        field("ValueListEditor4", "CodMunic", 'N', 7, "ideBenef/dadosBenef/endereco/brasil/codMunic", ValueKind::Integer),
        field("ValueListEditor4", "Uf", 'C', 2, "ideBenef/dadosBenef/endereco/brasil/uf"),
        field("ValueListEditor10", "PaisResid", 'C', 3, "ideBenef/dadosBenef/endereco/exterior/paisResid"),
        field("ValueListEditor10", "DscLograd", 'C', 80, "ideBenef/dadosBenef/endereco/exterior/dscLograd"),
        field("ValueListEditor10", "NrLograd", 'C', 10, "ideBenef/dadosBenef/endereco/exterior/nrLograd"),
        field("ValueListEditor10", "Complemento", 'C', 30, "ideBenef/dadosBenef/endereco/exterior/complemento"),
        field("ValueListEditor10", "Bairro", 'C', 60, "ideBenef/dadosBenef/endereco/exterior/bairro"),
        field("ValueListEditor10", "NmCid", 'C', 50, "ideBenef/dadosBenef/endereco/exterior/nmCid"),
        field("ValueListEditor10", "CodPostal", 'C', 12, "ideBenef/dadosBenef/endereco/exterior/codPostal"),
        field("ValueListEditor22", "TpPlanRP", 'N', 1, "infoBeneficio/tpPlanRP", ValueKind::ShortInt),
        field("ValueListEditor11", "TpBenef", 'N', 2, "infoBeneficio/iniBeneficio/tpBenef", ValueKind::ShortInt),
        field("ValueListEditor11", "NrBenefic", 'C', 20, "infoBeneficio/iniBeneficio/nrBenefic"),
        field("ValueListEditor11", "DtIniBenef", 'C', 16, "infoBeneficio/iniBeneficio/dtIniBenef"),
        decimal(field("ValueListEditor11", "VrBenef", 'N', 15, "infoBeneficio/iniBeneficio/vrBenef")),
        field("ValueListEditor12", "IdQuota", 'C', 30, "infoBeneficio/iniBeneficio/infoPenMorte/idQuota"),
        field("ValueListEditor12", "CpfInst", 'C', 11, "infoBeneficio/iniBeneficio/infoPenMorte/cpfInst"),
        field("ValueListEditor13", "TpBenef", 'N', 2, "infoBeneficio/altBeneficio/tpBenef", ValueKind::ShortInt),
        field("ValueListEditor13", "NrBenefic", 'C', 20, "infoBeneficio/altBeneficio/nrBenefic"),
        field("ValueListEditor13", "DtIniBenef", 'C', 16, "infoBeneficio/altBeneficio/dtIniBenef"),
        decimal(field("ValueListEditor13", "VrBenef", 'N', 15, "infoBeneficio/altBeneficio/vrBenef")),
        field("ValueListEditor14", "IdQuota", 'C', 30, "infoBeneficio/altBeneficio/infoPenMorte/idQuota"),
        field("ValueListEditor14", "CpfInst", 'C', 11, "infoBeneficio/altBeneficio/infoPenMorte/cpfInst"),
        field("ValueListEditor15", "TpBenef", 'N', 2, "infoBeneficio/fimBeneficio/tpBenef", ValueKind::ShortInt),
        field("ValueListEditor15", "NrBenefic", 'C', 20, "infoBeneficio/fimBeneficio/nrBenefic"),
        field("ValueListEditor15", "DtFimBenef", 'C', 16, "infoBeneficio/fimBeneficio/dtFimBenef"),
        field("ValueListEditor15", "MtvFim", 'N', 2, "infoBeneficio/fimBeneficio/mtvFim", ValueKind::ShortInt),
    };
}

}  // namespace esocial::editors::cdbenprrp

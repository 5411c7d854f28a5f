// What "1.Novo" writes, in schema order: one row per field of the form, naming its grid and
// row, how the value is cleaned (kind and maximum length), the element below evtTSVAltContr and
// the value kind of that element.
// The description of a variable pay and the supervisor's name keep the lengths the official
// schema allows (255 and 70 characters).
#include "editors/worker/tsvaltcontr/TsvAltContr.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::tsvaltcontr {

using namespace esocial::decl;

// Returns a new vector by value on each call; editor() calls it once while it fills its static
// definition. The first two arguments of a row form a key that must match a grid and a row name in
// tabs() exactly. Both parts are needed, because NmRazao, DscLograd, NrLograd, Bairro, Cep,
// CodMunic and Uf occur in ValueListEditor9 and again in ValueListEditor10. Renaming a row in the
// form therefore means changing it here too. No path in this table goes through a repeated
// element, so it has no addItem rows.
std::vector<FieldRow> fields() {
    // The cleaning kind and the value kind are separate choices. NatEstagio is 'C' because its
    // sample value is the letter O, while NivEstagio holds a digit and is 'N'. CPF, NIS and CEP
    // are also 'C' and name no value kind, as they are identifiers and not quantities. CodMunic
    // needs ValueKind::Integer, since a code such as 2927408 does not fit in 16 bits. The length
    // counts characters: the sample Id has exactly 36, and "2017-12-01" uses 10 of the 255 allowed
    // for a date. The intern's own fields come before instEnsino, ageIntegracao and
    // supervisorEstagio to keep the schema order.
    return {
        field("ValueListEditor1", "Id", 'C', 36, "@Id"),
        field("ValueListEditor2", "IndRetif", 'N', 1, "ideEvento/indRetif", ValueKind::ShortInt),
        field("ValueListEditor2", "NrRecibo", 'C', 40, "ideEvento/nrRecibo"),
        field("ValueListEditor2", "TpAmb", 'N', 1, "ideEvento/tpAmb", ValueKind::ShortInt),
        field("ValueListEditor2", "ProcEmi", 'N', 1, "ideEvento/procEmi", ValueKind::ShortInt),
        field("ValueListEditor2", "VerProc", 'C', 20, "ideEvento/verProc"),
        field("ValueListEditor3", "TpInsc", 'N', 1, "ideEmpregador/tpInsc", ValueKind::ShortInt),
        field("ValueListEditor3", "NrInsc", 'C', 15, "ideEmpregador/nrInsc"),
        field("ValueListEditor4", "CpfTrab", 'C', 11, "ideTrabSemVinculo/cpfTrab"),
        field("ValueListEditor4", "NisTrab", 'C', 11, "ideTrabSemVinculo/nisTrab"),
        field("ValueListEditor4", "CodCateg", 'N', 3, "ideTrabSemVinculo/codCateg", ValueKind::Integer),
        field("ValueListEditor5", "DtAlteracao", 'C', 255, "infoTSVAlteracao/dtAlteracao"),
        field("ValueListEditor5", "NatAtividade", 'N', 1, "infoTSVAlteracao/natAtividade", ValueKind::ShortInt),
        field("ValueListEditor6", "CodCargo", 'C', 30, "infoTSVAlteracao/infoComplementares/cargoFuncao/codCargo"),
        field("ValueListEditor6", "CodFuncao", 'C', 30, "infoTSVAlteracao/infoComplementares/cargoFuncao/codFuncao"),
        decimal(field("ValueListEditor7", "VrSalFx", 'N', 16, "infoTSVAlteracao/infoComplementares/remuneracao/vrSalFx")),
        field("ValueListEditor7", "UndSalFixo", 'N', 1, "infoTSVAlteracao/infoComplementares/remuneracao/undSalFixo",
              ValueKind::ShortInt),
        field("ValueListEditor7", "DscSalVar", 'C', 255, "infoTSVAlteracao/infoComplementares/remuneracao/dscSalVar"),
        field("ValueListEditor8", "NatEstagio", 'C', 1,
              "infoTSVAlteracao/infoComplementares/infoEstagiario/natEstagio"),
        field("ValueListEditor8", "NivEstagio", 'N', 1, "infoTSVAlteracao/infoComplementares/infoEstagiario/nivEstagio",
              ValueKind::ShortInt),
        field("ValueListEditor8", "AreaAtuacao", 'C', 50,
              "infoTSVAlteracao/infoComplementares/infoEstagiario/areaAtuacao"),
        field("ValueListEditor8", "NrApol", 'C', 30, "infoTSVAlteracao/infoComplementares/infoEstagiario/nrApol"),
        decimal(field("ValueListEditor8", "VlrBolsa", 'N', 16, "infoTSVAlteracao/infoComplementares/infoEstagiario/vlrBolsa")),
        field("ValueListEditor8", "DtPrevTerm", 'C', 255,
              "infoTSVAlteracao/infoComplementares/infoEstagiario/dtPrevTerm"),
        field("ValueListEditor9", "CnpjInstEnsino", 'C', 14,
              "infoTSVAlteracao/infoComplementares/infoEstagiario/instEnsino/cnpjInstEnsino"),
        field("ValueListEditor9", "NmRazao", 'C', 115,
              "infoTSVAlteracao/infoComplementares/infoEstagiario/instEnsino/nmRazao"),
        field("ValueListEditor9", "DscLograd", 'C', 80,
              "infoTSVAlteracao/infoComplementares/infoEstagiario/instEnsino/dscLograd"),
        field("ValueListEditor9", "NrLograd", 'C', 10,
              "infoTSVAlteracao/infoComplementares/infoEstagiario/instEnsino/nrLograd"),
        field("ValueListEditor9", "Bairro", 'C', 60,
              "infoTSVAlteracao/infoComplementares/infoEstagiario/instEnsino/bairro"),
        field("ValueListEditor9", "Cep", 'C', 8, "infoTSVAlteracao/infoComplementares/infoEstagiario/instEnsino/cep"),
        field("ValueListEditor9", "CodMunic", 'N', 7,
              "infoTSVAlteracao/infoComplementares/infoEstagiario/instEnsino/codMunic", ValueKind::Integer),
        field("ValueListEditor9", "Uf", 'C', 2, "infoTSVAlteracao/infoComplementares/infoEstagiario/instEnsino/uf"),
        field("ValueListEditor10", "CnpjAgntInteg", 'C', 14,
              "infoTSVAlteracao/infoComplementares/infoEstagiario/ageIntegracao/cnpjAgntInteg"),
        field("ValueListEditor10", "NmRazao", 'C', 115,
              "infoTSVAlteracao/infoComplementares/infoEstagiario/ageIntegracao/nmRazao"),
        field("ValueListEditor10", "DscLograd", 'C', 80,
              "infoTSVAlteracao/infoComplementares/infoEstagiario/ageIntegracao/dscLograd"),
        field("ValueListEditor10", "NrLograd", 'C', 10,
              "infoTSVAlteracao/infoComplementares/infoEstagiario/ageIntegracao/nrLograd"),
        field("ValueListEditor10", "Bairro", 'C', 60,
              "infoTSVAlteracao/infoComplementares/infoEstagiario/ageIntegracao/bairro"),
        field("ValueListEditor10", "Cep", 'C', 8,
              "infoTSVAlteracao/infoComplementares/infoEstagiario/ageIntegracao/cep"),
        field("ValueListEditor10", "CodMunic", 'N', 7,
              "infoTSVAlteracao/infoComplementares/infoEstagiario/ageIntegracao/codMunic", ValueKind::Integer),
        field("ValueListEditor10", "Uf", 'C', 2, "infoTSVAlteracao/infoComplementares/infoEstagiario/ageIntegracao/uf"),
        field("ValueListEditor11", "CpfSupervisor", 'C', 11,
              "infoTSVAlteracao/infoComplementares/infoEstagiario/supervisorEstagio/cpfSupervisor"),
        field("ValueListEditor11", "NmSuperv", 'C', 70,
              "infoTSVAlteracao/infoComplementares/infoEstagiario/supervisorEstagio/nmSuperv"),
    };
}

}  // namespace esocial::editors::tsvaltcontr

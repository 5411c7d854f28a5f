// What "1.Novo" writes, in schema order: one row per field of the form, naming its grid and
// row, how the value is cleaned (kind and maximum length), the element below evtAltContratual and
// the value kind of that element.
// The career code, the house number of a domestic workplace and the working-hours code are
// texts that may hold letters ("A12", "S/N", "HOR01"): they are cleaned as text, since
// keeping only their digits would point at another career or schedule.
// The weekly hours keep five characters, for the decimal point: "43.75" is a whole value that a
// four-character cut would change.
#include "editors/worker/altcontratual/AltContratual.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::altcontratual {

using namespace esocial::decl;

// Links the form to the bindings: the first two arguments point into the grids of topGrids() and
// tabs(), the path points into the types of module(). Both grid and row are needed to identify a
// value, because row names repeat: TpInsc occurs in ValueListEditor7, ValueListEditor19 and
// ValueListEditor10, each with a different target element. The list is built anew on each call;
// editor() calls it once, while building its definition. A new form field needs a row here, a grid
// row in Form.cpp and a member in the binding types.
std::vector<FieldRow> fields() {
    // Each addItem row stands before the rows whose path has "[]" for the same list, so that the
    // item exists before its values are set: horario first, then horario[]/dia and
    // horario[]/codHorContrat. Keep each such group together and in this order. The cleaning kind
    // and the value kind are separate choices: nrProcJud is cleaned as 'N' but has no numeric
    // value kind, and its 20 digits could overflow a 64-bit integer. The length of 255 on dates is
    // only a loose limit, as "2017-12-01" takes 10 characters. The two amounts with decimals,
    // vrSalFx and qtdHrsSem, are wrapped in decimal().
    return {
        field("ValueListEditor76", "Id", 'C', 36, "@Id"),
        field("ValueListEditor6", "IndRetif", 'N', 1, "ideEvento/indRetif", ValueKind::ShortInt),
        field("ValueListEditor6", "NrRecibo", 'C', 40, "ideEvento/nrRecibo"),
        field("ValueListEditor6", "TpAmb", 'N', 1, "ideEvento/tpAmb", ValueKind::ShortInt),
        field("ValueListEditor6", "ProcEmi", 'N', 1, "ideEvento/procEmi", ValueKind::ShortInt),
        field("ValueListEditor6", "VerProc", 'C', 20, "ideEvento/verProc"),
        field("ValueListEditor7", "TpInsc", 'N', 1, "ideEmpregador/tpInsc", ValueKind::ShortInt),
        field("ValueListEditor7", "NrInsc", 'C', 15, "ideEmpregador/nrInsc"),
        field("ValueListEditor1", "CpfTrab", 'C', 11, "ideVinculo/cpfTrab"),
        field("ValueListEditor1", "NisTrab", 'C', 11, "ideVinculo/nisTrab"),
        field("ValueListEditor1", "Matricula", 'C', 30, "ideVinculo/matricula"),
        field("ValueListEditor2", "DtAlteracao", 'C', 255, "altContratual/dtAlteracao"),
        field("ValueListEditor2", "DtEf", 'C', 255, "altContratual/dtEf"),
        field("ValueListEditor2", "DscAlt", 'C', 150, "altContratual/dscAlt"),
        field("ValueListEditor3", "TpRegPrev", 'N', 1, "altContratual/vinculo/tpRegPrev", ValueKind::ShortInt),
        field("ValueListEditor4", "TpRegJor", 'N', 1, "altContratual/infoRegimeTrab/infoCeletista/tpRegJor",
              ValueKind::ShortInt),
        field("ValueListEditor4", "NatAtividade", 'N', 1, "altContratual/infoRegimeTrab/infoCeletista/natAtividade",
              ValueKind::ShortInt),
        field("ValueListEditor4", "DtBase", 'C', 2, "altContratual/infoRegimeTrab/infoCeletista/dtBase",
              ValueKind::ShortInt),
        field("ValueListEditor4", "CnpjSindCategProf", 'C', 14,
              "altContratual/infoRegimeTrab/infoCeletista/cnpjSindCategProf"),
        field("ValueListEditor16", "JustProrr", 'C', 999,
              "altContratual/infoRegimeTrab/infoCeletista/trabTemp/justProrr"),
        field("ValueListEditor19", "TpInsc", 'N', 1, "altContratual/infoRegimeTrab/infoCeletista/aprend/tpInsc",
              ValueKind::ShortInt),
        field("ValueListEditor19", "NrInsc", 'C', 15, "altContratual/infoRegimeTrab/infoCeletista/aprend/nrInsc"),
        field("ValueListEditor17", "TpPlanRP", 'N', 1, "altContratual/infoRegimeTrab/infoEstatutario/tpPlanRP",
              ValueKind::ShortInt),
        field("ValueListEditor5", "CodCargo", 'C', 30, "altContratual/infoContrato/codCargo"),
        field("ValueListEditor5", "CodFuncao", 'C', 30, "altContratual/infoContrato/codFuncao"),
        field("ValueListEditor5", "CodCateg", 'N', 3, "altContratual/infoContrato/codCateg", ValueKind::Integer),
        field("ValueListEditor5", "CodCarreira", 'C', 30, "altContratual/infoContrato/codCarreira"),
        field("ValueListEditor5", "DtIngrCarr", 'C', 255, "altContratual/infoContrato/dtIngrCarr"),
        decimal(field("ValueListEditor8", "VrSalFx", 'N', 16, "altContratual/infoContrato/remuneracao/vrSalFx")),
        field("ValueListEditor8", "UndSalFixo", 'N', 1, "altContratual/infoContrato/remuneracao/undSalFixo",
              ValueKind::ShortInt),
        field("ValueListEditor8", "DscSalVar", 'C', 255, "altContratual/infoContrato/remuneracao/dscSalVar"),
        field("ValueListEditor9", "TpContr", 'N', 1, "altContratual/infoContrato/duracao/tpContr", ValueKind::ShortInt),
        field("ValueListEditor9", "DtTerm", 'C', 255, "altContratual/infoContrato/duracao/dtTerm"),
        field("ValueListEditor10", "TpInsc", 'N', 1, "altContratual/infoContrato/localTrabalho/localTrabGeral/tpInsc",
              ValueKind::ShortInt),
        field("ValueListEditor10", "NrInsc", 'C', 15, "altContratual/infoContrato/localTrabalho/localTrabGeral/nrInsc"),
        field("ValueListEditor10", "DescComp", 'C', 80,
              "altContratual/infoContrato/localTrabalho/localTrabGeral/descComp"),
        field("ValueListEditor11", "TpLograd", 'C', 4,
              "altContratual/infoContrato/localTrabalho/localTrabDom/tpLograd"),
        field("ValueListEditor11", "DscLograd", 'C', 80,
              "altContratual/infoContrato/localTrabalho/localTrabDom/dscLograd"),
        field("ValueListEditor11", "NrLograd", 'C', 10,
              "altContratual/infoContrato/localTrabalho/localTrabDom/nrLograd"),
        field("ValueListEditor11", "Complemento", 'C', 30,
              "altContratual/infoContrato/localTrabalho/localTrabDom/complemento"),
        field("ValueListEditor11", "Bairro", 'C', 60, "altContratual/infoContrato/localTrabalho/localTrabDom/bairro"),
        field("ValueListEditor11", "Cep", 'N', 8, "altContratual/infoContrato/localTrabalho/localTrabDom/cep"),
        field("ValueListEditor11", "CodMunic", 'N', 7, "altContratual/infoContrato/localTrabalho/localTrabDom/codMunic",
              ValueKind::Integer),
        field("ValueListEditor11", "Uf", 'C', 2, "altContratual/infoContrato/localTrabalho/localTrabDom/uf"),
        decimal(field("ValueListEditor12", "QtdHrsSem", 'N', 5, "altContratual/infoContrato/horContratual/qtdHrsSem")),
        field("ValueListEditor12", "TpJornada", 'N', 1, "altContratual/infoContrato/horContratual/tpJornada",
              ValueKind::ShortInt),
        field("ValueListEditor12", "DscTpJorn", 'C', 100, "altContratual/infoContrato/horContratual/dscTpJorn"),
        field("ValueListEditor12", "TmpParc", 'N', 1, "altContratual/infoContrato/horContratual/tmpParc",
              ValueKind::ShortInt),
        addItem("altContratual/infoContrato/horContratual/horario"),
        field("ValueListEditor13", "Dia", 'N', 1, "altContratual/infoContrato/horContratual/horario[]/dia",
              ValueKind::ShortInt),
        field("ValueListEditor13", "CodHorContrat", 'C', 30,
              "altContratual/infoContrato/horContratual/horario[]/codHorContrat"),
        addItem("altContratual/infoContrato/filiacaoSindical"),
        field("ValueListEditor14", "CnpjSindTrab", 'N', 14,
              "altContratual/infoContrato/filiacaoSindical[]/cnpjSindTrab"),
        field("ValueListEditor15", "NrProcJud", 'N', 20, "altContratual/infoContrato/alvaraJudicial/nrProcJud"),
        addItem("altContratual/infoContrato/observacoes"),
        field("ValueListEditor20", "Observacao", 'C', 255, "altContratual/infoContrato/observacoes[]/observacao"),
        field("ValueListEditor18", "MtvAlter", 'N', 1, "altContratual/infoContrato/servPubl/mtvAlter",
              ValueKind::ShortInt),
    };
}

}  // namespace esocial::editors::altcontratual

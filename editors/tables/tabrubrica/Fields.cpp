// What "1.Novo" writes, in schema order: the header rows shared by the table editors, then the
// inclusion, change and exclusion blocks of the pay-item table. Each data block opens one item
// of each process list; an item is written only when one of its rows holds a value.
// Suspension codes run up to 14 digits and are kept whole as 64-bit numbers; the change
// block's union incidence code keeps its two digits; the program version is cleaned as text, so
// its letters reach the document.
#include "editors/tables/tabrubrica/TabRubrica.h"

#include "core/bindings/Decl.h"
#include "editors/tables/common/TableClasses.h"

namespace esocial::editors::tabrubrica {

using namespace esocial::decl;

// Builds the table that ties each form row to an element of the event: the shared header rows come
// first, then the pay-item blocks are appended. A row finds its value by grid name and row name,
// both spelled as in Form.cpp, and its target by a path whose steps are spelled as the element
// names in Bindings.cpp. The value kind has to agree with the type declared there. The result is a
// new vector on each call, which editor() uses once to build its definition.
std::vector<FieldRow> fields() {
    // These three grids lie outside the pay-item blocks: topGrids() declares the first, and tabs()
    // puts the other two under IdeEvento and IdeEmpregador. The vector is this function's own, so
    // appending to it below leaves the header rows of the other table editors alone.
    std::vector<FieldRow> rows = tables::headerFields("ValueListEditor1", "ValueListEditor2", "ValueListEditor3", 'C', 15);
    // An addItem row names a list without brackets and stands before the rows that fill the item,
    // whose paths carry [] after the list name. Keep each addItem directly ahead of its own rows,
    // or they would have no new item to go to. For example, CodSusp of ValueListEditor10, 12 on
    // the starting form, goes to codSusp of the ideProcessoCP item opened just before. It needs
    // Int64 because 14 digits reach 99999999999999, far above the 32-bit limit of 2147483647. Rows
    // without a kind in ideRubrica, dadosRubrica and the process lists go to elements declared as
    // text.
    std::vector<FieldRow> blocks = {
        field("ValueListEditor4", "CodRubr", 'C', 30, "infoRubrica/inclusao/ideRubrica/codRubr"),
        field("ValueListEditor4", "IdeTabRubr", 'C', 8, "infoRubrica/inclusao/ideRubrica/ideTabRubr"),
        field("ValueListEditor4", "IniValid", 'C', 7, "infoRubrica/inclusao/ideRubrica/iniValid"),
        field("ValueListEditor4", "FimValid", 'C', 7, "infoRubrica/inclusao/ideRubrica/fimValid"),
        field("ValueListEditor5", "DscRubr", 'C', 100, "infoRubrica/inclusao/dadosRubrica/dscRubr"),
        field("ValueListEditor5", "NatRubr", 'N', 4, "infoRubrica/inclusao/dadosRubrica/natRubr", ValueKind::Integer),
        field("ValueListEditor5", "TpRubr", 'N', 1, "infoRubrica/inclusao/dadosRubrica/tpRubr", ValueKind::ShortInt),
        field("ValueListEditor5", "CodIncCP", 'C', 2, "infoRubrica/inclusao/dadosRubrica/codIncCP"),
        field("ValueListEditor5", "CodIncIRRF", 'C', 2, "infoRubrica/inclusao/dadosRubrica/codIncIRRF"),
        field("ValueListEditor5", "CodIncFGTS", 'C', 2, "infoRubrica/inclusao/dadosRubrica/codIncFGTS"),
        field("ValueListEditor5", "CodIncSIND", 'C', 2, "infoRubrica/inclusao/dadosRubrica/codIncSIND"),
        field("ValueListEditor5", "Observacao", 'C', 255, "infoRubrica/inclusao/dadosRubrica/observacao"),
        addItem("infoRubrica/inclusao/dadosRubrica/ideProcessoCP"),
        field("ValueListEditor10", "TpProc", 'N', 1, "infoRubrica/inclusao/dadosRubrica/ideProcessoCP[]/tpProc", ValueKind::ShortInt),
        field("ValueListEditor10", "NrProc", 'C', 20, "infoRubrica/inclusao/dadosRubrica/ideProcessoCP[]/nrProc"),
        field("ValueListEditor10", "ExtDecisao", 'N', 1, "infoRubrica/inclusao/dadosRubrica/ideProcessoCP[]/extDecisao", ValueKind::ShortInt),
        field("ValueListEditor10", "CodSusp", 'N', 14, "infoRubrica/inclusao/dadosRubrica/ideProcessoCP[]/codSusp", ValueKind::Int64),
        addItem("infoRubrica/inclusao/dadosRubrica/ideProcessoIRRF"),
        field("ValueListEditor12", "NrProc", 'C', 20, "infoRubrica/inclusao/dadosRubrica/ideProcessoIRRF[]/nrProc"),
        field("ValueListEditor12", "CodSusp", 'N', 14, "infoRubrica/inclusao/dadosRubrica/ideProcessoIRRF[]/codSusp", ValueKind::Int64),
        addItem("infoRubrica/inclusao/dadosRubrica/ideProcessoFGTS"),
        field("ValueListEditor13", "NrProc", 'C', 20, "infoRubrica/inclusao/dadosRubrica/ideProcessoFGTS[]/nrProc"),
        addItem("infoRubrica/inclusao/dadosRubrica/ideProcessoSIND"),
        field("ValueListEditor14", "NrProc", 'C', 20, "infoRubrica/inclusao/dadosRubrica/ideProcessoSIND[]/nrProc"),
        field("ValueListEditor6", "CodRubr", 'C', 30, "infoRubrica/alteracao/ideRubrica/codRubr"),
        field("ValueListEditor6", "IdeTabRubr", 'C', 8, "infoRubrica/alteracao/ideRubrica/ideTabRubr"),
        field("ValueListEditor6", "IniValid", 'C', 7, "infoRubrica/alteracao/ideRubrica/iniValid"),
        field("ValueListEditor6", "FimValid", 'C', 7, "infoRubrica/alteracao/ideRubrica/fimValid"),
        field("ValueListEditor7", "DscRubr", 'C', 100, "infoRubrica/alteracao/dadosRubrica/dscRubr"),
        field("ValueListEditor7", "NatRubr", 'C', 4, "infoRubrica/alteracao/dadosRubrica/natRubr", ValueKind::Integer),
        field("ValueListEditor7", "TpRubr", 'C', 1, "infoRubrica/alteracao/dadosRubrica/tpRubr", ValueKind::ShortInt),
        field("ValueListEditor7", "CodIncCP", 'C', 2, "infoRubrica/alteracao/dadosRubrica/codIncCP"),
        field("ValueListEditor7", "CodIncIRRF", 'C', 2, "infoRubrica/alteracao/dadosRubrica/codIncIRRF"),
        field("ValueListEditor7", "CodIncFGTS", 'C', 2, "infoRubrica/alteracao/dadosRubrica/codIncFGTS"),
        field("ValueListEditor7", "CodIncSIND", 'C', 2, "infoRubrica/alteracao/dadosRubrica/codIncSIND"),
        field("ValueListEditor7", "Observacao", 'C', 255, "infoRubrica/alteracao/dadosRubrica/observacao"),
        addItem("infoRubrica/alteracao/dadosRubrica/ideProcessoCP"),
        field("ValueListEditor11", "TpProc", 'N', 1, "infoRubrica/alteracao/dadosRubrica/ideProcessoCP[]/tpProc", ValueKind::ShortInt),
        field("ValueListEditor11", "NrProc", 'C', 20, "infoRubrica/alteracao/dadosRubrica/ideProcessoCP[]/nrProc"),
        field("ValueListEditor11", "ExtDecisao", 'N', 1, "infoRubrica/alteracao/dadosRubrica/ideProcessoCP[]/extDecisao", ValueKind::ShortInt),
        field("ValueListEditor11", "CodSusp", 'N', 14, "infoRubrica/alteracao/dadosRubrica/ideProcessoCP[]/codSusp", ValueKind::Int64),
        addItem("infoRubrica/alteracao/dadosRubrica/ideProcessoIRRF"),
        field("ValueListEditor15", "NrProc", 'C', 20, "infoRubrica/alteracao/dadosRubrica/ideProcessoIRRF[]/nrProc"),
        field("ValueListEditor15", "CodSusp", 'N', 14, "infoRubrica/alteracao/dadosRubrica/ideProcessoIRRF[]/codSusp", ValueKind::Int64),
        addItem("infoRubrica/alteracao/dadosRubrica/ideProcessoFGTS"),
        field("ValueListEditor16", "NrProc", 'C', 20, "infoRubrica/alteracao/dadosRubrica/ideProcessoFGTS[]/nrProc"),
        addItem("infoRubrica/alteracao/dadosRubrica/ideProcessoSIND"),
        field("ValueListEditor17", "NrProc", 'C', 20, "infoRubrica/alteracao/dadosRubrica/ideProcessoSIND[]/nrProc"),
        field("ValueListEditor8", "IniValid", 'C', 7, "infoRubrica/alteracao/novaValidade/iniValid"),
        field("ValueListEditor8", "FimValid", 'C', 7, "infoRubrica/alteracao/novaValidade/fimValid"),
        field("ValueListEditor9", "CodRubr", 'C', 30, "infoRubrica/exclusao/ideRubrica/codRubr"),
        field("ValueListEditor9", "IdeTabRubr", 'C', 8, "infoRubrica/exclusao/ideRubrica/ideTabRubr"),
        field("ValueListEditor9", "IniValid", 'C', 7, "infoRubrica/exclusao/ideRubrica/iniValid"),
        field("ValueListEditor9", "FimValid", 'C', 7, "infoRubrica/exclusao/ideRubrica/fimValid"),
    };
    // The blocks go at the end because the event and employer identification precede infoRubrica
    // in the event. Inserting them at the front would break the schema order. Within the blocks
    // the order is inclusao, alteracao, exclusao, and grid numbers say nothing about it:
    // ValueListEditor10 is used before ValueListEditor6, and ValueListEditor17 before
    // ValueListEditor8.
    rows.insert(rows.end(), blocks.begin(), blocks.end());
    // The vector is returned by value, so the caller owns it and may change it without affecting a
    // later call.
    return rows;
}

}  // namespace esocial::editors::tabrubrica

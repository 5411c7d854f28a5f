// What "1.Novo" writes, in schema order: the header rows shared by the table editors, then the
// inclusion, change and exclusion blocks of the function table.
#include "editors/tables/tabfuncao/TabFuncao.h"

#include "core/bindings/Decl.h"
#include "editors/tables/common/TableClasses.h"

namespace esocial::editors::tabfuncao {

using namespace esocial::decl;

// Lists the rows that link the form's grids to element paths, header first and then the three
// blocks. Every path is written out in full, so renaming an element means changing it in each
// block and in ownTypes().
std::vector<FieldRow> fields() {
    // The Id grid has the highest number in this form, so ValueListEditor10 is passed first, ahead
    // of the event and employer grids.
    std::vector<FieldRow> rows = tables::headerFields("ValueListEditor10", "ValueListEditor2", "ValueListEditor3", 'C', 15);
    // No row gives a value kind, in line with ownTypes(), which declares these elements with
    // text(). CodFuncao keeps the same length of 30 in all three blocks, so a code is cut alike
    // wherever it is entered.
    std::vector<FieldRow> blocks = {
        field("ValueListEditor4", "CodFuncao", 'C', 30, "infoFuncao/inclusao/ideFuncao/codFuncao"),
        field("ValueListEditor4", "IniValid", 'C', 7, "infoFuncao/inclusao/ideFuncao/iniValid"),
        field("ValueListEditor4", "FimValid", 'C', 7, "infoFuncao/inclusao/ideFuncao/fimValid"),
        field("ValueListEditor5", "DscFuncao", 'C', 100, "infoFuncao/inclusao/dadosFuncao/dscFuncao"),
        field("ValueListEditor5", "CodCBO", 'C', 6, "infoFuncao/inclusao/dadosFuncao/codCBO"),
        field("ValueListEditor6", "CodFuncao", 'C', 30, "infoFuncao/alteracao/ideFuncao/codFuncao"),
        field("ValueListEditor6", "IniValid", 'C', 7, "infoFuncao/alteracao/ideFuncao/iniValid"),
        field("ValueListEditor6", "FimValid", 'C', 7, "infoFuncao/alteracao/ideFuncao/fimValid"),
        field("ValueListEditor7", "DscFuncao", 'C', 100, "infoFuncao/alteracao/dadosFuncao/dscFuncao"),
        field("ValueListEditor7", "CodCBO", 'C', 6, "infoFuncao/alteracao/dadosFuncao/codCBO"),
        field("ValueListEditor8", "IniValid", 'C', 7, "infoFuncao/alteracao/novaValidade/iniValid"),
        field("ValueListEditor8", "FimValid", 'C', 7, "infoFuncao/alteracao/novaValidade/fimValid"),
        field("ValueListEditor9", "CodFuncao", 'C', 30, "infoFuncao/exclusao/ideFuncao/codFuncao"),
        field("ValueListEditor9", "IniValid", 'C', 7, "infoFuncao/exclusao/ideFuncao/iniValid"),
        field("ValueListEditor9", "FimValid", 'C', 7, "infoFuncao/exclusao/ideFuncao/fimValid"),
    };
    // Appending at the end keeps the header rows ahead of the blocks, as the writing order
    // requires.
    rows.insert(rows.end(), blocks.begin(), blocks.end());
    return rows;
}

}  // namespace esocial::editors::tabfuncao

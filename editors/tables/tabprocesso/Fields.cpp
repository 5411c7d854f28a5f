// What "1.Novo" writes, in schema order: the header rows that every table editor shares, then
// the inclusion and change blocks of the process, each opening one suspension item after its
// court data (written only when one of its rows holds a value), and the exclusion block. The
// suspension rows keep as many characters as their elements allow (a 14-digit code, a two-digit
// indicator, a yyyy-mm-dd date and one letter), so no valid value is cut.
#include "editors/tables/tabprocesso/TabProcesso.h"

#include "core/bindings/Decl.h"
#include "editors/tables/common/TableClasses.h"

#include <string>

namespace esocial::editors::tabprocesso {

using namespace esocial::decl;

std::vector<FieldRow> fields() {
    const std::string inc = "infoProcesso/inclusao/";
    const std::string alt = "infoProcesso/alteracao/";
    const std::string exc = "infoProcesso/exclusao/";
    const std::string incSusp = "infoProcesso/inclusao/dadosProc/infoSusp[]/";
    const std::string altSusp = "infoProcesso/alteracao/dadosProc/infoSusp[]/";
    std::vector<FieldRow> rows =
        tables::headerFields("ValueListEditor1", "ValueListEditor2", "ValueListEditor3", 'C', 15);
    rows.insert(rows.end(), {
        field("ValueListEditor4", "TpProc", 'N', 1, inc + "ideProcesso/tpProc", ValueKind::ShortInt),
        field("ValueListEditor4", "NrProc", 'C', 20, inc + "ideProcesso/nrProc"),
        field("ValueListEditor4", "IniValid", 'C', 7, inc + "ideProcesso/iniValid"),
        field("ValueListEditor4", "FimValid", 'C', 7, inc + "ideProcesso/fimValid"),
        field("ValueListEditor5", "IndAutoria", 'N', 1, inc + "dadosProc/indAutoria", ValueKind::ShortInt),
        field("ValueListEditor5", "IndMatProc", 'N', 2, inc + "dadosProc/indMatProc", ValueKind::ShortInt),
        field("ValueListEditor10", "UfVara", 'C', 2, inc + "dadosProc/dadosProcJud/ufVara"),
        field("ValueListEditor10", "CodMunic", 'N', 7, inc + "dadosProc/dadosProcJud/codMunic", ValueKind::Integer),
        field("ValueListEditor10", "IdVara", 'C', 4, inc + "dadosProc/dadosProcJud/idVara", ValueKind::Integer),
        addItem(inc + "dadosProc/infoSusp"),
        field("ValueListEditor12", "CodSusp", 'C', 14, incSusp + "codSusp", ValueKind::Int64),
        field("ValueListEditor12", "IndSusp", 'N', 2, incSusp + "indSusp"),
        field("ValueListEditor12", "DtDecisao", 'C', 10, incSusp + "dtDecisao"),
        field("ValueListEditor12", "IndDeposito", 'C', 1, incSusp + "indDeposito"),
        field("ValueListEditor6", "TpProc", 'N', 1, alt + "ideProcesso/tpProc", ValueKind::ShortInt),
        field("ValueListEditor6", "NrProc", 'C', 20, alt + "ideProcesso/nrProc"),
        field("ValueListEditor6", "IniValid", 'C', 7, alt + "ideProcesso/iniValid"),
        field("ValueListEditor6", "FimValid", 'C', 7, alt + "ideProcesso/fimValid"),
        field("ValueListEditor7", "IndAutoria", 'N', 1, alt + "dadosProc/indAutoria", ValueKind::ShortInt),
        field("ValueListEditor7", "IndMatProc", 'N', 2, alt + "dadosProc/indMatProc", ValueKind::ShortInt),
        field("ValueListEditor11", "UfVara", 'C', 2, alt + "dadosProc/dadosProcJud/ufVara"),
        field("ValueListEditor11", "CodMunic", 'N', 7, alt + "dadosProc/dadosProcJud/codMunic", ValueKind::Integer),
        field("ValueListEditor11", "IdVara", 'C', 4, alt + "dadosProc/dadosProcJud/idVara", ValueKind::Integer),
        addItem(alt + "dadosProc/infoSusp"),
        field("ValueListEditor13", "CodSusp", 'C', 14, altSusp + "codSusp", ValueKind::Int64),
        field("ValueListEditor13", "IndSusp", 'N', 2, altSusp + "indSusp"),
        field("ValueListEditor13", "DtDecisao", 'C', 10, altSusp + "dtDecisao"),
        field("ValueListEditor13", "IndDeposito", 'C', 1, altSusp + "indDeposito"),
        field("ValueListEditor8", "IniValid", 'C', 7, alt + "novaValidade/iniValid"),
        field("ValueListEditor8", "FimValid", 'C', 7, alt + "novaValidade/fimValid"),
        field("ValueListEditor9", "TpProc", 'N', 1, exc + "ideProcesso/tpProc", ValueKind::ShortInt),
        field("ValueListEditor9", "NrProc", 'C', 20, exc + "ideProcesso/nrProc"),
        field("ValueListEditor9", "IniValid", 'C', 7, exc + "ideProcesso/iniValid"),
        field("ValueListEditor9", "FimValid", 'C', 7, exc + "ideProcesso/fimValid"),
    });
    return rows;
}

}  // namespace esocial::editors::tabprocesso

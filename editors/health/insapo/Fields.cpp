// What "1.Novo" writes, in schema order: one row per field of the form. Each row names its
// grid and row, how the value is cleaned (kind and maximum length), the element it goes to
// below evtInsApo and the value kind of that element. The environment codes and one risk code
// of the special-retirement groups take longer values than those of the other groups.
#include "editors/health/insapo/InsApo.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::insapo {

using namespace esocial::decl;

// The list name in a path has to match the class tables letter for letter: the changed conditions
// use "infoamb" and the starting and ending ones "infoAmb". Each addItem row comes before the rows
// that go into its item, so altInsalPeric/infoamb is opened before infoamb[]/codAmb, and
// infoamb[]/fatRisco before its codFatRis. The ten addItem rows give one environment to each of
// the six conditions and one risk factor to each of the four that start or change.
std::vector<FieldRow> fields() {
    // Limits belong to the single row and not to the row name. An environment code of 35
    // characters fits the 40 allowed in the aposentEsp groups but exceeds the 30 allowed in the
    // insalPeric groups. Grid numbers do not follow the schema either: the starting retirement
    // group reads grids 14, 15 and 13, and the changed one 17, 16 and 18. TpInsc is cleaned with
    // kind 'N' here, while the risk-exposure table uses 'C' for the same element.
    return {
        field("ValueListEditor1", "Id", 'C', 36, "@Id"),
        field("ValueListEditor2", "IndRetif", 'N', 1, "ideEvento/indRetif", ValueKind::ShortInt),
        field("ValueListEditor2", "NrRecibo", 'C', 40, "ideEvento/nrRecibo"),
        field("ValueListEditor2", "TpAmb", 'N', 1, "ideEvento/tpAmb", ValueKind::ShortInt),
        field("ValueListEditor2", "ProcEmi", 'N', 1, "ideEvento/procEmi", ValueKind::ShortInt),
        field("ValueListEditor2", "VerProc", 'C', 20, "ideEvento/verProc"),
        field("ValueListEditor3", "TpInsc", 'N', 1, "ideEmpregador/tpInsc", ValueKind::ShortInt),
        field("ValueListEditor3", "NrInsc", 'C', 15, "ideEmpregador/nrInsc"),
        field("ValueListEditor4", "CpfTrab", 'C', 11, "ideVinculo/cpfTrab"),
        field("ValueListEditor4", "NisTrab", 'C', 11, "ideVinculo/nisTrab"),
        field("ValueListEditor4", "Matricula", 'C', 30, "ideVinculo/matricula"),
        field("ValueListEditor5", "DtIniCondicao", 'C', 255, "insalPeric/iniInsalPeric/dtIniCondicao"),
        addItem("insalPeric/iniInsalPeric/infoAmb"),
        field("ValueListEditor6", "CodAmb", 'C', 30, "insalPeric/iniInsalPeric/infoAmb[]/codAmb"),
        addItem("insalPeric/iniInsalPeric/infoAmb[]/fatRisco"),
        field("ValueListEditor7", "CodFatRis", 'C', 10, "insalPeric/iniInsalPeric/infoAmb[]/fatRisco[]/codFatRis"),
        field("ValueListEditor8", "DtAltCondicao", 'C', 255, "insalPeric/altInsalPeric/dtAltCondicao"),
        addItem("insalPeric/altInsalPeric/infoamb"),
        field("ValueListEditor9", "CodAmb", 'C', 30, "insalPeric/altInsalPeric/infoamb[]/codAmb"),
        addItem("insalPeric/altInsalPeric/infoamb[]/fatRisco"),
        field("ValueListEditor10", "CodFatRis", 'C', 10, "insalPeric/altInsalPeric/infoamb[]/fatRisco[]/codFatRis"),
        field("ValueListEditor11", "DtFimCondicao", 'C', 255, "insalPeric/fimInsalPeric/dtFimCondicao"),
        addItem("insalPeric/fimInsalPeric/infoAmb"),
        field("ValueListEditor12", "CodAmb", 'C', 30, "insalPeric/fimInsalPeric/infoAmb[]/codAmb"),
        field("ValueListEditor14", "DtIniCondicao", 'C', 255, "aposentEsp/iniAposentEsp/dtIniCondicao"),
        addItem("aposentEsp/iniAposentEsp/infoAmb"),
        field("ValueListEditor15", "CodAmb", 'C', 40, "aposentEsp/iniAposentEsp/infoAmb[]/codAmb"),
        addItem("aposentEsp/iniAposentEsp/infoAmb[]/fatRisco"),
        field("ValueListEditor13", "CodFatRis", 'C', 10, "aposentEsp/iniAposentEsp/infoAmb[]/fatRisco[]/codFatRis"),
        field("ValueListEditor17", "DtAltCondicao", 'C', 255, "aposentEsp/altAposentEsp/dtAltCondicao"),
        addItem("aposentEsp/altAposentEsp/infoamb"),
        field("ValueListEditor16", "CodAmb", 'C', 40, "aposentEsp/altAposentEsp/infoamb[]/codAmb"),
        addItem("aposentEsp/altAposentEsp/infoamb[]/fatRisco"),
        field("ValueListEditor18", "CodFatRis", 'C', 40, "aposentEsp/altAposentEsp/infoamb[]/fatRisco[]/codFatRis"),
        field("ValueListEditor19", "DtFimCondicao", 'C', 40, "aposentEsp/fimAposentEsp/dtFimCondicao"),
        addItem("aposentEsp/fimAposentEsp/infoAmb"),
        field("ValueListEditor20", "CodAmb", 'C', 40, "aposentEsp/fimAposentEsp/infoAmb[]/codAmb"),
    };
}

}  // namespace esocial::editors::insapo

// What "1.Novo" writes, in schema order: one row per field of the form, with the list items
// opened where a repeated group starts (the lawsuit group repeats too). This editor cleans
// several rows otherwise than its sister editors; each row keeps its own kind and length.
#include "editors/periodic/comprod/ComProd.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::comprod {

using namespace esocial::decl;

// Returns the ordered write list that goes into the editor definition. A field row ties a grid
// row, found by grid name and row name, to a path in the event's object tree, and an addItem row
// opens the list item that the later [] paths go through. Order matters: tpComerc is opened before
// its ideAdquir, and ideAdquir before its nfs. Grid and row names have to match Form.cpp, while
// paths and value kinds have to match the classes in Bindings.cpp.
std::vector<FieldRow> fields() {
    // TpInsc and NrInsc occur both in ValueListEditor7 (employer) and in ValueListEditor3
    // (ideAdquir), so the grid name tells them apart. The infoProcJud list belongs to tpComerc[],
    // not to ideAdquir[], so its item is opened after the invoice rows on the shorter path.
    // CodSusp takes Int64 because its class member is int64: the sample 12345678901234 is past the
    // 32-bit limit of 2147483647. Amounts are text members in Bindings.cpp, so they are wrapped in
    // decimal() and pass no ValueKind. The sample Id has 36 characters and fills its length
    // exactly.
    return {
        field("ValueListEditor76", "Id", 'C', 36, "@Id"),
        field("ValueListEditor6", "IndRetif", 'N', 1, "ideEvento/indRetif", ValueKind::ShortInt),
        field("ValueListEditor6", "NrRecibo", 'C', 40, "ideEvento/nrRecibo"),
        field("ValueListEditor6", "IndApuracao", 'N', 1, "ideEvento/indApuracao", ValueKind::ShortInt),
        field("ValueListEditor6", "PerApur", 'C', 40, "ideEvento/perApur"),
        field("ValueListEditor6", "TpAmb", 'N', 1, "ideEvento/tpAmb", ValueKind::ShortInt),
        field("ValueListEditor6", "ProcEmi", 'N', 1, "ideEvento/procEmi", ValueKind::ShortInt),
        field("ValueListEditor6", "VerProc", 'C', 40, "ideEvento/verProc"),
        field("ValueListEditor7", "TpInsc", 'C', 1, "ideEmpregador/tpInsc", ValueKind::ShortInt),
        field("ValueListEditor7", "NrInsc", 'C', 15, "ideEmpregador/nrInsc"),
        field("ValueListEditor1", "NrInscEstabRural", 'C', 15, "infoComProd/ideEstabel/nrInscEstabRural"),
        addItem("infoComProd/ideEstabel/tpComerc"),
        field("ValueListEditor2", "IndComerc", 'N', 1, "infoComProd/ideEstabel/tpComerc[]/indComerc", ValueKind::ShortInt),
        decimal(field("ValueListEditor2", "VrTotCom", 'C', 16, "infoComProd/ideEstabel/tpComerc[]/vrTotCom")),
        addItem("infoComProd/ideEstabel/tpComerc[]/ideAdquir"),
        field("ValueListEditor3", "TpInsc", 'C', 1, "infoComProd/ideEstabel/tpComerc[]/ideAdquir[]/tpInsc", ValueKind::ShortInt),
        field("ValueListEditor3", "NrInsc", 'N', 15, "infoComProd/ideEstabel/tpComerc[]/ideAdquir[]/nrInsc"),
        decimal(field("ValueListEditor3", "VrComerc", 'N', 16, "infoComProd/ideEstabel/tpComerc[]/ideAdquir[]/vrComerc")),
        addItem("infoComProd/ideEstabel/tpComerc[]/ideAdquir[]/nfs"),
        field("ValueListEditor5", "Serie", 'C', 5, "infoComProd/ideEstabel/tpComerc[]/ideAdquir[]/nfs[]/serie"),
        field("ValueListEditor5", "NrDocto", 'C', 20, "infoComProd/ideEstabel/tpComerc[]/ideAdquir[]/nfs[]/nrDocto"),
        field("ValueListEditor5", "DtEmisNF", 'C', 25, "infoComProd/ideEstabel/tpComerc[]/ideAdquir[]/nfs[]/dtEmisNF"),
        decimal(field("ValueListEditor5", "VlrBruto", 'N', 16, "infoComProd/ideEstabel/tpComerc[]/ideAdquir[]/nfs[]/vlrBruto")),
        decimal(field("ValueListEditor5", "VrCPDescPR", 'N', 16, "infoComProd/ideEstabel/tpComerc[]/ideAdquir[]/nfs[]/vrCPDescPR")),
        decimal(field("ValueListEditor5", "VrRatDescPR", 'N', 16, "infoComProd/ideEstabel/tpComerc[]/ideAdquir[]/nfs[]/vrRatDescPR")),
        decimal(field("ValueListEditor5", "VrSenarDesc", 'N', 16, "infoComProd/ideEstabel/tpComerc[]/ideAdquir[]/nfs[]/vrSenarDesc")),
        addItem("infoComProd/ideEstabel/tpComerc[]/infoProcJud"),
        field("ValueListEditor4", "TpProc", 'C', 1, "infoComProd/ideEstabel/tpComerc[]/infoProcJud[]/tpProc", ValueKind::ShortInt),
        field("ValueListEditor4", "NrProc", 'C', 21, "infoComProd/ideEstabel/tpComerc[]/infoProcJud[]/nrProc"),
        field("ValueListEditor4", "CodSusp", 'N', 40, "infoComProd/ideEstabel/tpComerc[]/infoProcJud[]/codSusp", ValueKind::Int64),
        decimal(field("ValueListEditor4", "VrCPSusp", 'N', 40, "infoComProd/ideEstabel/tpComerc[]/infoProcJud[]/vrCPSusp")),
        decimal(field("ValueListEditor4", "VrRatSusp", 'C', 40, "infoComProd/ideEstabel/tpComerc[]/infoProcJud[]/vrRatSusp")),
        decimal(field("ValueListEditor4", "VrSenarSusp", 'C', 40, "infoComProd/ideEstabel/tpComerc[]/infoProcJud[]/vrSenarSusp")),
    };
}

}  // namespace esocial::editors::comprod

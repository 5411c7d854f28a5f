// What "1.Novo" writes, in schema order: one row per field of the form, with the list items
// opened where a repeated group starts (the lawsuit group repeats too). The suspension code
// is kept whole in a 64-bit value.
#include "editors/periodic/aqprod/AqProd.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::aqprod {

using namespace esocial::decl;

// Row order matters because a path with [] needs an item to point at. The addItem for tpAquis
// comes before the tpAquis[] rows, then ideProdutor is opened inside that item, and nfs and
// infoProcJud are each opened inside that producer. The four addItem rows thus give one
// acquisition, one producer, one invoice and one lawsuit. A field moved above its addItem would
// refer to an item not yet opened. The addItem path ends in the bare list name, as in tpAquis,
// while the rows below it use tpAquis[].
std::vector<FieldRow> fields() {
    // The value kind of a row has to agree with the child's declaration in Bindings.cpp: ShortInt
    // for shortInt, Int64 for codSusp. The sample suspension code 12345678901234 is far above the
    // 32-bit limit of 2147483647, hence the wider kind. The lawsuit number may have 20 characters,
    // and its sample 12345678901234567890 would overflow even a signed 64-bit value, so it stays
    // text. Amounts pass through decimal() but their elements are declared as text. VlrBruto and
    // the three deductions occur in both ValueListEditor17 and ValueListEditor18; the grid name
    // and the nfs[] step in the path keep producer and invoice figures apart.
    return {
        field("ValueListEditor76", "Id", 'C', 36, "@Id"),
        field("ValueListEditor6", "IndRetif", 'N', 1, "ideEvento/indRetif", ValueKind::ShortInt),
        field("ValueListEditor6", "NrRecibo", 'C', 40, "ideEvento/nrRecibo"),
        field("ValueListEditor6", "IndApuracao", 'N', 1, "ideEvento/indApuracao", ValueKind::ShortInt),
        field("ValueListEditor6", "PerApur", 'C', 7, "ideEvento/perApur"),
        field("ValueListEditor6", "TpAmb", 'N', 1, "ideEvento/tpAmb", ValueKind::ShortInt),
        field("ValueListEditor6", "ProcEmi", 'N', 1, "ideEvento/procEmi", ValueKind::ShortInt),
        field("ValueListEditor6", "VerProc", 'C', 20, "ideEvento/verProc"),
        field("ValueListEditor7", "TpInsc", 'N', 1, "ideEmpregador/tpInsc", ValueKind::ShortInt),
        field("ValueListEditor7", "NrInsc", 'C', 15, "ideEmpregador/nrInsc"),
        field("ValueListEditor1", "TpInscAdq", 'N', 1, "infoAquisProd/ideEstabAdquir/tpInscAdq", ValueKind::ShortInt),
        field("ValueListEditor1", "NrInscAdq", 'C', 15, "infoAquisProd/ideEstabAdquir/nrInscAdq"),
        addItem("infoAquisProd/ideEstabAdquir/tpAquis"),
        field("ValueListEditor16", "IndAquis", 'N', 1, "infoAquisProd/ideEstabAdquir/tpAquis[]/indAquis", ValueKind::ShortInt),
        decimal(field("ValueListEditor16", "VlrTotAquis", 'C', 15, "infoAquisProd/ideEstabAdquir/tpAquis[]/vlrTotAquis")),
        addItem("infoAquisProd/ideEstabAdquir/tpAquis[]/ideProdutor"),
        field("ValueListEditor17", "TpInscProd", 'N', 1, "infoAquisProd/ideEstabAdquir/tpAquis[]/ideProdutor[]/tpInscProd", ValueKind::ShortInt),
        field("ValueListEditor17", "NrInscProd", 'C', 15, "infoAquisProd/ideEstabAdquir/tpAquis[]/ideProdutor[]/nrInscProd"),
        decimal(field("ValueListEditor17", "VlrBruto", 'N', 16, "infoAquisProd/ideEstabAdquir/tpAquis[]/ideProdutor[]/vlrBruto")),
        decimal(field("ValueListEditor17", "VrCPDescPR", 'N', 16, "infoAquisProd/ideEstabAdquir/tpAquis[]/ideProdutor[]/vrCPDescPR")),
        decimal(field("ValueListEditor17", "VrRatDescPR", 'N', 16, "infoAquisProd/ideEstabAdquir/tpAquis[]/ideProdutor[]/vrRatDescPR")),
        decimal(field("ValueListEditor17", "VrSenarDesc", 'N', 16, "infoAquisProd/ideEstabAdquir/tpAquis[]/ideProdutor[]/vrSenarDesc")),
        addItem("infoAquisProd/ideEstabAdquir/tpAquis[]/ideProdutor[]/nfs"),
        field("ValueListEditor18", "Serie", 'C', 5, "infoAquisProd/ideEstabAdquir/tpAquis[]/ideProdutor[]/nfs[]/serie"),
        field("ValueListEditor18", "NrDocto", 'C', 20, "infoAquisProd/ideEstabAdquir/tpAquis[]/ideProdutor[]/nfs[]/nrDocto"),
        field("ValueListEditor18", "DtEmisNF", 'C', 255, "infoAquisProd/ideEstabAdquir/tpAquis[]/ideProdutor[]/nfs[]/dtEmisNF"),
        decimal(field("ValueListEditor18", "VlrBruto", 'N', 16, "infoAquisProd/ideEstabAdquir/tpAquis[]/ideProdutor[]/nfs[]/vlrBruto")),
        decimal(field("ValueListEditor18", "VrCPDescPR", 'N', 16, "infoAquisProd/ideEstabAdquir/tpAquis[]/ideProdutor[]/nfs[]/vrCPDescPR")),
        decimal(field("ValueListEditor18", "VrRatDescPR", 'N', 16, "infoAquisProd/ideEstabAdquir/tpAquis[]/ideProdutor[]/nfs[]/vrRatDescPR")),
        decimal(field("ValueListEditor18", "VrSenarDesc", 'N', 16, "infoAquisProd/ideEstabAdquir/tpAquis[]/ideProdutor[]/nfs[]/vrSenarDesc")),
        addItem("infoAquisProd/ideEstabAdquir/tpAquis[]/ideProdutor[]/infoProcJud"),
        field("ValueListEditor19", "NrProcJud", 'C', 20, "infoAquisProd/ideEstabAdquir/tpAquis[]/ideProdutor[]/infoProcJud[]/nrProcJud"),
        field("ValueListEditor19", "CodSusp", 'N', 14, "infoAquisProd/ideEstabAdquir/tpAquis[]/ideProdutor[]/infoProcJud[]/codSusp", ValueKind::Int64),
        decimal(field("ValueListEditor19", "VrCPNRet", 'N', 16, "infoAquisProd/ideEstabAdquir/tpAquis[]/ideProdutor[]/infoProcJud[]/vrCPNRet")),
        decimal(field("ValueListEditor19", "VrRatNRet", 'N', 16, "infoAquisProd/ideEstabAdquir/tpAquis[]/ideProdutor[]/infoProcJud[]/vrRatNRet")),
        decimal(field("ValueListEditor19", "VrSenarNRet", 'N', 16, "infoAquisProd/ideEstabAdquir/tpAquis[]/ideProdutor[]/infoProcJud[]/vrSenarNRet")),
    };
}

}  // namespace esocial::editors::aqprod

/*
 * Supplies one identification group in three forms that have to agree: the binding type, the grids
 * with sample rows, and the field rows that link a grid row to an XML path. For example, PerApur
 * in ValueListEditor6 goes to ideEvento/perApur, which TXMLIdeEvento declares as text. A rename in
 * one form must be carried to the others.
 */
#include "editors/periodic/reabreevper/SharedIdeEvento.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::reabreevper {

using namespace esocial::decl;

// Unlike the payroll identification types, this group has no indRetif or nrRecibo.
const std::vector<TypeDecl>& ideEventoTypes() {
    static const std::vector<TypeDecl> types = {
        {"TXMLIdeEvento",
         {shortInt("indApuracao"), text("perApur"), shortInt("tpAmb"), shortInt("procEmi"), text("verProc")},
         {}},
    };
    return types;
}

// The sample Id fills exactly the 36 characters that its field row allows.
std::vector<GridDecl> idGrid() { return {grid("ValueListEditor76", {{"Id", "ID1123456780001952017051512000000001"}})}; }

// Only the caption of the first tab varies between callers. The grid names are fixed because
// identificationFields() refers to them.
std::vector<TabDecl> identificationTabs(const std::string& ideEventoCaption) {
    return {
        tab(ideEventoCaption, {grid("ValueListEditor6", {{"IndApuracao", "1"},
                                                         {"PerApur", "2017-05"},
                                                         {"TpAmb", "2"},
                                                         {"ProcEmi", "1"},
                                                         {"VerProc", "1.00"}})}),
        tab("IdeEmpregador", {grid("ValueListEditor7", {{"TpInsc", "1"}, {"NrInsc", "12345678"}})}),
    };
}

// The rows follow schema order, so an editor with more fields has to add its own after these.
std::vector<FieldRow> identificationFields() {
    // ShortInt marks the rows whose bound member is a shortInt; the rows without a kind are text.
    return {
        field("ValueListEditor76", "Id", 'C', 36, "@Id"),
        field("ValueListEditor6", "IndApuracao", 'N', 1, "ideEvento/indApuracao", ValueKind::ShortInt),
        field("ValueListEditor6", "PerApur", 'C', 7, "ideEvento/perApur"),
        field("ValueListEditor6", "TpAmb", 'N', 1, "ideEvento/tpAmb", ValueKind::ShortInt),
        field("ValueListEditor6", "ProcEmi", 'N', 1, "ideEvento/procEmi", ValueKind::ShortInt),
        field("ValueListEditor6", "VerProc", 'C', 20, "ideEvento/verProc"),
        field("ValueListEditor7", "TpInsc", 'N', 1, "ideEmpregador/tpInsc", ValueKind::ShortInt),
        field("ValueListEditor7", "NrInsc", 'C', 15, "ideEmpregador/nrInsc"),
    };
}

}  // namespace esocial::editors::reabreevper

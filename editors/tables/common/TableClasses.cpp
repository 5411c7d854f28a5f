/*
 * Builds the binding classes and first field rows that the employer table editors have in common.
 * A module passes its element and class names to frameTypes, which wires them into one event
 * skeleton, and lists tableTypes beside the result, because the skeleton refers to those classes
 * by name only.
 */
#include "editors/tables/common/TableClasses.h"

#include "core/bindings/Decl.h"

#include <iterator>

namespace esocial::editors::tables {

using namespace esocial::decl;

const std::vector<TypeDecl>& tableTypes() {
    // Built on the first call and kept for the life of the program, so a module may store the
    // address of this list in its typeSets.
    static const std::vector<TypeDecl> types = {
        {"TXMLTIdeCadastro", {shortInt("tpAmb"), shortInt("procEmi"), text("verProc")}, {}},
        {"TXMLTPeriodoValidade", {text("iniValid"), text("fimValid")}, {}},
        {"TXMLTIdePeriodo", {text("iniValid"), text("fimValid")}, {}},
    };
    return types;
}

// Puts the caller's names into five frame classes. With ideTag "idePeriodo" and dataTag
// "infoCadastro", TXMLInclusao holds both, TXMLAlteracao adds novaValidade after them, and
// TXMLExclusao holds idePeriodo alone.
std::vector<TypeDecl> frameTypes(const TableEventShape& s, std::vector<TypeDecl> own) {
    std::vector<TypeDecl> types = {
        {s.eventCls,
         {attr("Id"), node("ideEvento", "TXMLTIdeCadastro"), node("ideEmpregador", "TXMLTEmpregador"),
          node(s.infoTag, s.infoCls)},
         {}},
        {s.infoCls,
         {node("inclusao", "TXMLInclusao"), node("alteracao", "TXMLAlteracao"), node("exclusao", "TXMLExclusao")},
         {}},
        {"TXMLInclusao", {node(s.ideTag, s.ideCls), node(s.dataTag, s.dataCls)}, {}},
        {"TXMLAlteracao",
         {node(s.ideTag, s.ideCls), node(s.dataTag, s.dataCls), node("novaValidade", "TXMLTPeriodoValidade")},
         {}},
        {"TXMLExclusao", {node(s.ideTag, s.ideCls)}, {}},
    };
    // Moves the elements out of `own`, which was taken by value, so the caller's copy is not
    // touched.
    types.insert(types.end(), std::make_move_iterator(own.begin()), std::make_move_iterator(own.end()));
    return types;
}

std::vector<FieldRow> headerFields(const std::string& idGrid, const std::string& ideGrid,
                                   const std::string& employerGrid, char verProcKind, int nrInscMax) {
    // Paths start below the event element, and "@" marks an attribute. The order follows the
    // members of the event class in frameTypes.
    return {
        field(idGrid, "Id", 'C', 36, "@Id"),
        field(ideGrid, "TpAmb", 'N', 1, "ideEvento/tpAmb", ValueKind::ShortInt),
        field(ideGrid, "ProcEmi", 'N', 1, "ideEvento/procEmi", ValueKind::ShortInt),
        field(ideGrid, "VerProc", verProcKind, 20, "ideEvento/verProc"),
        field(employerGrid, "TpInsc", 'N', 1, "ideEmpregador/tpInsc", ValueKind::ShortInt),
        field(employerGrid, "NrInsc", 'C', nrInscMax, "ideEmpregador/nrInsc"),
    };
}

}  // namespace esocial::editors::tables

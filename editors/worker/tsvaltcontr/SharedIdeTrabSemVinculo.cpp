/*
 * Builds the one-class type list once and returns it by reference, because binding modules keep
 * its address in their typeSets.
 */
#include "editors/worker/tsvaltcontr/SharedIdeTrabSemVinculo.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::tsvaltcontr {

using namespace esocial::decl;

const std::vector<TypeDecl>& ideTrabSemVinculoTypes() {
    static const std::vector<TypeDecl> types = {
        {"TXMLIdeTrabSemVinculo", {text("cpfTrab"), text("nisTrab"), integer("codCateg")}, {}},
    };
    return types;
}

}  // namespace esocial::editors::tsvaltcontr

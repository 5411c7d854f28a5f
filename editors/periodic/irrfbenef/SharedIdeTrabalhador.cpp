/*
 * Declares TXMLIdeTrabalhador with cpfTrab alone, whereas the exclusion event's set gives the same
 * class name a second child, nisTrab.
 */
#include "editors/periodic/irrfbenef/SharedIdeTrabalhador.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::irrfbenef {

using namespace esocial::decl;

const std::vector<TypeDecl>& ideTrabalhadorTypes() {
    static const std::vector<TypeDecl> types = {
        {"TXMLIdeTrabalhador", {text("cpfTrab")}, {}},
    };
    return types;
}

}  // namespace esocial::editors::irrfbenef

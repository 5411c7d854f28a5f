/*
 * Supplies the worker group, cpfTrab followed by nisTrab, as one constant list built on first use
 * and then shared by reference.
 */
#include "editors/periodic/exclusao/SharedIdeTrabalhador.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::exclusao {

using namespace esocial::decl;

const std::vector<TypeDecl>& ideTrabalhadorTypes() {
    static const std::vector<TypeDecl> types = {
        {"TXMLIdeTrabalhador", {text("cpfTrab"), text("nisTrab")}, {}},
    };
    return types;
}

}  // namespace esocial::editors::exclusao

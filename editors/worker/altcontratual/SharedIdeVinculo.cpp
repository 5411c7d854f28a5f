/*
 * Supplies the worker-and-bond type as a separate set, so that several event modules can list it
 * without declaring it again.
 */
#include "editors/worker/altcontratual/SharedIdeVinculo.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::altcontratual {

using namespace esocial::decl;

// Callers keep the address of this vector in their typeSets, so it must remain a static object. A
// change here reaches every event module that lists the set.
const std::vector<TypeDecl>& ideVinculoTypes() {
    static const std::vector<TypeDecl> types = {
        {"TXMLTIdeVinculoNisObrig", {text("cpfTrab"), text("nisTrab"), text("matricula")}, {}},
    };
    return types;
}

}  // namespace esocial::editors::altcontratual

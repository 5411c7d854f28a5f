/*
 * Declares the two classes that both risk event modules list in their type sets, so a change here
 * reaches both events.
 */
#include "editors/health/exprisco/SharedRiskEvent.h"

namespace esocial::editors::exprisco {

using namespace esocial::decl;

const std::vector<TypeDecl>& riskEventTypes() {
    static const std::vector<TypeDecl> types = {
        {"TXMLTIdeVincEstagCoop", {text("cpfTrab"), text("nisTrab"), text("matricula")}, {}},
        {"TXMLInfoAmb", {text("codAmb")}, {}},
    };
    return types;
}

}  // namespace esocial::editors::exprisco

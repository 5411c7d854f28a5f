/*
 * Holds the four text children of ideRespInf in one static list, whose address module() keeps
 * among its type sets.
 */
#include "editors/periodic/fechaevper/SharedIdeRespInf.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::fechaevper {

using namespace esocial::decl;

const std::vector<TypeDecl>& ideRespInfTypes() {
    static const std::vector<TypeDecl> types = {
        {"TXMLIdeRespInf", {text("nmResp"), text("cpfResp"), text("telefone"), text("email")}, {}},
    };
    return types;
}

}  // namespace esocial::editors::fechaevper

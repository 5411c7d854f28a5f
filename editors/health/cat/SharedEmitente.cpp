/*
 * Declares the certificate issuer once, as a type set that module() adds to evtCAT so that
 * TXMLAtestado can name TXMLEmitente.
 */
#include "editors/health/cat/SharedEmitente.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::cat {

using namespace esocial::decl;

const std::vector<TypeDecl>& emitenteTypes() {
    static const std::vector<TypeDecl> types = {
        {"TXMLEmitente", {text("nmEmit"), shortInt("ideOC"), text("nrOc"), text("ufOC")}, {}},
    };
    return types;
}

}  // namespace esocial::editors::cat

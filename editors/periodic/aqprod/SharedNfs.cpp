/*
 * Builds the one-class set for the rural invoice on first use and returns the same static vector
 * afterwards, so modules can hold its address.
 */
#include "editors/periodic/aqprod/SharedNfs.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::aqprod {

using namespace esocial::decl;

const std::vector<TypeDecl>& sharedTypes() {
    static const std::vector<TypeDecl> types = {
        {"TXMLNfs",
         {text("serie"), text("nrDocto"), text("dtEmisNF"), text("vlrBruto"), text("vrCPDescPR"),
          text("vrRatDescPR"), text("vrSenarDesc")},
         {}},
    };
    return types;
}

}  // namespace esocial::editors::aqprod

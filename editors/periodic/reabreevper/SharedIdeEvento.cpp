#include "editors/periodic/reabreevper/SharedIdeEvento.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::reabreevper {

using namespace esocial::decl;

const std::vector<TypeDecl>& ideEventoTypes() {
    static const std::vector<TypeDecl> types = {
        {"TXMLIdeEvento",
         {shortInt("indApuracao"), text("perApur"), shortInt("tpAmb"), shortInt("procEmi"), text("verProc")},
         {}},
    };
    return types;
}

}  // namespace esocial::editors::reabreevper

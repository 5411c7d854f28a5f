/*
 * Describes, as a table of data, the payroll event identification and the payment to a beneficiary
 * abroad. Members that are classes refer to their type by its name string, so TXMLTNaoResid
 * reaches its country and address through the two entries after it.
 */
#include "editors/periodic/pgtos/SharedPgtos.h"

#include "core/bindings/Decl.h"

namespace esocial::editors::pgtos {

using namespace esocial::decl;

// The table is static, so a binding module can keep its address in its list of type sets.
const std::vector<TypeDecl>& sharedTypes() {
    static const std::vector<TypeDecl> types = {
        {"TXMLTIdeEveFopagMensal",
         {shortInt("indRetif"), text("nrRecibo"), shortInt("indApuracao"), text("perApur"), shortInt("tpAmb"),
          shortInt("procEmi"), text("verProc")},
         {}},
        {"TXMLTNaoResid", {node("idePais", "TXMLIdePais"), node("endExt", "TXMLEndExt")}, {}},
        {"TXMLIdePais", {text("codPais"), shortInt("indNIF"), text("nifBenef")}, {}},
        {"TXMLEndExt",
         {text("dscLograd"), text("nrLograd"), text("complem"), text("bairro"), text("nmCid"), text("codPostal")},
         {}},
    };
    return types;
}

}  // namespace esocial::editors::pgtos

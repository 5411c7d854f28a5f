// Binding module of the S-1060 event: the table-event frame with the work environment's
// identification and data, whose risk factors repeat.
#include "editors/tables/tabambiente/TabAmbiente.h"

#include "core/bindings/CommonBindings.h"
#include "core/bindings/Decl.h"
#include "core/bindings/SignatureBindings.h"
#include "editors/tables/common/TableClasses.h"

namespace esocial::editors::tabambiente {

using namespace esocial::decl;

namespace {

// Describes the S-1060 message as type tables that are built once and then shared. ownTypes()
// passes frameTypes() four element and class name pairs, followed by the classes that only this
// event needs, and module() lists the result after the signature, common and table sets. The risk
// factor list refers to TXMLFatorRisco by name, so that spelling must match the entry declared
// below it.
const std::vector<TypeDecl>& ownTypes() {
    static const std::vector<TypeDecl> types =
        tables::frameTypes({"evtTabAmbiente", "TXMLEvtTabAmbiente", "infoAmbiente", "TXMLInfoAmbiente", "ideAmbiente",
                            "TXMLTIdeAmbiente", "dadosAmbiente", "TXMLTDadosAmbiente"},
                           {
                               {"TXMLTIdeAmbiente", {text("codAmb"), text("iniValid"), text("fimValid")}, {}},
                               {"TXMLTDadosAmbiente",
                                {text("dscAmb"), shortInt("localAmb"), shortInt("tpInsc"), text("nrInsc"),
                                 list("fatorRisco", "TXMLFatorRisco")},
                                {}},
                               {"TXMLFatorRisco", {text("codFatRis")}, {}},
                           });
    return types;
}

}  // namespace

// typeSets stores addresses, so ownTypes() has to return a reference to its static vector, which
// lives until the program ends. messageTag and messageType repeat the first name pair given to
// frameTypes().
const BindingModule& module() {
    static const BindingModule m{
        .name = "evtTabAmbiente",
        .ns = "http://www.esocial.gov.br/schema/evt/evtTabAmbiente/v02_04_01",
        .messageTag = "evtTabAmbiente",
        .messageType = "TXMLEvtTabAmbiente",
        .hasSignature = true,
        .typeSets = {&bindings::signatureTypes(), &bindings::commonTypes(), &tables::tableTypes(), &ownTypes()},
    };
    return m;
}

}  // namespace esocial::editors::tabambiente

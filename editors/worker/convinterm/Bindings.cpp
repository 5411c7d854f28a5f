// Binding module of the S-2260 event. The place of the intermittent work has the shape of a Brazilian
// address but names its complement `complem`, so it is a class of its own.
#include "editors/worker/convinterm/ConvInterm.h"

#include "core/bindings/CommonBindings.h"
#include "core/bindings/Decl.h"
#include "core/bindings/SignatureBindings.h"
#include "editors/worker/altcontratual/SharedIdeVinculo.h"

namespace esocial::editors::convinterm {

using namespace esocial::decl;

namespace {

const std::vector<TypeDecl>& ownTypes() {
    static const std::vector<TypeDecl> types = {
        {"TXMLEvtConvInterm",
         {attr("Id"), node("ideEvento", "TXMLTIdeEveTrab"), node("ideEmpregador", "TXMLTEmpregador"),
          node("ideVinculo", "TXMLTIdeVinculoNisObrig"), node("infoConvInterm", "TXMLInfoConvInterm")},
         {}},
        {"TXMLInfoConvInterm",
         {text("codConv"), text("dtInicio"), text("dtFim"), alwaysWritten(node("jornada", "TXMLJornada")),
          node("localTrab", "TXMLLocalTrab")},
         {}},
        {"TXMLJornada", {text("codHorContrat"), text("dscJornada")}, {}},
        {"TXMLLocalTrab", {shortInt("indLocal"), node("localTrabInterm", "TXMLLocalTrabInterm")}, {}},
        {"TXMLLocalTrabInterm",
         {text("tpLograd"), text("dscLograd"), text("nrLograd"), text("complem"), text("bairro"), text("cep"),
          integer("codMunic"), text("uf")},
         {}},
    };
    return types;
}

}  // namespace

const BindingModule& module() {
    static const BindingModule m{
        .name = "evtConvInterm",
        .ns = "http://www.esocial.gov.br/schema/evt/evtConvInterm/v02_04_01",
        .messageTag = "evtConvInterm",
        .messageType = "TXMLEvtConvInterm",
        .hasSignature = true,
        .typeSets = {&bindings::signatureTypes(), &bindings::commonTypes(), &altcontratual::ideVinculoTypes(),
                     &ownTypes()},
    };
    return m;
}

}  // namespace esocial::editors::convinterm

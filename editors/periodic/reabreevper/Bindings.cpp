// Binding module of the S-1298 event: the event element is its own class; the event
// identification is the set this folder shares with the closing and contingency events.
#include "editors/periodic/reabreevper/ReabreEvPer.h"

#include "core/bindings/CommonBindings.h"
#include "core/bindings/Decl.h"
#include "core/bindings/SignatureBindings.h"
#include "editors/periodic/reabreevper/SharedIdeEvento.h"

namespace esocial::editors::reabreevper {

using namespace esocial::decl;

namespace {

const std::vector<TypeDecl>& ownTypes() {
    static const std::vector<TypeDecl> types = {
        {"TXMLEvtReabreEvPer",
         {attr("Id"), node("ideEvento", "TXMLIdeEvento"), node("ideEmpregador", "TXMLTEmpregador")},
         {}},
    };
    return types;
}

}  // namespace

const BindingModule& module() {
    static const BindingModule m{
        .name = "evtReabreEvPer",
        .ns = "http://www.esocial.gov.br/schema/evt/evtReabreEvPer/v02_04_01",
        .messageTag = "evtReabreEvPer",
        .messageType = "TXMLEvtReabreEvPer",
        .hasSignature = true,
        .typeSets = {&bindings::signatureTypes(), &bindings::commonTypes(), &ideEventoTypes(), &ownTypes()},
    };
    return m;
}

}  // namespace esocial::editors::reabreevper

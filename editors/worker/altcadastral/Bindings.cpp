// Binding module of the S-2205 event. The worker is identified by the taxpayer-number group of the withholding-tax
// totalizer; the disability group is this event's own (it adds the quota flag infoCota).
#include "editors/worker/altcadastral/AltCadastral.h"

#include "core/bindings/CommonBindings.h"
#include "core/bindings/Decl.h"
#include "core/bindings/SignatureBindings.h"
#include "editors/periodic/irrfbenef/SharedIdeTrabalhador.h"

namespace esocial::editors::altcadastral {

using namespace esocial::decl;

namespace {

// Describes the registration-change event as a tree of named types and offers it as a binding
// module. The event holds the change, the change holds its date and the worker's data, and these
// refer to further groups by type name. Names not declared here, such as TXMLTDependente, have to
// be found in the other sets that module() lists.
const std::vector<TypeDecl>& ownTypes() {
    // dependente is the one list, so it can hold several items; the other groups occur once.
    // grauInstr is text, unlike racaCor and estCiv, so a value such as 07 can keep its leading
    // zero.
    static const std::vector<TypeDecl> types = {
        {"TXMLEvtAltCadastral",
         {attr("Id"), node("ideEvento", "TXMLTIdeEveTrab"), node("ideEmpregador", "TXMLTEmpregador"),
          node("ideTrabalhador", "TXMLIdeTrabalhador"), node("alteracao", "TXMLAlteracao")},
         {}},
        {"TXMLAlteracao", {text("dtAlteracao"), node("dadosTrabalhador", "TXMLDadosTrabalhador")}, {}},
        {"TXMLDadosTrabalhador",
         {text("nisTrab"), text("nmTrab"), text("sexo"), shortInt("racaCor"), shortInt("estCiv"), text("grauInstr"),
          text("nmSoc"), node("documentos", "TXMLDocumentos"), node("endereco", "TXMLEndereco"),
          node("trabEstrangeiro", "TXMLTTrabEstrang"), node("infoDeficiencia", "TXMLInfoDeficiencia"),
          list("dependente", "TXMLTDependente"), node("aposentadoria", "TXMLAposentadoria"),
          node("contato", "TXMLTContato")},
         {}},
        {"TXMLInfoDeficiencia",
         {text("defFisica"), text("defVisual"), text("defAuditiva"), text("defMental"), text("defIntelectual"),
          text("reabReadap"), text("infoCota"), text("observacao")},
         {}},
        {"TXMLAposentadoria", {text("trabAposent")}, {}},
    };
    return types;
}

}  // namespace

const BindingModule& module() {
    // The set from irrfbenef supplies the worker's identification. The sets are kept by address,
    // which works because ownTypes() returns a static vector that lives until the program ends.
    static const BindingModule m{
        .name = "evtAltCadastral",
        .ns = "http://www.esocial.gov.br/schema/evt/evtAltCadastral/v02_04_01",
        .messageTag = "evtAltCadastral",
        .messageType = "TXMLEvtAltCadastral",
        .hasSignature = true,
        .typeSets = {&bindings::signatureTypes(), &bindings::commonTypes(), &irrfbenef::ideTrabalhadorTypes(),
                     &ownTypes()},
    };
    return m;
}

}  // namespace esocial::editors::altcadastral

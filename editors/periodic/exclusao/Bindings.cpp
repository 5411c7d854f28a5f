// Binding module of the S-3000 event. Its event identification holds the environment, the
// emission process and the version alone, exactly the identification of the table events,
// whose class it uses; the worker identification is this folder's shared set.
#include "editors/periodic/exclusao/Exclusao.h"

#include "core/bindings/CommonBindings.h"
#include "core/bindings/Decl.h"
#include "core/bindings/SignatureBindings.h"
#include "editors/periodic/exclusao/SharedIdeTrabalhador.h"
#include "editors/tables/common/TableClasses.h"

namespace esocial::editors::exclusao {

using namespace esocial::decl;

namespace {

const std::vector<TypeDecl>& ownTypes() {
    static const std::vector<TypeDecl> types = {
        {"TXMLEvtExclusao",
         {attr("Id"), node("ideEvento", "TXMLTIdeCadastro"), node("ideEmpregador", "TXMLTEmpregador"),
          node("infoExclusao", "TXMLInfoExclusao")},
         {}},
        {"TXMLInfoExclusao",
         {text("tpEvento"), text("nrRecEvt"), node("ideTrabalhador", "TXMLIdeTrabalhador"),
          node("ideFolhaPagto", "TXMLIdeFolhaPagto")},
         {}},
        {"TXMLIdeFolhaPagto", {shortInt("indApuracao"), text("perApur")}, {}},
    };
    return types;
}

}  // namespace

const BindingModule& module() {
    static const BindingModule m{
        .name = "evtExclusao",
        .ns = "http://www.esocial.gov.br/schema/evt/evtExclusao/v02_04_01",
        .messageTag = "evtExclusao",
        .messageType = "TXMLEvtExclusao",
        .hasSignature = true,
        .typeSets = {&bindings::signatureTypes(), &bindings::commonTypes(), &tables::tableTypes(),
                     &ideTrabalhadorTypes(), &ownTypes()},
    };
    return m;
}

}  // namespace esocial::editors::exclusao

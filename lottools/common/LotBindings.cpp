/*
 * Describes, as data for the shared XML binding, three messages of a lot's round trip: the answer
 * to sending it, the query for its results, and the answer with those results. Each public
 * accessor returns a static BindingModule that names the root tag and type and points to a static
 * type table. Types refer to each other by name, and the two answers define TXMLTStatus
 * differently, so their tables must stay apart.
 */
#include "lottools/common/LotBindings.h"

#include "core/bindings/Decl.h"

namespace esocial::lottools {

using namespace esocial::decl;

namespace {

ChildDecl byteValue(std::string name) { return text(std::move(name), ValueKind::Byte); }

// attr() is given only the name, so the kind is set on the finished declaration.
ChildDecl boolAttr(std::string name) {
    ChildDecl d = attr(std::move(name));
    d.kind = ValueKind::Boolean;
    return d;
}

// Classes both answers carry, each module its own copy.
std::vector<TypeDecl> answerCommonTypes() {
    // The last member names the repeated tag of a collection: TXMLTOcorrencias holds ocorrencia
    // items, which a path such as "status/ocorrencias/#0/codigo" reaches by index. The other types
    // here leave it empty.
    return {
        {"TXMLTIdeEmpregador", {integer("tpInsc"), text("nrInsc")}, {}},
        {"TXMLTIdeTransmissor", {integer("tpInsc"), text("nrInsc")}, {}},
        {"TXMLTOcorrencias", {list("ocorrencia", "TXMLOcorrencia")}, "ocorrencia"},
        {"TXMLOcorrencia", {integer("codigo"), text("descricao"), byteValue("tipo"), text("localizacao")}, {}},
        {"TXMLTDadosRecepcao", {text("dhRecepcao"), text("versaoAplicativoRecepcao"), text("protocoloEnvio")}, {}},
    };
}

const std::vector<TypeDecl>& receptionTypes() {
    // Built once, on first use, and kept until the program ends, because receptionAnswerModule()
    // stores the address of this vector.
    static const std::vector<TypeDecl> types = [] {
        std::vector<TypeDecl> t = answerCommonTypes();
        t.push_back({"TXMLRetornoEnvioLoteEventos",
                     {node("ideEmpregador", "TXMLTIdeEmpregador"), node("ideTransmissor", "TXMLTIdeTransmissor"),
                      node("status", "TXMLTStatus"), node("dadosRecepcaoLote", "TXMLTDadosRecepcao")},
                     {}});
        t.push_back({"TXMLTStatus",
                     {integer("cdResposta"), text("descResposta"), node("ocorrencias", "TXMLTOcorrencias")},
                     {}});
        return t;
    }();
    return types;
}

const std::vector<TypeDecl>& queryTypes() {
    static const std::vector<TypeDecl> types = {
        {"TXMLConsultaLoteEventos", {text("protocoloEnvio")}, {}},
    };
    return types;
}

const std::vector<TypeDecl>& processingTypes() {
    static const std::vector<TypeDecl> types = [] {
        std::vector<TypeDecl> t = answerCommonTypes();
        t.push_back({"TXMLRetornoProcessamentoLoteEventos",
                     {node("ideEmpregador", "TXMLTIdeEmpregador"), node("ideTransmissor", "TXMLTIdeTransmissor"),
                      node("status", "TXMLTStatus"), node("dadosRecepcaoLote", "TXMLTDadosRecepcao"),
                      node("dadosProcessamentoLote", "TXMLTDadosProcessamento"),
                      node("retornoEventos", "TXMLRetornoEventos")},
                     {}});
        // Has tempoEstimadoConclusao, which the reception answer's type of the same name lacks;
        // that is why TXMLTStatus cannot move into answerCommonTypes().
        t.push_back({"TXMLTStatus",
                     {integer("cdResposta"), text("descResposta"), integer("tempoEstimadoConclusao"),
                      node("ocorrencias", "TXMLTOcorrencias")},
                     {}});
        t.push_back({"TXMLTDadosProcessamento", {text("versaoAplicativoProcessamentoLote")}, {}});
        t.push_back({"TXMLRetornoEventos", {list("evento", "TXMLEvento")}, "evento"});
        t.push_back({"TXMLEvento",
                     {attr("Id"), boolAttr("evtDupl"), node("retornoEvento", "TXMLTArquivoEsocial"),
                      list("tot", "TXMLTot")},
                     {}});
        // Declared without members, so this module describes nothing of the content below
        // retornoEvento.
        t.push_back({"TXMLTArquivoEsocial", {}, {}});
        t.push_back({"TXMLTot", {attr("tipo")}, {}});
        return t;
    }();
    return types;
}

}  // namespace

// XML namespaces are compared character by character, so the version at the end of the address is
// part of the match and differs from module to module.
const BindingModule& receptionAnswerModule() {
    static const BindingModule m{
        "RetornoEnvioLoteEventosv1_1_0",
        "http://www.esocial.gov.br/schema/lote/eventos/envio/retornoEnvio/v1_1_0",
        "retornoEnvioLoteEventos", "TXMLRetornoEnvioLoteEventos", false, {&receptionTypes()}};
    return m;
}

// The query carries a single value, protocoloEnvio, which the reception answer declares under
// dadosRecepcaoLote.
const BindingModule& lotQueryModule() {
    static const BindingModule m{
        "ConsultaLoteEventosv1_0_0",
        "http://www.esocial.gov.br/schema/lote/eventos/envio/consulta/retornoProcessamento/v1_0_0",
        "consultaLoteEventos", "TXMLConsultaLoteEventos", false, {&queryTypes()}};
    return m;
}

// readAnswer() looks for the message tag below the document root, and table paths start beneath
// it: "status/cdResposta", without retornoProcessamentoLoteEventos in front.
const BindingModule& processingAnswerModule() {
    static const BindingModule m{
        "RetornoProcessamentoLotev1_3_0",
        "http://www.esocial.gov.br/schema/lote/eventos/envio/retornoProcessamento/v1_3_0",
        "retornoProcessamentoLoteEventos", "TXMLRetornoProcessamentoLoteEventos", false, {&processingTypes()}};
    return m;
}

}  // namespace esocial::lottools

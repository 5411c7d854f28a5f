/*
 * Defines a small made-up event and the editor form for it, for use by the shell tests. The type
 * list describes the XML, the module points to that list, and the editor definition ties grid rows
 * to paths in the document. The names have to agree across all three: a field's grid and row must
 * exist in the tabs, and its path must follow the declared types. The definitions are built on
 * first use and shared by reference.
 */
#include "TestEditor.h"

#include "core/bindings/Decl.h"

namespace esocial::testeditor {

const char* const kNamespace = "http://example.invalid/schema/evt/evtTeste/v1";

namespace {

using K = ValueKind;
using decl::addItem;
using decl::attr;
using decl::list;
using decl::node;
using decl::text;
using decl::field;

// The module has this list alone, so a class named in node() or list() must be declared here too.
const std::vector<TypeDecl> kTypes = {
    {"TXMLEvtTeste", {attr("Id"), node("ideEvento", "TXMLIdeEvento"), node("trabalhador", "TXMLTrabalhador"),
                      node("info", "TXMLInfo")}, ""},
    {"TXMLIdeEvento", {decl::shortInt("indRetif"), text("nrRecibo"), decl::shortInt("tpAmb")}, ""},
    {"TXMLTrabalhador", {text("cpfTrab"), text("nmTrab"), node("nascimento", "TXMLNascimento"),
                         list("dependente", "TXMLTDependente"), node("contato", "TXMLContato")}, ""},
    {"TXMLNascimento", {text("dtNascto"), decl::integer("codMunic")}, ""},
    {"TXMLTDependente", {text("tpDep"), text("nmDep")}, ""},
    {"TXMLContato", {text("email")}, ""},
    {"TXMLInfo", {decl::longWord("qtd"), text("valor"), text("obs")}, ""},
};

const BindingModule kModule = {"evtTeste", kNamespace, "evtTeste", "TXMLEvtTeste", true, {&kTypes}};

EditorDef makeEditor(bool openEnabled) {
    EditorDef d;
    d.settings.program = "editor-teste";
    d.settings.windowCaption = "eSocial - Editor de teste";
    d.settings.eventTitle = "S-9999 - Evento de Teste Início";
    d.settings.eventTabCaption = "Evento de teste do e-Social (evtTeste)";
    // This row and the suffix below make the proposed file name: "ID1234" gives
    // "ID1234_evtTeste.xml".
    d.settings.saveGrid = "ValueListEditor1";
    d.settings.saveRow = "Id";
    d.settings.fileSuffix = "_evtTeste.xml";
    d.settings.saveErrorText = " - Erro ao tentar Salvar eSocial!";
    d.settings.openEnabled = openEnabled;
    d.settings.sideCaption1 = "Formatado para v.2.2.02";
    d.settings.sideCaption2 = "Conforme Manual - Maio de 2017";
    d.module = &kModule;
    d.topGrids = {{"ValueListEditor1", {{"Id", "ID1234"}}}};
    // The "Site" row has no entry in d.fields, so its text neither reaches the document nor is
    // replaced when a file is loaded.
    d.tabs = {
        {"IdeEvento", {{"ValueListEditor2", {{"IndRetif", "1"}, {"NrRecibo", ""}, {"TpAmb", "2"}}}}, {}},
        {"Trabalhador",
         {{"ValueListEditor3", {{"CpfTrab", "12345678909"}, {"NmTrab", "José da Silva"}}}},
         {
             {"Nascimento", {{"ValueListEditor4", {{"DtNascto", "1980-01-31"}, {"CodMunic", "2927408"}}}}, {}},
             {"Dependente", {{"ValueListEditor5", {{"TpDep", ""}, {"NmDep", ""}}}}, {}},
             {"Dependente 2", {{"ValueListEditor6", {{"TpDep", ""}, {"NmDep", ""}}}}, {}},
             {"Contato", {{"ValueListEditor7", {{"Email", ""}, {"Site", "www.exemplo.invalid"}}}}, {}},
         }},
        {"Info", {{"ValueListEditor8", {{"Qtd", "3"}, {"Valor", "1500,50"}, {"Obs", ""}}}}, {}},
    };
    // The order matters for the dependants: addItem starts a new item, and the "dependente[]"
    // paths after it refer to that item. ValueListEditor5 thus fills the first and
    // ValueListEditor6 the second; both use the same paths, so only the second addItem keeps them
    // apart. A field without a value kind is text in the type list as well.
    d.fields = {
        field("ValueListEditor1", "Id", 'C', 36, "@Id"),
        field("ValueListEditor2", "IndRetif", 'N', 1, "ideEvento/indRetif", K::ShortInt),
        field("ValueListEditor2", "NrRecibo", 'C', 40, "ideEvento/nrRecibo"),
        field("ValueListEditor2", "TpAmb", 'N', 3, "ideEvento/tpAmb", K::ShortInt),
        field("ValueListEditor3", "CpfTrab", 'C', 11, "trabalhador/cpfTrab"),
        field("ValueListEditor3", "NmTrab", 'C', 70, "trabalhador/nmTrab"),
        field("ValueListEditor4", "DtNascto", 'C', 10, "trabalhador/nascimento/dtNascto"),
        field("ValueListEditor4", "CodMunic", 'N', 7, "trabalhador/nascimento/codMunic", K::Integer),
        addItem("trabalhador/dependente"),
        field("ValueListEditor5", "TpDep", 'C', 2, "trabalhador/dependente[]/tpDep"),
        field("ValueListEditor5", "NmDep", 'C', 70, "trabalhador/dependente[]/nmDep"),
        addItem("trabalhador/dependente"),
        field("ValueListEditor6", "TpDep", 'C', 2, "trabalhador/dependente[]/tpDep"),
        field("ValueListEditor6", "NmDep", 'C', 70, "trabalhador/dependente[]/nmDep"),
        field("ValueListEditor7", "Email", 'X', 60, "trabalhador/contato/email"),
        field("ValueListEditor8", "Qtd", 'N', 10, "info/qtd", K::LongWord),
        field("ValueListEditor8", "Valor", 'N', 14, "info/valor"),
        field("ValueListEditor8", "Obs", 'C', 999, "info/obs"),
    };
    return d;
}

}  // namespace

const BindingModule& module() { return kModule; }

const EditorDef& editor() {
    // A local static is built on the first call and lives until the program ends, so forms can
    // share it by reference.
    static const EditorDef d = makeEditor(true);
    return d;
}

const EditorDef& editorWithoutOpen() {
    static const EditorDef d = makeEditor(false);
    return d;
}

}  // namespace esocial::testeditor

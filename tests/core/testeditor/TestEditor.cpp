#include "TestEditor.h"

namespace esocial::testeditor {

const char* const kNamespace = "http://example.invalid/schema/evt/evtTeste/v1";

namespace {

using K = ValueKind;

ChildDecl attr(const char* n, K k = K::Text) { return {n, true, k, "", false}; }
ChildDecl simple(const char* n, K k = K::Text) { return {n, false, k, "", false}; }
ChildDecl group(const char* n, const char* t) { return {n, false, K::Text, t, false}; }
ChildDecl repeated(const char* n, const char* t) { return {n, false, K::Text, t, true}; }

const std::vector<TypeDecl> kTypes = {
    {"TXMLEvtTeste", {attr("Id"), group("ideEvento", "TXMLIdeEvento"), group("trabalhador", "TXMLTrabalhador"),
                      group("info", "TXMLInfo")}, ""},
    {"TXMLIdeEvento", {simple("indRetif", K::ShortInt), simple("nrRecibo"), simple("tpAmb", K::ShortInt)}, ""},
    {"TXMLTrabalhador", {simple("cpfTrab"), simple("nmTrab"), group("nascimento", "TXMLNascimento"),
                         repeated("dependente", "TXMLTDependente"), group("contato", "TXMLContato")}, ""},
    {"TXMLNascimento", {simple("dtNascto"), simple("codMunic", K::Integer)}, ""},
    {"TXMLTDependente", {simple("tpDep"), simple("nmDep")}, ""},
    {"TXMLContato", {simple("email")}, ""},
    {"TXMLInfo", {simple("qtd", K::LongWord), simple("valor"), simple("obs")}, ""},
};

const BindingModule kModule = {"evtTeste", kNamespace, "evtTeste", "TXMLEvtTeste", true, {&kTypes}};

FieldRow write(const char* grid, const char* key, char kind, int max, const char* path, K value = K::Text) {
    FieldRow r;
    r.op = FieldRow::Write;
    r.grid = grid;
    r.key = key;
    r.kind = kind;
    r.maxLength = max;
    r.path = path;
    r.value = value;
    return r;
}

FieldRow addItem(const char* path) {
    FieldRow r;
    r.op = FieldRow::AddItem;
    r.path = path;
    return r;
}

EditorDef makeEditor(bool openEnabled) {
    EditorDef d;
    d.settings.program = "editor-teste";
    d.settings.windowCaption = "eSocial - Editor de teste";
    d.settings.eventTitle = "S-9999 - Evento de Teste Início";
    d.settings.eventTabCaption = "Evento de teste do e-Social (evtTeste)";
    d.settings.saveGrid = "ValueListEditor1";
    d.settings.saveRow = "Id";
    d.settings.fileSuffix = "_evtTeste.xml";
    d.settings.saveErrorText = " - Erro ao tentar Salvar eSocial!";
    d.settings.openEnabled = openEnabled;
    d.settings.sideCaption1 = "Formatado para v.2.2.02";
    d.settings.sideCaption2 = "Conforme Manual - Maio de 2017";
    d.module = &kModule;
    d.topGrids = {{"ValueListEditor1", {{"Id", "ID1234"}}}};
    d.tabs = {
        {"IdeEvento", {{"ValueListEditor2", {{"IndRetif", "1"}, {"NrRecibo", ""}, {"TpAmb", "2"}}}}, {}},
        {"Trabalhador",
         {{"ValueListEditor3", {{"CpfTrab", "12345678909"}, {"NmTrab", "José da Silva"}}}},
         {
             {"Nascimento", {{"ValueListEditor4", {{"DtNascto", "1980-01-31"}, {"CodMunic", "2927408"}}}}, {}},
             {"Dependente", {{"ValueListEditor5", {{"TpDep", ""}, {"NmDep", ""}}}}, {}},
             {"Dependente 2", {{"ValueListEditor6", {{"TpDep", ""}, {"NmDep", ""}}}}, {}},
             {"Contato", {{"ValueListEditor7", {{"Email", ""}}}}, {}},
         }},
        {"Info", {{"ValueListEditor8", {{"Qtd", "3"}, {"Valor", "1500,50"}, {"Obs", ""}}}}, {}},
    };
    d.fields = {
        write("ValueListEditor1", "Id", 'C', 36, "@Id"),
        write("ValueListEditor2", "IndRetif", 'N', 1, "ideEvento/indRetif", K::ShortInt),
        write("ValueListEditor2", "NrRecibo", 'C', 40, "ideEvento/nrRecibo"),
        write("ValueListEditor2", "TpAmb", 'N', 3, "ideEvento/tpAmb", K::ShortInt),
        write("ValueListEditor3", "CpfTrab", 'C', 11, "trabalhador/cpfTrab"),
        write("ValueListEditor3", "NmTrab", 'C', 70, "trabalhador/nmTrab"),
        write("ValueListEditor4", "DtNascto", 'C', 10, "trabalhador/nascimento/dtNascto"),
        write("ValueListEditor4", "CodMunic", 'N', 7, "trabalhador/nascimento/codMunic", K::Integer),
        addItem("trabalhador/dependente"),
        write("ValueListEditor5", "TpDep", 'C', 2, "trabalhador/dependente[]/tpDep"),
        write("ValueListEditor5", "NmDep", 'C', 70, "trabalhador/dependente[]/nmDep"),
        addItem("trabalhador/dependente"),
        write("ValueListEditor6", "TpDep", 'C', 2, "trabalhador/dependente[]/tpDep"),
        write("ValueListEditor6", "NmDep", 'C', 70, "trabalhador/dependente[]/nmDep"),
        write("ValueListEditor7", "Email", 'X', 60, "trabalhador/contato/email"),
        write("ValueListEditor8", "Qtd", 'N', 10, "info/qtd", K::LongWord),
        write("ValueListEditor8", "Valor", 'N', 14, "info/valor"),
        write("ValueListEditor8", "Obs", 'C', 999, "info/obs"),
    };
    return d;
}

}  // namespace

const BindingModule& module() { return kModule; }

const EditorDef& editor() {
    static const EditorDef d = makeEditor(true);
    return d;
}

const EditorDef& editorWithoutOpen() {
    static const EditorDef d = makeEditor(false);
    return d;
}

}  // namespace esocial::testeditor

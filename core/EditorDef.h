// What an editor supplies to the shared shell and builder engine.
// An editor folder holds only data of these shapes: its binding module, its form tree,
// its field table and its settings. The engine (core/) turns the field table into a
// document and, run backwards, puts a loaded document's values back into the grids.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace esocial {

// How a simple value is stored in its element or attribute.
// Int64 holds numbers wider than 32 bits (process and suspension codes of up to 14 digits).
enum class ValueKind { Text, ShortInt, Byte, Integer, LongWord, Int64, Boolean };

// ---------------------------------------------------------------------------
// Binding module: the element classes of one message type.

// One attribute or child element of a binding class, in schema order.
struct ChildDecl {
    std::string name;            // element or attribute name as in the schema ("ideEvento", "Id")
    bool attribute = false;      // an attribute of the element
    ValueKind kind = ValueKind::Text;  // value kind of a simple child or attribute
    std::string type;            // binding class of a complex child ("TXMLTEmpregador"); empty when simple
    bool repeated = false;       // a repeated child: reached through its list class
    // A group written whenever its parent is, even with nothing in it: the schema requires
    // it and none of its own content.
    bool alwaysWritten = false;
};

// One binding class ("TXMLTrabalhador").
struct TypeDecl {
    std::string cls;                 // class name, "TXML" + type name
    std::vector<ChildDecl> children; // attributes first, then elements, in schema order
    std::string itemTag;             // for a collection-type class: the name of its item element
};

// A binding module: namespace, root content and the classes it uses.
struct BindingModule {
    std::string name;                // "evtTSVInicio"
    std::string ns;                  // full namespace URI of the message
    std::string messageTag;          // child of eSocial ("evtTSVInicio")
    std::string messageType;         // its class ("TXMLEvtTSVInicio")
    bool hasSignature = true;        // events carry Signature after the message element
    std::vector<const std::vector<TypeDecl>*> typeSets;  // shared class sets first, then the module's own
};

// ---------------------------------------------------------------------------
// Form: tabs of name=value grids.

struct GridRow {
    std::string key;
    std::string value;               // initial value as the form stores it
};

struct GridDecl {
    std::string name;                // "ValueListEditor4"
    std::vector<GridRow> rows;
};

struct TabDecl {
    std::string caption;             // "Trabalhador"
    std::vector<GridDecl> grids;     // grids on the tab, above its inner tabs
    std::vector<TabDecl> tabs;       // nested page control
};

// ---------------------------------------------------------------------------
// Field table: what "1.Novo" writes, in order.

struct FieldRow {
    enum Op { Write, AddItem };
    Op op = Write;
    std::string grid;                // grid name
    std::string key;                 // row key
    char kind = 'C';                 // field kind for CheckField
    int maxLength = -1;              // -1: no limit
    // Path below the message element, segments separated by '/':
    //   "ideEvento/indRetif"            simple child
    //   "@Id"                           attribute of the message element
    //   "trabalhador/dependente[]/tpDep" the item opened by the latest AddItem on that list
    // For AddItem the path names the list ("trabalhador/dependente"); the item is created
    // only when a field is first written into it.
    std::string path;
    ValueKind value = ValueKind::Text;
    // The element holds a decimal number: a value typed with a decimal comma and dots
    // between thousands ("1.500,50") is written with a decimal point ("1500.50"), and a
    // value that is still not a number fails the build.
    bool decimal = false;
};

// ---------------------------------------------------------------------------
// Settings of one editor program.

struct EditorSettings {
    std::string program;             // "ardeno"
    std::string windowCaption;       // product title of the main window
    std::string eventTitle;          // EventTitle, used in log lines
    std::string eventTabCaption;
    std::string saveGrid;            // grid and row whose value starts the proposed file name
    std::string saveRow;
    std::string fileSuffix;          // appended as is ("_evtTSVInicio.xml" or "evtRemunRPPS.xml")
    std::string saveErrorText;       // " - Erro ao tentar Salvar eSocial!"
    bool openEnabled = true;         // "Abrir" can be pressed
    std::string sideCaption1;        // layout version caption of the side panel
    std::string sideCaption2;        // manual date caption of the side panel
};

struct EditorDef {
    EditorSettings settings;
    const BindingModule* module = nullptr;
    std::vector<GridDecl> topGrids;  // grids above the event tab's page control (the Id grid)
    std::vector<TabDecl> tabs;       // the event tab's page control
    std::vector<FieldRow> fields;
};

// The whole editor from its settings and its four parts. Each editor's `editor()` keeps its
// settings values and nothing else:
//   static const EditorDef def = makeEditor({.program = "ardeno", ...}, module(), topGrids(), tabs(), fields());
inline EditorDef makeEditor(EditorSettings settings, const BindingModule& module, std::vector<GridDecl> topGrids,
                            std::vector<TabDecl> tabs, std::vector<FieldRow> fields) {
    return EditorDef{std::move(settings), &module, std::move(topGrids), std::move(tabs), std::move(fields)};
}

}  // namespace esocial

/*
 * Tests the layer that ties the grids of a form to an XML document through a table of field rows.
 * Tables are checked with validateFieldTable, grids are written out with buildDocument and read
 * back with refillGrids, and the lower Element and List calls are also driven directly. Grids
 * holds real widgets filled from an editor definition, and build() turns them into the text of a
 * new document, which the tests compare whole or search. Cases that the shared test editor does
 * not cover declare small modules of their own: type tables, a module pointing at them and, where
 * a build is wanted, an editor definition.
 */
#include "TestEditor.h"
#include "core/binding/Binding.h"
#include "core/bindings/Decl.h"
#include "platform/forms/Widgets.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

using namespace esocial;
using namespace esocial::binding;

namespace {

// QApplication keeps a reference to argc and uses argv for as long as it lives, so these stand at
// namespace scope rather than inside app().
int argc = 1;
char arg0[] = "binding-test";
char* argv[] = {arg0, nullptr};
// Widgets need a QApplication before the first of them is made. The function-local static creates
// one on the first call and later calls do nothing; it is not deleted, so its destructor does not
// run among the static destructors at exit.
void app() { static QApplication* a = new QApplication(argc, argv); (void)a; }

// Ends in ">" and so fits documents whose root has content. A root without children is saved as
// "/>", which is why the tests for empty documents spell the header out again.
const std::string kRootOpen = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<eSocial xmlns=\"") +
                              testeditor::kNamespace + "\">";

// Gives the message of the exception that f throws. When nothing is thrown the fixed text comes
// back, so a comparison or search for the expected message fails and shows why. Exceptions not
// derived from std::exception pass through.
std::string err(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

// The grids of an editor's form, filled with their initial rows.
class Grids {
public:
    // app() comes first because the editors built in the loop are widgets. A grid is stored under
    // its declared name, the same name that field rows use; a second grid with that name would
    // replace the first.
    explicit Grids(const EditorDef& def) {
        app();
        for (const GridDecl* g : formGrids(def)) {
            auto grid = std::make_unique<forms::ValueListEditor>(QString::fromStdString(g->name));
            // Rows are appended in declaration order, and clearAll later walks them by index.
            for (const GridRow& r : g->rows)
                grid->appendRow(QString::fromStdString(r.key), QString::fromUtf8(r.value.c_str()));
            grids_[g->name] = std::move(grid);
        }
    }
    // at() throws for an unknown name, so a misspelt grid in a test fails at once instead of
    // adding a null entry to the map.
    forms::ValueListEditor& operator[](const std::string& name) { return *grids_.at(name); }
    // The returned function captures this and hands out pointers that Grids still owns, so it must
    // not be used after the Grids object is gone. An unknown name gives null rather than an
    // exception, unlike operator[].
    GridLookup lookup() {
        return [this](const std::string& n) { auto it = grids_.find(n); return it == grids_.end() ? nullptr : it->second.get(); };
    }
    // Blanks the values but leaves the rows in place, so lookups by key go on working and a test
    // can then set just the rows it cares about.
    void clearAll() {
        for (auto& [n, g] : grids_)
            for (int r = 0; r < g->rowCount(); ++r)
                g->setValueAt(r, "");
    }

private:
    // Owns the widgets; they are destroyed together with this object.
    std::map<std::string, std::unique_ptr<forms::ValueListEditor>> grids_;
};

// Starts from a new document on each call, so building twice from the same grids does not pile up
// elements. The call can change the grids: cleaned values are put back into them. The definition
// must be the one the grids were made from, which is why tests with their own editor pass it to
// both.
std::string build(Grids& g, const EditorDef& def = testeditor::editor()) {
    EsocialDocument doc = NewEsocialDocument(*def.module);
    doc.doc.setEncoding("UTF-8");
    buildDocument(def, doc, g.lookup());
    return doc.doc.saveToString();
}

}  // namespace

// The validator returns a list of problem texts, so an empty list means the table is sound.
// Comparing whole vectors prints the problems when the test fails.
TEST(BindingTables, TestEditorTableIsSound) {
    EXPECT_EQ(validateFieldTable(testeditor::editor()), std::vector<std::string>{});
}

// Pairs one faulty row with a fragment of the message it must cause. In a path "/" separates the
// steps, "[]" marks a step through a repeated element and "@" an attribute, so the cases cover
// wrong names, a wrong value kind, missing or needless "[]", an empty step and an AddItem on
// something that is not repeated.
TEST(BindingTables, BrokenRowsAreReported) {
    struct Case { FieldRow row; const char* expect; } cases[] = {
        {{FieldRow::Write, "ValueListEditor2", "TpAmb", 'N', 1, "ideEvento/tpAmbx", ValueKind::ShortInt}, "has no child element \"tpAmbx\""},
        {{FieldRow::Write, "ValueListEditor2", "TpAmb", 'N', 1, "ideEvento/tpAmb", ValueKind::Integer}, "value kind Integer but the class declares ShortInt"},
        {{FieldRow::Write, "ValueListEditor2", "TpAmb", 'N', 1, "ideEventoo/tpAmb", ValueKind::ShortInt}, "has no child element \"ideEventoo\""},
        {{FieldRow::Write, "ValueListEditor2", "Nada", 'N', 1, "ideEvento/tpAmb", ValueKind::ShortInt}, "has no row \"Nada\""},
        {{FieldRow::Write, "ValueListEditor99", "TpAmb", 'N', 1, "ideEvento/tpAmb", ValueKind::ShortInt}, "the form has no grid ValueListEditor99"},
        {{FieldRow::Write, "ValueListEditor5", "TpDep", 'C', 2, "trabalhador/dependente/tpDep", ValueKind::Text}, "is repeated: write it as \"dependente[]\""},
        {{FieldRow::Write, "ValueListEditor3", "NmTrab", 'C', 2, "trabalhador[]/nmTrab", ValueKind::Text}, "is not repeated"},
        {{FieldRow::Write, "ValueListEditor3", "NmTrab", 'C', 2, "trabalhador", ValueKind::Text}, "is a group, not a simple value"},
        {{FieldRow::Write, "ValueListEditor3", "NmTrab", 'C', 2, "@Idx", ValueKind::Text}, "has no attribute \"Idx\""},
        {{FieldRow::Write, "ValueListEditor3", "NmTrab", 'C', 2, "trabalhador//nmTrab", ValueKind::Text}, "bad path"},
        {{FieldRow::AddItem, "", "", 'C', -1, "trabalhador/nascimento", ValueKind::Text}, "is not a repeated child"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expect);
        // Starts from the good definition and swaps its whole table for the one faulty row. Grids
        // and module stay valid, so exactly one problem must be reported and it must come from
        // that row.
        EditorDef def = testeditor::editor();
        def.fields = {c.row};
        auto problems = validateFieldTable(def);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(c.expect), std::string::npos) << problems[0];
    }
    // An item written before any AddItem of its list.
    EditorDef def = testeditor::editor();
    // The path itself is right, with "[]" on the repeated step. The fault is the order: without an
    // earlier AddItem row for the list there is no current item to write into.
    def.fields = {{FieldRow::Write, "ValueListEditor5", "TpDep", 'C', 2, "trabalhador/dependente[]/tpDep", ValueKind::Text}};
    auto problems = validateFieldTable(def);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("no AddItem opens an item"), std::string::npos);
}

// On a new document, elements are saved in the order in which they were first asked for, not in
// schema order: trabalhador is touched before ideEvento and comes first. Reading creates too, so
// the two reads below leave Id="" and an empty indRetif in the saved text.
TEST(BindingRuntime, NewDocumentAndCreationOrder) {
    // A new document has just the root element; the message element below it is absent until
    // message() has been used.
    EsocialDocument d = NewEsocialDocument(testeditor::module());
    d.doc.setEncoding("UTF-8");
    EXPECT_EQ(d.doc.saveToString(), std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<eSocial xmlns=\"") +
                                        testeditor::kNamespace + "\"/>\n");
    Element evt = d.message();
    evt.get("trabalhador").setText("nmTrab", "A");
    evt.get("ideEvento").setInt("tpAmb", -1);
    EXPECT_EQ(evt.getAttr("Id"), "");                      // added empty
    EXPECT_THROW(evt.get("ideEvento").getInt("indRetif"), xml::XmlError);   // added empty, then fails
    EXPECT_EQ(d.doc.saveToString(), kRootOpen +
                                        "<evtTeste Id=\"\"><trabalhador><nmTrab>A</nmTrab></trabalhador>"
                                        "<ideEvento><tpAmb>-1</tpAmb><indRetif/></ideEvento></evtTeste></eSocial>\n");
    EXPECT_EQ(evt.get("ideEvento").getInt("tpAmb"), -1);
    // An undeclared child is refused with a message naming the class and the child, so a misspelt
    // name cannot add an element.
    EXPECT_NE(err([&] { evt.get("nada"); }).find("TXMLEvtTeste has no child \"nada\""), std::string::npos);
    EXPECT_THROW(evt.get("ideEvento").setText("tpAmb", "1"), BindingError);   // not a text child
}

// A null `out` means that the conversion must throw. Numbers are stored in canonical form, so
// "058" as ShortInt becomes "58", while Text keeps "0010" as typed. The limits are tried on both
// sides: 127 and -128 pass as ShortInt, 200 and -129 do not. Boolean takes the words in either
// case and numbers, where "2" counts as true.
TEST(BindingRuntime, ValueKindsAndRanges) {
    struct Case { ValueKind kind; const char* in; const char* out; } cases[] = {
        {ValueKind::Text, "0010", "0010"},
        {ValueKind::ShortInt, "-128", "-128"}, {ValueKind::ShortInt, "127", "127"},
        {ValueKind::ShortInt, "058", "58"}, {ValueKind::ShortInt, "200", nullptr},
        {ValueKind::ShortInt, "-129", nullptr}, {ValueKind::ShortInt, "1552", nullptr},
        {ValueKind::Byte, "255", "255"}, {ValueKind::Byte, "256", nullptr}, {ValueKind::Byte, "-1", nullptr},
        {ValueKind::Integer, "2147483647", "2147483647"}, {ValueKind::Integer, "-2147483648", "-2147483648"},
        {ValueKind::Integer, "2147483648", nullptr}, {ValueKind::Integer, "1.5", nullptr},
        {ValueKind::Integer, "", nullptr}, {ValueKind::Integer, "12a", nullptr},
        {ValueKind::LongWord, "4294967295", "4294967295"}, {ValueKind::LongWord, "4294967296", nullptr},
        {ValueKind::LongWord, "-1", nullptr},
        {ValueKind::Int64, "12345678901234", "12345678901234"}, {ValueKind::Int64, "00000000000099", "99"},
        {ValueKind::Int64, "9223372036854775807", "9223372036854775807"},
        {ValueKind::Int64, "9223372036854775808", nullptr}, {ValueKind::Int64, "1.5", nullptr},
        {ValueKind::Boolean, "TRUE", "true"}, {ValueKind::Boolean, "false", "false"},
        {ValueKind::Boolean, "0", "false"}, {ValueKind::Boolean, "2", "true"}, {ValueKind::Boolean, "sim", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(valueKindName(c.kind)) + " " + c.in);
        // storedText is called without a document, so this loop tests the conversion alone; the
        // steps after it repeat the range check through an Element.
        if (c.out)
            EXPECT_EQ(storedText(c.kind, c.in), c.out);
        else
            EXPECT_THROW(storedText(c.kind, c.in), xml::XmlError);
    }
    EsocialDocument d = NewEsocialDocument(testeditor::module());
    Element ide = d.message().get("ideEvento");
    // The range is checked before the child is made, which the next check relies on: a failed
    // setInt leaves no empty tpAmb behind.
    EXPECT_NE(err([&] { ide.setInt("tpAmb", 200); }).find("out of range for ShortInt"), std::string::npos);
    EXPECT_TRUE(ide.node().findChild("tpAmb").isNull());   // nothing wrapped into it
    Element info = d.message().get("info");
    // 4294967295 is the largest LongWord and does not fit a signed 32-bit integer, so the value
    // has to travel as 64 bits in both directions.
    info.setInt("qtd", 4294967295LL);
    EXPECT_EQ(info.getInt("qtd"), 4294967295LL);
    // Setting the text on the node goes round the range check of setInt. Reading does not throw:
    // 4294967297 is 4294967296 + 1, so 1 remains.
    info.node().child("qtd").setText("4294967297");           // read back: low 32 bits
    EXPECT_EQ(info.getInt("qtd"), 1);
}

// A List sees just the children of its own name, so its indexes skip other elements. add() appends
// at the end of the parent, not beside the earlier items: after the steps below the children are
// Z, A, contato, B, and item(2) is B although contato stands before it.
TEST(BindingRuntime, ListsAddInsertItem) {
    EsocialDocument d = NewEsocialDocument(testeditor::module());
    Element trab = d.message().get("trabalhador");
    List deps = trab.list("dependente");
    EXPECT_EQ(deps.count(), 0);
    // Items are counted from zero and the message carries the refused index: 0 on the empty list
    // here, 3 on a list of three further down.
    EXPECT_EQ(err([&] { deps.item(0); }), "List index out of bounds (0)");
    deps.add().setText("nmDep", "A");
    trab.get("contato").setText("email", "x@y");
    deps.add().setText("nmDep", "B");                 // after contato
    // Inserting at 0 puts the new element before the present first item, so A moves from index 0
    // to 1.
    deps.insert(0).setText("nmDep", "Z");
    EXPECT_EQ(deps.count(), 3);
    EXPECT_EQ(deps.item(0).getText("nmDep"), "Z");
    EXPECT_EQ(deps.item(2).getText("nmDep"), "B");
    EXPECT_EQ(err([&] { deps.item(3); }), "List index out of bounds (3)");
    EXPECT_EQ(deps.item(1).type()->cls, "TXMLTDependente");
    EXPECT_NE(d.doc.saveToString().find("<trabalhador><dependente><nmDep>Z</nmDep></dependente><dependente>"
                                        "<nmDep>A</nmDep></dependente><contato><email>x@y</email></contato>"
                                        "<dependente><nmDep>B</nmDep></dependente></trabalhador>"),
              std::string::npos);
    // nmTrab is a single child, so asking for it as a list is a binding error even though the
    // element name exists in the class.
    EXPECT_THROW(trab.list("nmTrab"), BindingError);
}

TEST(BindingRuntime, LoadChecksRootNameAndNamespace) {
    // mkdtemp replaces the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char dir[] = "/tmp/binding-test-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string base = dir;
    // Each call overwrites the same file and loads it again, so a body is tested alone whatever
    // came before it.
    auto load = [&](const std::string& body) {
        xml::writeFileAtomically(base + "/f.xml", body);
        return LoadEsocialDocument(testeditor::module(), base + "/f.xml");
    };
    EXPECT_NO_THROW(load(std::string("<eSocial xmlns='") + testeditor::kNamespace + "'><evtTeste/></eSocial>"));
    // A well-formed eSocial file of another event gets its own exception type, which carries the
    // root name, the namespace and the name of the first child, so that a caller can tell which
    // document it was given. The try block is needed to look at those values.
    try {
        load("<eSocial xmlns='http://example.invalid/schema/evt/evtOutro/v1'><evtOutro/></eSocial>");
        ADD_FAILURE() << "loaded";
    } catch (const OtherDocumentError& e) {
        EXPECT_EQ(e.root(), "eSocial");
        EXPECT_EQ(e.ns(), "http://example.invalid/schema/evt/evtOutro/v1");
        EXPECT_EQ(e.firstChild(), "evtOutro");
    }
    // EXPECT_THROW also accepts types derived from the one named, so these lines settle just that
    // loading fails with some XmlError: another namespace without a child, a wrong root in the
    // right namespace, no namespace, broken XML and a file that does not exist.
    EXPECT_THROW(load("<eSocial xmlns='http://example.invalid/schema/evt/evtOutro/v1'/>"), xml::XmlError);
    EXPECT_THROW(load(std::string("<outro xmlns='") + testeditor::kNamespace + "'/>"), xml::XmlError);
    EXPECT_THROW(load("<eSocial/>"), xml::XmlError);
    EXPECT_THROW(load("<eSocial"), xml::XmlError);
    EXPECT_THROW(LoadEsocialDocument(testeditor::module(), base + "/none.xml"), xml::XmlError);
    std::filesystem::remove_all(base);
}

// Fixes the complete text built from untouched grids. No dependente or contato appears in it,
// because an element is written when a row below it has a value and not because the table mentions
// it.
TEST(BindingEngine, BuildsTheInitialValues) {
    Grids g(testeditor::editor());
    EXPECT_EQ(build(g), kRootOpen +
                            "<evtTeste Id=\"ID1234\"><ideEvento><indRetif>1</indRetif><tpAmb>2</tpAmb></ideEvento>"
                            "<trabalhador><cpfTrab>12345678909</cpfTrab><nmTrab>Jose da Silva</nmTrab>"
                            "<nascimento><dtNascto>1980-01-31</dtNascto><codMunic>2927408</codMunic></nascimento>"
                            "</trabalhador><info><qtd>3</qtd><valor>1500.50</valor></info></evtTeste></eSocial>\n");
    // Cleaned values are visible in the grids.
    EXPECT_EQ(g["ValueListEditor3"].value("NmTrab"), "Jose da Silva");
    // The grid holds the decimal with a point, the same text as in the valor element above, since
    // the build puts back what it wrote.
    EXPECT_EQ(g["ValueListEditor8"].value("Valor"), "1500.50");
}

// Even evtTeste is missing here: the message element comes into being with the first value written
// below it, so without values the root stays empty.
TEST(BindingEngine, EmptyGridsWriteNoElementAtAll) {
    Grids g(testeditor::editor());
    g.clearAll();
    EXPECT_EQ(build(g), std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<eSocial xmlns=\"") +
                            testeditor::kNamespace + "\"/>\n");
}

// The form has room for two dependente items, the first in grid 5 and the second in grid 6. With a
// value in grid 6 alone no empty first item is written, and Maria becomes the first dependente of
// the document.
TEST(BindingEngine, ItemsComeIntoBeingOnlyWithAValue) {
    Grids g(testeditor::editor());
    g.clearAll();
    g["ValueListEditor6"].setValue("NmDep", "Maria");
    g["ValueListEditor7"].setValue("Email", "a@b");
    EXPECT_EQ(build(g), kRootOpen +
                            "<evtTeste><trabalhador><dependente><nmDep>Maria</nmDep></dependente>"
                            "<contato><email>a@b</email></contato></trabalhador></evtTeste></eSocial>\n");
    // Once grid 5 has a value too, its item comes before Maria: items follow the order of the
    // table, not the order in which the test filled the grids.
    g["ValueListEditor5"].setValue("TpDep", "1");
    EXPECT_EQ(build(g), kRootOpen +
                            "<evtTeste><trabalhador><dependente><tpDep>1</tpDep></dependente>"
                            "<dependente><nmDep>Maria</nmDep></dependente>"
                            "<contato><email>a@b</email></contato></trabalhador></evtTeste></eSocial>\n");
}

// A build that fails is not rolled back. Values from rows before the bad one stay in the document,
// here dtNascto, while the bad field and whatever follows it are absent; a caller must therefore
// not save the document after an exception.
TEST(BindingEngine, ConversionFailureStopsBeforeCreatingTheField) {
    Grids g(testeditor::editor());
    g["ValueListEditor4"].setValue("CodMunic", "1.5");
    EsocialDocument doc = NewEsocialDocument(testeditor::module());
    EXPECT_THROW(buildDocument(testeditor::editor(), doc, g.lookup()), xml::XmlError);
    const std::string xml = doc.doc.saveToString();
    EXPECT_NE(xml.find("<dtNascto>1980-01-31</dtNascto></nascimento>"), std::string::npos);
    EXPECT_EQ(xml.find("codMunic"), std::string::npos);
    EXPECT_EQ(xml.find("info"), std::string::npos);
}

// 200 is above the ShortInt limit of 127. The conversion runs before the path is created, so not
// even the ideEvento group may appear.
TEST(BindingEngine, OutOfRangeNumbersFailInsteadOfWrapping) {
    Grids g(testeditor::editor());
    g.clearAll();
    g["ValueListEditor2"].setValue("TpAmb", "200");
    EsocialDocument doc = NewEsocialDocument(testeditor::module());
    EXPECT_THROW(buildDocument(testeditor::editor(), doc, g.lookup()), xml::XmlError);
    // Nothing of the group was created for the value that failed.
    EXPECT_EQ(doc.doc.saveToString().find("ideEvento"), std::string::npos);
    // TpAmb is emptied so that the second build gets past it and reaches Qtd, where 4294967296 is
    // one more than a LongWord can hold.
    g["ValueListEditor2"].setValue("TpAmb", "");
    g["ValueListEditor8"].setValue("Qtd", "4294967296");
    EXPECT_THROW(buildDocument(testeditor::editor(), doc, g.lookup()), xml::XmlError);
}

// 600 characters go through the grid, the cleaning and the writer, and the search includes both
// tags, so a value cut at either end would not match.
TEST(BindingEngine, LongValuesAreKeptWhole) {
    Grids g(testeditor::editor());
    const QString obs = QString(600, QLatin1Char('x'));
    g["ValueListEditor8"].setValue("Obs", obs);
    EXPECT_NE(build(g).find("<obs>" + obs.toStdString() + "</obs>"), std::string::npos);
}

// Makes a document from one set of grids and reads it into another that holds different values.
// Rows that the table reads are overwritten, or emptied when the document has no such element;
// rows that the table does not use keep what was typed.
TEST(BindingEngine, RefillReplacesTheGridsWithTheDocument) {
    Grids g(testeditor::editor());
    g["ValueListEditor6"].setValue("NmDep", "Maria");
    g["ValueListEditor5"].setValue("TpDep", "2");
    EsocialDocument doc = NewEsocialDocument(testeditor::module());
    buildDocument(testeditor::editor(), doc, g.lookup());

    // A form as it starts, with sample values, and a row typed over.
    Grids other(testeditor::editor());
    other["ValueListEditor2"].setValue("NrRecibo", "typed");   // absent in the file: emptied
    other["ValueListEditor7"].setValue("Email", "sample@x");   // absent in the file: emptied
    other["ValueListEditor7"].setValue("Site", "typed too");   // read by no row: kept
    // The result lists content that no row could take. It is empty here because the document was
    // built with the same table that now reads it.
    EXPECT_TRUE(refillGrids(testeditor::editor(), doc, other.lookup()).empty());
    EXPECT_EQ(other["ValueListEditor1"].value("Id"), "ID1234");
    EXPECT_EQ(other["ValueListEditor2"].value("IndRetif"), "1");
    EXPECT_EQ(other["ValueListEditor2"].value("NrRecibo"), "");
    EXPECT_EQ(other["ValueListEditor3"].value("NmTrab"), "Jose da Silva");
    EXPECT_EQ(other["ValueListEditor4"].value("CodMunic"), "2927408");
    EXPECT_EQ(other["ValueListEditor5"].value("TpDep"), "2");
    // Items are matched by position: the first dependente has just a tpDep, so NmDep of grid 5 is
    // emptied, and Maria goes to grid 6 as the second item.
    EXPECT_EQ(other["ValueListEditor5"].value("NmDep"), "");
    EXPECT_EQ(other["ValueListEditor6"].value("NmDep"), "Maria");
    EXPECT_EQ(other["ValueListEditor7"].value("Email"), "");
    EXPECT_EQ(other["ValueListEditor7"].value("Site"), "typed too");
    EXPECT_EQ(other["ValueListEditor8"].value("Valor"), "1500.50");
    // The document was not touched, and building again gives the same document.
    const std::string before = doc.doc.saveToString();
    // Reading for the grids must not go through calls that create what they miss, as get and
    // getInt do on an Element; otherwise this second refill would leave empty elements behind.
    refillGrids(testeditor::editor(), doc, other.lookup());
    EXPECT_EQ(doc.doc.saveToString(), before);
    EXPECT_EQ(build(other), before);
}

namespace esocial::binding {
// googletest finds PrintTo through the namespace of its argument, so it has to be declared in
// esocial::binding. It makes a failed comparison of these records readable instead of a dump of
// bytes.
void PrintTo(const UnreadElements& u, std::ostream* os) {
    *os << "{" << u.path << ", " << u.count << ", " << (u.listItems ? "list" : "element") << ", " << u.held << "}";
}
}  // namespace esocial::binding

// More items of a list than the form holds, elements of no row, a value that is not simple
// text and the signature: each told once by path, the topmost of its branch, in document order;
// an empty element holds nothing to lose.
TEST(BindingEngine, RefillTellsWhatNoRowReads) {
    // Written by hand because a build could not produce content that the table does not know: four
    // dependente items where the form holds two, apelido, extra and outro without a row, and obs
    // holding an element instead of text.
    const std::string xml = std::string("<eSocial xmlns='") + testeditor::kNamespace + "'><evtTeste Id='X'>"
        "<ideEvento><indRetif>1</indRetif></ideEvento>"
        "<trabalhador><nmTrab>A</nmTrab>"
        "<dependente><nmDep>B</nmDep><apelido>b</apelido></dependente><dependente><nmDep>C</nmDep></dependente>"
        "<dependente><nmDep>D</nmDep><apelido>d</apelido></dependente><dependente><nmDep>E</nmDep></dependente>"
        "</trabalhador>"
        "<info><obs><i>x</i></obs><extra>1</extra><extra>2</extra><vazio/></info><outro>o</outro></evtTeste>"
        "<Signature xmlns='http://www.w3.org/2000/09/xmldsig#'><SignedInfo/></Signature></eSocial>";
    EsocialDocument doc;
    doc.doc = xml::Document::loadString(xml);
    // Puts the document together without a file: the root element is bound to the root class of
    // the test editor's module, which is what refillGrids walks down from.
    doc.root = Element(&Module::of(testeditor::module()), &Module::of(testeditor::module()).root(),
                       doc.doc.documentElement());
    Grids g(testeditor::editor());
    const std::vector<UnreadElements> unread = refillGrids(testeditor::editor(), doc, g.lookup());
    // Paths start below the root. Four items less the two that the form holds gives the record of
    // 2 unread with 2 held. The apelido of the third item is not counted, since that whole item is
    // already told, so the count there is 1. The two extra elements share one record, and vazio is
    // absent because it is empty.
    EXPECT_EQ(unread, (std::vector<UnreadElements>{{"evtTeste/trabalhador/dependente/apelido", 1, false, 0},
                                                   {"evtTeste/trabalhador/dependente", 2, true, 2},
                                                   {"evtTeste/info/obs", 1, false, 0},
                                                   {"evtTeste/info/extra", 2, false, 0},
                                                   {"evtTeste/outro", 1, false, 0},
                                                   {"Signature", 1, false, 0}}));
    EXPECT_EQ(g["ValueListEditor5"].value("NmDep"), "B");
    EXPECT_EQ(g["ValueListEditor6"].value("NmDep"), "C");
    // obs has no simple text to show, so its row is emptied rather than filled with the text of
    // the inner element.
    EXPECT_EQ(g["ValueListEditor8"].value("Obs"), "");
}

// A value that cannot be written names its row, the value as CheckField left it and, in the
// user's words, what is wrong with it.
TEST(BindingEngine, BuildErrorsNameTheRowAndValue) {
    // The typed text and the reported value differ in the first case: cleaning turns " a1.5" into
    // "1.5", and that is what the error must carry, because it is the text whose conversion
    // failed.
    struct Case { const char* grid; const char* key; const char* typed; const char* value; const char* reason; } cases[] = {
        {"ValueListEditor4", "CodMunic", " a1.5", "1.5", "não é um número inteiro"},
        {"ValueListEditor2", "TpAmb", "200", "200", "fora do intervalo de -128 a 127"},
        {"ValueListEditor8", "Qtd", "4294967296", "4294967296", "fora do intervalo de 0 a 4294967295"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Grids g(testeditor::editor());
        g[c.grid].setValue(c.key, c.typed);
        EsocialDocument doc = NewEsocialDocument(testeditor::module());
        // A try block is used because the parts of the error are checked one by one. A build that
        // succeeds is reported by ADD_FAILURE, and an exception of another type escapes and fails
        // the test.
        try {
            buildDocument(testeditor::editor(), doc, g.lookup());
            ADD_FAILURE() << "built";
        } catch (const FieldError& e) {
            EXPECT_EQ(e.grid(), c.grid);
            EXPECT_EQ(e.key(), c.key);
            EXPECT_EQ(e.value(), c.value);
            EXPECT_EQ(e.reason(), c.reason);
        }
    }
}

namespace {
// In a member row the first flag marks an attribute and the last one a repeated child. The text
// closing a type names the item element of a collection type, here Transform; it is empty for
// ordinary classes, and items() refuses those.
const std::vector<TypeDecl> kSigTypes = {
    {"TXMLMsg", {{"ok", true, ValueKind::Boolean, "", false}, {"Transforms", false, ValueKind::Text, "TXMLTransformsType", false},
                 {"nome", false, ValueKind::Text, "", true}}, ""},
    {"TXMLTransformsType", {{"Transform", false, ValueKind::Text, "TXMLTransformType", true}}, "Transform"},
    {"TXMLTransformType", {{"Algorithm", true, ValueKind::Text, "", false}, {"XPath", false, ValueKind::Text, "", true}}, ""},
};
// Holds the address of the type table, not a copy, so the table must outlive the module; both are
// at namespace scope.
const BindingModule kSigModule = {"msg", "urn:teste:msg", "msg", "TXMLMsg", false, {&kSigTypes}};
}  // namespace

TEST(BindingRuntime, CollectionTypesTextItemsAndBooleans) {
    EsocialDocument d = NewEsocialDocument(kSigModule);
    Element msg = d.message();
    // items() needs no name because the collection type declares its item element; for a repeated
    // child of an ordinary class the name is given, as in list("XPath").
    List transforms = msg.get("Transforms").items();
    Element t = transforms.add();
    t.setAttr("Algorithm", "urn:a");
    t.list("XPath").addText("x1");
    t.list("XPath").add();                       // an item without text
    EXPECT_EQ(transforms.item(0).getAttr("Algorithm"), "urn:a");
    EXPECT_EQ(t.list("XPath").itemText(0), "x1");
    // An item without text counts as an item but has no value to give, so itemText throws, while
    // the node below it simply reports an empty text.
    EXPECT_THROW(t.list("XPath").itemText(1), xml::XmlError);
    EXPECT_EQ(t.list("XPath").item(1).node().text(), "");
    List names = msg.list("nome");
    names.addText("a");
    names.addText("b");
    EXPECT_EQ(names.count(), 2);
    EXPECT_EQ(names.itemText(1), "b");
    // Attributes are converted by their declared kind as well: "1" given to a Boolean is stored as
    // "true".
    msg.setAttr("ok", "1");
    EXPECT_EQ(msg.getAttr("ok"), "true");
    EXPECT_TRUE(msg.getBool("ok"));
    // Written straight to the node, so nothing normalises it: getBool still reads "FALSE" whatever
    // its case, and the saved text below keeps the capitals.
    msg.node().setAttribute("ok", "FALSE");
    EXPECT_FALSE(msg.getBool("ok"));
    EXPECT_THROW(msg.items(), BindingError);     // not a collection type
    EXPECT_EQ(d.doc.saveToString(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<eSocial xmlns=\"urn:teste:msg\"><msg ok=\"FALSE\"><Transforms>"
              "<Transform Algorithm=\"urn:a\"><XPath>x1</XPath><XPath/></Transform></Transforms>"
              "<nome>a</nome><nome>b</nome></msg></eSocial>\n");
}

namespace {
// A shared set and a module that lists it but declares its own class of the same name with
// other content (a worker with lawsuits instead of the shared worker with a social security
// number), as the event modules do.
using namespace esocial::decl;
const std::vector<TypeDecl> kSharedWorker = {
    {"TXMLIdeTrabalhador", {text("cpfTrab"), text("nisTrab")}, ""},
    {"TXMLProcJudTrab", {shortInt("tpTrib"), text("nrProcJud"), int64("codSusp")}, ""},
};
// The tests compare addresses of single entries, such as &kOwnWorker[1] for TXMLIdeTrabalhador, so
// the order of these rows must stay in step with them.
const std::vector<TypeDecl> kOwnWorker = {
    {"TXMLEvtColisao", {attr("Id"), node("ideTrabalhador", "TXMLIdeTrabalhador")}, ""},
    {"TXMLIdeTrabalhador", {text("cpfTrab"), list("procJudTrab", "TXMLProcJudTrab")}, ""},
    {"TXMLProcJudTrab", {text("nrProcJud"), int64("codSusp")}, ""},
};
// The module's own set stands last, because a later set replaces classes of the same name from an
// earlier one.
const BindingModule kCollision = {"evtColisao", "urn:teste:colisao", "evtColisao", "TXMLEvtColisao", false,
                                  {&kSharedWorker, &kOwnWorker}};
// The same sets in the other order: the set listed last wins.
const BindingModule kCollisionReversed = {"evtColisao", "urn:teste:colisao", "evtColisao", "TXMLEvtColisao", false,
                                          {&kOwnWorker, &kSharedWorker}};

// The grid has a row for NisTrab although the winning class has no such element. A table that uses
// it therefore fails for its path alone and not for a missing grid row.
EditorDef collisionEditor(std::vector<FieldRow> fields) {
    EditorDef def;
    def.module = &kCollision;
    def.topGrids = {GridDecl{"ValueListEditor1", {{"CpfTrab", "12345678909"}, {"NisTrab", "12345678901"},
                                                  {"NrProcJud", "0001"}, {"CodSusp", "12345678901234"}}}};
    def.fields = std::move(fields);
    return def;
}
}  // namespace

TEST(BindingModules, OwnClassWinsOverASharedClassOfTheSameName) {
    const Module own(kCollision);
    ASSERT_NE(own.type("TXMLIdeTrabalhador"), nullptr);
    EXPECT_EQ(own.type("TXMLIdeTrabalhador"), &kOwnWorker[1]);
    EXPECT_EQ(own.type("TXMLProcJudTrab"), &kOwnWorker[2]);
    // The pointer stays good after the temporary Module is gone, since it refers to the entry in
    // the static table.
    EXPECT_EQ(Module(kCollisionReversed).type("TXMLIdeTrabalhador"), &kSharedWorker[0]);

    // The document follows the module's own class: its list of lawsuits, holding its own items
    // without the shared class's tax type; the shared class's number is not there.
    EsocialDocument d = NewEsocialDocument(kCollision);
    Element worker = d.message().get("ideTrabalhador");
    // nisTrab exists in the shared class alone. The refusal shows that the two classes are not
    // merged: the later one replaces the earlier one whole.
    EXPECT_THROW(worker.setText("nisTrab", "12345678901"), BindingError);
    Element proc = worker.list("procJudTrab").add();
    EXPECT_EQ(proc.type(), &kOwnWorker[2]);
    EXPECT_THROW(proc.setInt("tpTrib", 1), BindingError);
    // setValue takes text and converts it by the declared kind, Int64 here; the number needs more
    // than 32 bits, so a narrower path would change it.
    proc.setValue("codSusp", "12345678901234");
    EXPECT_EQ(proc.getInt("codSusp"), 12345678901234LL);

    // A field table is checked against the class that wins, and builds through it.
    const EditorDef good = collisionEditor({
        field("ValueListEditor1", "CpfTrab", 'C', 11, "ideTrabalhador/cpfTrab"),
        addItem("ideTrabalhador/procJudTrab"),
        field("ValueListEditor1", "NrProcJud", 'C', 20, "ideTrabalhador/procJudTrab[]/nrProcJud"),
        field("ValueListEditor1", "CodSusp", 'N', 14, "ideTrabalhador/procJudTrab[]/codSusp", ValueKind::Int64),
    });
    EXPECT_EQ(validateFieldTable(good), std::vector<std::string>{});
    Grids g(good);
    EXPECT_EQ(build(g, good), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<eSocial xmlns=\"urn:teste:colisao\">"
                              "<evtColisao><ideTrabalhador><cpfTrab>12345678909</cpfTrab><procJudTrab>"
                              "<nrProcJud>0001</nrProcJud><codSusp>12345678901234</codSusp></procJudTrab>"
                              "</ideTrabalhador></evtColisao></eSocial>\n");
    // This row would be valid under the shared class. Reporting it proves that validation looks
    // types up in the same way as the document does.
    const auto problems = validateFieldTable(
        collisionEditor({field("ValueListEditor1", "NisTrab", 'C', 11, "ideTrabalhador/nisTrab")}));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("has no child element \"nisTrab\""), std::string::npos) << problems[0];
}

namespace {
// Groups that the schema requires but whose content is all optional: "info" below the message,
// "local" below info, "sub" below each item and "opc" below the optional "fim".
const std::vector<TypeDecl> kGroups = {
    {"TXMLEvtGrupo",
     {attr("Id"), node("ideEvento", "TXMLIde"), alwaysWritten(node("info", "TXMLInfoG")), list("item", "TXMLItemG"),
      node("fim", "TXMLFim")},
     ""},
    {"TXMLIde", {text("a")}, ""},
    {"TXMLInfoG", {text("x"), alwaysWritten(node("local", "TXMLLocal")), text("y")}, ""},
    {"TXMLLocal", {text("z")}, ""},
    {"TXMLItemG", {text("v"), alwaysWritten(node("sub", "TXMLSub"))}, ""},
    {"TXMLSub", {text("w")}, ""},
    {"TXMLFim", {text("f"), alwaysWritten(node("opc", "TXMLSub"))}, ""},
};
const BindingModule kGroupModule = {"evtGrupo", "urn:teste:grupo", "evtGrupo", "TXMLEvtGrupo", false, {&kGroups}};

// Id is the sole row with an initial value, so the message element exists in the cases that leave
// it alone. No row writes to sub or opc, so those elements can come only from the always-written
// marks. Y stands before Z in the table although local precedes y in the class, which puts the
// placing of the empty group to the test.
EditorDef groupEditor() {
    EditorDef def;
    def.module = &kGroupModule;
    def.topGrids = {GridDecl{"G", {{"Id", "ID1"}, {"A", ""}, {"Y", ""}, {"Z", ""}, {"V", ""}, {"F", ""}}}};
    def.fields = {
        field("G", "Id", 'C', 36, "@Id"),
        field("G", "A", 'C', 9, "ideEvento/a"),
        field("G", "Y", 'C', 9, "info/y"),
        field("G", "Z", 'C', 9, "info/local/z"),
        addItem("item"),
        field("G", "V", 'C', 9, "item[]/v"),
        field("G", "F", 'C', 9, "fim/f"),
    };
    return def;
}

// A decimal row of each cleaning kind beside an integer row.
const std::vector<TypeDecl> kAmounts = {
    {"TXMLEvtValor", {node("valores", "TXMLValores")}, ""},
    {"TXMLValores", {decl::integer("qtd"), text("vrN"), text("vrC")}, ""},
};
const BindingModule kAmountModule = {"evtValor", "urn:teste:valor", "evtValor", "TXMLEvtValor", false, {&kAmounts}};

// Qtd starts with a value and the two decimal rows are empty, so a case fills one decimal and the
// other writes nothing. VrN and VrC differ in their kind letter, which decides how the text is
// cleaned before it is read as a number.
EditorDef amountEditor() {
    EditorDef def;
    def.module = &kAmountModule;
    def.topGrids = {GridDecl{"G", {{"Qtd", "1"}, {"VrN", ""}, {"VrC", ""}}}};
    def.fields = {
        field("G", "Qtd", 'N', 5, "valores/qtd", ValueKind::Integer),
        decimal(field("G", "VrN", 'N', 15, "valores/vrN")),
        decimal(field("G", "VrC", 'C', 15, "valores/vrC")),
    };
    return def;
}
}  // namespace

TEST(BindingEngine, RequiredGroupsAreWrittenEvenEmpty) {
    const EditorDef def = groupEditor();
    ASSERT_EQ(validateFieldTable(def), std::vector<std::string>{});
    struct Case {
        const char* what;
        std::vector<std::pair<QString, QString>> values;
        std::string message;   // what the message element holds
    };
    // Required groups are added at their place in the class, not at the end: with V and F filled,
    // info still stands before item and fim. A requirement below an optional group counts once
    // that group exists, so fim brings opc with it, while the cases without F have neither.
    const Case cases[] = {
        {"nothing of the group typed", {}, "<info><local/></info>"},
        {"the group's own value: the empty child stands in its schema place",
         {{"Y", "y1"}},
         "<info><local/><y>y1</y></info>"},
        {"the required child holds a value", {{"Z", "z1"}}, "<info><local><z>z1</z></local></info>"},
        {"a group declared before it is written first",
         {{"A", "a1"}},
         "<ideEvento><a>a1</a></ideEvento><info><local/></info>"},
        {"each item gets its own, an optional group only when written",
         {{"V", "v1"}, {"F", "f1"}},
         "<info><local/></info><item><v>v1</v><sub/></item><fim><f>f1</f><opc/></fim>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Grids g(def);
        for (const auto& [key, value] : c.values) g["G"].setValue(key, value);
        EXPECT_EQ(build(g, def), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<eSocial xmlns=\"urn:teste:grupo\">"
                                 "<evtGrupo Id=\"ID1\">" + c.message + "</evtGrupo></eSocial>\n");
    }
    // No value at all: no message element, so nothing to add below it.
    Grids empty(def);
    empty.clearAll();
    EXPECT_EQ(build(empty, def),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<eSocial xmlns=\"urn:teste:grupo\"/>\n");
}

TEST(BindingEngine, DecimalRowsReadBrazilianNumbers) {
    const EditorDef def = amountEditor();
    ASSERT_EQ(validateFieldTable(def), std::vector<std::string>{});
    struct Case {
        const char* key;
        const char* typed;
        const char* written;   // null: the build fails
    };
    // With a comma, dots are grouping: "1.500,50" becomes 1500.50. Several dots followed by three
    // digits are grouping too, so "2.000.000" is 2000000, but "1.500.50" ends in a group of two
    // and fails. A single dot before two digits is a decimal point. Two commas, letters in the
    // kind C row and a point with nothing after it fail as well.
    const Case cases[] = {
        {"VrN", "1.500,50", "1500.50"},   {"VrC", "1.500,50", "1500.50"},
        {"VrN", "1500,50", "1500.50"},    {"VrC", "1500,50", "1500.50"},
        {"VrN", "1500.50", "1500.50"},    {"VrC", " 2.000.000 ", "2000000"},
        {"VrN", "R$ 1.500,50", "1500.50"},   // kind N still drops what is no number
        {"VrC", "-12,5", "-12.5"},
        {"VrN", "1.500.50", nullptr},     {"VrC", "1,500,50", nullptr},
        {"VrC", "mil", nullptr},          {"VrC", "12.", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " \"" + c.typed + "\"");
        Grids g(def);
        g["G"].setValue(c.key, c.typed);
        // The document is made here and not through build(), because it has to be looked at after
        // a build that throws.
        EsocialDocument doc = NewEsocialDocument(*def.module);
        doc.doc.setEncoding("UTF-8");
        if (!c.written) {
            EXPECT_THROW(buildDocument(def, doc, g.lookup()), xml::XmlError);
            // The third letter of the key tells which element belongs to the row. A refused number
            // must leave no element behind, not even an empty one.
            EXPECT_EQ(doc.doc.saveToString().find(c.key[2] == 'N' ? "vrN" : "vrC"), std::string::npos);
            continue;
        }
        buildDocument(def, doc, g.lookup());
        const std::string element = c.key[2] == 'N' ? "vrN" : "vrC";
        EXPECT_NE(doc.doc.saveToString().find("<" + element + ">" + c.written + "</" + element + ">"),
                  std::string::npos)
            << doc.doc.saveToString();
        // Since the grid now holds the written form, the next build reads its own output again.
        // That is why "1500.50" has to be accepted and left unchanged, as one of the cases checks.
        EXPECT_EQ(g["G"].value(c.key), c.written) << "the grid shows what was written";
    }
}

// The S-2300 editor driven as a user drives it: grids filled, "1.Novo", "2.Salvar", "Abrir"
// and "Limpar Campos", every dialog answered from a script.
#include "editors/worker/tsvinicio/TsvInicio.h"
#include "tests/editors/EditorSession.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace esocial {
namespace {

namespace fs = std::filesystem;
using testsupport::ensureApplication;
using testsupport::readFile;
using testsupport::schemaProblems;
using testsupport::withSignatureTemplate;
using testsupport::xmllintAvailable;

// Drives the S-2300 editor from grid to file and back, and judges it by its log lines, the bytes
// it saves and XPath queries on them. Session ties the scripted session to this editor, Saved
// parses a written file, and the fixture gives each test a folder. Most tests set rows, build with
// novo() and then save, in that order, because saving writes the document last built or opened.
// The two value tables serve the schema, round-trip and reopening tests. This namespace must equal
// that of the saved events, or the "e:" paths match nothing.
const char* const kNs = "http://www.esocial.gov.br/schema/evt/evtTSVInicio/v02_04_01";
const QString kTitle = QString::fromUtf8("S-2300 - Trabalhador Sem Vínculo de Emprego/Estatutário - Início");

// The initial document is the editor's data-folder golden file; the others are Ardeno's own.
fs::path goldenPath(const std::string& name) {
    return name == "initial.xml" ? fs::path(ESOCIAL_TEST_SOURCE_DIR) / name
                                 : fs::path(ESOCIAL_TEST_SOURCE_DIR) / "golden" / name;
}
// Takes the text and not a path, so a report put together in memory can be compared in the same
// way as a saved event.
void expectGolden(const std::string& actual, const std::string& name) { testsupport::expectGolden(actual, goldenPath(name)); }

// Ardeno's window with its dialogs answered from a script.
class Session : public testsupport::EditorSession {
public:
    // A new session starts with the form's initial values, so a test that wants another starting
    // point calls clear() or setAll() before setting its rows.
    Session() : EditorSession(editors::tsvinicio::editor()) {}
};

// The constants here are computed from kTitle at start-up. Within one source file that happens
// from top to bottom, so kTitle has to stay above them.
const QString kBuilt = testsupport::builtLine(kTitle);
const QString kBuildFailed = testsupport::buildFailedLine(kTitle);
const QString kSaveFailed = QStringLiteral(" - Erro ao tentar Salvar eSocial!");
QString savedLine(const fs::path& p) { return testsupport::savedLine(kTitle, p); }
const QString kOpened = testsupport::openedLine(kTitle);

// XPath over a saved event, the event namespace bound to "e".
class Saved {
public:
    // XML_PARSE_NONET keeps libxml2 from fetching anything over the network. A file that cannot be
    // parsed leaves doc_ null, so no context is made and ok() reports false.
    explicit Saved(const fs::path& p)
        : doc_(xmlReadFile(p.string().c_str(), nullptr, XML_PARSE_NONET), xmlFreeDoc),
          ctx_(doc_ ? xmlXPathNewContext(doc_.get()) : nullptr, xmlXPathFreeContext) {
        // In XPath 1.0 a name without a prefix matches only nodes in no namespace, so the elements
        // of an event need "e:" even though the file itself writes them bare. Attributes such as
        // @Id take no prefix.
        if (ctx_) xmlXPathRegisterNs(ctx_.get(), BAD_CAST "e", BAD_CAST kNs);
    }
    bool ok() const { return ctx_ != nullptr; }
    // string() takes the first matching node in document order. An absent element and an empty one
    // both give "", so tests that must tell them apart use count().
    std::string str(const std::string& xpath) const {
        std::unique_ptr<xmlXPathObject, void (*)(xmlXPathObjectPtr)> r(
            xmlXPathEvalExpression(BAD_CAST("string(" + xpath + ")").c_str(), ctx_.get()), xmlXPathFreeObject);
        return r && r->stringval ? reinterpret_cast<const char*>(r->stringval) : "";
    }
    // XPath numbers are doubles, hence the cast. The -1 marks an expression that could not be
    // evaluated, so that it does not pass for "no match".
    int count(const std::string& xpath) const {
        std::unique_ptr<xmlXPathObject, void (*)(xmlXPathObjectPtr)> r(
            xmlXPathEvalExpression(BAD_CAST("count(" + xpath + ")").c_str(), ctx_.get()), xmlXPathFreeObject);
        return r ? static_cast<int>(r->floatval) : -1;
    }

private:
    // The context points into the document. Members are destroyed in reverse order, so declaring
    // the document first frees the context before it; the constructor also needs doc_ to be ready
    // when it makes ctx_.
    std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> doc_;
    std::unique_ptr<xmlXPathContext, void (*)(xmlXPathContextPtr)> ctx_;
};

class Ardeno : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureApplication(); }
    fs::path file(const std::string& name) const { return fs::path(dir_.path().toStdString()) / name; }
    // Belongs to one test, as googletest builds the fixture anew each time, so names like
    // "first.xml" can be reused between tests.
    QTemporaryDir dir_;
};

// ---------------------------------------------------------------------------------------
// Golden documents

TEST_F(Ardeno, DocumentFromTheInitialValues) {
    Session s;
    s.novo();
    s.save(file("initial.xml"));
    // Comparing the whole list also proves that the log holds no further line, such as a warning.
    EXPECT_EQ(s.messages(), (std::vector<QString>{kBuilt, savedLine(file("initial.xml"))}));
    ASSERT_TRUE(fs::exists(file("initial.xml")));
    expectGolden(readFile(file("initial.xml")), "initial.xml");

    // What the initial rows turn into.
    Saved doc(file("initial.xml"));
    ASSERT_TRUE(doc.ok());
    // These queries give a readable reason when the golden file differs. "Secretaria de Segura" is
    // exactly 20 characters long, the cut falling inside a word.
    const std::vector<std::pair<std::string, std::string>> values = {
        {"//e:RIC/e:orgaoEmissor", "Secretaria de Segura"},    // trimmed, then cut to 20
        {"//e:dependente/e:incTrab", "1"},                    // "123" cut to 1
        {"//e:infoTSVInicio/e:cadIni", "1"},
        {"//e:afastamento/e:codMotAfast", "12"},
        {"//e:endereco/e:brasil/e:codMunic", "1112"},         // an Integer loses its leading zeros
        {"//e:remuneracao/e:vrSalFx", "450.00"},
    };
    for (const auto& [path, value] : values) EXPECT_EQ(doc.str(path), value) << path;
    EXPECT_EQ(doc.count("//e:dependente/*"), 1) << "only incTrab holds a value";
    // Counting is needed here, since str() would also accept an element that was written empty.
    for (const char* absent : {"//e:OC", "//e:exterior", "//e:trabEstrangeiro", "//e:supervisorEstagio",
                               "//e:infoDeficiencia/e:observacao", "//e:Signature"})
        EXPECT_EQ(doc.count(absent), 0) << absent;
    // The cleaned values are left in the grids.
    EXPECT_EQ(s.get("ValueListEditor7", "OrgaoEmissor"), QStringLiteral("Secretaria de Segura"));
    EXPECT_EQ(s.get("ValueListEditor16", "IncTrab"), QStringLiteral("1"));
}

TEST_F(Ardeno, DocumentAfterLimparCampos) {
    Session s;
    s.clear();
    // Pages count from 0, so clearing leaves the second tab in front; opening a file goes back to
    // page 0.
    EXPECT_EQ(s.form().pageControl()->currentIndex(), 1);
    s.novo();
    s.save(file("cleared.xml"));
    ASSERT_EQ(s.dialogs().requests().size(), 1u);
    // The suggested file name begins with "0", the same value that the Id attribute is found to
    // hold below.
    EXPECT_EQ(s.dialogs().requests()[0].fileName, QStringLiteral("0_evtTSVInicio.xml"));
    EXPECT_EQ(s.lastMessage(), savedLine(file("cleared.xml")));
    expectGolden(readFile(file("cleared.xml")), "cleared.xml");

    Saved doc(file("cleared.xml"));
    EXPECT_EQ(doc.str("//e:evtTSVInicio/@Id"), "0");
    EXPECT_EQ(doc.count("//e:dependente"), 1);
    EXPECT_EQ(doc.count("//e:dependente/*"), 7);
    // "*[not(*)]" picks elements without child elements, which are the fields and not the groups
    // around them. Id is an attribute, so the path does not count it.
    EXPECT_EQ(doc.count("//e:evtTSVInicio//*[not(*)]"), 130) << "every field of the table but the Id attribute";
}

// ---------------------------------------------------------------------------------------
// Build failures: a value that its integer element cannot take stops the build; the log says
// so and "2.Salvar" writes nothing.

struct Failure {
    // The same three members also carry the accepted values of kEveryField and kRequiredOnly
    // further down, where no failure is expected.
    const char* grid;
    const char* key;
    const char* value;
};

TEST_F(Ardeno, BuildFailuresSaveNothing) {
    const std::vector<Failure> cases = {
        {"ValueListEditor14", "ClassTrabEstrang", "1.5"},   // cut to "1.", not a whole number
        {"ValueListEditor18", "CodCateg", "12a"},           // a text field read as an Integer
        {"ValueListEditor5", "CodMunic", "29.7408"},
        {"ValueListEditor21", "OpcFGTS", ","},              // the comma becomes "."
        {"ValueListEditor22", "CategOrig", "1.0"},
        {"ValueListEditor2", "IndRetif", "."},
    };
    // Collects, for each case, the typed value, what the row holds after the build and the log
    // lines, so that one golden text covers them all. Adding, changing or reordering a case
    // therefore changes build-failures.txt.
    std::ostringstream report;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.grid) + "/" + c.key + "=" + c.value);
        // Starting anew restores the initial values, which are known to build, so the one row set
        // here is what stops the build. It also empties the log, on which the count of two
        // messages depends.
        Session s;
        s.set(c.grid, c.key, c.value);
        s.novo();
        EXPECT_TRUE(s.form().lastBuildFailed());
        // The keys in the table differ, so no other case can have left a file at this path, and
        // finding none means that this save wrote nothing.
        const fs::path out = file(std::string(c.key) + ".xml");
        s.save(out);
        EXPECT_FALSE(fs::exists(out));
        const std::vector<QString> messages = s.messages();
        ASSERT_EQ(messages.size(), 2u);
        // The line must begin with the general failure text followed by the tab, and must contain
        // the row somewhere after that: for CodMunic, the text campo "CodMunic".
        EXPECT_TRUE(messages[0].startsWith(kBuildFailed + QStringLiteral(" Aba \"")) &&
                    messages[0].contains(QStringLiteral("campo \"%1\"").arg(QLatin1String(c.key))))
            << "the build-error line names the tab and the row: " << messages[0].toStdString();
        EXPECT_EQ(messages[1], kSaveFailed);
        report << c.grid << "/" << c.key << "=" << c.value << " -> \"" << s.get(c.grid, c.key).toStdString() << "\"\n";
        for (const QString& m : s.messages()) report << m.toStdString() << "\n";
    }
    expectGolden(report.str(), "build-failures.txt");
}

// IncTrab is the one field of the dependent that holds a value in the initial form. Blanking it
// leaves the group with nothing and the element disappears (count 0); "N" keeps it (count 1).
TEST_F(Ardeno, DependentWrittenOnlyWhenOneOfItsFieldsHasAValue) {
    for (const char* incTrab : {"", "N"}) {
        Session s;
        s.set("ValueListEditor16", "IncTrab", incTrab);
        s.novo();
        s.save(file(std::string("dep") + incTrab + ".xml"));
        Saved doc(file(std::string("dep") + incTrab + ".xml"));
        // The dereference reads the first character, which is the terminating zero for "" and so
        // chooses 0.
        EXPECT_EQ(doc.count("//e:dependente"), *incTrab ? 1 : 0) << "IncTrab=" << incTrab;
    }
}

// Blank rows are no error: the build succeeds and the root element is left without children, so
// even evtTSVInicio is missing.
TEST_F(Ardeno, EmptyFormBuildsAnEmptyEvent) {
    Session s;
    s.setAll(QString());
    s.novo();
    EXPECT_EQ(s.lastMessage(), kBuilt);
    s.save(file("empty.xml"));
    Saved doc(file("empty.xml"));
    EXPECT_EQ(doc.count("/e:eSocial/*"), 0);
}

// ---------------------------------------------------------------------------------------
// Valid documents

// Values that the schema accepts for every field of the form (the address in Brazil).
const std::vector<Failure> kEveryField = {
    {"ValueListEditor1", "Id", "ID1123456780001952017051512000000001"},
    {"ValueListEditor2", "IndRetif", "1"}, {"ValueListEditor2", "NrRecibo", "1.2.0000000000000000001"},
    {"ValueListEditor2", "TpAmb", "2"}, {"ValueListEditor2", "ProcEmi", "1"}, {"ValueListEditor2", "VerProc", "1.00"},
    {"ValueListEditor3", "TpInsc", "1"}, {"ValueListEditor3", "NrInsc", "12345678"},
    {"ValueListEditor4", "CpfTrab", "12345678909"}, {"ValueListEditor4", "NisTrab", "12345678901"},
    {"ValueListEditor4", "NmTrab", "José da Silva"}, {"ValueListEditor4", "Sexo", "M"},
    {"ValueListEditor4", "RacaCor", "2"}, {"ValueListEditor4", "EstCiv", "1"},
    {"ValueListEditor4", "GrauInstr", "07"}, {"ValueListEditor4", "NmSoc", "Zé & Cia <Silva>"},
    {"ValueListEditor5", "DtNascto", "1980-05-10"}, {"ValueListEditor5", "CodMunic", "2927408"},
    {"ValueListEditor5", "Uf", "BA"}, {"ValueListEditor5", "PaisNascto", "105"}, {"ValueListEditor5", "PaisNac", "105"},
    {"ValueListEditor5", "NmMae", "Maria da Conceição"}, {"ValueListEditor5", "NmPai", "João da Silva"},
    {"ValueListEditor6", "NrCtps", "1234567"}, {"ValueListEditor6", "SerieCtps", "00100"},
    {"ValueListEditor6", "UfCtps", "BA"},
    {"ValueListEditor7", "NrRic", "123456789"}, {"ValueListEditor7", "OrgaoEmissor", "SSP BA"},
    {"ValueListEditor7", "DtExped", "2014-03-20"},
    {"ValueListEditor8", "NrRg", "1234567"}, {"ValueListEditor8", "OrgaoEmissor", "SSP"},
    {"ValueListEditor8", "DtExped", "2014-03-12"},
    {"ValueListEditor9", "NrRne", "V1234567"}, {"ValueListEditor9", "OrgaoEmissor", "DPF"},
    {"ValueListEditor9", "DtExped", "2014-03-20"},
    {"ValueListEditor10", "NrOc", "123456"}, {"ValueListEditor10", "OrgaoEmissor", "CREA"},
    {"ValueListEditor10", "DtExped", "2010-01-15"}, {"ValueListEditor10", "DtValid", "2020-01-15"},
    {"ValueListEditor11", "NrRegCnh", "12345678900"}, {"ValueListEditor11", "DtExped", "2015-02-14"},
    {"ValueListEditor11", "UfCnh", "BA"}, {"ValueListEditor11", "DtValid", "2020-02-14"},
    {"ValueListEditor11", "DtPriHab", "1999-01-04"}, {"ValueListEditor11", "CategoriaCnh", "AB"},
    {"ValueListEditor12", "TpLograd", "R"}, {"ValueListEditor12", "DscLograd", "Rua das Flores"},
    {"ValueListEditor12", "NrLograd", "100"}, {"ValueListEditor12", "Complemento", "Apto 201"},
    {"ValueListEditor12", "Bairro", "Centro"}, {"ValueListEditor12", "Cep", "40010000"},
    {"ValueListEditor12", "CodMunic", "2927408"}, {"ValueListEditor12", "Uf", "BA"},
    {"ValueListEditor14", "DtChegada", "2010-02-01"}, {"ValueListEditor14", "ClassTrabEstrang", "1"},
    {"ValueListEditor14", "CasadoBr", "N"}, {"ValueListEditor14", "FilhosBr", "S"},
    {"ValueListEditor15", "DefFisica", "N"}, {"ValueListEditor15", "DefVisual", "N"},
    {"ValueListEditor15", "DefAuditiva", "N"}, {"ValueListEditor15", "DefMental", "N"},
    {"ValueListEditor15", "DefIntelectual", "N"}, {"ValueListEditor15", "ReabReadap", "N"},
    {"ValueListEditor15", "Observacao", "Sem observações"},
    {"ValueListEditor16", "TpDep", "01"}, {"ValueListEditor16", "NmDep", "Ana da Silva"},
    {"ValueListEditor16", "DtNascto", "2010-06-15"}, {"ValueListEditor16", "CpfDep", "98765432100"},
    {"ValueListEditor16", "DepIRRF", "S"}, {"ValueListEditor16", "DepSF", "N"}, {"ValueListEditor16", "IncTrab", "N"},
    {"ValueListEditor17", "FonePrinc", "7133334444"}, {"ValueListEditor17", "FoneAlternat", "71988887777"},
    {"ValueListEditor17", "EmailPrinc", "jose.silva@exemplo.com.br"},
    {"ValueListEditor17", "EmailAlternat", "jose@exemplo.org"},
    {"ValueListEditor18", "CadIni", "N"}, {"ValueListEditor18", "CodCateg", "901"},
    {"ValueListEditor18", "DtInicio", "2017-05-15"}, {"ValueListEditor18", "NatAtividade", "1"},
    {"ValueListEditor19", "CodCargo", "GER01"}, {"ValueListEditor19", "CodFuncao", "SUP01"},
    {"ValueListEditor20", "VrSalFx", "1500,50"}, {"ValueListEditor20", "UndSalFixo", "5"},
    {"ValueListEditor20", "DscSalVar", "Comissão sobre vendas"},
    {"ValueListEditor21", "OpcFGTS", "1"}, {"ValueListEditor21", "DtOpcFGTS", "2017-05-15"},
    {"ValueListEditor22", "CategOrig", "101"}, {"ValueListEditor22", "CnpjOrigem", "12345678000195"},
    {"ValueListEditor22", "DtAdmOrig", "2015-05-14"}, {"ValueListEditor22", "MatricOrig", "12345"},
    {"ValueListEditor23", "CategOrig", "101"}, {"ValueListEditor23", "CnpjCednt", "12345678000276"},
    {"ValueListEditor23", "MatricCed", "012345680"}, {"ValueListEditor23", "DtAdmCed", "2015-05-14"},
    {"ValueListEditor23", "TpRegTrab", "1"}, {"ValueListEditor23", "TpRegPrev", "1"},
    {"ValueListEditor23", "InfOnus", "1"},
    {"ValueListEditor24", "NatEstagio", "O"}, {"ValueListEditor24", "NivEstagio", "4"},
    {"ValueListEditor24", "AreaAtuacao", "Desenvolvimento de Software"}, {"ValueListEditor24", "NrApol", "123456"},
    {"ValueListEditor24", "VlrBolsa", "450.00"}, {"ValueListEditor24", "DtPrevTerm", "2018-11-26"},
    {"ValueListEditor25", "CnpjInstEnsino", "98765432000198"}, {"ValueListEditor25", "NmRazao", "Escola Técnica"},
    {"ValueListEditor25", "DscLograd", "Avenida Sete de Setembro"}, {"ValueListEditor25", "NrLograd", "500"},
    {"ValueListEditor25", "Bairro", "Centro"}, {"ValueListEditor25", "Cep", "40060000"},
    {"ValueListEditor25", "CodMunic", "2927408"}, {"ValueListEditor25", "Uf", "BA"},
    {"ValueListEditor26", "CnpjAgntInteg", "11222333000181"}, {"ValueListEditor26", "NmRazao", "Agência Exemplo"},
    {"ValueListEditor26", "DscLograd", "Rua Chile"}, {"ValueListEditor26", "NrLograd", "20"},
    {"ValueListEditor26", "Bairro", "Comércio"}, {"ValueListEditor26", "Cep", "40020000"},
    {"ValueListEditor26", "CodMunic", "2927408"}, {"ValueListEditor26", "Uf", "BA"},
    {"ValueListEditor27", "CpfSupervisor", "11122233396"}, {"ValueListEditor27", "NmSuperv", "Carlos Souza"},
    {"ValueListEditor29", "DtIniAfast", "2017-06-01"}, {"ValueListEditor29", "CodMotAfast", "01"},
    {"ValueListEditor30", "DtTerm", "2018-11-26"},
};

// Only what the schema requires.
const std::vector<Failure> kRequiredOnly = {
    {"ValueListEditor1", "Id", "ID1123456780001952017051512000000001"},
    {"ValueListEditor2", "IndRetif", "1"}, {"ValueListEditor2", "TpAmb", "2"}, {"ValueListEditor2", "ProcEmi", "1"},
    {"ValueListEditor2", "VerProc", "1.00"},
    {"ValueListEditor3", "TpInsc", "1"}, {"ValueListEditor3", "NrInsc", "12345678"},
    {"ValueListEditor4", "CpfTrab", "12345678909"}, {"ValueListEditor4", "NmTrab", "Jose da Silva"},
    {"ValueListEditor4", "Sexo", "F"}, {"ValueListEditor4", "RacaCor", "1"}, {"ValueListEditor4", "GrauInstr", "12"},
    {"ValueListEditor5", "DtNascto", "1980-05-10"}, {"ValueListEditor5", "PaisNascto", "105"},
    {"ValueListEditor5", "PaisNac", "105"},
    {"ValueListEditor12", "TpLograd", "R"}, {"ValueListEditor12", "DscLograd", "Rua das Flores"},
    {"ValueListEditor12", "NrLograd", "S/N"}, {"ValueListEditor12", "Cep", "40010000"},
    {"ValueListEditor12", "CodMunic", "2927408"}, {"ValueListEditor12", "Uf", "BA"},
    {"ValueListEditor18", "CadIni", "S"}, {"ValueListEditor18", "CodCateg", "901"},
    {"ValueListEditor18", "DtInicio", "2017-05-15"},
};

// Ardeno already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base. The parameter pairs a name for the test with
// the address of a value table.
class ArdenoValid : public Ardeno, public ::testing::WithParamInterface<std::pair<const char*, const std::vector<Failure>*>> {};

TEST_P(ArdenoValid, DocumentValidatesAgainstTheOfficialSchema) {
    // Without the schema files or xmllint nothing can be validated, so the test is reported as
    // skipped and not as failed.
    if (!fs::exists(fs::path(ESOCIAL_SHARED_XSD) / "events" / "evtTSVInicio.xsd"))
        GTEST_SKIP() << "official schemas not available at " << ESOCIAL_SHARED_XSD;
    if (!xmllintAvailable()) GTEST_SKIP() << "xmllint is not installed";
    Session s;
    // Blanks every row first; otherwise initial values of rows missing from the table would reach
    // the document, and the required-only form would carry optional fields.
    s.setAll(QString());
    for (const auto& v : *GetParam().second) s.set(v.grid, v.key, v.value);
    s.novo();
    ASSERT_EQ(s.lastMessage(), kBuilt);
    s.save(file("event.xml"));
    ASSERT_TRUE(fs::exists(file("event.xml")));
    // Validation runs on a copy with a signature template added. event.xml stays as the editor
    // saved it, for the queries below.
    std::ofstream(file("signed.xml"), std::ios::binary) << withSignatureTemplate(readFile(file("event.xml")));
    // An empty string stands for no problems; anything else is printed by the failed comparison.
    EXPECT_EQ(schemaProblems(file("signed.xml"), "evtTSVInicio"), "");
    Saved doc(file("event.xml"));
    // The address tells which table is in use. The required-only table sets none of the three
    // fields checked here.
    if (GetParam().second == &kEveryField) {
        EXPECT_EQ(doc.str("//e:remuneracao/e:vrSalFx"), "1500.50") << "a comma is the decimal separator";
        // The accent is dropped, but "&" and "<" survive: they are escaped in the file and the
        // parser turns them back, so the expected text holds them plain.
        EXPECT_EQ(doc.str("//e:trabalhador/e:nmSoc"), "Ze & Cia <Silva>");
        EXPECT_EQ(doc.str("//e:nascimento/e:nmMae"), "Maria da Conceicao");
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, ArdenoValid,
                         ::testing::Values(std::make_pair("EveryField", &kEveryField),
                                           std::make_pair("RequiredOnly", &kRequiredOnly)),
                         [](const auto& p) { return std::string(p.param.first); });

// ---------------------------------------------------------------------------------------
// Round trip: save, a fresh editor opens the file, builds and saves again: the same bytes.

class ArdenoRoundTrip : public Ardeno, public ::testing::WithParamInterface<const char*> {};

TEST_P(ArdenoRoundTrip, SaveOpenBuildSaveGivesTheSameFile) {
    const std::string form = GetParam();
    {
        // The block ends the first session before the second begins, so the file is the one thing
        // handed over.
        Session first;
        if (form == "cleared") first.clear();
        // The rows are not blanked beforehand, so those outside the table keep their initial
        // values and are part of the round trip too.
        if (form == "every-field")
            for (const auto& v : kEveryField) first.set(v.grid, v.key, v.value);
        first.novo();
        first.save(file("first.xml"));
        ASSERT_EQ(first.lastMessage(), savedLine(file("first.xml")));
    }
    Session second;
    second.open(file("first.xml"));
    EXPECT_EQ(second.lastMessage(), kOpened);
    EXPECT_EQ(second.form().pageControl()->currentIndex(), 0);
    // Builds again from the grids that opening filled. A row restored wrongly, or an initial value
    // left in place of the file's, would show up as different bytes below.
    second.novo();
    second.save(file("second.xml"));
    // Exactly three lines: a file holding something the grids cannot show would add a warning
    // after the opening line, as the termination test sees with a signature.
    EXPECT_EQ(second.messages(), (std::vector<QString>{kOpened, kBuilt, savedLine(file("second.xml"))}));
    EXPECT_EQ(readFile(file("second.xml")), readFile(file("first.xml")));
    EXPECT_TRUE(second.dialogs().finished());
    EXPECT_TRUE(second.dialogs().problems().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Forms, ArdenoRoundTrip, ::testing::Values("initial", "cleared", "every-field"),
                         [](const auto& p) {
                             std::string n = p.param;
                             // googletest allows only letters, digits and underscores in these
                             // names, so "every-field" becomes "everyfield".
                             n.erase(std::remove(n.begin(), n.end(), '-'), n.end());
                             return n;
                         });

// "Abrir" puts the file's values back into every grid; rows the file lacks keep theirs.
TEST_F(Ardeno, OpenRefillsTheGridsFromTheFile) {
    {
        Session first;
        for (const auto& v : kEveryField) first.set(v.grid, v.key, v.value);
        // The group's other three fields keep their values, so trabEstrangeiro is still written,
        // only without dtChegada.
        first.set("ValueListEditor14", "DtChegada", "");   // trabEstrangeiro loses one field
        first.novo();
        first.save(file("filled.xml"));
    }
    Session second;
    // Gives the row a value of its own, so that finding it empty after opening proves that the old
    // one was cleared.
    second.set("ValueListEditor14", "DtChegada", "2001-01-01");
    second.open(file("filled.xml"));
    EXPECT_EQ(second.get("ValueListEditor11", "NrRegCnh"), QStringLiteral("12345678900"));
    EXPECT_EQ(second.get("ValueListEditor1", "Id"), QStringLiteral("ID1123456780001952017051512000000001"));
    EXPECT_EQ(second.get("ValueListEditor16", "NmDep"), QStringLiteral("Ana da Silva"));
    // Typed as "1500,50" in the first session; what comes back is the written form with its point.
    EXPECT_EQ(second.get("ValueListEditor20", "VrSalFx"), QStringLiteral("1500.50"));
    EXPECT_EQ(second.get("ValueListEditor4", "NmSoc"), QStringLiteral("Ze & Cia <Silva>"));
    EXPECT_EQ(second.get("ValueListEditor14", "DtChegada"), QString()) << "absent in the file: the row is emptied";
    EXPECT_EQ(second.get("ValueListEditor16", "DepPlan"), QStringLiteral("12")) << "a row outside the table";
    // This CadIni is not the one in ValueListEditor18, which the table sets to "N". Nothing in the
    // test sets it, and opening leaves its initial value alone.
    EXPECT_EQ(second.get("ValueListEditor28", "CadIni"), QStringLiteral("123"));
}

// The build comes first so that a document is already held when the wrong file is opened; the last
// lines then show that it survived.
TEST_F(Ardeno, OpenRefusesAnotherEventAndKeepsTheDocument) {
    std::ofstream(file("other.xml")) << "<?xml version=\"1.0\"?><eSocial xmlns=\"http://www.esocial.gov.br/schema/evt/"
                                        "evtTSVTermino/v02_04_01\"><evtTSVTermino Id=\"X\"/></eSocial>";
    Session s;
    s.novo();
    s.open(file("other.xml"));
    // The message names the event and namespace found in the file first, then those this editor
    // accepts.
    EXPECT_EQ(s.lastMessage(), QStringLiteral(" - Erro ao tentar carregar arquivo de ") + kTitle +
                                   QString::fromUtf8("! O arquivo contém outro evento: evtTSVTermino "
                                                     "(http://www.esocial.gov.br/schema/evt/evtTSVTermino/v02_04_01); "
                                                     "este editor abre evtTSVInicio "
                                                     "(http://www.esocial.gov.br/schema/evt/evtTSVInicio/v02_04_01)."));
    // Saves without building again, so what is written is the document from before the refused
    // file, and it must still equal the initial golden one.
    s.save(file("kept.xml"));
    expectGolden(readFile(file("kept.xml")), "initial.xml");
}

}  // namespace
}  // namespace esocial

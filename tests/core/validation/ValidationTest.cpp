/*
 * Pins down how typed field text is cleaned before it is used: a table of inputs for
 * CleanFieldValue, then separate tests of the character filter and the accent table. CheckField is
 * tested on a real grid widget, because it writes the cleaned text back into the row and reports
 * whether anything is left. DecimalPointForm is covered last, on numbers written with thousands
 * points and a decimal comma. Only the grid test needs a QApplication, so it alone calls app().
 */
#include "core/validation/Validation.h"
#include "platform/forms/Widgets.h"

#include <QApplication>
#include <gtest/gtest.h>

using esocial::CheckField;
using esocial::CleanFieldValue;
using esocial::FilterChars;
using esocial::RemoveAccents;

// Must stay in the global namespace, outside the unnamed one, because GoogleTest finds it by
// argument-dependent lookup on QString. The quotes make leading and trailing blanks visible in a
// failure.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {
// QApplication keeps a reference to argc and uses argv for its whole life, so these need static
// storage.
int argc = 1;
char arg0[] = "validation-test";
char* argv[] = {arg0, nullptr};
// Built on the first call and deliberately never deleted, so no Qt teardown runs during static
// destruction.
void app() { static QApplication* a = new QApplication(argc, argv); (void)a; }

QString u(const char* s) { return QString::fromUtf8(s); }

struct Case {
    const char* what;
    // Either case is accepted; a letter other than C, N or D gets no character filter.
    char kind;
    // Counted in characters; -1 means no limit, while 0 empties the value.
    int max;
    QString in;
    QString out;
};
}  // namespace

TEST(Validation, CleanFieldValueTable) {
    const QString long300 = QString(300, QLatin1Char('a'));
    // The rows fix the order trim, cut, filter. With a maximum of 3, "   (ab)" is trimmed to
    // "(ab)", cut to "(ab" and filtered to "ab"; filtering after trimming but before cutting would
    // give the same text here, yet "(é:x)" with kind X shows that the cut alone counts every sign.
    const Case cases[] = {
        {"trim, filter and plain letters", 'C', 70, u("  Ação Social  "), u("Acao Social")},
        {"parentheses dropped, accents removed", 'C', -1, u("(açúcar)"), u("acucar")},
        {"n with tilde is not in the text set", 'C', -1, u("piñata"), u("piata")},
        {"letters outside the set vanish", 'C', -1, u("èìòùîäëïöñ ÈÌÒÙÎÄËÏÖÑ"), u(" ")},
        {"set letters come out plain", 'C', -1, u("àâêôûãõáéíóúçü ÀÂÊÔÛÃÕÁÉÍÓÚÇÜ"),
         u("aaeouaoaeioucu AAEOUAOAEIOUCU")},
        {"signs of the set kept", 'C', -1, u(".;,<>?/[]{}*&^%$#@!_+-=\"`~\\"), u(".;,<>?/[]{}*&^%$#@!_+-=\"`~\\")},
        {"signs outside the set", 'C', -1, u("a(b)c:d'e|f\tg"), u("abcdefg")},
        {"cut before filter", 'C', 1, u("ab"), u("a")},
        {"cut counts after trim", 'C', 3, u("   (ab)"), u("ab")},
        {"lower-case kind letter", 'c', -1, u("São"), u("Sao")},
        {"no 255 cap on text", 'C', -1, long300, long300},
        {"no 255 cap on free kind", 'X', -1, long300, long300},
        {"free kind only trims and cuts", 'X', 4, u(" (é:x) "), u("(é:x")},
        {"number: comma is the decimal separator", 'N', -1, u("4,50"), u("4.50")},
        {"number: amount with comma", 'n', 14, u("1500,50"), u("1500.50")},
        {"number: sign dropped", 'N', -1, u("-12"), u("12")},
        {"number: full stop kept", 'N', -1, u("1.5"), u("1.5")},
        {"number: letters dropped", 'N', -1, u("R$ 12a"), u("12")},
        {"date: slashes dropped", 'D', -1, u("20/03/2014"), u("20032014")},
        {"date: comma", 'd', -1, u("1,5"), u("1.5")},
        {"blanks only", 'C', 10, u("    "), u("")},
        {"control characters are trimmed", 'X', -1, u("\t\n x \r"), u("x")},
        {"zero passes C", 'C', 1, u("0"), u("0")},
        {"zero passes N", 'N', 1, u("0"), u("0")},
        {"zero passes D", 'D', 1, u("0"), u("0")},
        {"zero passes free", 'Z', 1, u("0"), u("0")},
        {"only outside characters", 'C', -1, u("():():"), u("")},
        {"maximum zero", 'C', 0, u("abc"), u("")},
        {"characters beyond Latin-1 dropped by C", 'C', -1, u("a€b"), u("ab")},
        {"a surrogate pair is one character", 'X', 1, u("\xF0\x9F\x98\x80z"), u("\xF0\x9F\x98\x80")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CleanFieldValue(c.in, QLatin1Char(c.kind), c.max), c.out);
    }
}

TEST(Validation, FilterCharsKeepsOriginalCase) {
    // The first argument is the allowed set. Lower-case text is raised only for the comparison, so
    // "a" matches "A" but is returned as typed.
    EXPECT_EQ(FilterChars("ABC", "abcdABCD"), "abcABC");
    EXPECT_EQ(FilterChars(u("à"), u("àÀ")), u("à"));   // only a-z are raised
    EXPECT_EQ(FilterChars("", "abc"), "");
    EXPECT_EQ(esocial::textCharSet().size(), 92);
}

TEST(Validation, RemoveAccentsWholeTable) {
    EXPECT_EQ(RemoveAccents(u("áéíóúàèìòùâêîôûäëïöüãõñç")), u("aeiouaeiouaeiouaeiouaonc"));
    EXPECT_EQ(RemoveAccents(u("ÁÉÍÓÚÀÈÌÒÙÂÊÎÔÛÄËÏÖÜÃÕÑÇ")), u("AEIOUAEIOUAEIOUAEIOUAONC"));
    EXPECT_EQ(RemoveAccents(u("ÿ x")), u("ÿ x"));
    const QString longText = QString(400, QChar(0xE9));
    EXPECT_EQ(RemoveAccents(longText), QString(400, QLatin1Char('e')));
}

TEST(Validation, CheckFieldWritesBackAndAddsMissingRow) {
    app();
    esocial::forms::ValueListEditor g("ValueListEditor7");
    // Trimmed first, then cut to 20 characters, which end just before the "ç".
    g.appendRow("OrgaoEmissor", u(" Secretaria de Segurança Publica"));
    g.appendRow("Vazio", "   ");
    // The key differs in case from the row's, yet finds it instead of appending another.
    EXPECT_TRUE(CheckField(g, "orgaoemissor", QLatin1Char('C'), 20));
    EXPECT_EQ(g.value("OrgaoEmissor"), "Secretaria de Segura");
    // False means that nothing remains after cleaning; the blanks are still replaced by an empty
    // value.
    EXPECT_FALSE(CheckField(g, "Vazio", QLatin1Char('C'), 10));
    EXPECT_EQ(g.value("Vazio"), "");
    EXPECT_EQ(g.rowCount(), 2);
    EXPECT_FALSE(CheckField(g, "Novo", QLatin1Char('N'), 5));
    // Fatal on failure, since the next lines read row 2.
    ASSERT_EQ(g.rowCount(), 3);
    EXPECT_EQ(g.keyAt(2), "Novo");
    EXPECT_EQ(g.valueAt(2), "");
}

TEST(Validation, DecimalPointFormReadsBrazilianNumbers) {
    // With one comma, the points before it are thousands separators and go. Without a comma,
    // several points are dropped only when they form groups of three, as in "1.500.000".
    const std::pair<QString, QString> cases[] = {
        {u("1.500,50"), u("1500.50")},       {u("1500,50"), u("1500.50")},
        {u("1.234.567,8"), u("1234567.8")},  {u("1.500.000"), u("1500000")},
        {u("1500.50"), u("1500.50")},        // a single point is the decimal point
        {u("1.500"), u("1.500")},            // as an opened file holds it
        {u("1.500.50"), u("1.500.50")},      // no reading: left for the caller to refuse
        {u("1,500,50"), u("1.500.50")},      {u("abc"), u("abc")}, {u(""), u("")},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(esocial::DecimalPointForm(in), out) << in.toStdString();
}

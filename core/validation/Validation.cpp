/*
 * Turns what was typed in a grid row into text that may go into an XML element. `CheckField` takes
 * the value from the grid, passes it through `CleanFieldValue` and stores the result; the filter
 * and accent helpers do the work for each kind. `DecimalPointForm` stands apart and is not part of
 * that path. The tables are built on first use and do not change afterwards.
 */
#include "core/validation/Validation.h"

#include "platform/forms/Widgets.h"

namespace esocial {

namespace {

// Accented letters and their plain letters, in the order they are compared.
struct AccentTable {
    QString accented;
    QString plain;
};

// Letters pair by position, so both strings must keep the same length and order: "ã" and "a" both
// stand at index 20.
const AccentTable& accentTable() {
    static const AccentTable t{
        QString::fromUtf8("áéíóúàèìòùâêîôûäëïöüãõñçÁÉÍÓÚÀÈÌÒÙÂÊÎÔÛÄËÏÖÜÃÕÑÇ"),
        QString::fromUtf8("aeiouaeiouaeiouaeiouaoncAEIOUAEIOUAEIOUAEIOUAONC")};
    return t;
}

QChar raiseAsciiLetter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') ? QChar(char16_t(u - (u'a' - u'A'))) : c;
}

// Takes in tabs, line breaks and other control characters, but not the no-break space.
bool isTrimmed(QChar c) { return c.unicode() <= 32; }

// The first `count` characters, counting a surrogate pair as one character.
QString leftCodePoints(const QString& s, int count) {
    int units = 0;
    for (int n = 0; n < count && units < s.size(); ++n)
        units += (s.at(units).isHighSurrogate() && units + 1 < s.size() && s.at(units + 1).isLowSurrogate()) ? 2 : 1;
    return s.left(units);
}

}  // namespace

const QString& textCharSet() {
    static const QString set = QString::fromUtf8(
        "ABCDEFGHIJKLMNOPQRSTUVWXYZàâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ 0123456789.;,<>?/[]{}*&^%$#@!_+-="
        "\"`~\\");
    return set;
}

const QString& numberCharSet() {
    static const QString set = QStringLiteral("0123456789.");
    return set;
}

// Letters in `allowed` must be capitals to match, since a-z are raised before the lookup.
QString FilterChars(const QString& allowed, const QString& value) {
    QString out;
    out.reserve(value.size());
    for (QChar c : value)
        if (allowed.contains(raiseAsciiLetter(c)))
            out.append(c);
    return out;
}

QString RemoveAccents(const QString& value) {
    const AccentTable& t = accentTable();
    QString out = value;
    for (QChar& c : out) {
        const qsizetype i = t.accented.indexOf(c);
        if (i >= 0)
            c = t.plain.at(i);
    }
    return out;
}

QString CleanFieldValue(const QString& value, QChar kind, int maxLength) {
    qsizetype b = 0, e = value.size();
    while (b < e && isTrimmed(value.at(b)))
        ++b;
    while (e > b && isTrimmed(value.at(e - 1)))
        --e;
    QString v = value.mid(b, e - b);
    // The cut precedes the filter, so the result can be shorter than the limit even when the input
    // was longer.
    if (maxLength != -1)
        v = leftCodePoints(v, maxLength < 0 ? 0 : maxLength);
    switch (raiseAsciiLetter(kind).unicode()) {
    case u'C':
        // The filter goes first, so an accented letter outside the text set, such as "ñ", is
        // dropped and not replaced.
        v = RemoveAccents(FilterChars(textCharSet(), v));
        break;
    case u'N':
    case u'D':
        // Must precede the filter, which would drop the comma and turn "12,5" into "125".
        v.replace(QLatin1Char(','), QLatin1Char('.'));
        v = FilterChars(numberCharSet(), v);
        break;
    default:
        break;
    }
    return v;
}

QString DecimalPointForm(const QString& value) {
    QString v = value.trimmed();
    if (v.contains(QLatin1Char(','))) {
        // Dots go before the comma is converted; otherwise the new decimal point would be removed
        // too.
        v.remove(QLatin1Char('.'));
        v.replace(QLatin1Char(','), QLatin1Char('.'));
        return v;
    }
    const QStringList groups = v.split(QLatin1Char('.'));
    if (groups.size() < 3)
        return v;
    // The first group is not checked, so it may be shorter or signed: "-1.500.000" gives
    // "-1500000".
    for (qsizetype i = 1; i < groups.size(); ++i) {
        if (groups[i].size() != 3)
            return v;
        for (QChar c : groups[i])
            if (!c.isDigit())
                return v;
    }
    return groups.join(QString());
}

bool CheckField(forms::ValueListEditor& grid, const QString& key, QChar kind, int maxLength) {
    const QString cleaned = CleanFieldValue(grid.value(key), kind, maxLength);
    grid.setValue(key, cleaned);   // adds the row when the grid lacks it
    return !cleaned.isEmpty();
}

}  // namespace esocial

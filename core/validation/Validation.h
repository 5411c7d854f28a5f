// Cleaning of grid values before they are written to an XML element.
//
// Field kinds (one letter, either case): "C" text, "N" number, "D" date; any other letter
// filters nothing. CheckField trims the value (characters up to the blank), cuts it to
// the maximum length, filters it by kind and writes it back into its grid row:
//  - C: keeps the characters of the text set (small letters a-z pass through the capitals
//       A-Z), then replaces accented letters by plain ones;
//  - N, D: a comma is a decimal separator and becomes "."; then digits and "." are kept.
// The whole value is filtered, whatever its length.
#pragma once

#include <QChar>
#include <QString>

namespace esocial::forms { class ValueListEditor; }

namespace esocial {

// The 92 characters a text field may hold.
const QString& textCharSet();
// "0123456789."
const QString& numberCharSet();

// The characters of `value` whose upper-case form (a-z raised to A-Z, every other
// character unchanged) occurs in `allowed`, each kept as it was, in order.
QString FilterChars(const QString& allowed, const QString& value);

// Each accented letter of the accent table replaced by its plain letter.
QString RemoveAccents(const QString& value);

// The cleaned form of `value` for a field of `kind` and `maxLength` (-1: no limit).
QString CleanFieldValue(const QString& value, QChar kind, int maxLength);

// A number typed the Brazilian way, trimmed and in decimal-point form. With a comma, the comma is the
// decimal separator and every "." separates thousands: "1.500,50" and "1500,50" read
// "1500.50". Without a comma, dots between groups of exactly three digits separate
// thousands ("1.500.000" reads "1500000"); a single "." stays the decimal point, so
// "1500.50" is unchanged. Anything else is returned as it is, for the caller to refuse.
QString DecimalPointForm(const QString& value);

// Cleans the value of the row `key` of `grid` in place and tells whether a value remains.
// A row that does not exist is added at the end of the grid with an empty value.
bool CheckField(forms::ValueListEditor& grid, const QString& key, QChar kind, int maxLength);

}  // namespace esocial

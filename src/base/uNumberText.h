#pragma once

#include <QChar>
#include <QString>

namespace NumberText
{
// A decimal number as stored texts carry it: blanks around it, an optional sign, digits with
// at most one `decimalSeparator`, an optional exponent; no digit grouping. False (and `value`
// untouched) for anything else, and for a number too large for a double.
bool TextToFloat(const QString &raw, QChar decimalSeparator, double &value);
} // namespace NumberText

#pragma once

#include <QLocale>
#include <QString>

#include <optional>
#include <variant>
#include <vector>

// One formatting routine for every localised text with placeholders. Arguments are typed
// values; a placeholder whose type or number does not match the arguments makes the whole
// formatting fail instead of reading a wrong argument.
using TFormatArg = std::variant<qlonglong, double, QString>;
using TFormatArgs = std::vector<TFormatArg>;

namespace TextFormat {
// Placeholders: "%" [index ":"] ["-"] [width] ["." precision] type, where index, width and
// precision are decimal numbers or "*" (taken from the next integer argument), and type is
//   d  integer, precision = minimum digits ("%.2d" of 5 is "05")
//   u  integer shown unsigned      x  integer in upper-case hexadecimal
//   f  fixed (default 2 decimals)  n  fixed with thousands separators (default 2 decimals)
//   e  scientific (default 15 significant digits)   g  general (default 15 digits)
//   s  string, precision = maximum characters
// "%%" is a percent sign. Type letters may be upper case. Numbers use the locale's decimal
// (and for "n" thousands) separator. Surplus arguments are ignored.
std::optional<QString> TryFormat(const QString &format, const TFormatArgs &args,
                                 const QLocale &locale = QLocale());

// TryFormat, or the format text itself when the placeholders do not fit the arguments.
QString SafeFormat(const QString &format, const TFormatArgs &args,
                   const QLocale &locale = QLocale());
} // namespace TextFormat

#pragma once

// Shared by the readers of people lists (uPeople*.cpp): their messages and how a person's
// lines are written in a program language. Not for other units.

#include "base/uFormat.h"
#include "model/uPeople.h"

namespace People {

// A message of the readers in the language in force.
QString Message(const char *key, const TFormatArgs &args = {});
void RegisterTexts();

// The kinds of contact line a person's card carries.
enum class TContactKind
{
    Phone,
    Mobile,
    Fax,
    EMail,
    Web,
};

// The line as the card of a program language writes it: "Tel: 030 1234567" in German,
// "Tél. : 04 65 71 23 45" in French ... Numbers of the language's own country are written in
// its national form.
QString ContactLine(TContactKind kind, const QString &value, int languageIndex);

// The full name from its parts in the language's order (family name first in Hungarian).
QString JoinName(const QString &given, const QString &family, int languageIndex);

// Largest value taken into a field, and most lines of one field: a card holds a few short
// lines, and what is far longer is not a person's data.
constexpr int MaxValueChars = 1000;
constexpr int MaxFieldLines = 20;

} // namespace People

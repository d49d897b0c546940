#pragma once

// The texts of the team commands (a contact taken from a vCard, a list of people, the person
// shown and the cards each person gets), kept in a section of their own, and the counted
// phrases that need the plural forms of the language in force.

#include "base/uFormat.h"

#include <QString>

struct TTextTable;

namespace TeamTexts {

const TTextTable &Table();
QString Text(const char *key);
QString Format(const char *key, const TFormatArgs &args);
// Registers the table with the localiser, so that the translators' file carries it.
void RegisterDefaults();

// The plural form a count takes in the language (0 to 9): 0 the singular, 1 the form of two to
// four (Czech and Slovak), 2 every other count.
int PluralForm(int languageIndex, qlonglong count);

// "3 Bögen für 7 Personen" in the language in force, each count with its own form.
QString SheetsForPeopleText(int sheets, int people);

} // namespace TeamTexts

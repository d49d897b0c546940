#pragma once

#include <QString>

#include <functional>

// One text of a unit: its key and its German default (UTF-8).
struct TDefaultText
{
    const char *Key;
    const char *German;
};

// The messages of the units that the localiser itself is built on (the INI store that reads the
// language texts, the settings store that holds the chosen language). They cannot ask the
// localiser; it registers their texts (section "Default") and installs a look-up here, which
// answers them in the user's language. Before it exists, or after it has ended, a text is its
// German default.
namespace UnitTexts {
using TLookup = std::function<QString(const TDefaultText &text)>;

// The text in the language in force.
QString Text(const TDefaultText &text);

// Installs the localiser's look-up; an empty one brings the German defaults back. Returns the
// look-up it replaces.
TLookup SetLookup(TLookup lookup);
} // namespace UnitTexts

#pragma once

#include <QString>

#include <functional>

// The messages of the units that the localiser itself is built on (the INI store that reads the
// language texts, the settings store that holds the chosen language) and of the other units of
// the model that know no localiser. Each names an identifier and its German default; the
// localiser, once it exists, registers them and answers them in the user's language. Before it
// exists, or after it has ended, a text is its German default.
namespace UnitTexts {
struct TText
{
    const char *Id;
    const char *Default;
};

using TLookup = std::function<QString(const TText &text)>;

// The text of an identifier in the language in force.
QString Text(const TText &text);

// Installs the localiser's look-up; an empty one brings the German defaults back. Returns the
// look-up it replaces.
TLookup SetLookup(TLookup lookup);
} // namespace UnitTexts

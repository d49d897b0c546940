#pragma once

#include <QString>

// Qt's own texts (file dialogs, standard buttons, the overwrite question, the edits' context
// menus) in the language of the wizard, from the translations Qt ships (qtbase_XX.qm).

// The translation file for a language index, or empty when Qt ships none for it.
QString ToolkitTranslationFile(int languageIndex);

// Replaces the toolkit translation in force by the one of languageIndex; false (and Qt's
// English in force) when there is none, as for an index outside the table. Needs the
// application object.
bool LoadToolkitTexts(int languageIndex);

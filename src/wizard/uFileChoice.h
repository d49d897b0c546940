#pragma once

#include "base/uUserInteraction.h"

#include <QString>
#include <QStringList>

class TDocument;

// The kinds of file the wizard asks the user for. Each kind remembers the folder a file of it
// was last chosen in, so its next question starts there.
enum class TFileKind
{
    Card,
    Logo,
    VCard,
    // A list of people: an address book's vCards or a spreadsheet's export.
    People
};

// The file questions of the wizard, set up alike: filters named in the loaded language, the
// start folder and a proposed name.
namespace FileChoice {

// Where the last folder of each kind is stored: this section of the settings, one value per
// kind.
inline constexpr char FolderSection[] = "Ordner";
QString FolderValueName(TFileKind kind);

// The kind's filters in the loaded language ("Visitenkarten (*.ztr)" ...), "all files" last.
QStringList Filters(TFileKind kind);

// The folder a question starts in: the folder of ownFile where it has one that exists (the
// card's own file, the side's logo), else the one last used for kind, else the user's
// documents folder (or home).
QString StartFolder(TFileKind kind, const QString &ownFile);
// Stores the folder of a file the user chose for kind. A store that refuses the write is not
// worth a message: the next question just starts elsewhere.
void RememberFolder(TFileKind kind, const QString &chosenFile);

// The name proposed for the card written with suffix (without the dot): the base name of its
// file, else the text of its name field made a file name; empty when neither gives one.
QString ProposedName(const TDocument &document, const QString &suffix);

// A question for kind with its filters and default suffix, starting in StartFolder(kind,
// ownFile) with fileName proposed.
TFileQuestion Question(TFileKind kind, bool save, const QString &title, const QString &ownFile,
                       const QString &fileName);

// Asks question and remembers the chosen file's folder for kind; empty when cancelled.
QString Ask(TFileKind kind, const TFileQuestion &question, QObject *over);

// Registers the filters' names with the localiser.
void RegisterDefaults();

} // namespace FileChoice

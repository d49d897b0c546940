#include "wizard/uCardFileCommands.h"

#include "base/uUserInteraction.h"
#include "localisation/ulocalize.h"
#include "model/uDocument.h"
#include "model/uVCard.h"
#include "wizard/uFileChoice.h"

#include <QFile>
#include <QFileInfo>

namespace CardFileCommands {

namespace {

constexpr TDefaultText CardFileTexts[] = {
    {"ID_ALLEDATEIEN", "Alle Dateien"},
    {"ID_OPENFILE", "Datei öffnen"},
    {"ID_SAVEFILE", "Datei speichern unter"},
    {"ID_CANNOTWRITEFILE", "Die Datei %s konnte nicht gespeichert werden:\r\n%s"},
    {"ID_VCARDSPEICHERN", "Kontaktdaten als vCard speichern"},
    {"ID_VCARDDATEIEN", "vCard-Dateien"},
};
const TTextTable CardFileTable{"Default", CardFileTexts};

// The card could not be written to path; reason says why (empty when the file is
// write-protected).
void ShowWriteError(const QString &path, const QString &reason, QObject *over)
{
    UserInteraction().ShowMessage(
        CardFileTable.Format("ID_CANNOTWRITEFILE", {TFormatArg(path), TFormatArg(reason)}),
        TMsgDlgType::mtError, TMsgButton::Ok, over);
}

// The chosen file, or empty when the user cancelled.
QString AskFile(TFileKind kind, const TFileQuestion &question, QObject *over)
{
    for (;;) {
        const QString path = FileChoice::Ask(kind, question, over);
        if (path.isEmpty() || !question.Save || IsWritableChoice(path))
            return path;
        // A write-protected file cannot be chosen for saving: say so and ask again.
        ShowWriteError(path, QString(), over);
    }
}

// Open proposes the card's own file; Save as also the name field's text of a card without one.
QString AskCardFile(const TDocument &document, bool save, QObject *over)
{
    const QString name = save ? FileChoice::ProposedName(document, QStringLiteral("ztr"))
                              : QFileInfo(document.FileName()).fileName();
    return AskFile(TFileKind::Card,
                   FileChoice::Question(TFileKind::Card, save,
                                        CardFileTable.Text(save ? "ID_SAVEFILE" : "ID_OPENFILE"),
                                        document.FileName(), name),
                   over);
}

} // namespace

void RegisterDefaults()
{
    RegisterTextTable(CardFileTable);
    FileChoice::RegisterDefaults();
}

bool IsWritableChoice(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return true;
    // A file without any write permission was protected on purpose; root, who could write it
    // anyway, is not to overwrite it either.
    constexpr QFile::Permissions anyWrite =
        QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return info.isFile() && info.isWritable() && info.permissions().testAnyFlags(anyWrite);
}

bool Open(TDocument &document, QObject *over)
{
    const QString path = AskCardFile(document, false, over);
    return !path.isEmpty() && document.ReadFromFile(path);
}

bool SaveAs(TDocument &document, QObject *over)
{
    const QString path = AskCardFile(document, true, over);
    if (path.isEmpty())
        return false;
    if (document.WriteToFile(path))
        return true;
    ShowWriteError(path, document.LastWriteError(), over);
    return false;
}

bool Save(TDocument &document, QObject *over)
{
    if (document.FileName().isEmpty())
        return SaveAs(document, over);
    // The rule of Save as: a card file protected against writing is not overwritten (not even
    // by root, who could); the user is told and chooses another file.
    if (!IsWritableChoice(document.FileName())) {
        ShowWriteError(document.FileName(), QString(), over);
        return SaveAs(document, over);
    }
    if (document.WriteToFile(document.FileName()))
        return true;
    ShowWriteError(document.FileName(), document.LastWriteError(), over);
    return false;
}

bool SaveVCard(const TDocument &document, QObject *over)
{
    const QString path = AskFile(
        TFileKind::VCard,
        FileChoice::Question(TFileKind::VCard, true, CardFileTable.Text("ID_VCARDSPEICHERN"),
                             document.FileName(),
                             FileChoice::ProposedName(document, QStringLiteral("vcf"))),
        over);
    if (path.isEmpty())
        return false;
    QString reason;
    if (WriteVCardFile(document, path, &reason))
        return true;
    ShowWriteError(path, reason, over);
    return false;
}

} // namespace CardFileCommands

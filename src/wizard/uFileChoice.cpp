/*
 * Builds the wizard's file questions, giving each kind a filter list, a default suffix, a start
 * folder and a proposed name. Filter names come from a text table handed to the localiser by
 * RegisterDefaults. The start folder is tried in order: the folder of the file the caller already
 * has, then the folder stored under FolderSection and the kind's value name, then the documents
 * folder or home. Ask passes the question to UserInteraction and stores the folder only when a
 * path comes back, so the next StartFolder for that kind finds it.
 */
#include "wizard/uFileChoice.h"

#include "localisation/ulocalize.h"
#include "model/uDocument.h"
#include "settings/uHMRegistry.h"
#include "wizard/uSettingsWrites.h"
#include "wizard/uTeamTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace FileChoice {

namespace {

// The names of the filters.
constexpr TDefaultText FileChoiceTexts[] = {
    {"ID_VISITENKARTEN", "Visitenkarten"},
    {"ID_BILDER", "Bilder"},
    {"ID_VCARD", "vCard"},
    {"ID_ALLEDATEIEN", "Alle Dateien"},
};
// Filter looks up its keys in this table, and RegisterDefaults registers this same table.
const TTextTable FileChoiceTable{"Dateiauswahl", FileChoiceTexts};

// The logo readers know a picture by its content; these are the names such files usually have.
const QString LogoPatterns = QStringLiteral("*.bmp *.jpg *.jpeg *.tif *.tiff *.png *.svg");

QString Filter(const char *nameKey, const QString &patterns)
{
    // With the text "vCard", Filter("ID_VCARD", "*.vcf") gives "vCard (*.vcf)".
    return FileChoiceTable.Text(nameKey) + QStringLiteral(" (") + patterns + QLatin1Char(')');
}

QString ExistingFolderOf(const QString &file)
{
    // An empty name gives no folder, so StartFolder goes on to the stored one.
    if (file.isEmpty())
        return QString();
    const QFileInfo info(file);
    // A file that no longer exists still gives its folder as long as that folder exists.
    return info.absoluteDir().exists() ? info.absolutePath() : QString();
}

QString DefaultFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // writableLocation can return an empty string when no documents folder is known, and then home
    // is used.
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

} // namespace

void RegisterDefaults()
{
    RegisterTextTable(FileChoiceTable);
}

// These names are the value keys under FolderSection, so renaming one loses the folder already
// stored for that kind.
QString FolderValueName(TFileKind kind)
{
    switch (kind) {
    case TFileKind::Card:
        return QStringLiteral("Visitenkarten");
    case TFileKind::Logo:
        return QStringLiteral("Logos");
    case TFileKind::VCard:
        return QStringLiteral("vCard");
    case TFileKind::People:
        return QStringLiteral("Personenlisten");
    }
    // Reached only for a value outside the enum, which gives an empty value name.
    return QString();
}

QStringList Filters(TFileKind kind)
{
    QString own;
    switch (kind) {
    case TFileKind::Card:
        own = Filter("ID_VISITENKARTEN", QStringLiteral("*.ztr"));
        break;
    case TFileKind::Logo:
        own = Filter("ID_BILDER", LogoPatterns);
        break;
    case TFileKind::VCard:
        own = Filter("ID_VCARD", QStringLiteral("*.vcf"));
        break;
    case TFileKind::People:
        // This filter's name comes from TeamTexts, not from this file's table.
        own = TeamTexts::Text("ID_KONTAKTLISTEN") + QStringLiteral(" (*.vcf *.csv *.tsv *.txt)");
        break;
    }
    return {own, Filter("ID_ALLEDATEIEN", QStringLiteral("*"))};
}

QString StartFolder(TFileKind kind, const QString &ownFile)
{
    if (const QString own = ExistingFolderOf(ownFile); !own.isEmpty())
        return own;
    const QString stored = Settings().ReadString(QString::fromLatin1(FolderSection),
                                                 FolderValueName(kind), QString());
    // A stored folder that has since been removed or renamed is skipped.
    if (!stored.isEmpty() && QFileInfo(stored).isDir())
        return stored;
    return DefaultFolder();
}

void RememberFolder(TFileKind kind, const QString &chosenFile)
{
    const QString folder = QFileInfo(chosenFile).absolutePath();
    TrySettingsWrites([&] {
        Settings().WriteString(QString::fromLatin1(FolderSection), FolderValueName(kind), folder);
    });
}

QString ProposedName(const TDocument &document, const QString &suffix)
{
    QString base;
    if (!document.FileName().isEmpty()) {
        // completeBaseName keeps everything before the last dot, so "card.v2.ztr" gives "card.v2".
        base = QFileInfo(document.FileName()).completeBaseName();
    } else {
        // A name field may hold characters a file name cannot, here or on a stick read under
        // Windows; they become blanks.
        base = document.Name();
        for (QChar &c : base)
            if (c.category() == QChar::Other_Control || QStringView(u"/\\:*?\"<>|").contains(c))
                c = QLatin1Char(' ');
        // For example, "A/B:  Berg" becomes "A B   Berg" and then "A B Berg", so with suffix "ztr"
        // the result is "A B Berg.ztr".
        base = base.simplified();
        // A leading dot would hide the file.
        while (base.startsWith(QLatin1Char('.')))
            base.remove(0, 1);
        // Removing dots can leave a leading blank, as in ". Notes", which this removes.
        base = base.trimmed();
    }
    // A name made only of dots or forbidden characters ends up empty, and then no name is
    // proposed.
    return base.isEmpty() ? QString() : base + QLatin1Char('.') + suffix;
}

TFileQuestion Question(TFileKind kind, bool save, const QString &title, const QString &ownFile,
                       const QString &fileName)
{
    TFileQuestion question;
    question.Save = save;
    question.Title = title;
    question.Filters = Filters(kind);
    switch (kind) {
    case TFileKind::Card:
        question.DefaultSuffix = QStringLiteral("ztr");
        break;
    // Logo and People accept several extensions, so they get no default suffix.
    case TFileKind::Logo:
        break;
    case TFileKind::VCard:
        question.DefaultSuffix = QStringLiteral("vcf");
        break;
    case TFileKind::People:
        break;
    }
    question.Folder = StartFolder(kind, ownFile);
    question.FileName = fileName;
    return question;
}

QString Ask(TFileKind kind, const TFileQuestion &question, QObject *over)
{
    const QString path = UserInteraction().AskFileName(question, over);
    // A cancelled question returns an empty path and leaves the stored folder as it was.
    if (!path.isEmpty())
        RememberFolder(kind, path);
    return path;
}

} // namespace FileChoice

#include "wizard/uPeopleCommands.h"

#include "localisation/ulocalize.h"
#include "model/uDocument.h"
#include "model/uPeople.h"
#include "windows/uMessageBox.h"
#include "wizard/uFileChoice.h"
#include "wizard/uPeopleDialogs.h"
#include "wizard/uTeamTexts.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace PeopleCommands {

namespace {

// A file up to this size is read whole, so that a table's header and first rows can be shown
// before its people are read. A larger one goes to the file reader, which bounds its memory
// (a table then takes its remembered or guessed mapping).
constexpr qint64 MaxWholeFileBytes = qint64(16) << 20;

int Language()
{
    return Localizer().LanguageIndex();
}

void ShowRefusal(const QString &path, const QString &reason, QWidget *parent)
{
    MessageDlg(TeamTexts::Format("ID_NICHTUEBERNOMMEN", {QFileInfo(path).fileName(), reason}),
               TMsgDlgType::mtError, QMessageBox::Ok, parent);
}

void ShowNoContacts(const QString &path, QWidget *parent)
{
    MessageDlg(TeamTexts::Format("ID_KEINEKONTAKTE", {QFileInfo(path).fileName()}),
               TMsgDlgType::mtError, QMessageBox::Ok, parent);
}

// Address books name their exports .vcf; a file that begins as a vCard is one whatever its
// name.
bool IsVCard(const QString &path, const QByteArray &bytes)
{
    if (QFileInfo(path).suffix().compare(QStringLiteral("vcf"), Qt::CaseInsensitive) == 0 ||
        QFileInfo(path).suffix().compare(QStringLiteral("vcard"), Qt::CaseInsensitive) == 0)
        return true;
    QByteArray start = bytes.left(64);
    if (start.startsWith("\xEF\xBB\xBF"))
        start.remove(0, 3);
    return start.trimmed().toUpper().startsWith("BEGIN:VCARD");
}

// The bytes of a file small enough to be read whole; nothing when it is larger. A file that
// cannot be read is reported (and nothing returned, with *failed set).
std::optional<QByteArray> ReadWhole(const QString &path, QWidget *parent, bool *failed)
{
    *failed = false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowRefusal(path, file.errorString(), parent);
        *failed = true;
        return std::nullopt;
    }
    if (file.size() > MaxWholeFileBytes)
        return std::nullopt;
    QByteArray bytes = file.read(MaxWholeFileBytes + 1);
    if (bytes.size() > MaxWholeFileBytes)
        return std::nullopt;
    return bytes;
}

// A list read is taken only whole: with its reason refused, empty reported, and never more
// people than a card holds.
bool Acceptable(const TPeopleRead &read, const QString &path, QWidget *parent)
{
    if (!read.Error.isEmpty()) {
        ShowRefusal(path, read.Error, parent);
        return false;
    }
    if (read.People.isEmpty()) {
        ShowNoContacts(path, parent);
        return false;
    }
    if (read.People.size() > TDocument::MaxPeople) {
        ShowRefusal(path,
                    TeamTexts::Format("ID_ZUVIELEPERSONEN", {qlonglong(read.People.size()),
                                                             qlonglong(TDocument::MaxPeople)}),
                    parent);
        return false;
    }
    return true;
}

// The people of a table, its columns mapped by the user; nothing when the user cancelled or
// the table was refused (then reported).
std::optional<TPeople> PeopleOfMappedTable(const TTable &table, const QString &path,
                                           QWidget *parent)
{
    if (!table.Error.isEmpty()) {
        ShowRefusal(path, table.Error, parent);
        return std::nullopt;
    }
    if (table.Header.isEmpty() || table.Rows.isEmpty()) {
        ShowNoContacts(path, parent);
        return std::nullopt;
    }
    QList<TPersonField> mapping = RememberedMapping(table.Header);
    if (mapping.size() != table.Header.size())
        mapping = GuessMapping(table.Header);
    TPeopleMappingDialog dialog(table, mapping, Language(), parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    mapping = dialog.Mapping();
    // The choice is the user's, also where the rows then turn out to hold a fault.
    RememberMapping(table.Header, mapping);
    const TPeopleRead read = PeopleOfTable(table, mapping, Language());
    if (!Acceptable(read, path, parent))
        return std::nullopt;
    return read.People;
}

QString AskFile(TFileKind kind, const char *titleKey, const TDocument &document, QWidget *parent)
{
    return FileChoice::Ask(kind,
                           FileChoice::Question(kind, false, TeamTexts::Text(titleKey),
                                                document.FileName(), QString()),
                           parent);
}

} // namespace

bool ImportVCard(TDocument &document, QWidget *parent)
{
    const QString path = AskFile(TFileKind::VCard, "ID_VCARDOEFFNEN", document, parent);
    if (path.isEmpty())
        return false;
    bool failed = false;
    const std::optional<QByteArray> bytes = ReadWhole(path, parent, &failed);
    if (failed)
        return false;
    const TPeopleRead read =
        bytes ? ReadVCards(*bytes, Language()) : ReadPeopleFile(path, Language());
    if (!read.Error.isEmpty()) {
        ShowRefusal(path, read.Error, parent);
        return false;
    }
    if (read.People.isEmpty()) {
        ShowNoContacts(path, parent);
        return false;
    }
    int chosen = 0;
    if (read.People.size() > 1) {
        const std::optional<int> choice = ChoosePerson(read.People, parent);
        if (!choice)
            return false;
        chosen = *choice;
    }
    document.ApplyPerson(read.People[chosen]);
    return true;
}

bool ImportPeople(TDocument &document, QWidget *parent)
{
    const QString path = AskFile(TFileKind::People, "ID_LISTEOEFFNEN", document, parent);
    if (path.isEmpty())
        return false;
    bool failed = false;
    const std::optional<QByteArray> bytes = ReadWhole(path, parent, &failed);
    if (failed)
        return false;
    std::optional<TPeople> people;
    if (!bytes) {
        const TPeopleRead read = ReadPeopleFile(path, Language());
        if (Acceptable(read, path, parent))
            people = read.People;
    } else if (IsVCard(path, *bytes)) {
        const TPeopleRead read = ReadVCards(*bytes, Language());
        if (Acceptable(read, path, parent))
            people = read.People;
    } else {
        people = PeopleOfMappedTable(ReadTable(*bytes), path, parent);
    }
    if (!people)
        return false;
    document.SetPeople(*people);
    return true;
}

void RemovePeople(TDocument &document)
{
    document.SetPeople({});
}

} // namespace PeopleCommands

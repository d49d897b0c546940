#pragma once

// A team's people for one card design: each person's own data, read from an address book's
// vCard export or from a spreadsheet's CSV/TSV export. The readers take untrusted files: they
// bound what they read, and a list with a fault is refused whole with a message naming the line
// or row, never imported in part.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One person's own data on a team card: what differs from person to person.
struct TPerson
{
    QString Titel, Name, Firma;
    QStringList Beruf, Adresse, TelefonFax;
    friend bool operator==(const TPerson &, const TPerson &) = default;
};
using TPeople = QList<TPerson>;

// Most people a list holds: a run prints at most 99 sheets of about ten cards, so a longer
// list could not be printed, and a reader stops there instead of filling memory.
inline constexpr int MaxPeople = 1000;

// A list read: the people, or the reason it was refused (then People is empty).
struct TPeopleRead
{
    TPeople People;
    // Empty when the list was read; else the message for the user, naming the line or row.
    QString Error;
};

// vCard reading (2.1/3.0/4.0, quoted-printable, CHARSET, folded lines, several cards). The
// phone/fax/e-mail/web lines are written in the forms of the program language languageIndex
// (0..9).
TPeopleRead ReadVCards(const QByteArray &bytes, int languageIndex);

// A spreadsheet export (CSV/TSV; BOM, UTF-8/UTF-16/Windows-1252, delimiter detected): the
// header row and the rows after it, or the reason it was refused (then both are empty).
struct TTable
{
    QStringList Header;
    QList<QStringList> Rows;
    QString Error;
};
TTable ReadTable(const QByteArray &bytes);

// The card field a column of a table fills.
enum class TPersonField
{
    None,
    Titel,
    Name,
    GivenName,
    FamilyName,
    Firma,
    Beruf,
    Strasse,
    PLZ,
    Ort,
    PLZOrt,
    Land,
    Telefon,
    Mobil,
    Fax,
    EMail,
    Web,
};

// The localised caption of a field, for the mapping dialog.
QString PersonFieldCaption(TPersonField f);
// The field of each column, guessed from its header (None where nothing fits).
QList<TPersonField> GuessMapping(const QStringList &header);
// The person of one row under a mapping (one field per column).
TPerson PersonOfRow(const QStringList &row, const QList<TPersonField> &mapping,
                    int languageIndex);
TPeopleRead PeopleOfTable(const TTable &t, const QList<TPersonField> &mapping, int languageIndex);

// The mapping remembered for a header (settings), empty when none.
QList<TPersonField> RememberedMapping(const QStringList &header);
void RememberMapping(const QStringList &header, const QList<TPersonField> &mapping);

// Reads a .vcf or CSV/TSV file with bounded memory; a table needs a mapping (the remembered
// one, else the guessed one, is used when mapping is empty).
TPeopleRead ReadPeopleFile(const QString &path, int languageIndex,
                           const QList<TPersonField> &mapping = {});

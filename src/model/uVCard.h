#pragma once

// The card's own contact as a vCard 3.0: what the QR code on the card carries and what the
// vCard export writes. Made from the typed data: name and title, the company (its own field,
// or the profession or address line that names a legal form, or the line after a position
// such as "Geschäftsführer"), the other profession lines as the job title, the address split
// by the forms of the program languages' countries and the UK and US (left whole where no
// form fits), and the telephone/fax/e-mail lines, whose kind is recognised by the usual
// labels of the ten program languages ("Tel.", "Fax", "Handy", "E-Mail", "Web" ...) or by
// their form. Several entries on one line ("Tel. 030 1 / Fax 030 2", "Tel. 089 12-0, Fax -99")
// are split; valid numbers are written in international form, with their extension. Lines
// that are none of these are left out.
//
// The text is lean, since every octet makes the card's code denser: no parameters that are
// the default, no label repeating a split address. It is UTF-8 with CR LF line ends, values
// escaped as RFC 2426 asks, content lines folded at 75 octets (never inside a UTF-8 sequence
// or an escape).

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class TDocument;

// How a name splits into given and family names. Hungarian puts the family name first;
// Spanish and Portuguese names carry two family names after one given name.
enum class TNameOrder
{
    GivenFirst,
    FamilyFirst,
    GivenThenFamilies,
};

// The name order usual in a program language (language index 0 to 9).
TNameOrder NameOrderOfLanguage(int languageIndex);

// The card fields a vCard is made from.
struct TVCardData
{
    QString Titel;
    QString Name;
    QString Firma;
    QStringList Beruf;
    QStringList Adresse;
    QStringList TelefonFax;
    // Keys of the items (see VCardItems) left out.
    QStringList Ohne;
};

// One item of the contact that the user may leave out of the code.
struct TVCardItem
{
    // "Name", "Firma", "Beruf", "Adresse", or "TelefonN" for the N-th contact line.
    QString Key;
    // The item as the card shows it.
    QString Text;
};

TVCardData VCardDataOf(const TDocument &document);

// The country whose telephone numbers a program language's users write (language index 0 to
// 9), as an ISO 3166 code: "DE" for German, "GB" for English ...
QString RegionOfLanguage(int languageIndex);

// The country of a line naming it ("Deutschland", "Germany", "Česko" ...) as an ISO 3166
// code; empty when the line names none of the countries the address forms know.
QString CountryCodeOfCountryName(const QString &line);

// The lines of a split address (a vCard's ADR, a table's columns) as the country writes them:
// the street lines, then the town line ("98765 Musterdorf", "Springfield, IL 62701"; the
// postcode on a line of its own in the UK; postcode and town first in Hungary), then the
// country where one is given. The country is the named one, else the one of region (ISO 3166).
// BuildVCard reads the lines back into the same parts.
QStringList AddressLinesOf(const QStringList &street, const QString &locality,
                           const QString &regionPart, const QString &postalCode,
                           const QString &country, const QString &region);

// The items the data give, in the order of the vCard.
QList<TVCardItem> VCardItems(const TVCardData &data, TNameOrder order = TNameOrder::GivenFirst);

// The vCard text of the data; a pure function of its arguments. Numbers without a country
// code are read as numbers of the address's country, else of region; with neither they stay
// as written.
QByteArray BuildVCard(const TVCardData &data, TNameOrder order = TNameOrder::GivenFirst,
                      const QString &region = QString());

// The vCard of the document with the name order and region of the program's current language,
// without the items the user left out: the text
// the QR codes carry and the export writes.
QByteArray DocumentVCard(const TDocument &document);

// Writes DocumentVCard to path in one step (a temporary file beside it is renamed over it; a
// FIFO or the standard output is written directly, anything else that is not a regular file
// refused). On failure returns false and, when error is given, says why.
bool WriteVCardFile(const TDocument &document, const QString &path, QString *error = nullptr);

// Folds one content line (UTF-8, no line end) at 75 octets: continuation lines start with one
// space. A break never splits a UTF-8 sequence or a backslash escape.
QByteArray FoldVCardLine(const QByteArray &line);

// RFC 2426 text escaping: backslash, comma, semicolon and line breaks.
QString EscapeVCardText(const QString &text);

// The same contact as a MECARD, the shorter format many phone scanners read: N, ORG, TEL,
// EMAIL, URL, ADR, and the job title and role in NOTE (MECARD has no field for them). A fax
// cannot be typed in a MECARD and would read as a number to call: it is left out, and
// FaxLeftOut says so. Text is empty when the vCard holds a property MECARD cannot carry.
struct TMeCard
{
    QByteArray Text;
    bool FaxLeftOut = false;
};
TMeCard MeCardOfVCard(const QByteArray &vcard);

// MECARD escaping: backslash, semicolon, colon and comma get a backslash; line breaks become
// spaces.
QString EscapeMeCardText(const QString &text);

// The text the document's QR codes carry: its vCard, or the MECARD of it when the card asks
// for one and it can be made.
QByteArray DocumentQRCodeText(const TDocument &document);

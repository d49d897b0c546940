#pragma once

// The card's own contact as a vCard 3.0: what the QR code on the card carries and what the
// vCard export writes. Made from the typed data only: name and title, the first profession
// line, the company, the address lines and the telephone/fax/e-mail lines, whose kind is
// recognised by the usual prefixes of the ten program languages ("Tel.", "Fax", "Handy",
// "E-Mail", "Web" ...) or by their form (an @, a web address, digits). Lines that are none of
// these are left out.
//
// The text is UTF-8 with CR LF line ends, values escaped as RFC 2426 asks, content lines folded
// at 75 octets (never inside a UTF-8 sequence or an escape).

#include <QByteArray>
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
};

TVCardData VCardDataOf(const TDocument &document);

// The vCard text of the data; a pure function of its arguments.
QByteArray BuildVCard(const TVCardData &data, TNameOrder order = TNameOrder::GivenFirst);

// The vCard of the document with the name order of the program's current language: the text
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

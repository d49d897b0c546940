#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace QRCodeTest {

// How ZBar hands over a code's bytes: as they are, or (its default, which many scanning apps
// keep) converted to UTF-8 from the character set the code names or ZBar guesses.
enum class TZBarMode
{
    Binary,
    Text,
};

// Every QR code ZBar finds in the picture.
std::vector<QByteArray> Decode(const QImage &image, TZBarMode mode = TZBarMode::Binary);

// One property of a vCard: name, parameters as written, and the value split at its
// unescaped semicolons with every component unescaped.
struct TProperty
{
    QString Name;
    QString Params;
    QStringList Components;
    QString Value() const { return Components.join(u';'); }
};

// A small vCard 3.0 reader: unfolds, splits, unescapes. Enough to compare a decoded code with
// the card it came from.
QList<TProperty> ParseVCard(const QByteArray &text);
// The properties of that name, in order.
QList<TProperty> Properties(const QList<TProperty> &card, const QString &name);

} // namespace QRCodeTest

#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// What the adverts share: the picture set in use and the address an advert opens (which
// OpenDocument of base/uUserInteraction.h hands to the desktop).

// Selects one picture out of each advert set.
inline constexpr int AdvertVariant = 3;

// Resource type of the advert pictures (the same for every language) and their ids.
inline const QString AdvertPictureType = QStringLiteral("JPEGWERBUNG");
inline constexpr int AssistantAdvertId = 100 + AdvertVariant; // 300 x 200, in the assistant
inline constexpr int PageAdvertId = 300 + AdvertVariant;      // 333 x 198, on the wizard pages

// The page of the brand's web site that every advert opens, whatever the key.
QString AdvertAddress(const QString &Key);

// Decodes a JPEG picture held in memory (a built-in resource) with libjpeg. Null on any error.
QImage DecodeJpegPicture(const QByteArray &bytes);

// The built-in JPEG picture ":/type/id"; null when the program does not hold it.
QImage LoadJpegResource(const QString &type, int id);
QImage LoadJpegResource(const QString &type, const QString &name);

// The advert of the wizard pages and that of the assistant; null when missing, in which case
// the advert places stay hidden.
QImage LoadPageAdvert();
QImage LoadAssistantAdvert();

// The personal-data page shows its advert only under German and only while the folded card's
// extra-text box is hidden (there is no room for both). The other pages always show theirs.
bool OwnDataAdvertVisible(bool extraTextVisible, int languageIndex);

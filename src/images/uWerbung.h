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

// Decodes a JPEG picture held in memory (a built-in resource) with Qt's reader; null for
// anything that is not a whole JPEG picture. (Logos the user imports go through the importer of
// images/ImageImport.h, which enforces the limits a file from outside needs.)
QImage DecodeJpegPicture(const QByteArray &bytes);

// The built-in JPEG picture ":/type/id" for a screen of the given device pixel ratio; null
// when the program does not hold it. Above ratio 1 a high-density variant ("id@2x") is taken
// where there is one; the picture carries its device pixel ratio, so that it shows at the
// size of the plain one. Between the held densities (1.25, 1.5, 1.75) the denser picture is
// brought smoothly to the screen's device pixels, so that it is drawn one to one.
QImage LoadJpegResource(const QString &type, int id, qreal ratio = 1.0);
QImage LoadJpegResource(const QString &type, const QString &name, qreal ratio = 1.0);

// A picture of the given density (device pixels per logical pixel) prepared for a screen of
// another ratio: smoothly resampled to the screen's device pixels and carrying that ratio.
QImage PictureAtRatio(QImage picture, int scale, qreal ratio);

// The advert of the wizard pages and that of the assistant; null when missing, in which case
// the advert places stay hidden.
QImage LoadPageAdvert(qreal ratio = 1.0);
QImage LoadAssistantAdvert(qreal ratio = 1.0);

// The personal-data page shows its advert only under German and only while the folded card's
// extra-text box is hidden (there is no room for both). The other pages always show theirs.
bool OwnDataAdvertVisible(bool extraTextVisible, int languageIndex);

#include "images/uWerbung.h"

#include "base/uResources.h"

#include <QByteArrayView>

#include <algorithm>
#include <cmath>

namespace {

const QString BrandAdvertPage = QStringLiteral("https://www.velto.example/visitenkarten");

// Every JPEG file ends with the end-of-image marker. A picture cut short has none, and Qt's
// reader would fill its missing rows with grey instead of failing.
const QByteArrayView JpegEndMarker("\xFF\xD9", 2);

} // namespace

QString AdvertAddress(const QString &)
{
    return BrandAdvertPage;
}

QImage DecodeJpegPicture(const QByteArray &bytes)
{
    if (!bytes.endsWith(JpegEndMarker))
        return {};
    return QImage::fromData(bytes, "JPEG");
}

QImage PictureAtRatio(QImage picture, int scale, qreal ratio)
{
    if (picture.isNull() || scale < 1)
        return picture;
    if (!(ratio > 0.0) || std::abs(ratio - scale) < 1e-6) {
        picture.setDevicePixelRatio(scale);
        return picture;
    }
    // The logical size stays that of the plain picture; the device size is what the screen
    // shows it with.
    const QSizeF logical = QSizeF(picture.size()) / scale;
    const QSize device(std::max(1, int(std::lround(logical.width() * ratio))),
                       std::max(1, int(std::lround(logical.height() * ratio))));
    QImage resampled = picture.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    resampled.setDevicePixelRatio(ratio);
    return resampled;
}

QImage LoadJpegResource(const QString &type, const QString &name, qreal ratio)
{
    int scale = 1;
    const QString variant = Resources::DensityVariantName(type, name, ratio, &scale);
    QImage picture = DecodeJpegPicture(Resources::ReadResource(type, variant));
    if (picture.isNull() && scale != 1) {
        // A damaged variant is no reason to show nothing: the plain picture stands in.
        scale = 1;
        picture = DecodeJpegPicture(Resources::ReadResource(type, name));
    }
    // At ratio 1 (or below) the plain picture is shown as it is, as it always was.
    if (scale == 1 && ratio <= 1.0)
        return picture;
    return PictureAtRatio(std::move(picture), scale, ratio);
}

QImage LoadJpegResource(const QString &type, int id, qreal ratio)
{
    return LoadJpegResource(type, QString::number(id), ratio);
}

QImage LoadPageAdvert(qreal ratio)
{
    return LoadJpegResource(AdvertPictureType, PageAdvertId, ratio);
}

QImage LoadAssistantAdvert(qreal ratio)
{
    return LoadJpegResource(AdvertPictureType, AssistantAdvertId, ratio);
}

bool OwnDataAdvertVisible(bool extraTextVisible, int languageIndex)
{
    return !extraTextVisible && languageIndex == 0;
}

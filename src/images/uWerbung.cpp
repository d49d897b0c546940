#include "images/uWerbung.h"

#include "base/uResources.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {

const QString BrandAdvertPage = QStringLiteral("https://www.velto.example/visitenkarten");

struct TJpegErrors
{
    jpeg_error_mgr Manager; // first: libjpeg hands back a pointer to it
    std::jmp_buf Jump;
};

[[noreturn]] void FailJpeg(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<TJpegErrors *>(cinfo->err)->Jump, 1);
}

void IgnoreJpegOutput(j_common_ptr) {}

// Our own pictures are well formed; a warning means damaged data (libjpeg would go on with
// grey blocks), so it fails the picture.
void OnJpegMessage(j_common_ptr cinfo, int level)
{
    if (level < 0)
        FailJpeg(cinfo);
}

// Built-in pictures are small; anything larger is not one of ours.
constexpr JDIMENSION MaxSide = 4096;

// libjpeg leaves through longjmp to this frame; nothing with a destructor lives between
// setjmp and a jump (the QImage is the caller's and is reset there).
bool DecodeInto(const QByteArray &bytes, jpeg_decompress_struct &info, TJpegErrors &errors,
                QImage &out)
{
    info.err = jpeg_std_error(&errors.Manager);
    errors.Manager.error_exit = FailJpeg;
    errors.Manager.output_message = IgnoreJpegOutput;
    errors.Manager.emit_message = OnJpegMessage;
    if (setjmp(errors.Jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (info.image_width == 0 || info.image_height == 0 || info.image_width > MaxSide ||
        info.image_height > MaxSide) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    out = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB888);
    if (out.isNull()) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.scanLine(int(info.output_scanline));
        if (jpeg_read_scanlines(&info, &row, 1) != 1) {
            jpeg_destroy_decompress(&info);
            return false;
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

QString AdvertAddress(const QString &)
{
    return BrandAdvertPage;
}

QImage DecodeJpegPicture(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    jpeg_decompress_struct info{};
    TJpegErrors errors{};
    QImage picture;
    if (!DecodeInto(bytes, info, errors, picture))
        return {};
    return picture;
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

#include "drawing/uQRCode.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <qrencode.h>

#include <algorithm>
#include <cmath>

std::shared_ptr<const TQRCode> TQRCode::Encode(const QByteArray &data)
{
    // Version 0 asks for the smallest version that holds the data. Level L: a printed card kept
    // clean loses no modules, and every saved codeword makes the modules larger on paper. The
    // bytes go in 8-bit mode as they are; text that is not plain ASCII gets the ECI header of
    // UTF-8, without which scanners in their default mode guess Shift-JIS or Latin-1.
    QRinput *input = QRinput_new2(0, QR_ECLEVEL_L);
    if (!input)
        return nullptr;
    const bool ascii = std::all_of(data.begin(), data.end(),
                                   [](char c) { return (static_cast<unsigned char>(c) & 0x80) == 0; });
    QRcode *raw = nullptr;
    if ((ascii || QRinput_appendECIheader(input, QRUtf8Eci) == 0) &&
        QRinput_append(input, QR_MODE_8, int(data.size()),
                       reinterpret_cast<const unsigned char *>(data.constData())) == 0)
        raw = QRcode_encodeInput(input);
    QRinput_free(input);
    if (!raw)
        return nullptr;
    auto code = std::make_shared<TQRCode>();
    code->FData = data;
    code->FWidth = raw->width;
    code->FVersion = raw->version;
    const std::size_t count = std::size_t(raw->width) * std::size_t(raw->width);
    code->FModules.resize(count);
    // The lowest bit of each byte is the module's colour; the others describe its role.
    for (std::size_t i = 0; i < count; ++i)
        code->FModules[i] = raw->data[i] & 1;
    QRcode_free(raw);
    return code;
}

namespace {

int GEncodings = 0;

struct TCodeStore
{
    static constexpr std::size_t Capacity = 4;
    // Most recently used first.
    std::vector<std::shared_ptr<const TQRCode>> Codes;
    // Data that did not fit, so that they are not tried again at every paint.
    QByteArray TooLong;
};

TCodeStore &Store()
{
    static TCodeStore store;
    return store;
}

QPolygon DevicePolygon(const TScaleCanvas &canvas, float l, float t, float r, float b,
                       TFloatPoint centre, float angle)
{
    const TFloatPoint corners[4] = {FloatPoint(l, t), FloatPoint(r, t), FloatPoint(r, b),
                                    FloatPoint(l, b)};
    QPolygon polygon(4);
    for (int i = 0; i < 4; ++i) {
        const TFloatPoint p =
            angle == 0.0f ? corners[i] : RotatePointAround(corners[i], centre, angle);
        polygon.setPoint(i, canvas.MMToDeviceX(p.X), canvas.MMToDeviceY(p.Y));
    }
    return polygon;
}

// The device pixels covered by a rectangle of the design turned by a multiple of 90 degrees.
QRect DeviceRect(const TScaleCanvas &canvas, float l, float t, float r, float b,
                 TFloatPoint centre, float angle)
{
    TFloatPoint p1 = FloatPoint(l, t);
    TFloatPoint p2 = FloatPoint(r, b);
    if (angle != 0.0f) {
        p1 = RotatePointAround(p1, centre, angle);
        p2 = RotatePointAround(p2, centre, angle);
    }
    const int x1 = canvas.MMToDeviceX(p1.X), x2 = canvas.MMToDeviceX(p2.X);
    const int y1 = canvas.MMToDeviceY(p1.Y), y2 = canvas.MMToDeviceY(p2.Y);
    return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                 QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
}

} // namespace

std::shared_ptr<const TQRCode> CachedQRCode(const QByteArray &data)
{
    TCodeStore &store = Store();
    auto &codes = store.Codes;
    const auto it = std::find_if(codes.begin(), codes.end(),
                                 [&](const auto &code) { return code->Data() == data; });
    if (it != codes.end()) {
        std::rotate(codes.begin(), it, it + 1);
        return codes.front();
    }
    if (!store.TooLong.isNull() && store.TooLong == data)
        return nullptr;
    ++GEncodings;
    std::shared_ptr<const TQRCode> code = TQRCode::Encode(data);
    if (!code) {
        store.TooLong = data;
        return nullptr;
    }
    codes.insert(codes.begin(), code);
    if (codes.size() > TCodeStore::Capacity)
        codes.pop_back();
    return code;
}

int QRCodeEncodingCount()
{
    return GEncodings;
}

void DrawQRCode(TScaleCanvas &canvas, const TQRCode &code, float left, float top, float size,
                TFloatPoint centre, float angle)
{
    QPainter *painter = canvas.DeviceCanvas();
    const int n = code.Width();
    if (!painter || n <= 0 || !(size > 0.0f))
        return;
    const float module = size / float(n + 2 * QRQuietZone);
    const float x0 = left + module * QRQuietZone;
    const float y0 = top + module * QRQuietZone;
    // Cards are drawn upright or turned by a quarter: then every module is a device rectangle,
    // which devices fill fastest and a PDF keeps as one path of rectangles.
    const float quarters = angle / 90.0f;
    const bool axisAligned = quarters == std::round(quarters);

    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(255, 255, 255));
    if (axisAligned)
        painter->drawRect(DeviceRect(canvas, left, top, left + size, top + size, centre, angle));
    else
        painter->drawPolygon(
            DevicePolygon(canvas, left, top, left + size, top + size, centre, angle));

    // Module edges are computed from their index, so neighbouring squares share their edges
    // exactly after rounding to device pixels: no hairline gaps, no overlaps.
    std::vector<QRect> rects;
    QPainterPath dark;
    for (int y = 0; y < n; ++y) {
        const float t = y0 + module * float(y);
        const float b = y0 + module * float(y + 1);
        for (int x = 0; x < n;) {
            if (!code.Dark(x, y)) {
                ++x;
                continue;
            }
            int end = x + 1;
            while (end < n && code.Dark(end, y))
                ++end;
            const float l = x0 + module * float(x);
            const float r = x0 + module * float(end);
            if (axisAligned) {
                const QRect rect = DeviceRect(canvas, l, t, r, b, centre, angle);
                if (!rect.isEmpty())
                    rects.push_back(rect);
            } else {
                dark.addPolygon(DevicePolygon(canvas, l, t, r, b, centre, angle));
                dark.closeSubpath();
            }
            x = end;
        }
    }
    painter->setBrush(QColor(0, 0, 0));
    if (axisAligned)
        painter->drawRects(rects.data(), int(rects.size()));
    else
        painter->drawPath(dark);
    painter->restore();
}

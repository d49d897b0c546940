/*
 * Builds test pictures and hand-made picture files in memory for the image suites. Quadrants and
 * Stripes draw the source pictures. Encode writes them through Qt's image writers, while CmykJpeg
 * drives libjpeg directly because it needs four-component input. JpegWithScans and JpegClaiming
 * take an encoded JPEG and repeat or patch its bytes. PlainTiff and BmpHeaders assemble headers by
 * hand so that the sizes they state can differ from the data behind them.
 */
#include "ImageSamples.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QtEndian>

#include <cstdio>

#include <jpeglib.h>

namespace ImageSamples {

QImage Quadrants(int width, int height, QImage::Format format)
{
    // The picture is painted in RGB32 and converted at the end, so a format QPainter cannot paint
    // on, such as an indexed one, can still be asked for.
    QImage image(width, height, QImage::Format_RGB32);
    // With an odd size the extra column or row goes to the right or bottom quarters: width 5 gives
    // 2 columns on the left and 3 on the right.
    const int hw = width / 2;
    const int hh = height / 2;
    QPainter painter(&image);
    painter.fillRect(0, 0, hw, hh, TopLeft);
    painter.fillRect(hw, 0, width - hw, hh, TopRight);
    painter.fillRect(0, hh, hw, height - hh, BottomLeft);
    painter.fillRect(hw, hh, width - hw, height - hh, BottomRight);
    painter.end();
    return image.convertToFormat(format);
}

QImage Stripes(int width, int height, bool columns)
{
    QImage image(width, height, QImage::Format_RGB32);
    // Even indices are black and odd ones white, so column or row 0 is always black.
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = ((columns ? x : y) % 2) ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    }
    return image;
}

QByteArray Encode(const QImage &image, const char *format, bool progressive)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // Quality and progressive writing are options of the writer; the jpeg writer honours both.
    writer.setQuality(95);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

QByteArray CmykJpeg(int width, int height)
{
    const QImage rgb = Quadrants(width, height);
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    // jpeg_mem_dest lets libjpeg allocate and grow the output itself; it is copied into a
    // QByteArray and released with free at the end.
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 4;
    // in_color_space must be set before jpeg_set_defaults, which chooses the stored colour space
    // (CMYK here) from it.
    cinfo.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    QByteArray row(width * 4, '\0');
    while (cinfo.next_scanline < cinfo.image_height) {
        // next_scanline advances by one with each jpeg_write_scanlines call, so y is the row being
        // written.
        const int y = int(cinfo.next_scanline);
        for (int x = 0; x < width; ++x) {
            const QColor c(rgb.pixel(x, y));
            // Inverted CMYK with the black in K: C' = R, M' = G, Y' = B, K' = 255.
            row[4 * x] = char(c.red());
            row[4 * x + 1] = char(c.green());
            row[4 * x + 2] = char(c.blue());
            row[4 * x + 3] = char(255);
        }
        auto *line = reinterpret_cast<JSAMPROW>(row.data());
        jpeg_write_scanlines(&cinfo, &line, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray bytes(reinterpret_cast<const char *>(buffer), qsizetype(size));
    std::free(buffer);
    return bytes;
}

QByteArray JpegWithScans(int scans)
{
    const QByteArray jpeg = Encode(Stripes(64, 64, true), "jpg", true);
    // Searching for markers works because every FF byte in entropy-coded data is followed by a
    // stuffed 00. The repeated block runs from the last start-of-scan up to the end marker.
    const qsizetype lastScan = jpeg.lastIndexOf(QByteArray("\xFF\xDA", 2));
    const qsizetype end = jpeg.lastIndexOf(QByteArray("\xFF\xD9", 2));
    const QByteArray scan = jpeg.mid(lastScan, end - lastScan);
    // The end marker is dropped, the copies are appended and the marker is added back: scans = 3
    // on a file of n scans gives n + 3.
    QByteArray result = jpeg.left(end);
    for (int i = 0; i < scans; ++i)
        result += scan;
    return result + QByteArray("\xFF\xD9", 2);
}

QByteArray JpegClaiming(int width, int height)
{
    QByteArray jpeg = Encode(Quadrants(16, 16), "jpg");
    // Frame headers SOF0 to SOF2: FF C0..C2, length, precision, height, width.
    for (qsizetype i = 2; i + 9 < jpeg.size(); ++i) {
        const auto marker = static_cast<unsigned char>(jpeg[i + 1]);
        if (static_cast<unsigned char>(jpeg[i]) == 0xFF && marker >= 0xC0 && marker <= 0xC2) {
            // i + 9 < size keeps bytes i + 5 to i + 8 inside the array. Only the first frame
            // header found is patched. The sizes are cut to 16 bits, so 70000 becomes 4464.
            qToBigEndian<quint16>(quint16(height), jpeg.data() + i + 5);
            qToBigEndian<quint16>(quint16(width), jpeg.data() + i + 7);
            break;
        }
    }
    return jpeg;
}

QByteArray PlainTiff(int width, int height, int pixelBytes)
{
    // The strip byte count always claims fullBytes, so a smaller pixelBytes gives a file shorter
    // than its headers promise. A value of 0 or less means the full count.
    const int fullBytes = width * height * 3;
    if (pixelBytes <= 0)
        pixelBytes = fullBytes;
    struct Entry
    {
        quint16 tag, type;
        quint32 count, value;
    };
    constexpr quint16 Short = 3;
    constexpr quint16 Long = 4;
    const int entries = 10;
    const quint32 directory = 8;
    // The directory holds a 2-byte count, ten 12-byte entries and a 4-byte next offset: 8 + 2 +
    // 120 + 4 = 134. The three 2-byte bits-per-sample values then move the pixels to 140.
    const quint32 bitsOffset = directory + 2 + entries * 12 + 4;
    const quint32 pixelOffset = bitsOffset + 6;
    // TIFF requires the entries in ascending tag order, which this table keeps.
    const Entry table[entries] = {
        {256, Long, 1, quint32(width)},     // width
        {257, Long, 1, quint32(height)},    // length
        {258, Short, 3, bitsOffset},        // bits per sample, stored below
        {259, Short, 1, 1},                 // no compression
        {262, Short, 1, 2},                 // RGB
        {273, Long, 1, pixelOffset},        // strip offset
        {277, Short, 1, 3},                 // samples per pixel
        {278, Long, 1, quint32(height)},    // rows per strip
        {279, Long, 1, quint32(fullBytes)}, // strip byte count
        {284, Short, 1, 1},                 // chunky
    };
    QByteArray tiff("II*\0", 4);
    auto put32 = [&tiff](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        tiff.append(b, 4);
    };
    auto put16 = [&tiff](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        tiff.append(b, 2);
    };
    put32(directory);
    put16(entries);
    for (const Entry &e : table) {
        put16(e.tag);
        put16(e.type);
        put32(e.count);
        // A single short sits left-justified in the 4-byte value field. Three shorts do not fit
        // there, so for bits per sample the value is an offset.
        if (e.type == Short && e.count == 1) {
            put16(quint16(e.value));
            put16(0);
        } else {
            put32(e.value);
        }
    }
    // A next-directory offset of 0 ends the chain. The three 8s are the bits per sample stored at
    // offset 134.
    put32(0);
    put16(8);
    put16(8);
    put16(8);
    QByteArray pixels(pixelBytes, '\0');
    for (int i = 0; i < pixelBytes; ++i)
        pixels[i] = char(i % 3 == 0 ? 200 : 40);
    tiff.append(pixels);
    return tiff;
}

QByteArray BmpHeaders(int width, int height, int bitCount, int compression, int imageSize,
                      int dataBytes)
{
    // A 14-byte file header and a 40-byte information header; fields not set here stay zero. Every
    // value is written as given, so the sizes, bit count or compression can disagree with the
    // dataBytes behind them.
    QByteArray bmp(54, '\0');
    char *p = bmp.data();
    p[0] = 'B';
    p[1] = 'M';
    qToLittleEndian<quint32>(quint32(54 + dataBytes), p + 2);
    qToLittleEndian<quint32>(54, p + 10);
    qToLittleEndian<quint32>(40, p + 14);
    // Width and height are signed; in BMP a negative height means the rows are stored from the
    // top.
    qToLittleEndian<qint32>(width, p + 18);
    qToLittleEndian<qint32>(height, p + 22);
    qToLittleEndian<quint16>(1, p + 26);
    qToLittleEndian<quint16>(quint16(bitCount), p + 28);
    qToLittleEndian<quint32>(quint32(compression), p + 30);
    qToLittleEndian<quint32>(quint32(imageSize), p + 34);
    bmp.append(QByteArray(dataBytes, '\0'));
    return bmp;
}

QColor PixelOf(const DIBLib::TDIBMemory &picture, int x, int y)
{
    // DIBToImage is called on every call, even for a single pixel.
    return QColor(DIBLib::DIBToImage(picture).pixel(x, y));
}

} // namespace ImageSamples

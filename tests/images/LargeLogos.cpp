/*
 * Writes large pictures to files that stay small. The pictures are the four coloured quarters of
 * ImageSamples, or a black and white checkerboard for the fax-coded TIFF. They are fed to libtiff,
 * libjpeg or zlib one row at a time, so the uncompressed picture is never held in memory. A row
 * buffer is rebuilt only where a new half begins, because all rows of one half are equal. Each
 * writer returns false when opening or writing fails. CpuSeconds measures the process's CPU time.
 */
#include "LargeLogos.h"

#include "ImageSamples.h"

#include <QFile>
#include <QtEndian>

#include <cstdio>
#include <ctime>
#include <vector>

#include <jpeglib.h>
#include <tiffio.h>
#include <zlib.h>

namespace LargeLogos {

namespace {

QRgb QuarterColour(int x, int y, int width, int height)
{
    // Splits at width / 2 and height / 2, as Quadrants does, so the right and bottom quarters take
    // the extra column or row of an odd size.
    const bool right = x >= width / 2;
    const bool bottom = y >= height / 2;
    const QColor c = bottom ? (right ? ImageSamples::BottomRight : ImageSamples::BottomLeft)
                            : (right ? ImageSamples::TopRight : ImageSamples::TopLeft);
    return c.rgb();
}

void RgbRow(std::vector<unsigned char> &row, int y, int width, int height)
{
    // The buffer is kept between calls. Callers rebuild it only at row 0 and at height / 2: with
    // height 5, rows 0 and 1 are top rows and rows 2 to 4 bottom rows.
    row.resize(std::size_t(width) * 3);
    for (int x = 0; x < width; ++x) {
        const QRgb c = QuarterColour(x, y, width, height);
        row[3 * x] = qRed(c);
        row[3 * x + 1] = qGreen(c);
        row[3 * x + 2] = qBlue(c);
    }
}

} // namespace

bool BombTiff(const QString &path, int width, int height)
{
    TIFF *tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tiff)
        return false;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // Deflate at level 9 over identical rows in a single strip keeps the file tiny, while it
    // decodes to width x height x 3 bytes: 10000 x 10000 gives 300000000.
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    TIFFSetField(tiff, TIFFTAG_ZIPQUALITY, 9);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(height));
    std::vector<unsigned char> row;
    bool ok = true;
    // TIFFWriteScanline returns 1 on success. The loop stops at the first failure, and TIFFClose
    // still runs.
    for (int y = 0; y < height && ok; ++y) {
        if (y == 0 || y == height / 2)
            RgbRow(row, y, width, height);
        ok = TIFFWriteScanline(tiff, row.data(), uint32_t(y)) == 1;
    }
    TIFFClose(tiff);
    return ok;
}

bool G4Tiff(const QString &path, int width, int height)
{
    TIFF *tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tiff)
        return false;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(height));
    // 1 is black here; the rows of the two kinds of cell row.
    std::vector<unsigned char> rows[2];
    // x * 20 / width gives the cell column 0 to 19, and parity flips the pattern for odd cell
    // rows, so the top-left cell is black. With width 100 each cell is 5 pixels wide. Bits are
    // packed from the most significant bit, and each row is rounded up to whole bytes.
    for (int parity = 0; parity < 2; ++parity) {
        rows[parity].assign(std::size_t(width + 7) / 8, 0);
        for (int x = 0; x < width; ++x)
            if ((x * 20 / width + parity) % 2 == 0)
                rows[parity][std::size_t(x / 8)] |= std::uint8_t(0x80 >> (x % 8));
    }
    bool ok = true;
    for (int y = 0; y < height && ok; ++y)
        ok = TIFFWriteScanline(tiff, rows[y * 20 / height % 2].data(), uint32_t(y)) == 1;
    TIFFClose(tiff);
    return ok;
}

bool Jpeg(const QString &path, int width, int height, bool progressive, int extraScans)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 80, TRUE);
    // jpeg_simple_progression has to come after jpeg_set_defaults, which sets up the default
    // scans.
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row;
    while (info.next_scanline < info.image_height) {
        const int y = int(info.next_scanline);
        if (y == 0 || y == height / 2)
            RgbRow(row, y, width, height);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray jpeg(reinterpret_cast<const char *>(buffer), qsizetype(size));
    // The libjpeg buffer is released before any scans are copied, so the early return below leaves
    // nothing allocated.
    std::free(buffer);
    if (extraScans > 0) {
        // The third scan (the first pass over one colour's fine detail) again and again with
        // its Huffman tables, before the end: each is a full pass of the decoder over the
        // picture, for a few hundred bytes of file. It decodes cleanly; libjpeg only warns that
        // the progression is odd.
        std::vector<qsizetype> scans;
        for (qsizetype i = jpeg.indexOf("\xFF\xDA"); i >= 0; i = jpeg.indexOf("\xFF\xDA", i + 2))
            scans.push_back(i);
        // A baseline file has a single scan, so extraScans > 0 without progressive fails here.
        if (scans.size() < 4)
            return false;
        // A Huffman table segment between the second and third scans belongs to the third, so the
        // copy starts there. It ends at the next table segment or at the fourth scan, whichever
        // comes first.
        const qsizetype tables = jpeg.indexOf("\xFF\xC4", scans[1] + 2);
        const qsizetype start = tables >= 0 && tables < scans[2] ? tables : scans[2];
        qsizetype end = jpeg.indexOf("\xFF\xC4", scans[2] + 2);
        if (end < 0 || end > scans[3])
            end = scans[3];
        const QByteArray scan = jpeg.mid(start, end - start);
        // The last two bytes are the end-of-image marker; the copies go before it and it is
        // appended again.
        QByteArray longer = jpeg.left(jpeg.size() - 2);
        for (int i = 0; i < extraScans; ++i)
            longer += scan;
        jpeg = longer + QByteArray("\xFF\xD9", 2);
    }
    QFile file(path);
    // True only if the whole array was written.
    return file.open(QIODevice::WriteOnly) && file.write(jpeg) == jpeg.size();
}

bool Png(const QString &path, int width, int height)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Each chunk is its big-endian length, then the four-letter type and the data, then a CRC-32
    // over type and data, the checksum PNG uses.
    const auto chunk = [&file](const char *kind, const QByteArray &data) {
        char length[4];
        qToBigEndian<quint32>(quint32(data.size()), length);
        file.write(length, 4);
        const QByteArray body = QByteArray(kind, 4) + data;
        file.write(body);
        char crc[4];
        qToBigEndian<quint32>(quint32(crc32(0, reinterpret_cast<const Bytef *>(body.constData()),
                                            uInt(body.size()))),
                              crc);
        file.write(crc, 4);
    };
    file.write("\x89PNG\r\n\x1a\n", 8);
    // The last three header bytes (compression, filter and interlace method) stay 0.
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(width), header.data());
    qToBigEndian<quint32>(quint32(height), header.data() + 4);
    header[8] = 8; // bits per channel
    header[9] = 6; // RGBA
    chunk("IHDR", header);

    z_stream z{};
    deflateInit(&z, 9);
    QByteArray compressed;
    std::vector<unsigned char> out(1 << 16);
    // Each row is a filter-type byte followed by four bytes per pixel: width 3 gives 13 bytes.
    std::vector<unsigned char> row(std::size_t(width) * 4 + 1);
    for (int y = 0; y < height; ++y) {
        if (y == 0 || y == height / 2) {
            row[0] = 0; // no filter
            for (int x = 0; x < width; ++x) {
                const QRgb c = QuarterColour(x, y, width, height);
                // Only the top-left quarter is fully transparent; the rest is opaque.
                const bool clear = x < width / 2 && y < height / 2;
                unsigned char *p = &row[1 + 4 * std::size_t(x)];
                p[0] = qRed(c);
                p[1] = qGreen(c);
                p[2] = qBlue(c);
                p[3] = clear ? 0 : 255;
            }
        }
        z.next_in = row.data();
        z.avail_in = uInt(row.size());
        // Z_FINISH on the last row ends the stream; for a picture one row high that is row 0.
        const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
        // The output block is drained after each call. Deflate runs again while it fills the whole
        // block or, when finishing, while input is left.
        do {
            z.next_out = out.data();
            z.avail_out = uInt(out.size());
            deflate(&z, flush);
            compressed.append(reinterpret_cast<const char *>(out.data()),
                              qsizetype(out.size() - z.avail_out));
        } while (z.avail_out == 0 || (flush == Z_FINISH && z.avail_in > 0));
    }
    deflateEnd(&z);
    // All compressed data go into a single IDAT chunk.
    chunk("IDAT", compressed);
    chunk("IEND", QByteArray());
    return file.error() == QFile::NoError;
}

double CpuSeconds()
{
    timespec t{};
    // This clock counts CPU time used by all threads of the process, so waiting and sleeping are
    // excluded; only the difference between two calls has a meaning.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

} // namespace LargeLogos

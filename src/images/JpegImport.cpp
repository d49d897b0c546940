#include "images/ImageImport.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <memory>

// jpeglib.h needs FILE and size_t declared before it, and jerror.h needs jpeglib.h's
// configuration to list every message.
#include <jpeglib.h>

#include <jerror.h>

namespace DIBLib {

namespace {

// A progressive file may carry any number of scans, each a full pass over the picture; real
// pictures have about ten. More than this is an attack on the processor, not a logo.
constexpr int MaxScans = 500;
// The scans' work together: scans times the picture's pixels. Fifteen full scans of the
// largest progressive picture the working memory admits (encoders write about ten), or more
// scans of a smaller one; a file that asks for more is refused as it reaches the limit, before
// the work is done. This keeps any accepted file within a fraction of a second.
constexpr std::int64_t MaxScanPixels = 240'000'000;

// Working memory libjpeg may take besides the picture. A progressive file keeps every
// coefficient of the whole picture (3 to 6 bytes a pixel) until its last scan; this admits
// progressive pictures of about 16 megapixels (8 without colour subsampling) and refuses
// larger ones instead of taking hundreds of megabytes. A sequential file needs only a few rows.
constexpr long MaxWorkBytes = 48L * 1024 * 1024;

struct TJpegErrors
{
    jpeg_error_mgr Manager; // first: libjpeg hands back a pointer to it
    std::jmp_buf Jump;
};

struct TJpegSession
{
    jpeg_decompress_struct Info;
    TJpegErrors Errors;
    jpeg_progress_mgr Progress;
    bool TooLarge = false; // the refusal was for size or work, not damage
};

[[noreturn]] void FailJpeg(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<TJpegErrors *>(cinfo->err)->Jump, 1);
}

// libjpeg reports damaged data as warnings and goes on with grey or repeated blocks. A logo
// with a part missing is not what the user chose, so those warnings fail the import; harmless
// ones (stray bytes between markers, unknown revisions) are ignored.
void OnJpegMessage(j_common_ptr cinfo, int level)
{
    if (level >= 0)
        return;
    switch (cinfo->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
        FailJpeg(cinfo);
    default:
        ++cinfo->err->num_warnings;
    }
}

void IgnoreJpegOutput(j_common_ptr) {}

void OnJpegProgress(j_common_ptr cinfo)
{
    if (!cinfo->is_decompressor)
        return;
    const auto *info = reinterpret_cast<j_decompress_ptr>(cinfo);
    const std::int64_t scans = info->input_scan_number;
    if (scans > MaxScans ||
        scans * std::int64_t(info->image_width) * info->image_height > MaxScanPixels) {
        // The session begins with the error manager; see DecodeInto.
        reinterpret_cast<TJpegSession *>(cinfo)->TooLarge = true;
        FailJpeg(cinfo);
    }
}

// Running out of the working memory means the picture is too large, not damaged.
void FailJpegError(j_common_ptr cinfo)
{
    const int code = cinfo->err->msg_code;
    if (code == JERR_OUT_OF_MEMORY || code == JERR_NO_BACKING_STORE)
        reinterpret_cast<TJpegSession *>(cinfo)->TooLarge = true;
    FailJpeg(cinfo);
}

std::int32_t PelsPerMeter(int unit, int density)
{
    switch (unit) {
    case 1: // dots per inch
        return std::int32_t(density * 10000 / 254);
    case 2: // dots per centimetre
        return std::int32_t(density * 100);
    default:
        return 0;
    }
}

// Adobe writes CMYK inverted; so do nearly all CMYK files met in practice.
QRgb InvertedCmyk(const JSAMPLE *in)
{
    const int k = in[3];
    return qRgb((in[0] * k + 127) / 255, (in[1] * k + 127) / 255, (in[2] * k + 127) / 255);
}

// A picture larger than it is kept: libjpeg's own scaling (n/8, done in the inverse transform,
// so the full-size picture is never made) to the smallest size not below the target, then an
// average down to the target, a row at a time. Called from DecodeInto, under its setjmp; the
// reducer lives in the caller's frame.
bool DecodeReduced(TJpegSession &s, QSize target, bool cmyk, TDIBHandle &out,
                   std::unique_ptr<TBoxReducer> &reducer)
{
    const double needed = std::max(double(target.width()) / s.Info.image_width,
                                   double(target.height()) / s.Info.image_height);
    s.Info.scale_num = unsigned(std::clamp(int(std::ceil(needed * 8 - 1e-9)), 1, 8));
    s.Info.scale_denom = 8;
    s.Info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    s.Info.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&s.Info);
    const JDIMENSION width = s.Info.output_width;
    const JDIMENSION height = s.Info.output_height;
    if (int(width) < target.width() || int(height) < target.height()) {
        jpeg_destroy_decompress(&s.Info);
        return false;
    }
    reducer = std::make_unique<TBoxReducer>(int(width), int(height), target);
    // BGRA in memory is QRgb on a little-endian machine; CMYK is turned into it.
    JSAMPARRAY row = (*s.Info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&s.Info),
                                                 JPOOL_IMAGE, width * 4, 1);
    JSAMPARRAY pixels = (*s.Info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&s.Info),
                                                    JPOOL_IMAGE, width * 4, 1);
    while (s.Info.output_scanline < height) {
        if (jpeg_read_scanlines(&s.Info, row, 1) != 1) {
            jpeg_destroy_decompress(&s.Info);
            return false;
        }
        auto *argb = reinterpret_cast<QRgb *>(cmyk ? pixels[0] : row[0]);
        if (cmyk) {
            for (JDIMENSION x = 0; x < width; ++x)
                argb[x] = InvertedCmyk(row[0] + 4 * x);
        } else if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN) {
            for (JDIMENSION x = 0; x < width; ++x)
                argb[x] = qFromLittleEndian(argb[x]);
        }
        reducer->AddRow(argb);
    }
    jpeg_finish_decompress(&s.Info);
    jpeg_destroy_decompress(&s.Info);
    out = FromImage(reducer->Result(), false).Picture;
    return bool(out);
}

// libjpeg returns its errors through longjmp to this frame. Nothing with a destructor is created
// between setjmp and a jump, and the recovery reads only the session and out, which live in the
// caller's frame, so no object is skipped or read stale.
bool DecodeInto(std::FILE *file, std::int64_t fileBytes, const TLogoBounds &bounds,
                TJpegSession &s, TDIBHandle &out, std::unique_ptr<TBoxReducer> &reducer,
                TImportFailure &failure)
{
    static_assert(offsetof(TJpegSession, Info) == 0, "libjpeg's callbacks find the session");
    s.Info.err = jpeg_std_error(&s.Errors.Manager);
    s.Errors.Manager.error_exit = FailJpegError;
    s.Errors.Manager.emit_message = OnJpegMessage;
    s.Errors.Manager.output_message = IgnoreJpegOutput;
    if (setjmp(s.Errors.Jump)) {
        jpeg_destroy_decompress(&s.Info);
        out.reset();
        if (s.TooLarge)
            failure = TImportFailure::PictureTooLarge;
        return false;
    }
    jpeg_create_decompress(&s.Info);
    s.Info.mem->max_memory_to_use = MaxWorkBytes;
    s.Progress.progress_monitor = OnJpegProgress;
    s.Info.progress = &s.Progress;
    jpeg_stdio_src(&s.Info, file);
    jpeg_read_header(&s.Info, TRUE);

    const JDIMENSION width = s.Info.image_width;
    const JDIMENSION height = s.Info.image_height;
    failure = CheckPictureSize(width, height, fileBytes);
    if (failure != TImportFailure::None) {
        jpeg_destroy_decompress(&s.Info);
        return false;
    }
    const bool grey = s.Info.jpeg_color_space == JCS_GRAYSCALE;
    const bool cmyk = s.Info.jpeg_color_space == JCS_CMYK || s.Info.jpeg_color_space == JCS_YCCK;
    const QSize target = bounds.Fit(QSize(int(width), int(height)));
    if (target != QSize(int(width), int(height))) {
        if (width > MaxReducedSide || height > MaxReducedSide) {
            failure = TImportFailure::PictureTooLarge;
            jpeg_destroy_decompress(&s.Info);
            return false;
        }
        return DecodeReduced(s, target, cmyk, out, reducer);
    }
    s.Info.out_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_EXT_BGR;

    out = TDIBMemory::Allocate(int(width), int(height), grey ? 8 : 24, grey ? 256 : 0);
    if (!out) {
        jpeg_destroy_decompress(&s.Info);
        return false;
    }
    if (grey) {
        for (int i = 0; i < 256; ++i)
            out->SetColour(i, qRgb(i, i, i));
    }
    if (s.Info.saw_JFIF_marker)
        out->SetResolution(PelsPerMeter(s.Info.density_unit, s.Info.X_density),
                           PelsPerMeter(s.Info.density_unit, s.Info.Y_density));

    jpeg_start_decompress(&s.Info);
    if (s.Info.output_width != width || s.Info.output_height != height) {
        jpeg_destroy_decompress(&s.Info);
        out.reset();
        return false;
    }
    JSAMPARRAY cmykRow = cmyk ? (*s.Info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&s.Info),
                                                            JPOOL_IMAGE, width * 4, 1)
                              : nullptr;
    while (s.Info.output_scanline < height) {
        std::uint8_t *row = out->ScanLine(int(s.Info.output_scanline));
        JSAMPROW target = cmyk ? cmykRow[0] : row;
        if (jpeg_read_scanlines(&s.Info, &target, 1) != 1) {
            jpeg_destroy_decompress(&s.Info);
            out.reset();
            return false;
        }
        if (cmyk) {
            const JSAMPLE *in = cmykRow[0];
            for (JDIMENSION x = 0; x < width; ++x, in += 4, row += 3) {
                const QRgb c = InvertedCmyk(in);
                row[0] = std::uint8_t(qBlue(c));
                row[1] = std::uint8_t(qGreen(c));
                row[2] = std::uint8_t(qRed(c));
            }
        }
    }
    // Reading on to the end marker also catches a file cut after its last picture data.
    jpeg_finish_decompress(&s.Info);
    jpeg_destroy_decompress(&s.Info);
    return true;
}

} // namespace

TDIBHandle DecodeJpeg(std::FILE *file, std::int64_t fileBytes, TImportFailure &failure,
                      const TLogoBounds &bounds)
{
    if (!file)
        return {};
    TJpegSession session{};
    TDIBHandle picture;
    std::unique_ptr<TBoxReducer> reducer;
    if (!DecodeInto(file, fileBytes, bounds, session, picture, reducer, failure))
        return {};
    return picture;
}

} // namespace DIBLib

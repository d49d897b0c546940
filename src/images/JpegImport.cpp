#include "images/ImageImport.h"

#include <csetjmp>
#include <cstdio>

// jpeglib.h needs FILE and size_t declared before it, and jerror.h needs jpeglib.h's
// configuration to list every message.
#include <jpeglib.h>

#include <jerror.h>

namespace DIBLib {

namespace {

// A progressive file may carry any number of scans, each a full pass over the picture; real
// pictures have about ten. More than this is an attack on the processor, not a logo.
constexpr int MaxScans = 500;

// Working memory libjpeg may take besides the picture (progressive files keep every
// coefficient of the picture). Beyond it libjpeg fails instead of exhausting memory.
constexpr long MaxWorkBytes = 768L * 1024 * 1024;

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
    if (cinfo->is_decompressor &&
        reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > MaxScans)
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

// libjpeg returns its errors through longjmp to this frame. Nothing with a destructor is created
// between setjmp and a jump, and the recovery reads only the session and out, which live in the
// caller's frame, so no object is skipped or read stale.
bool DecodeInto(std::FILE *file, std::int64_t fileBytes, TJpegSession &s, TDIBHandle &out,
                TImportFailure &failure)
{
    s.Info.err = jpeg_std_error(&s.Errors.Manager);
    s.Errors.Manager.error_exit = FailJpeg;
    s.Errors.Manager.emit_message = OnJpegMessage;
    s.Errors.Manager.output_message = IgnoreJpegOutput;
    if (setjmp(s.Errors.Jump)) {
        jpeg_destroy_decompress(&s.Info);
        out.reset();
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
            // Adobe writes CMYK inverted; so do nearly all CMYK files met in practice.
            const JSAMPLE *in = cmykRow[0];
            for (JDIMENSION x = 0; x < width; ++x, in += 4, row += 3) {
                const int k = in[3];
                row[0] = std::uint8_t((in[2] * k + 127) / 255);
                row[1] = std::uint8_t((in[1] * k + 127) / 255);
                row[2] = std::uint8_t((in[0] * k + 127) / 255);
            }
        }
    }
    // Reading on to the end marker also catches a file cut after its last picture data.
    jpeg_finish_decompress(&s.Info);
    jpeg_destroy_decompress(&s.Info);
    return true;
}

} // namespace

TDIBHandle DecodeJpeg(std::FILE *file, std::int64_t fileBytes, TImportFailure &failure)
{
    if (!file)
        return {};
    TJpegSession session{};
    TDIBHandle picture;
    if (!DecodeInto(file, fileBytes, session, picture, failure))
        return {};
    return picture;
}

} // namespace DIBLib

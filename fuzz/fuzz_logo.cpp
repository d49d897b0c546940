// Logo import: BMP, JPEG, TIFF, PNG and SVG bytes in a file, imported as a logo bounded as the
// card document bounds its logos (so large pictures take the reducing readers), then the
// operations the renderers apply to a logo.
#include "FuzzSupport.h"
#include "images/DIBLib.h"
#include "images/uDIB.h"
#include "images/uDIBFilter.h"

#include <QImage>
#include <QPainter>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::InitApplication(argc, argv);
    TDIB::RegisterDefaults();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path =
        FuzzSupport::WriteScratchFile(FuzzSupport::Bytes(data, size), QStringLiteral("logo"));
    TDIB logo;
    // The logo boxes of the built-in layouts at 1200 dpi.
    logo.SetBounds(DIBLib::TLogoBounds({QSize(1182, 945), QSize(2126, 945), QSize(2126, 898),
                                        QSize(1134, 789)}));
    try {
        logo.LoadFromFile(path);
    } catch (const std::exception &) {
        if (!logo.Empty())
            std::abort(); // a failed import leaves the logo empty
        return 0;
    }
    if (logo.Width() <= 0 || logo.Height() <= 0)
        std::abort();

    TDIB copy;
    copy.Assign(logo);
    copy.MakeTrueColor();
    TLookupTable table{};
    for (int i = 0; i < 256; ++i)
        table[i] = std::uint8_t(255 - i);
    ApplyLookupTable(copy, table);
    // Small pictures only: turning and resampling cost grows with the picture, not the input.
    if (std::int64_t(logo.Width()) * logo.Height() <= 256 * 256) {
        TDIB turned;
        turned.Assign(logo);
        turned.Turn(90);
        turned.Turn(-33.3f);
        (void)DIBLib::StretchDIB(logo.Handle(), 7, 5, 0);
        (void)DIBLib::DIBToImage(*logo.Handle());
    }
    // Drawn as the preview and the printer draw it: the drawing of a vector logo, the alpha
    // of a transparent one.
    QImage device(64, 48, QImage::Format_RGB32);
    device.fill(Qt::white);
    QPainter painter(&device);
    logo.DrawOnDevice(painter, 2, 3, 50, 40, false);
    copy.DrawOnDevice(painter, 0, 0, 30, 20, true);
    return 0;
}

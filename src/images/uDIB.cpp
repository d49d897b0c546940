#include "images/uDIB.h"

#include "base/ZettaroError.h"
#include "images/ImageImport.h"
#include "localisation/ulocalize.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The texts this unit shows the user, with their German defaults.
constexpr TDefaultText DIBTexts[] = {
    {"IDS_CANNOTREADPICT", "Die Bilddatei konnte nicht geladen werden"},
    {"IDS_PICTFILETOOLARGE", "Die Bilddatei ist zu groß: Bilddateien bis %d MB werden geladen."},
    {"IDS_PICTTOOLARGE",
     "Das Bild ist zu groß: Bilder bis %d Millionen Bildpunkte werden geladen."},
};
const TTextTable DIBTable{"Default", DIBTexts};

// The text that names the limit an import ran into; empty for other failures.
QString LimitText(DIBLib::TImportFailure failure)
{
    switch (failure) {
    case DIBLib::TImportFailure::FileTooLarge:
        return DIBTable.Format("IDS_PICTFILETOOLARGE",
                               {TFormatArg(qlonglong(DIBLib::MaxFileBytes >> 20))});
    case DIBLib::TImportFailure::PictureTooLarge:
        return DIBTable.Format("IDS_PICTTOOLARGE",
                               {TFormatArg(qlonglong(DIBLib::MaxImportPixels / 1'000'000))});
    default:
        return QString();
    }
}

} // namespace

void TDIB::RegisterDefaults()
{
    RegisterTextTable(DIBTable);
}

TDIB::~TDIB()
{
    FreeImage();
}

void TDIB::LoadFromFile(const QString &name)
{
    FreeImage();
    DIBLib::TImportFailure failure = DIBLib::TImportFailure::None;
    DIBLib::TDIBHandle picture = DIBLib::ImportPicture(name, &failure);
    FLastLimitText = LimitText(failure);
    if (!picture)
        throw EZettaroError(DIBTable.Text("IDS_CANNOTREADPICT"));
    // The name is in place before the notification, so a listener sees the whole new state.
    FHandle = std::move(picture);
    ReadInfo();
    FFileName = name;
    Changed();
}

QString TDIB::FailureText(const QString &message) const
{
    // A picture refused for its size says which limit it broke, not just that it failed.
    if (FLastLimitText.isEmpty())
        return message;
    return message + QStringLiteral("\r\n") + FLastLimitText;
}

void TDIB::Assign(const TDIB &source)
{
    if (&source == this) {
        // Freeing first would lose the picture that is to be copied.
        Changed();
        return;
    }
    FreeImage();
    if (source.FHandle) {
        FHandle = DIBLib::CopyHandle(source.FHandle.get());
        if (FHandle) {
            FFileName = source.FFileName;
            ReadInfo();
        }
    }
    Changed();
}

void TDIB::SetHandle(DIBLib::TDIBHandle handle)
{
    FreeImage();
    FHandle = std::move(handle);
    if (FHandle)
        ReadInfo();
    Changed();
}

void TDIB::Clear()
{
    FreeImage();
    Changed();
}

void TDIB::FreeImage()
{
    FFileName.clear();
    DIBLib::DIBFree(FHandle);
    FInfo = {};
}

void TDIB::MakeTrueColor()
{
    if (FHandle && FInfo.BitCount != 24 && DIBLib::ConvertDIB(FHandle, 24, 0))
        ReadInfo();
}

void TDIB::Changed()
{
    if (OnChange)
        OnChange(*this);
}

void TDIB::Turn(float angle)
{
    if (!FHandle)
        return;
    // nearbyint rounds halves to even in the default rounding mode.
    const int tenths = -int(std::nearbyint(double(angle) * 10.0));
    SetHandle(DIBLib::RotateDIB(FHandle.get(), tenths, qRgb(255, 255, 255)));
}

void TDIB::DrawOnDevice(QPainter &painter, int x1, int y1, int w, int h, bool printer) const
{
    if (!FHandle || w <= 0 || h <= 0)
        return;
    DIBLib::TBitmapInfoHeader info;
    DIBLib::DIBInfo(FHandle.get(), &info, sizeof info);
    const int bw = info.Width;
    const int bh = info.Height;
    if (printer && (w < bw || h < bh)) {
        const int rw = std::min(bw, w);
        const int rh = std::min(bh, h);
        const DIBLib::TDIBHandle reduced = DIBLib::StretchDIB(FHandle.get(), rw, rh, 0);
        if (reduced)
            DIBLib::StretchDIBBlt(painter, x1, y1, w, h, reduced.get(), 0, 0, rw, rh);
        return;
    }
    DIBLib::StretchDIBBlt(painter, x1, y1, w, h, FHandle.get(), 0, 0, bw, bh);
}

void TDIB::ReadInfo()
{
    DIBLib::DIBInfo(FHandle.get(), &FInfo, sizeof FInfo);
}

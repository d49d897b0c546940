/*
 * Answers version questions for program files from numbers fixed at build time instead of anything
 * stored in the file: only a path resolving to the running executable gets a block, and every
 * other file gets all-zero versions. The constructor runs ReadVersionInfo, which asks
 * VersionBlockOf for the block; ApplyVersionBlock then turns that block into the two versions.
 * ProgramFileInfo keeps one reader for the program itself.
 */
#include "base/uFileInfo.h"

#include "base/uFormat.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <ZettaroVersion.h>

#include <memory>

TProjVersion TProjVersion::FromWords(std::uint32_t mostSignificant, std::uint32_t leastSignificant)
{
    TProjVersion v;
    // Only the low byte of each 16-bit word survives: major 1 and minor 2 make 0x00010002, so vv
    // is 1 and rr is 2, while a part of 300 would read as 44.
    v.vv = quint8((mostSignificant >> 16) & 0xFF);
    v.rr = quint8(mostSignificant & 0xFF);
    v.mm = quint8((leastSignificant >> 16) & 0xFF);
    v.pp = quint8(leastSignificant & 0xFF);
    return v;
}

QString FormatVersion(const TProjVersion &version)
{
    return TextFormat::SafeFormat(QStringLiteral("%d.%.2d.%.2d.%.2d"),
                                  {qlonglong(version.vv), qlonglong(version.rr),
                                   qlonglong(version.mm), qlonglong(version.pp)},
                                  QLocale::c());
}

TFileInfo::TFileInfo(const QString &FileName)
{
    // A virtual call from the constructor reaches this class's reader, which is intended:
    // derived readers call their own after construction.
    TFileInfo::ReadVersionInfo(FileName);
}

TFileInfo::~TFileInfo() = default;

void TFileInfo::ReadVersionInfo(const QString &FileName)
{
    ApplyVersionBlock(VersionBlockOf(FileName));
}

void TFileInfo::ApplyVersionBlock(const std::optional<TFixedFileInfo> &block)
{
    if (!block) {
        FileVersion = {};
        ProductVersion = {};
        return;
    }
    FileVersion = TProjVersion::FromWords(block->FileVersionMS, block->FileVersionLS);
    ProductVersion = TProjVersion::FromWords(block->ProductVersionMS, block->ProductVersionLS);
}

TFixedFileInfo TFileInfo::BuiltInVersionBlock()
{
    // The 16-bit words of a version block; the parts are cut to 8 bits only when read.
    const std::uint32_t ms = (std::uint32_t(ZETTARO_VERSION_MAJOR & 0xFFFF) << 16) |
                             std::uint32_t(ZETTARO_VERSION_MINOR & 0xFFFF);
    const std::uint32_t ls = (std::uint32_t(ZETTARO_VERSION_PATCH & 0xFFFF) << 16) |
                             std::uint32_t(ZETTARO_VERSION_BUILD & 0xFFFF);
    return {ms, ls, ms, ls};
}

std::optional<TFixedFileInfo> TFileInfo::VersionBlockOf(const QString &FileName)
{
    if (FileName.isEmpty() || !QCoreApplication::instance())
        return std::nullopt;
    const QString own = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    const QString asked = QFileInfo(FileName).canonicalFilePath();
    // Canonical paths let a link or a relative name of the program match; a path that cannot be
    // resolved is empty and never matches.
    if (own.isEmpty() || asked != own)
        return std::nullopt;
    return BuiltInVersionBlock();
}

TFileInfo &ProgramFileInfo()
{
    // Built on the first call and then kept; if that call comes before the application object
    // exists, it holds zero versions for good.
    static const std::unique_ptr<TFileInfo> info =
        std::make_unique<TFileInfo>(QCoreApplication::applicationFilePath());
    return *info;
}

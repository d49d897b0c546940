#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>

// A version as four numbers: major, minor, release and build, each cut to 8 bits.
class TProjVersion
{
    Q_GADGET
    Q_PROPERTY(quint8 vv MEMBER vv)
    Q_PROPERTY(quint8 rr MEMBER rr)
    Q_PROPERTY(quint8 mm MEMBER mm)
    Q_PROPERTY(quint8 pp MEMBER pp)

public:
    quint8 vv = 0;
    quint8 rr = 0;
    quint8 mm = 0;
    quint8 pp = 0;

    // From the two 32-bit halves of a version block: the high and low word of the most
    // significant half give vv and rr, those of the least significant half mm and pp.
    static TProjVersion FromWords(std::uint32_t mostSignificant, std::uint32_t leastSignificant);

    friend bool operator==(const TProjVersion &, const TProjVersion &) = default;
};

// "%d.%.2d.%.2d.%.2d": 1.1.2.60 gives "1.01.02.60".
QString FormatVersion(const TProjVersion &version);

// The version block of a file: file version and product version, 64 bits each.
struct TFixedFileInfo
{
    std::uint32_t FileVersionMS = 0;
    std::uint32_t FileVersionLS = 0;
    std::uint32_t ProductVersionMS = 0;
    std::uint32_t ProductVersionLS = 0;
};

// Reads a program file's version. Executables here carry no version block of their own: the
// program's own file answers with the numbers fixed at build time, any other file with none.
class TFileInfo
{
public:
    explicit TFileInfo(const QString &FileName);
    virtual ~TFileInfo();

    TFileInfo(const TFileInfo &) = delete;
    TFileInfo &operator=(const TFileInfo &) = delete;

    virtual void ReadVersionInfo(const QString &FileName);

    // Fills both versions from a block; without one, every part is 0.
    void ApplyVersionBlock(const std::optional<TFixedFileInfo> &block);

    // The version block of a file, as ReadVersionInfo finds it.
    static std::optional<TFixedFileInfo> VersionBlockOf(const QString &FileName);
    // The block built into this program.
    static TFixedFileInfo BuiltInVersionBlock();

    TProjVersion FileVersion;
    TProjVersion ProductVersion;
};

// The reader for the program's own file, created on first use.
TFileInfo &ProgramFileInfo();

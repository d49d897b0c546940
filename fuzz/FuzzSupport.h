#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// Shared by the fuzz targets: a Qt application object for the readers that need one, and a
// scratch file for the readers that take a path.
namespace FuzzSupport {

// Creates the application object once (offscreen, settings in a temporary folder).
void InitApplication(int *argc, char ***argv);

// A file of this process in a private temporary folder, overwritten with bytes on each call.
QString WriteScratchFile(const QByteArray &bytes, const QString &name = QStringLiteral("input"));

inline QByteArray Bytes(const std::uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

} // namespace FuzzSupport

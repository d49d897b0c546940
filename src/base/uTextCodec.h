#pragma once

#include <QByteArray>
#include <QString>

// 8-bit text of the program's files. What we write is UTF-8; what we read is UTF-8 when the
// bytes are valid UTF-8 and Windows-1252 otherwise, so that files written on German Windows
// machines open with their umlauts.
namespace TextCodec
{
bool IsValidUtf8(const QByteArray &bytes);
QString DecodeWindows1252(const QByteArray &bytes);
// UTF-8 when valid (a leading UTF-8 byte-order mark is dropped), else Windows-1252.
QString Decode8Bit(const QByteArray &bytes);
QByteArray Encode8Bit(const QString &text);
} // namespace TextCodec

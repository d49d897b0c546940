#pragma once

#include <QByteArray>
#include <QString>

// 8-bit text of the program's files. What we write is UTF-8; what we read is UTF-8 when the
// bytes are valid UTF-8 and otherwise the legacy code page of the language in force, so that
// files written on Windows machines open with their own letters: Windows-1250 for the Central
// European languages, Windows-1252 for the Western ones.
namespace TextCodec
{
enum class TLegacyCodePage { Windows1252, Windows1250 };

bool IsValidUtf8(const QByteArray &bytes);
QString DecodeWindows1252(const QByteArray &bytes);
QString DecodeWindows1250(const QByteArray &bytes);
// The code page of text that is not UTF-8; the localiser sets it with the language.
void SetLegacyCodePage(TLegacyCodePage codePage);
TLegacyCodePage LegacyCodePage();
// UTF-8 when valid (a leading UTF-8 byte-order mark is dropped), else the legacy code page.
QString Decode8Bit(const QByteArray &bytes);
QByteArray Encode8Bit(const QString &text);
} // namespace TextCodec

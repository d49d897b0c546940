#pragma once

#include "localisation/ulocalize.h"

#include <QByteArray>

#include <map>
#include <optional>
#include <ostream>

// Readable QStrings in test failures.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

// Language resources made up by a test: resource id -> bytes, or nothing for a resource that
// exists but cannot be read.
using TFakeResources = std::map<int, std::optional<QByteArray>>;
TLanguageSource FakeSource(const TFakeResources &resources);

// INI text as a language resource: UTF-16LE with byte-order mark, lines ended by CR LF.
QByteArray LanguageBytes(const QStringList &lines);

#pragma once

#include "base/uMemIni.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace ModelTest {

// Test names for table rows: the row's own name field.
struct RowName
{
    template <class Row> std::string operator()(const testing::TestParamInfo<Row> &info) const
    {
        return info.param.name;
    }
};

inline QString Utf8(const char *s)
{
    return QString::fromUtf8(s);
}

// A store loaded from bytes the way templates are: through a stream.
inline std::unique_ptr<TMyMemIniFile> IniFromBytes(QByteArray bytes,
                                                   const QString &fileName = QString())
{
    auto ini = std::make_unique<TMyMemIniFile>(fileName);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    ini->LoadFromStream(buffer);
    return ini;
}

inline QStringList Serialised(const TMyMemIniFile &ini)
{
    QStringList lines;
    ini.GetStrings(lines);
    return lines;
}

} // namespace ModelTest

// Readable failure output for Qt strings.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '{';
    for (qsizetype i = 0; i < l.size(); ++i)
        *os << (i ? ", \"" : "\"") << l[i].toStdString() << '"';
    *os << '}';
}
QT_END_NAMESPACE

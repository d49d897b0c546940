/*
 * Gives the suites file helpers that report failures through gtest, and a sheet layout with uneven
 * measurements for placement tests.
 */
#include "TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace TestSupport
{

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A failed ASSERT here returns only from this helper; the calling test goes on unless it
    // checks for a fatal failure itself.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file reads as an empty array, the same as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

TBogenlayout OddSheet(const QString &name)
{
    TBogenlayout s;
    s.Name = name;
    s.CardWidth = 60;
    s.CardHeight = 60;
    s.Columns = 3;
    s.Rows = 4;
    s.MarginLeft = 10;
    s.MarginTop = 20;
    s.GapX = 3;
    s.GapY = 5;
    s.Folded = false;
    return s;
}

} // namespace TestSupport

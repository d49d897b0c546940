#pragma once

#include <QByteArray>
#include <QString>

// Small helpers shared by the suites.
namespace TestSupport
{
// Writes bytes to a file, creating it; fails the current test when that is impossible.
void WriteFile(const QString &path, const QByteArray &bytes);
QByteArray ReadFile(const QString &path);
} // namespace TestSupport

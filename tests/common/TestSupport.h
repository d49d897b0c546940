#pragma once

#include "model/uBogenlayout.h"

#include <QByteArray>
#include <QString>

// Small helpers shared by the suites.
namespace TestSupport
{
// Writes bytes to a file, creating it; fails the current test when that is impossible.
void WriteFile(const QString &path, const QByteArray &bytes);
QByteArray ReadFile(const QString &path);

// A sheet of odd measurements on A4: 3 x 4 square cards of 60 mm, margins that leave more
// paper on the right (14 mm) than on the left (10 mm), gaps both ways (3 mm across, 5 mm down).
// Its slots are not left-right symmetric, so the back pass fills other places than the front.
TBogenlayout OddSheet(const QString &name);
} // namespace TestSupport

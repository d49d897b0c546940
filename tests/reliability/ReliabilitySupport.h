#pragma once

#include <QString>
#include <QStringList>

class TDocument;

namespace Reliability {

// A FIFO at path; fails the current test when it cannot be made.
void MakeFifo(const QString &path);

// A card whose every line carries mark, lines lines of about 1000 characters each: large
// enough that a write takes a while, small enough to be read back.
void FillLargeCard(TDocument &doc, QChar mark, int lines);

// Whether the file at path is a whole card as FillLargeCard wrote it; the mark it carries is
// put in mark. Explains what is wrong in why.
bool IsWholeLargeCard(const QString &path, int lines, QChar &mark, QString &why);

} // namespace Reliability

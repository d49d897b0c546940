/*
 * Writes and checks large cards for the save-fault tests, and makes FIFOs for tests of readers
 * that must not wait on one. FillLargeCard puts text carrying a single mark character into a
 * document's name, Beruf lines and Adresse. IsWholeLargeCard reloads a file as an ini and compares
 * every one of those values with the same mark. A file that was cut short, or mixed from two
 * writes, therefore fails the check. Writer and checker both build each line with LineOf, so they
 * always agree on the text.
 */
#include "ReliabilitySupport.h"

#include "base/uMemIni.h"
#include "model/uDocument.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace Reliability {

void MakeFifo(const QString &path)
{
    // The FIFO gets mode 0600. A failed ASSERT returns from this void function and fails the
    // running test, naming the path.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << qPrintable(path);
}

namespace {
QString LineOf(QChar mark, int n)
{
    // Example: n = 3 with mark 'A' gives "3:" followed by 1000 'A's. Each line is about 1 KB and
    // differs from the others by its number.
    return QStringLiteral("%1:").arg(n) + QString(1000, mark);
}
} // namespace

void FillLargeCard(TDocument &doc, QChar mark, int lines)
{
    QStringList beruf;
    for (int n = 0; n < lines; ++n)
        beruf.append(LineOf(mark, n));
    doc.SetName(QStringLiteral("Version ") + mark);
    doc.SetBeruf(beruf);
    doc.SetAdresse({QStringLiteral("Ende ") + mark});
}

bool IsWholeLargeCard(const QString &path, int lines, QChar &mark, QString &why)
{
    TMyMemIniFile ini;
    try {
        // Any std::exception from loading counts as a damaged file, and its text becomes the
        // reason.
        ini.LoadFromFile(path);
    } catch (const std::exception &e) {
        why = QString::fromUtf8(e.what());
        return false;
    }
    const QString name = ini.ReadString(QStringLiteral("Daten"), QStringLiteral("Name"), {});
    // "Version " is 8 characters, so a size of 9 means exactly one mark character follows it.
    if (!name.startsWith(QStringLiteral("Version ")) || name.size() != 9) {
        why = QStringLiteral("no card name: ") + name.left(40);
        return false;
    }
    // The mark taken from the name is what every line must carry. A file whose lines come from two
    // versions fails at the first line that differs.
    mark = name.back();
    for (int n = 0; n < lines; ++n)
        if (ini.ReadString(QStringLiteral("Daten"), QStringLiteral("Beruf%1").arg(n), {}) !=
            LineOf(mark, n)) {
            why = QStringLiteral("line %1 missing or mixed").arg(n);
            return false;
        }
    // The last key of the file: a file cut short lacks it.
    if (ini.ReadString(QStringLiteral("Daten"), QStringLiteral("Adresse0"), {}) !=
            QStringLiteral("Ende ") + mark ||
        !ini.ValueExists(QStringLiteral("Rückseite"), QStringLiteral("TextZentrierenRückseite"))) {
        why = QStringLiteral("the end of the card is missing");
        return false;
    }
    return true;
}

} // namespace Reliability

// The file managers' thumbnailer entry, run as a file manager runs it: its Exec line with the
// field codes replaced, the program found through PATH, no display at all.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <map>

namespace {

// The keys of the entry's one group; an entry without that group yields nothing.
std::map<QString, QString> ReadEntry(const QString &path)
{
    std::map<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    QTextStream in(&file);
    bool inGroup = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == QLatin1String("[Thumbnailer Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (inGroup && equals > 0)
            keys[line.left(equals).trimmed()] = line.mid(equals + 1).trimmed();
    }
    return keys;
}

// The Exec line's words with %i, %o and %s replaced as freedesktop.org thumbnailers are run: the
// input file, the output PNG and the largest size either side may have.
QStringList Expand(const QString &exec, const QString &input, const QString &output, int size)
{
    QStringList words = exec.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString &word : words) {
        word.replace(QLatin1String("%i"), input);
        word.replace(QLatin1String("%o"), output);
        word.replace(QLatin1String("%s"), QString::number(size));
        word.replace(QLatin1String("%%"), QLatin1String("%"));
    }
    return words;
}

class Thumbnailer : public ::testing::TestWithParam<int>
{
};

TEST(ThumbnailerEntry, NamesTheProgramAndTheCardType)
{
    const auto entry = ReadEntry(QStringLiteral(ZETTARO_THUMBNAILER));
    ASSERT_EQ(entry.count(QStringLiteral("Exec")), 1u) << "no [Thumbnailer Entry] with Exec";
    EXPECT_EQ(entry.at(QStringLiteral("TryExec")), QFileInfo(ZETTARO_PROGRAM).fileName());
    const QStringList types =
        entry.at(QStringLiteral("MimeType")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    EXPECT_TRUE(types.contains(QStringLiteral("application/x-zettaro-card")));
    for (const char *code : {"%i", "%o", "%s"})
        EXPECT_TRUE(entry.at(QStringLiteral("Exec")).contains(QLatin1String(code))) << code;
}

TEST_P(Thumbnailer, DrawsTheCardWithoutADisplayAtTheAskedSize)
{
    const int size = GetParam();
    const auto entry = ReadEntry(QStringLiteral(ZETTARO_THUMBNAILER));
    ASSERT_EQ(entry.count(QStringLiteral("Exec")), 1u);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A file manager hands over a copy's path in a folder of its own.
    const QString card = dir.filePath(QStringLiteral("Jane Miller.ztr"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZETTARO_SAMPLE_CARD), card));
    const QString output = dir.filePath(QStringLiteral("thumbnail.png"));

    QStringList words = Expand(entry.at(QStringLiteral("Exec")), card, output, size);
    // The program is found through PATH, as the file manager finds it: here the built one.
    const QString program = QStandardPaths::findExecutable(
        words.takeFirst(), {QFileInfo(ZETTARO_PROGRAM).absolutePath()});
    ASSERT_EQ(program, QFileInfo(ZETTARO_PROGRAM).absoluteFilePath());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    QProcess process;
    process.setProcessEnvironment(environment);
    // How fast it runs is measured by scripts/bench_thumbnail.sh, not here: shared machines
    // are too noisy for a time limit in a test.
    process.start(program, words);
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();

    const QImage image(output, "PNG");
    ASSERT_FALSE(image.isNull());
    // The width is the size asked for; the card's shape makes it lower than wide.
    EXPECT_EQ(image.width(), size);
    EXPECT_GT(image.height(), size / 3);
    EXPECT_LE(image.height(), size);
    // Not blank: the card's white, the background and the dark ink of its text.
    QSet<QRgb> colours;
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            colours.insert(pixel);
            dark += qGray(pixel) < 96;
        }
    EXPECT_GT(colours.size(), 8);
    EXPECT_GT(dark, size / 4);
}

// The sizes of the desktop's normal, large and x-large thumbnails.
INSTANTIATE_TEST_SUITE_P(Sizes, Thumbnailer, ::testing::Values(128, 256, 512),
                         [](const auto &info) { return std::to_string(info.param) + "px"; });

} // namespace

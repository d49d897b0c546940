// The inputs the fuzzers found, each kept in regressions/ under the name of the reader it
// broke ("logo-…", "card-…", "ini-…", "template-…", "language-…"). Every one must be refused
// or read, quickly and without a fault.
#include "RecordingInteraction.h"
#include "base/uFormat.h"
#include "base/uMemIni.h"
#include "images/uDIB.h"
#include "localisation/ulocalize.h"
#include "model/uDocument.h"
#include "model/uKartenlayout.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <ostream>

#include <unistd.h>

namespace {

// One stored input: the id that becomes the test name, and the path of the file.
struct Finding
{
    std::string name;
    QString path;
};

// gtest calls this to print a parameter, so a failing test shows the finding's name.
void PrintTo(const Finding &f, std::ostream *os)
{
    *os << f.name;
}

// One Finding per regular file in the regressions folder, sorted by name so test order is stable.
std::vector<Finding> Findings()
{
    std::vector<Finding> found;
    const QDir dir(QStringLiteral(ZETTARO_REGRESSIONS_DIR));
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
        std::string id;
        for (const QChar c : name)
            id += c.isLetterOrNumber() ? char(c.unicode()) : '_';
        // Each entry pairs a test-name-safe id with the file's full path.
        found.push_back({id, dir.filePath(name)});
    }
    return found;
}

QByteArray Bytes(const QString &path)
{
    QFile file(path);
    // A failed open is recorded without stopping the test, and whatever readAll returns is passed
    // on.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

class FuzzRegression : public ::testing::TestWithParam<Finding>
{
protected:
    // Runs once, before the first finding is read.
    static void SetUpTestSuite()
    {
        TDIB::RegisterDefaults();
        TDocument::RegisterDefaults();
    }
};

TEST_P(FuzzRegression, IsHandled)
{
    const QString path = GetParam().path;
    const QString name = QFileInfo(path).fileName();
    ::alarm(120); // a finding that hangs again ends the process with a clear signal
    // The file name's prefix picks the reader.
    if (name.startsWith(u"logo-")) {
        TDIB logo;
        try {
            logo.LoadFromFile(path);
            logo.MakeTrueColor();
        } catch (const std::exception &) {
            // A refused logo must be left empty, not half-loaded.
            EXPECT_TRUE(logo.Empty());
        }
    } else if (name.startsWith(u"card-")) {
        const TRecordingInteraction silent;
        TDocument doc;
        // The result is ignored: only a fault or a hang fails this finding.
        doc.ReadFromFile(path);
    } else if (name.startsWith(u"ini-")) {
        TMyMemIniFile ini;
        try {
            // A refusal is acceptable; whatever the ini holds afterwards is still walked, section
            // by section.
            ini.LoadFromBytes(Bytes(path));
        } catch (const std::exception &) {
        }
        QStringList sections;
        ini.ReadSections(sections);
        for (const QString &section : sections)
            ini.ReadString(section, QStringLiteral("Name"), QString());
    } else if (name.startsWith(u"template-")) {
        TKartenlayout layout;
        // Back elements are fitted only when the template was accepted.
        if (LoadTemplateBytes(layout, Bytes(path), name))
            layout.FitBackElements();
    } else if (name.startsWith(u"format-")) {
        // The file's bytes serve as the format text, with an integer, a floating-point and a
        // string argument to substitute.
        TextFormat::SafeFormat(QString::fromUtf8(Bytes(path)),
                               {TFormatArg(qlonglong(3)), TFormatArg(1.5), TFormatArg(name)});
    } else {
        // A prefix with no branch fails, so every stored file must be covered by some reader.
        ADD_FAILURE() << "no reader for " << qPrintable(name);
    }
    ::alarm(0);
}

INSTANTIATE_TEST_SUITE_P(Found, FuzzRegression, ::testing::ValuesIn(Findings()),
                         [](const auto &info) { return info.param.name; });

} // namespace

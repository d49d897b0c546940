#include "model/uDocument.h"

#include "base/uMessageSink.h"
#include "settings/uHMRegistry.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace
{

class CardFileTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { TDocument::RegisterDefaults(); }

    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        FOldHandler = MessageSink::SetErrorHandler(
            [this](const QString &message) { Messages.append(message); });
    }
    void TearDown() override { MessageSink::SetErrorHandler(FOldHandler); }

    QString Path(const QString &name) const { return Dir.filePath(name); }

    void FillFullCard(TDocument &doc)
    {
        doc.SetTitel(u"Prof."_qs);
        doc.SetName(u"Jörg Übel"_qs);
        doc.SetBeruf({u"Statiker"_qs, u"Gutachter"_qs});
        doc.SetAdresse({u"Weg 1"_qs, QString(), u"12345 Köln"_qs});
        doc.SetTelefonFax({u"Tel 1"_qs, u"a=b; [c]"_qs});
        doc.SetBackText1({u"Rücken"_qs});
        doc.SetBackText2({});
        doc.SetKlappTextInnen({u"Innen 1"_qs, u"  Innen 2  "_qs});
        doc.SetKlappTextAussen({u"Außen"_qs});
        doc.SetMitRueckseite(true);
        doc.SetKartentyp(1);
        doc.SelectLayout(*doc.Kartenlayouts().Items(doc.Kartenlayouts().IndexOfName(u"121"_qs)));
        doc.SetFontname(u"Liberation Serif"_qs);
        doc.SetLinienAnzeigen(false);
        doc.SetTextZentrierenRueckseite(true);
    }

    QTemporaryDir Dir;
    QStringList Messages;
    MessageSink::Handler FOldHandler;
};

TEST_F(CardFileTest, FullCardRoundTrips)
{
    TDocument written;
    FillFullCard(written);
    const QString path = Path(u"karte.ztr"_qs);
    ASSERT_TRUE(written.WriteToFile(path));
    EXPECT_FALSE(written.Modified());

    TDocument read;
    ASSERT_TRUE(read.ReadFromFile(path));
    EXPECT_EQ(read.Titel(), written.Titel());
    EXPECT_EQ(read.Name(), written.Name());
    EXPECT_EQ(read.Beruf(), written.Beruf());
    EXPECT_EQ(read.Adresse(), written.Adresse());
    EXPECT_EQ(read.TelefonFax(), written.TelefonFax());
    EXPECT_EQ(read.BackText1(), written.BackText1());
    EXPECT_TRUE(read.BackText2().isEmpty());
    EXPECT_EQ(read.KlappTextInnen(), written.KlappTextInnen());
    EXPECT_EQ(read.KlappTextAussen(), written.KlappTextAussen());
    EXPECT_TRUE(read.MitRueckseite());
    EXPECT_EQ(read.Kartentyp(), 1);
    EXPECT_EQ(read.Kartenlayout().Name, u"121"_qs);
    EXPECT_EQ(read.Fontname(), u"Liberation Serif"_qs);
    EXPECT_FALSE(read.LinienAnzeigen());
    EXPECT_TRUE(read.TextZentrierenRueckseite());
    EXPECT_EQ(read.FileName(), path);
    EXPECT_FALSE(read.Modified());
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(CardFileTest, WritesKeysInOrderWithEmptyLinesAndNoKeyForEmptyLists)
{
    TDocument doc;
    FillFullCard(doc);
    doc.SetFontname(QString());
    ASSERT_TRUE(doc.WriteToFile(Path(u"k.ztr"_qs)));
    const QString text = QString::fromUtf8(TestSupport::ReadFile(Path(u"k.ztr"_qs)));
    const QStringList lines = text.split(u"\r\n"_qs);
    const QStringList expectedStart{
        u"[Daten]"_qs, u"Name=Jörg Übel"_qs, u"Titel=Prof."_qs, u"Firma="_qs,
        u"Beruf0=Statiker"_qs, u"Beruf1=Gutachter"_qs, u"Adresse0=Weg 1"_qs, u"Adresse1="_qs,
        u"Adresse2=12345 Köln"_qs, u"TelefonFaxEMail0=Tel 1"_qs, u"TelefonFaxEMail1=a=b; [c]"_qs,
        u"MitRueckseite=1"_qs, u"Kartentyp=1"_qs, u"BackText1_0=Rücken"_qs,
        u"KlappVisitenkartenTextInnen0=Innen 1"_qs,
        u"KlappVisitenkartenTextInnen1=  Innen 2  "_qs,
        u"KlappVisitenkartenTextAussen0=Außen"_qs, QString(), u"[Layout]"_qs, u"Name=121"_qs,
        QString(), u"[Linien]"_qs, u"Anzeigen=0"_qs, QString(), u"[Rückseite]"_qs,
        u"TextZentrierenRückseite=1"_qs};
    ASSERT_GE(lines.size(), expectedStart.size());
    EXPECT_EQ(lines.mid(0, expectedStart.size()), expectedStart);
    EXPECT_FALSE(text.contains(u"[Font]"_qs));
    EXPECT_FALSE(text.contains(u"BackText2_"_qs));
}

TEST_F(CardFileTest, NumberedListStopsAtFirstGap)
{
    TestSupport::WriteFile(Path(u"gap.ztr"_qs),
                           "[Daten]\r\nName=N\r\nAdresse0=A\r\nAdresse2=C\r\n");
    TDocument doc;
    ASSERT_TRUE(doc.ReadFromFile(Path(u"gap.ztr"_qs)));
    EXPECT_EQ(doc.Adresse(), QStringList{u"A"_qs});
}

TEST_F(CardFileTest, LegacyWindows1252FileOpensWithUmlauts)
{
    // As written on a German Windows machine: code page 1252 bytes, CR LF.
    TestSupport::WriteFile(Path(u"alt.ztr"_qs),
                           "[Daten]\r\nName=J\xF6rg M\xFCller\r\nAdresse0=Stra\xDF"
                           "e 1\r\n\r\n[R\xFC" "ckseite]\r\nTextZentrierenR\xFC" "ckseite=1\r\n");
    TDocument doc;
    ASSERT_TRUE(doc.ReadFromFile(Path(u"alt.ztr"_qs)));
    EXPECT_EQ(doc.Name(), u"Jörg Müller"_qs);
    EXPECT_EQ(doc.Adresse(), QStringList{u"Straße 1"_qs});
    EXPECT_TRUE(doc.TextZentrierenRueckseite());
}

TEST_F(CardFileTest, LongValuesReadBackWhole)
{
    TDocument doc;
    const QString longName(5000, u'x');
    doc.SetName(longName);
    ASSERT_TRUE(doc.WriteToFile(Path(u"lang.ztr"_qs)));
    TDocument read;
    ASSERT_TRUE(read.ReadFromFile(Path(u"lang.ztr"_qs)));
    EXPECT_EQ(read.Name(), longName);
}

TEST_F(CardFileTest, NotACardChangesNothing)
{
    TDocument doc;
    doc.SetName(u"Bleibt"_qs);
    TestSupport::WriteFile(Path(u"fremd.ztr"_qs), "[Daten]\r\nTitel=X\r\n");
    EXPECT_FALSE(doc.ReadFromFile(Path(u"fremd.ztr"_qs)));
    EXPECT_FALSE(doc.ReadFromFile(Path(u"fehlt.ztr"_qs)));
    EXPECT_FALSE(doc.ReadFromFile(Dir.path()));
    EXPECT_EQ(doc.Name(), u"Bleibt"_qs);
    EXPECT_TRUE(doc.FileName().isEmpty());
    EXPECT_TRUE(doc.Modified());
}

TEST_F(CardFileTest, UnknownLayoutAndEmptyFontKeepAndEmpty)
{
    TDocument doc;
    doc.SelectLayout(*doc.Kartenlayouts().Items(3));
    doc.SetFontname(u"Vorher"_qs);
    TestSupport::WriteFile(Path(u"l.ztr"_qs), "[Daten]\r\nName=N\r\n[Layout]\r\nName=999\r\n");
    ASSERT_TRUE(doc.ReadFromFile(Path(u"l.ztr"_qs)));
    EXPECT_EQ(doc.Kartenlayout().Name, doc.Kartenlayouts().Items(3)->Name);
    EXPECT_TRUE(doc.Fontname().isEmpty());
}

struct BackupRow
{
    const char *name;
    const char16_t *file;
    const char16_t *backup;
};

void PrintTo(const BackupRow &row, std::ostream *os)
{
    *os << row.name;
}

class BackupTest : public CardFileTest, public ::testing::WithParamInterface<BackupRow>
{
};

TEST_P(BackupTest, SecondSaveKeepsFirstVersionAsBackup)
{
    const QString path = Path(QString::fromUtf16(GetParam().file));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    TDocument doc;
    doc.SetName(u"Erste"_qs);
    ASSERT_TRUE(doc.WriteToFile(path));
    doc.SetName(u"Zweite"_qs);
    ASSERT_TRUE(doc.WriteToFile(path));

    const QString backup = Path(QString::fromUtf16(GetParam().backup));
    EXPECT_EQ(TDocument::BackupPath(path), backup);
    TDocument first, second;
    ASSERT_TRUE(first.ReadFromFile(backup));
    ASSERT_TRUE(second.ReadFromFile(path));
    EXPECT_EQ(first.Name(), u"Erste"_qs);
    EXPECT_EQ(second.Name(), u"Zweite"_qs);
    // No temporary file is left beside the card.
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files).size(), 2);
}

INSTANTIATE_TEST_SUITE_P(Paths, BackupTest,
                         ::testing::Values(BackupRow{"WithExtension", u"karte.ztr", u"karte.bak"},
                                           BackupRow{"WithoutExtension", u"karte", u"karte.bak"},
                                           BackupRow{"DotInFolderOnly", u"a.b/karte", u"a.b/karte.bak"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(CardFileTest, FailedWriteLeavesPreviousFileIntact)
{
    const QString path = Path(u"karte.ztr"_qs);
    TDocument doc;
    doc.SetName(u"Alt"_qs);
    ASSERT_TRUE(doc.WriteToFile(path));
    const QByteArray before = TestSupport::ReadFile(path);

    // A file system that runs full: writes beyond the limit fail with EFBIG. The limit binds
    // root as well, unlike file permissions.
    doc.SetAdresse(QStringList(2000, QString(100, u'y')));
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool ok = doc.WriteToFile(path);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_FALSE(doc.LastWriteError().isEmpty());
    EXPECT_EQ(TestSupport::ReadFile(path), before);
    EXPECT_TRUE(doc.Modified());
}

TEST_F(CardFileTest, WriteIntoReadOnlyFolderFailsAndKeepsFile)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root ignores folder permissions; the file-size limit test covers this";
    const QString sub = Path(u"ro"_qs);
    ASSERT_TRUE(QDir().mkpath(sub));
    const QString path = sub + u"/karte.ztr"_qs;
    TDocument doc;
    doc.SetName(u"Alt"_qs);
    ASSERT_TRUE(doc.WriteToFile(path));
    const QByteArray before = TestSupport::ReadFile(path);
    QFile::setPermissions(sub, QFile::ReadOwner | QFile::ExeOwner);
    doc.SetName(u"Neu"_qs);
    EXPECT_FALSE(doc.WriteToFile(path));
    QFile::setPermissions(sub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(TestSupport::ReadFile(path), before);
}

TEST_F(CardFileTest, LogoMessagesForMissingAndUnreadableLogo)
{
    const QString broken = Path(u"kaputt.jpg"_qs);
    TestSupport::WriteFile(broken, "\xFF\xD8\xFF garbage");
    const QString missing = Path(u"weg.bmp"_qs);
    TestSupport::WriteFile(Path(u"l.ztr"_qs),
                           ("[Daten]\r\nName=N\r\nLogodatei=" + missing.toUtf8() +
                            "\r\nLogodateiR\xC3\xBC" "ckseite=" + broken.toUtf8() + "\r\n"));
    TDocument doc;
    ASSERT_TRUE(doc.ReadFromFile(Path(u"l.ztr"_qs)));
    ASSERT_EQ(Messages.size(), 2);
    EXPECT_EQ(Messages[0], u"Die Logodatei %1 konnte nicht gefunden werden."_qs.arg(missing));
    EXPECT_EQ(Messages[1], u"Die Logodatei %1 konnte nicht geöffnet werden"_qs.arg(broken));
    EXPECT_EQ(doc.Logo().Width(), 0);
    EXPECT_EQ(doc.LogoRueckseite().Width(), 0);
    EXPECT_EQ(doc.Name(), u"N"_qs);
}

TEST_F(CardFileTest, LogoPathRoundTripsThroughFile)
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString logo = Path(u"logo.bmp"_qs);
    ASSERT_TRUE(image.save(logo, "BMP"));
    TDocument doc;
    doc.Logo().LoadFromFile(logo);
    ASSERT_TRUE(doc.WriteToFile(Path(u"k.ztr"_qs)));
    TDocument read;
    ASSERT_TRUE(read.ReadFromFile(Path(u"k.ztr"_qs)));
    EXPECT_EQ(read.Logo().FileName(), logo);
    EXPECT_EQ(read.Logo().Width(), 4);
    EXPECT_EQ(read.LogoWatermark().Width(), 4);
}

TEST_F(CardFileTest, ClearAfterTwoSidedFoldedCardKeepsOptions)
{
    TDocument doc;
    FillFullCard(doc);
    ASSERT_TRUE(doc.WriteToFile(Path(u"k.ztr"_qs)));
    doc.Clear();
    EXPECT_TRUE(doc.MitRueckseite());
    EXPECT_EQ(doc.Kartentyp(), 1);
    EXPECT_EQ(doc.Bogenlayout().CardWidth, 170.0f);
    EXPECT_EQ(doc.Kartenlayout().Name, u"121"_qs);
    EXPECT_TRUE(doc.Name().isEmpty());
    EXPECT_TRUE(doc.Adresse().isEmpty());
    EXPECT_TRUE(doc.KlappTextInnen().isEmpty());
    EXPECT_TRUE(doc.FileName().isEmpty());
    EXPECT_EQ(doc.Logo().Width(), 0);
    EXPECT_FALSE(doc.Modified());
}

TEST_F(CardFileTest, StoredCardRoundTripsThroughSettings)
{
    TDocument written;
    FillFullCard(written);
    written.SaveToRegistry(u"Test"_qs);
    EXPECT_FALSE(written.Modified());
    TDocument read;
    read.LoadFromRegistry(u"Test"_qs);
    EXPECT_EQ(read.Name(), written.Name());
    EXPECT_EQ(read.Adresse(), written.Adresse());
    EXPECT_EQ(read.KlappTextInnen(), written.KlappTextInnen());
    EXPECT_EQ(read.Beruf(), written.Beruf());
    EXPECT_TRUE(read.MitRueckseite());
    EXPECT_EQ(read.Kartentyp(), 1);
    EXPECT_EQ(read.Kartenlayout().Name, u"121"_qs);
    EXPECT_EQ(read.Fontname(), written.Fontname());
    EXPECT_FALSE(read.LinienAnzeigen());
    EXPECT_TRUE(read.TextZentrierenRueckseite());
}

// The QR code options per side: through the card file and the stored card, each side on its
// own so that swapped keys show.
struct QRCodeOptionRow
{
    const char *name;
    bool front;
    bool back;
    const char *section; // as written in the file
};

class QRCodeOptionTest : public CardFileTest, public ::testing::WithParamInterface<QRCodeOptionRow>
{
};

TEST_P(QRCodeOptionTest, RoundTripsThroughFileAndSettings)
{
    const QRCodeOptionRow &row = GetParam();
    TDocument written;
    FillFullCard(written);
    written.SetQRCodeVorderseite(row.front);
    written.SetQRCodeRueckseite(row.back);
    ASSERT_TRUE(written.WriteToFile(Path(u"qr.ztr"_qs)));
    const QString text = QString::fromUtf8(TestSupport::ReadFile(Path(u"qr.ztr"_qs)));
    EXPECT_TRUE(text.contains(QString::fromUtf8(row.section))) << text.toStdString();

    TDocument fromFile;
    fromFile.SetQRCodeVorderseite(!row.front);
    fromFile.SetQRCodeRueckseite(!row.back);
    ASSERT_TRUE(fromFile.ReadFromFile(Path(u"qr.ztr"_qs)));
    EXPECT_EQ(fromFile.QRCodeVorderseite(), row.front);
    EXPECT_EQ(fromFile.QRCodeRueckseite(), row.back);
    EXPECT_FALSE(fromFile.Modified());

    written.SaveToRegistry(u"QR"_qs);
    TDocument stored;
    stored.SetQRCodeVorderseite(!row.front);
    stored.SetQRCodeRueckseite(!row.back);
    stored.LoadFromRegistry(u"QR"_qs);
    EXPECT_EQ(stored.QRCodeVorderseite(), row.front);
    EXPECT_EQ(stored.QRCodeRueckseite(), row.back);
}

INSTANTIATE_TEST_SUITE_P(
    Sides, QRCodeOptionTest,
    ::testing::Values(
        QRCodeOptionRow{"front_only", true, false, "[QRCode]\r\nVorderseite=1\r\nRueckseite=0\r\n"},
        QRCodeOptionRow{"back_only", false, true, "[QRCode]\r\nVorderseite=0\r\nRueckseite=1\r\n"}),
    [](const auto &info) { return std::string(info.param.name); });

// Cards and stored cards from before the QR code have no such entries: no code on either side,
// whatever the document showed before, and the rest of the card reads as always.
TEST_F(CardFileTest, OlderCardsOpenWithoutQRCode)
{
    TestSupport::WriteFile(Path(u"alt.ztr"_qs),
                           "[Daten]\r\nName=Alt\r\nMitRueckseite=1\r\n\r\n[Layout]\r\nName=100\r\n");
    TDocument doc;
    doc.SetQRCodeVorderseite(true);
    doc.SetQRCodeRueckseite(true);
    ASSERT_TRUE(doc.ReadFromFile(Path(u"alt.ztr"_qs)));
    EXPECT_FALSE(doc.QRCodeVorderseite());
    EXPECT_FALSE(doc.QRCodeRueckseite());
    EXPECT_EQ(doc.Name(), u"Alt"_qs);
    EXPECT_TRUE(doc.MitRueckseite());

    Settings().WriteString(u"Daten\\AltGespeichert"_qs, u"VorNachname"_qs, u"Alt"_qs);
    TDocument stored;
    stored.SetQRCodeVorderseite(true);
    stored.SetQRCodeRueckseite(true);
    stored.LoadFromRegistry(u"AltGespeichert"_qs);
    EXPECT_EQ(stored.Name(), u"Alt"_qs);
    EXPECT_FALSE(stored.QRCodeVorderseite());
    EXPECT_FALSE(stored.QRCodeRueckseite());
}

TEST_F(CardFileTest, QRCodeOptionMarksTheCardModifiedOnlyWhenItChanges)
{
    TDocument doc;
    ASSERT_FALSE(doc.Modified());
    doc.SetQRCodeVorderseite(false);
    EXPECT_FALSE(doc.Modified());
    doc.SetQRCodeRueckseite(true);
    EXPECT_TRUE(doc.Modified());
    EXPECT_TRUE(doc.QRCodeOnSide(1));
    EXPECT_FALSE(doc.QRCodeOnSide(0));
}

} // namespace

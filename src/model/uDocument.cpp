#include "uDocument.h"

#include "base/ZettaroError.h"
#include "base/uMessageSink.h"
#include "base/uTextCodec.h"
#include "images/uDIBFilter.h"
#include "localisation/ulocalize.h"
#include "model/uMemIni.h"
#include "settings/uHMRegistry.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <array>
#include <cmath>
#include <unistd.h>

namespace {

const QString NoEntry = QStringLiteral("##NOENTRY##");
const QString SecDaten = QStringLiteral("Daten");
const QString SecQRCode = QStringLiteral("QRCode");
TDocumentFileDialogs *GFileDialogs = nullptr;

// One key per line, numbered from 0 without gaps; an empty list writes nothing.
void writeLines(TMyMemIniFile &ini, const QString &keyFormat, const QStringList &lines)
{
    for (qsizetype i = 0; i < lines.size(); ++i)
        ini.WriteString(SecDaten, keyFormat.arg(i), lines[i]);
}

// The [Daten] values of a card file by case-folded key, the first occurrence of a key winning
// as in every read of the store. Built once, so reading the numbered lines takes time in
// proportion to the file, not to the square of it.
using TCardValues = QHash<QString, QString>;

TCardValues cardValues(const TMyMemIniFile &ini)
{
    QStringList lines;
    ini.ReadSectionValues(SecDaten, lines);
    TCardValues values;
    values.reserve(lines.size());
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        const QString key = eq < 0 ? QString() : line.left(eq).toCaseFolded();
        if (!values.contains(key))
            values.insert(key, eq < 0 ? QString() : line.mid(eq + 1));
    }
    return values;
}

// Reads numbered keys from 0 up to the first missing one; empty lines are kept.
QStringList readLines(const TCardValues &values, const QString &keyFormat)
{
    QStringList lines;
    for (int n = 0; n < TDocument::MaxCardLines; ++n) {
        const auto it = values.constFind(keyFormat.arg(n).toCaseFolded());
        if (it == values.constEnd())
            break;
        lines.append(*it);
    }
    return lines;
}

// Stored multi-line values: every line followed by CR LF.
QString joinLines(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

// Splits at CR LF, CR or LF; a final break adds no empty line, an empty text gives no lines.
QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QString cardSection(const QString &slot)
{
    return QStringLiteral("Daten\\") + slot;
}

} // namespace

class TDocument::TChangeBatch
{
public:
    explicit TChangeBatch(TDocument &document) : FDocument(document) { ++FDocument.FBatchDepth; }
    ~TChangeBatch()
    {
        if (--FDocument.FBatchDepth == 0 && FDocument.FChangePending) {
            FDocument.FChangePending = false;
            emit FDocument.Changed();
        }
    }
    TChangeBatch(const TChangeBatch &) = delete;
    TChangeBatch &operator=(const TChangeBatch &) = delete;

private:
    TDocument &FDocument;
};

void TDocument::Announce()
{
    if (FBatchDepth > 0)
        FChangePending = true;
    else
        emit Changed();
}

template <class T> void TDocument::SetData(T &field, const T &value)
{
    const bool changed = field != value;
    field = value;
    FModified = true;
    if (changed)
        Announce();
}

template <class T> void TDocument::SetOption(T &field, const T &value)
{
    if (field == value)
        return;
    field = value;
    Announce();
}

TDocument::TDocument()
    : FLogo(std::make_unique<TDIB>()), FLogoRueckseite(std::make_unique<TDIB>()),
      FLogoWatermark(std::make_unique<TDIB>()), FLogoRueckseiteWatermark(std::make_unique<TDIB>())
{
    LoadTemplates(false);
    if (FKartenlayouts.Count() > 0)
        FKartenlayout.Assign(*FKartenlayouts.Items(0));
    FBogenlayout.SetStandard();
    FLogo->OnChange = [this](TDIB &) {
        UpdateWatermark(*FLogo, *FLogoWatermark);
        Announce();
    };
    FLogoRueckseite->OnChange = [this](TDIB &) {
        UpdateWatermark(*FLogoRueckseite, *FLogoRueckseiteWatermark);
        Announce();
    };
}

TDocument::~TDocument()
{
    // The logos call back into the document while they are freed; cut the link first.
    FLogo->OnChange = nullptr;
    FLogoRueckseite->OnChange = nullptr;
}

void TDocument::RegisterDefaults()
{
    RegisterSectionText(QStringLiteral("Adresse"), QStringLiteral("Titel"),
                        QStringLiteral("Dr. med."));
    RegisterSectionText(QStringLiteral("Adresse"), QStringLiteral("Name"),
                        QStringLiteral("Heinz Mustermann"));
    RegisterSectionText(QStringLiteral("Adresse"), QStringLiteral("Beruf"),
                        QStringLiteral("Arzt für Allgemeinmedizin"));
    RegisterSectionText(QStringLiteral("Adresse"), QStringLiteral("Adresse"),
                        QStringLiteral("Alleestr. 95\r\n98765 Musterdorf"));
    RegisterSectionText(QStringLiteral("Adresse"), QStringLiteral("TelefonFax"),
                        QStringLiteral("Tel: 0199/12345678\r\nFax: 0199/12345679\r\n"
                                       "E-Mail: heinz.mustermann@musterdorf.example"));
    RegisterSectionText(QStringLiteral("Adresse"), QStringLiteral("BackText1"), QString());
    RegisterSectionText(QStringLiteral("Adresse"), QStringLiteral("BackText2"), QString());

    RegisterDefaultText(QStringLiteral("ID_NOLOGOFILE"),
                        QStringLiteral("Die Logodatei %s konnte nicht gefunden werden."));
    RegisterDefaultText(QStringLiteral("ID_CANNOTOPENLOGOFILE"),
                        QStringLiteral("Die Logodatei %s konnte nicht geöffnet werden"));
    RegisterDefaultText(QStringLiteral("ID_ALLEDATEIEN"), QStringLiteral("Alle Dateien"));
    RegisterDefaultText(QStringLiteral("ID_OPENFILE"), QStringLiteral("Datei öffnen"));
    RegisterDefaultText(QStringLiteral("ID_SAVEFILE"), QStringLiteral("Datei speichern unter"));
    RegisterDefaultText(
        QStringLiteral("ID_CARDFILETOOLARGE"),
        QStringLiteral("Die Datei %s ist zu groß für eine Kartendatei (höchstens %d KB)."));
    RegisterDefaultText(QStringLiteral("ID_CANNOTWRITEFILE"),
                        QStringLiteral("Die Datei %s konnte nicht gespeichert werden:\r\n%s"));
}

void TDocument::SetTitel(const QString &value)
{
    SetData(FTitel, value);
}

void TDocument::SetName(const QString &value)
{
    SetData(FName, value);
}

void TDocument::SetBeruf(const QStringList &lines)
{
    SetData(FBeruf, lines);
}

void TDocument::SetAdresse(const QStringList &lines)
{
    SetData(FAdresse, lines);
}

void TDocument::SetTelefonFax(const QStringList &lines)
{
    SetData(FTelefonFax, lines);
}

void TDocument::SetBackText1(const QStringList &lines)
{
    SetData(FBackText1, lines);
}

void TDocument::SetBackText2(const QStringList &lines)
{
    SetData(FBackText2, lines);
}

void TDocument::SetKlappTextInnen(const QStringList &lines)
{
    SetData(FKlappTextInnen, lines);
}

void TDocument::SetKlappTextAussen(const QStringList &lines)
{
    SetData(FKlappTextAussen, lines);
}

void TDocument::SetMitRueckseite(bool value)
{
    SetData(FMitRueckseite, value);
}

void TDocument::SetQRCodeVorderseite(bool value)
{
    if (FQRCodeVorderseite == value)
        return;
    FQRCodeVorderseite = value;
    FModified = true;
    Announce();
}

void TDocument::SetQRCodeRueckseite(bool value)
{
    if (FQRCodeRueckseite == value)
        return;
    FQRCodeRueckseite = value;
    FModified = true;
    Announce();
}

void TDocument::SetKartentyp(quint8 kind)
{
    // The sheet follows the kind also when the kind was read without it (from a card file).
    const TBogenlayout sheet = FBogenlayout;
    const quint8 before = FKartentyp;
    FKartentyp = kind;
    if (kind == 1)
        FBogenlayout.SetFolded();
    else
        FBogenlayout.SetStandard();
    if (before != kind || !(sheet == FBogenlayout))
        Announce();
}

void TDocument::SetFontname(const QString &name)
{
    SetOption(FFontname, name);
}

void TDocument::SetLinienAnzeigen(bool show)
{
    SetOption(FLinienAnzeigen, show);
}

void TDocument::SetTextZentrierenRueckseite(bool centre)
{
    SetOption(FTextZentrierenRueckseite, centre);
}

void TDocument::SelectLayout(const TKartenlayout &layout)
{
    if (&layout == &FKartenlayout)
        return;
    // The templates are the built-in ones: one name, one design.
    const bool changed = layout.Name != FKartenlayout.Name;
    FKartenlayout.Assign(layout);
    if (changed)
        Announce();
}

void TDocument::LoadTemplates(bool landscapeOnly)
{
    const auto names = [this] {
        QStringList list;
        for (int i = 0; i < FKartenlayouts.Count(); ++i)
            list << FKartenlayouts.Items(i)->Name;
        return list;
    };
    const QStringList before = names();
    const QString error = ::LoadTemplates(FKartenlayouts, landscapeOnly);
    if (names() != before)
        Announce();
    if (!error.isEmpty())
        MessageSink::ShowError(error);
}

void TDocument::ResolveDataFields(const QStringList &names, QStringList &lines) const
{
    struct Field
    {
        const char16_t *name;
        const QString *single;
        const QStringList *list;
    };
    const Field fields[] = {
        {u"Titel", &FTitel, nullptr},
        {u"Name", &FName, nullptr},
        {u"Beruf", nullptr, &FBeruf},
        {u"Adresse", nullptr, &FAdresse},
        {u"TelefonFax", nullptr, &FTelefonFax},
        {u"Firma", &FFirma, nullptr},
        {u"BackText1", nullptr, &FBackText1},
        {u"BackText2", nullptr, &FBackText2},
        {u"KlappTextInnen1", nullptr, &FKlappTextInnen},
        {u"KlappTextAussen1", nullptr, &FKlappTextAussen},
    };
    for (const QString &name : names) {
        for (const Field &f : fields) {
            if (name.compare(QStringView(f.name), Qt::CaseInsensitive) != 0)
                continue;
            if (f.single)
                lines.append(*f.single);
            else
                lines.append(*f.list);
            break;
        }
    }
}

void TDocument::Clear()
{
    const TChangeBatch batch(*this);
    FFileName.clear();
    FTitel.clear();
    FName.clear();
    FFirma.clear();
    for (QStringList *list : {&FBeruf, &FAdresse, &FTelefonFax, &FBackText1, &FBackText2,
                              &FKlappTextInnen, &FKlappTextAussen})
        list->clear();
    FLogo->Clear();
    FLogoRueckseite->Clear();
    FModified = false;
    Announce();
}

const TLookupTable &TDocument::WatermarkTable()
{
    static const TLookupTable table = [] {
        TLookupTable t{};
        for (int v = 0; v < 256; ++v)
            t[v] = ClampToByte(static_cast<float>(0.15 * v + 216.75));
        return t;
    }();
    return table;
}

void TDocument::UpdateWatermark(const TDIB &logo, TDIB &watermark)
{
    watermark.Assign(logo);
    if (watermark.Width() == 0)
        return;
    watermark.MakeTrueColor();
    ApplyLookupTable(watermark, WatermarkTable());
}

QString TDocument::BackupPath(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot > slash)
        return path.left(dot) + QStringLiteral(".bak");
    return path + QStringLiteral(".bak");
}

bool TDocument::WriteToFile(const QString &path)
{
    FFileName = path;
    FLastWriteError.clear();

    TMyMemIniFile ini;
    ini.WriteString(SecDaten, QStringLiteral("Name"), FName);
    ini.WriteString(SecDaten, QStringLiteral("Titel"), FTitel);
    ini.WriteString(SecDaten, QStringLiteral("Firma"), FFirma);
    writeLines(ini, QStringLiteral("Beruf%1"), FBeruf);
    writeLines(ini, QStringLiteral("Adresse%1"), FAdresse);
    writeLines(ini, QStringLiteral("TelefonFaxEMail%1"), FTelefonFax);
    ini.WriteBool(SecDaten, QStringLiteral("MitRueckseite"), FMitRueckseite);
    ini.WriteInteger(SecDaten, QStringLiteral("Kartentyp"), FKartentyp);
    writeLines(ini, QStringLiteral("BackText1_%1"), FBackText1);
    writeLines(ini, QStringLiteral("BackText2_%1"), FBackText2);
    writeLines(ini, QStringLiteral("KlappVisitenkartenTextInnen%1"), FKlappTextInnen);
    writeLines(ini, QStringLiteral("KlappVisitenkartenTextAussen%1"), FKlappTextAussen);
    ini.WriteString(QStringLiteral("Layout"), QStringLiteral("Name"), FKartenlayout.Name);
    if (!FFontname.isEmpty())
        ini.WriteString(QStringLiteral("Font"), QStringLiteral("Name"), FFontname);
    ini.WriteBool(QStringLiteral("Linien"), QStringLiteral("Anzeigen"), FLinienAnzeigen);
    ini.WriteBool(QStringLiteral("Rückseite"), QStringLiteral("TextZentrierenRückseite"),
                  FTextZentrierenRueckseite);
    if (!FLogo->FileName().isEmpty())
        ini.WriteString(SecDaten, QStringLiteral("Logodatei"), FLogo->FileName());
    if (!FLogoRueckseite->FileName().isEmpty())
        ini.WriteString(SecDaten, QStringLiteral("LogodateiRückseite"),
                        FLogoRueckseite->FileName());
    ini.WriteBool(SecQRCode, QStringLiteral("Vorderseite"), FQRCodeVorderseite);
    ini.WriteBool(SecQRCode, QStringLiteral("Rueckseite"), FQRCodeRueckseite);

    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ini.SaveToStream(buffer);
    }

    // The new card is complete on disk before the old one is touched.
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        FLastWriteError = file.errorString();
        file.cancelWriting();
        return false;
    }
    // The previous version becomes the backup. A hard link keeps the user's file at its path
    // until the new one replaces it in one step; where links are impossible, a copy serves.
    const QString backup = BackupPath(path);
    if (QFileInfo::exists(path)) {
        if (QFileInfo::exists(backup))
            QFile::remove(backup);
        const QByteArray from = QFile::encodeName(path), to = QFile::encodeName(backup);
        if (::link(from.constData(), to.constData()) != 0)
            QFile::copy(path, backup);
    }
    if (!file.commit()) {
        FLastWriteError = file.errorString();
        return false;
    }
    FModified = false;
    return true;
}

void TDocument::SelectLayoutByName(const QString &name)
{
    const int index = FKartenlayouts.IndexOfName(name);
    if (index >= 0)
        SelectLayout(*FKartenlayouts.Items(index));
}

void TDocument::LoadLogo(TDIB &logo, const QString &path)
{
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        try {
            logo.LoadFromFile(path);
        } catch (const EZettaroError &) {
            QString text =
                FormatDefaultText(QStringLiteral("ID_CANNOTOPENLOGOFILE"), {TFormatArg(path)});
            // A picture beyond the importer's limits says which limit; that is worth knowing.
            if (!logo.LastLimitText().isEmpty())
                text += QStringLiteral("\r\n") + logo.LastLimitText();
            MessageSink::ShowError(text);
            logo.Clear();
        }
        return;
    }
    logo.Clear();
    if (!path.isEmpty())
        MessageSink::ShowError(
            FormatDefaultText(QStringLiteral("ID_NOLOGOFILE"), {TFormatArg(path)}));
}

bool TDocument::ReadFromFile(const QString &path)
{
    const QFileInfo info(path);
    if (info.isFile() && info.size() > MaxCardFileBytes) {
        MessageSink::ShowError(
            FormatDefaultText(QStringLiteral("ID_CARDFILETOOLARGE"),
                              {TFormatArg(path), TFormatArg(qlonglong(MaxCardFileBytes / 1024))}));
        return false;
    }
    TMyMemIniFile ini;
    try {
        // The store refuses a FIFO or a device before it reads, and bounds what it reads.
        ini.LoadFromFile(path);
    } catch (const EZettaroError &) {
        return false;
    }
    const TCardValues values = cardValues(ini);
    const QString name = ini.ReadString(SecDaten, QStringLiteral("Name"), NoEntry);
    if (name == NoEntry)
        return false;

    const TChangeBatch batch(*this);
    Announce();
    FFileName = path;
    FName = name;
    FTitel = ini.ReadString(SecDaten, QStringLiteral("Titel"), QString());
    FFirma = ini.ReadString(SecDaten, QStringLiteral("Firma"), QString());
    FAdresse = readLines(values, QStringLiteral("Adresse%1"));
    FBeruf = readLines(values, QStringLiteral("Beruf%1"));
    FTelefonFax = readLines(values, QStringLiteral("TelefonFaxEMail%1"));
    SetMitRueckseite(ini.ReadBool(SecDaten, QStringLiteral("MitRueckseite"), false));
    FKartentyp =
        static_cast<quint8>(ini.ReadInteger(SecDaten, QStringLiteral("Kartentyp"), FKartentyp));
    FBackText1 = readLines(values, QStringLiteral("BackText1_%1"));
    FBackText2 = readLines(values, QStringLiteral("BackText2_%1"));
    FKlappTextInnen = readLines(values, QStringLiteral("KlappVisitenkartenTextInnen%1"));
    FKlappTextAussen = readLines(values, QStringLiteral("KlappVisitenkartenTextAussen%1"));
    SelectLayoutByName(ini.ReadString(QStringLiteral("Layout"), QStringLiteral("Name"), QString()));
    FFontname = ini.ReadString(QStringLiteral("Font"), QStringLiteral("Name"), QString());
    FLinienAnzeigen = ini.ReadBool(QStringLiteral("Linien"), QStringLiteral("Anzeigen"), true);
    FTextZentrierenRueckseite =
        ini.ReadBool(QStringLiteral("Rückseite"), QStringLiteral("TextZentrierenRückseite"), false);
    // Cards written before the QR code existed have no such section: no code.
    FQRCodeVorderseite = ini.ReadBool(SecQRCode, QStringLiteral("Vorderseite"), false);
    FQRCodeRueckseite = ini.ReadBool(SecQRCode, QStringLiteral("Rueckseite"), false);
    LoadLogo(*FLogo, ini.ReadString(SecDaten, QStringLiteral("Logodatei"), QString()));
    LoadLogo(*FLogoRueckseite,
             ini.ReadString(SecDaten, QStringLiteral("LogodateiRückseite"), QString()));
    FModified = false;
    return true;
}

void TDocument::SetFileDialogs(TDocumentFileDialogs *dialogs)
{
    GFileDialogs = dialogs;
}

bool TDocument::Open()
{
    if (!GFileDialogs)
        return false;
    const QString path =
        GFileDialogs->GetOpenFileName(GetDefaultText(QStringLiteral("ID_OPENFILE")),
                                      GetDefaultText(QStringLiteral("ID_ALLEDATEIEN")));
    if (path.isEmpty())
        return false;
    const bool ok = ReadFromFile(path);
    if (ok)
        FModified = false;
    return ok;
}

bool TDocument::SaveAs()
{
    if (!GFileDialogs)
        return false;
    const QString path =
        GFileDialogs->GetSaveFileName(GetDefaultText(QStringLiteral("ID_SAVEFILE")),
                                      GetDefaultText(QStringLiteral("ID_ALLEDATEIEN")));
    if (path.isEmpty())
        return false;
    if (WriteToFile(path))
        return true;
    GFileDialogs->ShowWriteError(path, FLastWriteError);
    return false;
}

bool TDocument::Save()
{
    if (FFileName.isEmpty())
        return SaveAs();
    if (WriteToFile(FFileName))
        return true;
    if (GFileDialogs)
        GFileDialogs->ShowWriteError(FFileName, FLastWriteError);
    else
        MessageSink::ShowError(FLastWriteError);
    return false;
}

void TDocument::LoadSampleData()
{
    auto text = [](const char16_t *key) {
        return GetSectionText(QStringLiteral("Adresse"), QString::fromUtf16(key));
    };
    FTitel = text(u"Titel");
    FName = text(u"Name");
    FBeruf = splitLines(text(u"Beruf"));
    FAdresse = splitLines(text(u"Adresse"));
    FTelefonFax = splitLines(text(u"TelefonFax"));
    FBackText1 = splitLines(text(u"BackText1"));
    FBackText2 = splitLines(text(u"BackText2"));
    FKlappTextInnen.clear();
    FKlappTextAussen.clear();
    FMitRueckseite = false;
    FKartentyp = 0;
    if (FKartenlayouts.Count() > 0)
        FKartenlayout.Assign(*FKartenlayouts.Items(0));
}

void TDocument::LoadFromRegistry(const QString &slot)
{
    const TChangeBatch batch(*this);
    Announce();
    THMRegIniFile &s = Settings();
    const QString sec = cardSection(slot);
    const QString name = s.ReadString(sec, QStringLiteral("VorNachname"), NoEntry);
    if (name == NoEntry) {
        LoadSampleData();
        FModified = false;
        return;
    }
    FAdresse = splitLines(s.ReadString(sec, QStringLiteral("Adresse"), QString()));
    FTelefonFax = splitLines(s.ReadString(sec, QStringLiteral("TelefonFax"), QString()));
    FTitel = s.ReadString(sec, QStringLiteral("Titel"), QString());
    FFirma = s.ReadString(sec, QStringLiteral("Firma"), QString());
    FBeruf = splitLines(s.ReadString(sec, QStringLiteral("Beruf"), QString()));
    FName = name;
    FMitRueckseite = s.ReadBool(sec, QStringLiteral("MitRueckseite"), false);
    FBackText1 = splitLines(s.ReadString(sec, QStringLiteral("BackText1"), QString()));
    FBackText2 = splitLines(s.ReadString(sec, QStringLiteral("BackText2"), QString()));
    FKartentyp = static_cast<quint8>(s.ReadInteger(sec, QStringLiteral("Kartentyp"), FKartentyp));
    FKlappTextInnen =
        splitLines(s.ReadString(sec, QStringLiteral("KlappVisitenkartenTextInnen"), QString()));
    FKlappTextAussen =
        splitLines(s.ReadString(sec, QStringLiteral("KlappVisitenkartenTextAussen"), QString()));
    SelectLayoutByName(s.ReadString(sec, QStringLiteral("Kartenlayout"), QString()));
    LoadLogo(*FLogo, s.ReadString(sec, QStringLiteral("Logodatei"), QString()));
    LoadLogo(*FLogoRueckseite, s.ReadString(sec, QStringLiteral("LogodateiRückseite"), QString()));
    FFontname = s.ReadString(sec, QStringLiteral("Fontname"), QString());
    FLinienAnzeigen = s.ReadBool(sec, QStringLiteral("LinienAnzeigen"), true);
    FTextZentrierenRueckseite = s.ReadBool(sec, QStringLiteral("TextZentrierenRückseite"), false);
    FQRCodeVorderseite = s.ReadBool(sec, QStringLiteral("QRCodeVorderseite"), false);
    FQRCodeRueckseite = s.ReadBool(sec, QStringLiteral("QRCodeRueckseite"), false);
    FModified = false;
}

void TDocument::SaveToRegistry(const QString &slot)
{
    THMRegIniFile &s = Settings();
    const QString sec = cardSection(slot);
    s.WriteString(sec, QStringLiteral("Adresse"), joinLines(FAdresse));
    s.WriteString(sec, QStringLiteral("TelefonFax"), joinLines(FTelefonFax));
    s.WriteString(sec, QStringLiteral("Titel"), FTitel);
    s.WriteString(sec, QStringLiteral("Firma"), FFirma);
    s.WriteString(sec, QStringLiteral("Beruf"), joinLines(FBeruf));
    s.WriteString(sec, QStringLiteral("VorNachname"), FName);
    s.WriteBool(sec, QStringLiteral("MitRueckseite"), FMitRueckseite);
    s.WriteString(sec, QStringLiteral("BackText1"), joinLines(FBackText1));
    s.WriteString(sec, QStringLiteral("BackText2"), joinLines(FBackText2));
    s.WriteInteger(sec, QStringLiteral("Kartentyp"), FKartentyp);
    s.WriteString(sec, QStringLiteral("KlappVisitenkartenTextInnen"), joinLines(FKlappTextInnen));
    s.WriteString(sec, QStringLiteral("KlappVisitenkartenTextAussen"), joinLines(FKlappTextAussen));
    s.WriteString(sec, QStringLiteral("Kartenlayout"), FKartenlayout.Name);
    s.WriteString(sec, QStringLiteral("Fontname"), FFontname);
    s.WriteString(sec, QStringLiteral("Logodatei"), FLogo->FileName());
    s.WriteString(sec, QStringLiteral("LogodateiRückseite"), FLogoRueckseite->FileName());
    s.WriteBool(sec, QStringLiteral("LinienAnzeigen"), FLinienAnzeigen);
    s.WriteBool(sec, QStringLiteral("TextZentrierenRückseite"), FTextZentrierenRueckseite);
    s.WriteBool(sec, QStringLiteral("QRCodeVorderseite"), FQRCodeVorderseite);
    s.WriteBool(sec, QStringLiteral("QRCodeRueckseite"), FQRCodeRueckseite);
    FModified = false;
}

void TDocument::LoadDefault()
{
    LoadFromRegistry(QStringLiteral("Default"));
    FModified = false;
}

void TDocument::SaveDefault()
{
    SaveToRegistry(QStringLiteral("Default"));
    FModified = false;
}

bool TDocument::IsRotated(const TKartenlayout &layout, const TBogenlayout &sheet)
{
    return ::IsRotated(layout, sheet);
}

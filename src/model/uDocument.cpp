#include "uDocument.h"

#include "base/ZettaroError.h"
#include "base/uMemIni.h"
#include "base/uTargetFile.h"
#include "base/uTextCodec.h"
#include "base/uUserInteraction.h"
#include "images/uDIBFilter.h"
#include "localisation/ulocalize.h"
#include "settings/uHMRegistry.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The sample card of a first start, in the language's "Adresse" section.
constexpr TDefaultText SampleCardTexts[] = {
    {"Titel", "Dr. med."},
    {"Name", "Heinz Mustermann"},
    {"Beruf", "Arzt für Allgemeinmedizin"},
    {"Adresse", "Alleestr. 95\r\n98765 Musterdorf"},
    {"TelefonFax", "Tel: 0199/12345678\r\nFax: 0199/12345679\r\n"
                   "E-Mail: heinz.mustermann@musterdorf.example"},
    {"BackText1", ""},
    {"BackText2", ""},
};
const TTextTable SampleCardTable{"Adresse", SampleCardTexts};

// What reading and writing a card tells the user.
constexpr TDefaultText DocumentTexts[] = {
    {"ID_NOLOGOFILE", "Die Logodatei %s konnte nicht gefunden werden."},
    {"ID_CANNOTOPENLOGOFILE", "Die Logodatei %s konnte nicht geöffnet werden"},
    {"ID_CARDFILETOOLARGE", "Die Datei %s ist zu groß für eine Kartendatei (höchstens %d KB)."},
    {"ID_LINEBREAKINVALUE",
     "Die Angabe \"%s\" enthält einen Zeilenumbruch, den eine Kartendatei nicht aufnehmen kann."},
};
const TTextTable DocumentTable{"Default", DocumentTexts};

const QString NoEntry = QStringLiteral("##NOENTRY##");
const QString SecDaten = QStringLiteral("Daten");
const QString SecQRCode = QStringLiteral("QRCode");
// Of the stored card: the card file it is linked to, and whether it holds changes not saved
// there.
const QString KeyCardFile = QStringLiteral("Kartendatei");
const QString KeyCardFileModified = QStringLiteral("KartendateiGeaendert");
// The keys of the stored card's sheet: those of a sheet description behind this prefix.
const QString StoredSheetPrefix = QStringLiteral("Kartenbogen");

// The characters at which the card file's reader ends a line (or, NUL, the whole text).
bool endsLine(QChar c)
{
    switch (c.unicode()) {
    case u'\0':
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

bool hasLineEnd(const QString &value)
{
    return std::any_of(value.begin(), value.end(), endsLine);
}

QStringList singleLines(const QStringList &lines)
{
    QStringList result;
    result.reserve(lines.size());
    for (const QString &line : lines)
        result.append(TDocument::SingleLine(line));
    return result;
}

// The card file under construction. A value that holds a line end would come back as another
// value, or not at all; the first such value is kept, and the file is not written.
class TCardWriter
{
public:
    void Put(const QString &section, const QString &key, const QString &value)
    {
        if (Refused.isEmpty() && hasLineEnd(value))
            Refused = value;
        Ini.WriteString(section, key, value);
    }
    // One key per line, numbered from 0 without gaps; an empty list writes nothing.
    void PutLines(const QString &keyFormat, const QStringList &lines)
    {
        PutLines(SecDaten, keyFormat, lines);
    }
    void PutLines(const QString &section, const QString &keyFormat, const QStringList &lines)
    {
        for (qsizetype i = 0; i < lines.size(); ++i)
            Put(section, keyFormat.arg(i), lines[i]);
    }
    void PutBool(const QString &section, const QString &key, bool value)
    {
        Ini.WriteBool(section, key, value);
    }

    TMyMemIniFile Ini;
    // The first value that a card file cannot hold; empty when every value fits.
    QString Refused;
};

bool sameInode(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the backup path is the card itself: the same path, the same entry under another
// spelling (a file system that ignores case), or the file a linked card resolves to. Such a
// card gets no backup; removing "the old backup" would remove the card.
bool backupIsTheCard(const QString &path, const QString &backup)
{
    struct stat old, entry, target;
    const QByteArray backupName = QFile::encodeName(backup), pathName = QFile::encodeName(path);
    if (::lstat(backupName.constData(), &old) != 0)
        return false;
    return (::lstat(pathName.constData(), &entry) == 0 && sameInode(entry, old)) ||
           (::stat(pathName.constData(), &target) == 0 && sameInode(target, old));
}

// The previous version becomes the backup in one step: a hard link to the file the path
// resolves to (where links are impossible, a copy of it) is made under a temporary name and
// renamed over the old backup, so that a backup exists at every moment. The user's card stays
// at its path until the new one replaces it.
void keepAsBackup(const QString &path, const QString &backup)
{
    TTargetFile::RemoveStaleTemporaries(backup);
    const QString temporary = TTargetFile::TemporaryName(backup);
    const QByteArray from = QFile::encodeName(path), to = QFile::encodeName(temporary);
    if (::linkat(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), AT_SYMLINK_FOLLOW) != 0 &&
        !QFile::copy(path, temporary))
        return;
    if (::rename(to.constData(), QFile::encodeName(backup).constData()) != 0)
        ::unlink(to.constData());
}

// The [Daten] values of a card file by case-folded key, the first occurrence of a key winning
// as in every read of the store. Built once, so reading the numbered lines takes time in
// proportion to the file, not to the square of it.
using TCardValues = QHash<QString, QString>;

TCardValues cardValues(const TMyMemIniFile &ini, const QString &section = SecDaten)
{
    QStringList lines;
    ini.ReadSectionValues(section, lines);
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

// A team's list in a card file: "[Personen]" with the count and the person shown, then one
// section "[PersonN]" (N from 1) per person with the keys the own data has in "[Daten]".
// "[Daten]" keeps the person shown, so a program that knows no list opens the card as that
// person's.
const QString SecPeople = QStringLiteral("Personen");
const QString KeyPeopleCount = QStringLiteral("Anzahl");
const QString KeyPeopleCurrent = QStringLiteral("Aktuell");

QString personSection(qsizetype index)
{
    return QStringLiteral("Person%1").arg(index + 1);
}

// The person's data under the keys of "[Daten]".
template <class TWriter> void writePerson(TWriter &card, const QString &section, const TPerson &p)
{
    card.Put(section, QStringLiteral("Name"), p.Name);
    card.Put(section, QStringLiteral("Titel"), p.Titel);
    card.Put(section, QStringLiteral("Firma"), p.Firma);
    card.PutLines(section, QStringLiteral("Beruf%1"), p.Beruf);
    card.PutLines(section, QStringLiteral("Adresse%1"), p.Adresse);
    card.PutLines(section, QStringLiteral("TelefonFaxEMail%1"), p.TelefonFax);
}

// A person stored under those keys; value(key) answers nullopt for a key that is not there.
using TPersonValue = std::function<std::optional<QString>(const QString &key)>;
TPerson readPerson(const TPersonValue &value)
{
    const auto lines = [&value](const QString &keyFormat) {
        QStringList read;
        for (int n = 0; n < TDocument::MaxCardLines; ++n) {
            const std::optional<QString> line = value(keyFormat.arg(n));
            if (!line)
                break;
            read.append(*line);
        }
        return read;
    };
    TPerson p;
    p.Name = value(QStringLiteral("Name")).value_or(QString());
    p.Titel = value(QStringLiteral("Titel")).value_or(QString());
    p.Firma = value(QStringLiteral("Firma")).value_or(QString());
    p.Beruf = lines(QStringLiteral("Beruf%1"));
    p.Adresse = lines(QStringLiteral("Adresse%1"));
    p.TelefonFax = lines(QStringLiteral("TelefonFaxEMail%1"));
    return p;
}

TPerson readPerson(const TCardValues &values)
{
    return readPerson([&values](const QString &key) -> std::optional<QString> {
        const auto it = values.constFind(key.toCaseFolded());
        if (it == values.constEnd())
            return std::nullopt;
        return *it;
    });
}

// The settings' side of writePerson.
struct TSettingsPersonWriter
{
    THMRegIniFile &Store;
    void Put(const QString &section, const QString &key, const QString &value)
    {
        Store.WriteString(section, key, value);
    }
    void PutLines(const QString &section, const QString &keyFormat, const QStringList &lines)
    {
        for (qsizetype i = 0; i < lines.size(); ++i)
            Put(section, keyFormat.arg(i), lines[i]);
    }
};

TPerson singleLinePerson(const TPerson &p)
{
    return {TDocument::SingleLine(p.Titel), TDocument::SingleLine(p.Name),
            TDocument::SingleLine(p.Firma), singleLines(p.Beruf),
            singleLines(p.Adresse), singleLines(p.TelefonFax)};
}

QString cardSection(const QString &slot)
{
    return QStringLiteral("Daten\\") + slot;
}

// Beside the absolute path of a logo, a card file keeps its path relative to the card where
// the logo lies in the card's folder or below, so that a folder of card and logo can move.
const QString KeyLogoRelative = QStringLiteral("LogodateiRelativ");
const QString KeyBackLogoRelative = QStringLiteral("LogodateiRückseiteRelativ");

QString relativeLogoPath(const QString &logo, const QString &cardPath)
{
    if (logo.isEmpty())
        return QString();
    const QString relative =
        QFileInfo(cardPath).absoluteDir().relativeFilePath(QFileInfo(logo).absoluteFilePath());
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) || relative == QStringLiteral("..") ||
        relative.startsWith(QStringLiteral("../")))
        return QString();
    return relative;
}

// Where the logo of a card is: at its stored path; where nothing is there any more, at the
// stored relative path from the card's folder, or under the same name beside the card (a card
// moved or copied with its logo). Else the stored path, to be reported as missing.
QString locateLogo(const QString &stored, const QString &relative, const QString &cardPath)
{
    if (stored.isEmpty() || cardPath.isEmpty() || QFileInfo::exists(stored))
        return stored;
    const QDir folder = QFileInfo(cardPath).absoluteDir();
    if (!relative.isEmpty() && QDir::isRelativePath(relative)) {
        const QString candidate = folder.filePath(relative);
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    // A path written on Windows separates with "\\".
    const qsizetype cut = std::max(stored.lastIndexOf(u'/'), stored.lastIndexOf(u'\\'));
    const QString name = stored.mid(cut + 1);
    if (!name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..")) {
        const QString candidate = folder.filePath(name);
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return stored;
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
    // The wizard sets every text at each keystroke: only what differs is a change to save.
    if (field == value)
        return;
    field = value;
    FModified = true;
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
    const DIBLib::TLogoBounds bounds = LogoBounds(FKartenlayouts);
    FLogo->SetBounds(bounds);
    FLogoRueckseite->SetBounds(bounds);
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
    RegisterTextTable(SampleCardTable);
    RegisterTextTable(DocumentTable);
    // The messages of the templates the document holds.
    RegisterTextTable(FigureTexts());
    RegisterTextTable(KartenlayoutTexts());
    // The messages of the sheet the card is printed on.
    RegisterTextTable(SheetTexts());
}

void TDocument::SetTitel(const QString &value)
{
    SetData(FTitel, SingleLine(value));
    StoreCurrentPerson();
}

void TDocument::SetName(const QString &value)
{
    SetData(FName, SingleLine(value));
    StoreCurrentPerson();
}

void TDocument::SetBeruf(const QStringList &lines)
{
    SetData(FBeruf, singleLines(lines));
    StoreCurrentPerson();
}

void TDocument::SetAdresse(const QStringList &lines)
{
    SetData(FAdresse, singleLines(lines));
    StoreCurrentPerson();
}

void TDocument::SetTelefonFax(const QStringList &lines)
{
    SetData(FTelefonFax, singleLines(lines));
    StoreCurrentPerson();
}

void TDocument::StoreCurrentPerson()
{
    if (FPeople.isEmpty())
        return;
    const TPerson data = CurrentData();
    if (FPeople[FCurrentPerson] == data)
        return;
    FPeople[FCurrentPerson] = data;
    FModified = true;
}

void TDocument::ShowPersonFields(const TPerson &person)
{
    SetData(FTitel, SingleLine(person.Titel));
    SetData(FName, SingleLine(person.Name));
    SetData(FFirma, SingleLine(person.Firma));
    SetData(FBeruf, singleLines(person.Beruf));
    SetData(FAdresse, singleLines(person.Adresse));
    SetData(FTelefonFax, singleLines(person.TelefonFax));
}

void TDocument::SetPeople(const TPeople &people)
{
    const TChangeBatch batch(*this);
    TPeople list;
    for (const TPerson &person : people.mid(0, MaxPeople))
        list.append(singleLinePerson(person));
    if (list == FPeople && (list.isEmpty() || FCurrentPerson == 0))
        return;
    const bool modified = FModified || list != FPeople;
    FPeople = std::move(list);
    FCurrentPerson = 0;
    if (!FPeople.isEmpty())
        ShowPersonFields(TPerson(FPeople.first()));
    FModified = modified;
    Announce();
}

void TDocument::SetCurrentPerson(int index)
{
    if (index < 0 || index >= FPeople.size() || index == FCurrentPerson)
        return;
    const TChangeBatch batch(*this);
    // Showing another person is no change of what the card holds.
    const bool modified = FModified;
    FCurrentPerson = index;
    ShowPersonFields(TPerson(FPeople[index]));
    FModified = modified;
    Announce();
}

TPerson TDocument::CurrentData() const
{
    return {FTitel, FName, FFirma, FBeruf, FAdresse, FTelefonFax};
}

void TDocument::ApplyPerson(const TPerson &person)
{
    const TChangeBatch batch(*this);
    ShowPersonFields(person);
    StoreCurrentPerson();
}

TDocument::TShowPerson::TShowPerson(const TDocument &document, const TPerson &person)
    : FDocument(document), FBefore(document.FShown), FPerson(person)
{
    FDocument.FShown = &FPerson;
}

TDocument::TShowPerson::~TShowPerson()
{
    FDocument.FShown = FBefore;
}

void TDocument::SetBackText1(const QStringList &lines)
{
    SetData(FBackText1, singleLines(lines));
}

void TDocument::SetBackText2(const QStringList &lines)
{
    SetData(FBackText2, singleLines(lines));
}

void TDocument::SetKlappTextInnen(const QStringList &lines)
{
    SetData(FKlappTextInnen, singleLines(lines));
}

void TDocument::SetKlappTextAussen(const QStringList &lines)
{
    SetData(FKlappTextAussen, singleLines(lines));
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

void TDocument::SetQRCodeOhne(const QStringList &keys)
{
    if (FQRCodeOhne == keys)
        return;
    FQRCodeOhne = keys;
    FModified = true;
    Announce();
}

void TDocument::SetQRCodeGross(bool value)
{
    if (FQRCodeGross == value)
        return;
    FQRCodeGross = value;
    FModified = true;
    Announce();
}

void TDocument::SetQRCodeGrossVorderseite(bool value)
{
    if (FQRCodeGrossVorderseite == value)
        return;
    FQRCodeGrossVorderseite = value;
    FModified = true;
    Announce();
}

void TDocument::SetQRCodeMeCard(bool value)
{
    if (FQRCodeMeCard == value)
        return;
    FQRCodeMeCard = value;
    FModified = true;
    Announce();
}

void TDocument::SetKartentyp(quint8 kind)
{
    // The sheet follows the kind also when the kind was read without it (from a card file).
    const TBogenlayout sheet = FBogenlayout;
    const quint8 before = FKartentyp;
    FKartentyp = kind;
    if (FBogenlayout.Folded != (kind == 1)) {
        if (kind == 1)
            FBogenlayout.SetFolded();
        else
            FBogenlayout.SetStandard();
    }
    if (before != kind || !(sheet == FBogenlayout))
        Announce();
}

void TDocument::SetBogenlayout(const TBogenlayout &sheet)
{
    const quint8 kind = sheet.Folded ? 1 : 0;
    if (sheet == FBogenlayout && kind == FKartentyp)
        return;
    FBogenlayout = sheet;
    FKartentyp = kind;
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
        ShowError(error);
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
        // Through the getters: the print job shows each person of a team in turn.
        {u"Titel", &Titel(), nullptr},
        {u"Name", &Name(), nullptr},
        {u"Beruf", nullptr, &Beruf()},
        {u"Adresse", nullptr, &Adresse()},
        {u"TelefonFax", nullptr, &TelefonFax()},
        {u"Firma", &Firma(), nullptr},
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
    FPeople.clear();
    FCurrentPerson = 0;
    for (QStringList *list : {&FBeruf, &FAdresse, &FTelefonFax, &FBackText1, &FBackText2,
                              &FKlappTextInnen, &FKlappTextAussen})
        list->clear();
    FLogo->Clear();
    FLogoRueckseite->Clear();
    // A code of an empty contact is of no use on a new card.
    FQRCodeVorderseite = false;
    FQRCodeRueckseite = false;
    FQRCodeGross = false;
    FQRCodeGrossVorderseite = false;
    FQRCodeMeCard = false;
    FQRCodeOhne.clear();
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
    // A drawing fades the same way, as a whole: 15 % of it over the white card. One with
    // gradients or patterns cannot be faded as vectors in a PDF; its faded raster copy (with
    // its transparency) is drawn instead, which a 15 % watermark shows as well.
    if (watermark.VectorFadesExactly())
        watermark.SetVectorOpacity(0.15f);
    else if (watermark.IsVector())
        watermark.DropVector();
}

DIBLib::TLogoBounds TDocument::LogoBounds(const TKartenlayoutList &layouts)
{
    // The logo boxes of every layout at the finest resolution a card is printed at. Watermark
    // boxes (up to the whole card) draw the faded copy of the same picture: faded to 15 %,
    // they need no print resolution of their own, and bounding by them would keep five times
    // the pixels.
    constexpr double PixelsPerMM = 1200.0 / 25.4;
    std::vector<QSize> boxes;
    const auto add = [&boxes](const TFigureList &list) {
        for (int i = 0; i < list.Count(); ++i) {
            const auto *picture = dynamic_cast<const TPictureFigure *>(list.Items(i));
            if (!picture || picture->Watermark)
                continue;
            const QSize box(int(std::ceil((picture->Right - picture->Left) * PixelsPerMM)),
                            int(std::ceil((picture->Bottom - picture->Top) * PixelsPerMM)));
            if (std::find(boxes.begin(), boxes.end(), box) == boxes.end())
                boxes.push_back(box);
        }
    };
    for (int i = 0; i < layouts.Count(); ++i) {
        const TKartenlayout &layout = *layouts.Items(i);
        for (const TFigureList *list : {&layout.Elements, &layout.BackElements,
                                        &layout.KlappElements, &layout.BackKlappElements})
            add(*list);
    }
    return DIBLib::TLogoBounds(std::move(boxes));
}

QString TDocument::SingleLine(const QString &text)
{
    if (!hasLineEnd(text))
        return text;
    QString line;
    line.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!endsLine(text[i])) {
            line.append(text[i]);
            continue;
        }
        line.append(u' ');
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
    }
    return line;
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

    TCardWriter card;
    card.Put(SecDaten, QStringLiteral("Name"), FName);
    card.Put(SecDaten, QStringLiteral("Titel"), FTitel);
    card.Put(SecDaten, QStringLiteral("Firma"), FFirma);
    card.PutLines(QStringLiteral("Beruf%1"), FBeruf);
    card.PutLines(QStringLiteral("Adresse%1"), FAdresse);
    card.PutLines(QStringLiteral("TelefonFaxEMail%1"), FTelefonFax);
    card.PutBool(SecDaten, QStringLiteral("MitRueckseite"), FMitRueckseite);
    card.Ini.WriteInteger(SecDaten, QStringLiteral("Kartentyp"), FKartentyp);
    card.PutLines(QStringLiteral("BackText1_%1"), FBackText1);
    card.PutLines(QStringLiteral("BackText2_%1"), FBackText2);
    card.PutLines(QStringLiteral("KlappVisitenkartenTextInnen%1"), FKlappTextInnen);
    card.PutLines(QStringLiteral("KlappVisitenkartenTextAussen%1"), FKlappTextAussen);
    card.Put(QStringLiteral("Layout"), QStringLiteral("Name"), FKartenlayout.Name);
    if (!FFontname.isEmpty())
        card.Put(QStringLiteral("Font"), QStringLiteral("Name"), FFontname);
    card.PutBool(QStringLiteral("Linien"), QStringLiteral("Anzeigen"), FLinienAnzeigen);
    card.PutBool(QStringLiteral("Rückseite"), QStringLiteral("TextZentrierenRückseite"),
                 FTextZentrierenRueckseite);
    if (!FLogo->FileName().isEmpty())
        card.Put(SecDaten, QStringLiteral("Logodatei"), FLogo->FileName());
    if (!FLogoRueckseite->FileName().isEmpty())
        card.Put(SecDaten, QStringLiteral("LogodateiRückseite"), FLogoRueckseite->FileName());
    if (const QString relative = relativeLogoPath(FLogo->FileName(), path); !relative.isEmpty())
        card.Put(SecDaten, KeyLogoRelative, relative);
    if (const QString relative = relativeLogoPath(FLogoRueckseite->FileName(), path);
        !relative.isEmpty())
        card.Put(SecDaten, KeyBackLogoRelative, relative);
    card.PutBool(SecQRCode, QStringLiteral("Vorderseite"), FQRCodeVorderseite);
    card.PutBool(SecQRCode, QStringLiteral("Rueckseite"), FQRCodeRueckseite);
    card.Put(SecQRCode, QStringLiteral("Ohne"), FQRCodeOhne.join(u','));
    card.PutBool(SecQRCode, QStringLiteral("Gross"), FQRCodeGross);
    card.PutBool(SecQRCode, QStringLiteral("GrossVorderseite"), FQRCodeGrossVorderseite);
    card.PutBool(SecQRCode, QStringLiteral("MECARD"), FQRCodeMeCard);
    if (!FPeople.isEmpty()) {
        card.Ini.WriteInteger(SecPeople, KeyPeopleCount, int(FPeople.size()));
        card.Ini.WriteInteger(SecPeople, KeyPeopleCurrent, FCurrentPerson);
        for (qsizetype i = 0; i < FPeople.size(); ++i)
            writePerson(card, personSection(i), FPeople[i]);
    }
    // Only stock other than the default gets a section, so cards on the default stay as they
    // were written before; readers that do not know the section pass it by.
    if (!IsDefaultSheet(FBogenlayout))
        WriteSheet(FBogenlayout, card.Ini, SheetSection);
    // A file that would read back as another card is not written (a logo path with a line
    // feed, which no text field holds).
    if (!card.Refused.isEmpty()) {
        FLastWriteError = DocumentTable.Format("ID_LINEBREAKINVALUE", {TFormatArg(card.Refused)});
        return false;
    }

    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        card.Ini.SaveToStream(buffer);
    }
    // A card that would be refused when read again (a team list of very long entries) is not
    // written.
    if (bytes.size() > MaxCardFileBytes) {
        FLastWriteError = DocumentTable.Format(
            "ID_CARDFILETOOLARGE",
            {TFormatArg(path), TFormatArg(qlonglong(MaxCardFileBytes / 1024))});
        return false;
    }

    // The new card is complete on disk before the old one is touched. A card reached through a
    // symbolic link is written where the link points; the link stays.
    TTargetFile file(path);
    if (!file.Open()) {
        FLastWriteError = file.ErrorString();
        return false;
    }
    if (file.Device().write(bytes) != bytes.size()) {
        FLastWriteError = file.WriteFailure();
        file.Cancel();
        return false;
    }
    const QString backup = BackupPath(path);
    if (QFileInfo::exists(path) && !backupIsTheCard(path, backup))
        keepAsBackup(path, backup);
    if (!file.Commit()) {
        FLastWriteError = file.ErrorString();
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
    // A folder is no logo file: it is reported as not found, like a path that names nothing.
    const QFileInfo info(path);
    if (!path.isEmpty() && info.exists() && !info.isDir()) {
        try {
            logo.LoadFromFile(path);
        } catch (const EZettaroError &) {
            ShowError(logo.FailureText(
                DocumentTable.Format("ID_CANNOTOPENLOGOFILE", {TFormatArg(path)})));
            logo.Clear();
        }
        return;
    }
    logo.Clear();
    if (!path.isEmpty())
        ShowError(DocumentTable.Format("ID_NOLOGOFILE", {TFormatArg(path)}));
}

bool TDocument::ReadFromFile(const QString &path)
{
    const QFileInfo info(path);
    if (info.isFile() && info.size() > MaxCardFileBytes) {
        ShowError(DocumentTable.Format(
            "ID_CARDFILETOOLARGE",
            {TFormatArg(path), TFormatArg(qlonglong(MaxCardFileBytes / 1024))}));
        return false;
    }
    // Hand-edited cards may have blanks around "=" and in section headers.
    TMyMemIniFile ini(QString(), TIniSyntax::Trimmed);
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
    // The stock the card was made for; without it (or with one that does not fit the card's
    // kind or cannot be printed on) the default of the kind.
    const std::optional<TBogenlayout> sheet = ReadSheet(ini, SheetSection);
    if (sheet && sheet->Folded == (FKartentyp == 1))
        FBogenlayout = *sheet;
    else
        FBogenlayout = DefaultSheet(FKartentyp == 1);
    FQRCodeOhne = ini.ReadString(SecQRCode, QStringLiteral("Ohne"), QString())
                      .split(u',', Qt::SkipEmptyParts);
    FQRCodeGross = ini.ReadBool(SecQRCode, QStringLiteral("Gross"), false);
    FQRCodeGrossVorderseite = ini.ReadBool(SecQRCode, QStringLiteral("GrossVorderseite"), false);
    FQRCodeMeCard = ini.ReadBool(SecQRCode, QStringLiteral("MECARD"), false);
    // A team's list; a card without one is one person's, as before.
    FPeople.clear();
    FCurrentPerson = 0;
    const int count = std::clamp(ini.ReadInteger(SecPeople, KeyPeopleCount, 0), 0, MaxPeople);
    for (int i = 0; i < count; ++i) {
        if (!ini.SectionExists(personSection(i)))
            break;
        FPeople.append(singleLinePerson(readPerson(cardValues(ini, personSection(i)))));
    }
    if (!FPeople.isEmpty()) {
        FCurrentPerson = std::clamp(ini.ReadInteger(SecPeople, KeyPeopleCurrent, 0), 0,
                                    int(FPeople.size()) - 1);
        // The shown person as "[Daten]" has it: a program without lists edits only that.
        FPeople[FCurrentPerson] = CurrentData();
    }
    LoadLogo(*FLogo, locateLogo(ini.ReadString(SecDaten, QStringLiteral("Logodatei"), QString()),
                                ini.ReadString(SecDaten, KeyLogoRelative, QString()), path));
    LoadLogo(*FLogoRueckseite,
             locateLogo(ini.ReadString(SecDaten, QStringLiteral("LogodateiRückseite"), QString()),
                        ini.ReadString(SecDaten, KeyBackLogoRelative, QString()), path));
    FModified = false;
    return true;
}

void TDocument::LoadSampleData()
{
    const TTextTable &text = SampleCardTable;
    FTitel = text.Text("Titel");
    FName = text.Text("Name");
    FBeruf = splitLines(text.Text("Beruf"));
    FAdresse = splitLines(text.Text("Adresse"));
    FTelefonFax = splitLines(text.Text("TelefonFax"));
    FBackText1 = splitLines(text.Text("BackText1"));
    FBackText2 = splitLines(text.Text("BackText2"));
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
        FFileName.clear();
        FModified = false;
        return;
    }
    // Stored by an earlier run, possibly by hand: kept to single lines as the setters keep them.
    const auto text = [&s, &sec](const char16_t *value) {
        return SingleLine(s.ReadString(sec, QString::fromUtf16(value), QString()));
    };
    const auto lines = [&s, &sec](const char16_t *value) {
        return singleLines(splitLines(s.ReadString(sec, QString::fromUtf16(value), QString())));
    };
    FAdresse = lines(u"Adresse");
    FTelefonFax = lines(u"TelefonFax");
    FTitel = text(u"Titel");
    FFirma = text(u"Firma");
    FBeruf = lines(u"Beruf");
    FName = SingleLine(name);
    FMitRueckseite = s.ReadBool(sec, QStringLiteral("MitRueckseite"), false);
    FBackText1 = lines(u"BackText1");
    FBackText2 = lines(u"BackText2");
    FKartentyp = static_cast<quint8>(s.ReadInteger(sec, QStringLiteral("Kartentyp"), FKartentyp));
    FKlappTextInnen = lines(u"KlappVisitenkartenTextInnen");
    FKlappTextAussen = lines(u"KlappVisitenkartenTextAussen");
    SelectLayoutByName(s.ReadString(sec, QStringLiteral("Kartenlayout"), QString()));
    // The card file it is linked to may have moved with its logo since the last run.
    const QString cardFile = s.ReadString(sec, KeyCardFile, QString());
    LoadLogo(*FLogo, locateLogo(s.ReadString(sec, QStringLiteral("Logodatei"), QString()),
                                QString(), cardFile));
    LoadLogo(*FLogoRueckseite,
             locateLogo(s.ReadString(sec, QStringLiteral("LogodateiRückseite"), QString()),
                        QString(), cardFile));
    FFontname = s.ReadString(sec, QStringLiteral("Fontname"), QString());
    FLinienAnzeigen = s.ReadBool(sec, QStringLiteral("LinienAnzeigen"), true);
    FTextZentrierenRueckseite = s.ReadBool(sec, QStringLiteral("TextZentrierenRückseite"), false);
    FQRCodeVorderseite = s.ReadBool(sec, QStringLiteral("QRCodeVorderseite"), false);
    FQRCodeRueckseite = s.ReadBool(sec, QStringLiteral("QRCodeRueckseite"), false);
    FQRCodeOhne = s.ReadString(sec, QStringLiteral("QRCodeOhne"), QString())
                      .split(u',', Qt::SkipEmptyParts);
    FQRCodeGross = s.ReadBool(sec, QStringLiteral("QRCodeGross"), false);
    FQRCodeGrossVorderseite = s.ReadBool(sec, QStringLiteral("QRCodeGrossVorderseite"), false);
    FQRCodeMeCard = s.ReadBool(sec, QStringLiteral("QRCodeMECARD"), false);
    // The team of the last run, as a card file keeps it.
    FPeople.clear();
    FCurrentPerson = 0;
    const QString peopleSection = sec + u'\\' + SecPeople;
    const int count =
        std::clamp(s.ReadInteger(peopleSection, KeyPeopleCount, 0), 0, MaxPeople);
    for (int i = 0; i < count; ++i) {
        const QString section = peopleSection + u'\\' + personSection(i);
        if (!s.ValueExists(section, QStringLiteral("Name")))
            break;
        FPeople.append(singleLinePerson(
            readPerson([&s, &section](const QString &key) -> std::optional<QString> {
                if (!s.ValueExists(section, key))
                    return std::nullopt;
                return s.ReadString(section, key, QString());
            })));
    }
    if (!FPeople.isEmpty()) {
        FCurrentPerson = std::clamp(s.ReadInteger(peopleSection, KeyPeopleCurrent, 0), 0,
                                    int(FPeople.size()) - 1);
        FPeople[FCurrentPerson] = CurrentData();
    }
    // The card stays linked to the file it came from, with the changes not saved there.
    FFileName = cardFile;
    FModified = !FFileName.isEmpty() && s.ReadBool(sec, KeyCardFileModified, false);
    // The stock the card was last printed on, as the card file keeps it; else the default.
    const std::optional<TBogenlayout> sheet =
        ReadSheet([&s, &sec](const QString &key) -> std::optional<QString> {
            const QString name = StoredSheetPrefix + key;
            if (!s.ValueExists(sec, name))
                return std::nullopt;
            return s.ReadString(sec, name, QString());
        });
    if (sheet && sheet->Folded == (FKartentyp == 1))
        FBogenlayout = *sheet;
    else
        FBogenlayout = DefaultSheet(FKartentyp == 1);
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
    s.WriteString(sec, QStringLiteral("QRCodeOhne"), FQRCodeOhne.join(u','));
    s.WriteBool(sec, QStringLiteral("QRCodeGross"), FQRCodeGross);
    s.WriteBool(sec, QStringLiteral("QRCodeGrossVorderseite"), FQRCodeGrossVorderseite);
    s.WriteBool(sec, QStringLiteral("QRCodeMECARD"), FQRCodeMeCard);
    // The team replaces the one stored before (or its absence does).
    const QString peopleSection = sec + u'\\' + SecPeople;
    s.Store().remove(QString(peopleSection).replace(u'\\', u'/'));
    if (!FPeople.isEmpty()) {
        s.BeginWrites();
        s.WriteInteger(peopleSection, KeyPeopleCount, int(FPeople.size()));
        s.WriteInteger(peopleSection, KeyPeopleCurrent, FCurrentPerson);
        TSettingsPersonWriter writer{s};
        for (qsizetype i = 0; i < FPeople.size(); ++i)
            writePerson(writer, peopleSection + u'\\' + personSection(i), FPeople[i]);
        if (const QString refused = s.EndWrites(); !refused.isEmpty())
            ShowError(refused);
    }
    s.WriteString(sec, KeyCardFile, FFileName);
    s.WriteBool(sec, KeyCardFileModified, FModified && !FFileName.isEmpty());
    // Chosen stock only: a card on the default sheet is stored as before.
    WriteSheet(FBogenlayout, [&](const QString &key, const QString &value) {
        if (IsDefaultSheet(FBogenlayout))
            s.DeleteValue(sec, StoredSheetPrefix + key);
        else
            s.WriteString(sec, StoredSheetPrefix + key, value);
    });
    FModified = false;
}

void TDocument::LoadDefault()
{
    // Not modified, unless the card is linked to a file that lacks the stored changes.
    LoadFromRegistry(QStringLiteral("Default"));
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

/*
 * Keeps the program's texts in two INI-style stores: German defaults registered by the units and
 * tables, and the texts of a loaded language that take precedence over them. GetText looks in the
 * language store, then the defaults, and turns escaped line breaks back into real ones.
 * SwitchLanguage loads a "LANG" resource, sets the legacy code page, refreshes the standard texts
 * and a shortcut translator, and then asks the window layer to retranslate. One localiser per run
 * sits in a function-local slot and is made on first use by Localizer(). Tables passed to
 * RegisterTextTable are remembered, so every later localiser registers them as well.
 */
#include "ulocalize.h"

#include "base/uTargetFile.h"
#include "base/uTextCodec.h"

#include "base/ZettaroError.h"
#include "base/uResources.h"
#include "base/uUnitTexts.h"
#include "base/uUserInteraction.h"
#include "settings/uHMRegistry.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTranslator>

#include <algorithm>
#include <utility>
#include <vector>

// Row order fixes the language index: index i is read from resource 100 + i, and row 0 (German) is
// the fallback when the user's locale matches no row.
const std::array<TLangData, LanguageCount> Languages = {{
    {"deu", 7, "de"},
    {"eng", 9, "en"},
    {"fra", 12, "fr"},
    {"ita", 16, "it"},
    {"spa", 10, "es"},
    {"por", 22, "pt"},
    {"ned", 19, "nl"},
    {"ung", 14, "hu"},
    {"cze", 5, "cs"},
    {"slk", 27, "sk"},
}};

namespace {

const QString DefaultSection = QStringLiteral("Default");
const QString LocalizerSection = QStringLiteral("Localizer");
// GetText answers with this phrase when neither store holds the key, so a text that was never
// registered shows visibly instead of as an empty string.
const QString NoDefaultText = QStringLiteral("kein Defaultwert definiert");
// Shown only in write mode, where no language is ever loaded and so nothing can translate it.
const QString WriteModeRefusal =
    QStringLiteral("Sprachumschaltung nicht möglich, da Resourcenschreibmodus aktiviert ist");
// Compared case-insensitively, and only with the first parameter after the program path.
const QString WriteModeSwitch = QStringLiteral("/RESWRITE");
constexpr int FirstLanguageResource = 100;
// Returned by ReadInteger when no language was ever stored; it lies outside 0..LanguageCount-1, so
// it cannot be confused with a stored index.
constexpr int NoStoredLanguage = -99;

// The German defaults of the key names in shortcut texts, and the names Qt asks for.
struct TKeyNameText
{
    const char *Key;
    const char *German;
    // Every name here gets the same text: "Return" and "Enter" both show the XSmkcEnter text.
    std::initializer_list<const char *> QtNames;
};

const TKeyNameText KeyNameTexts[] = {
    {"XSmkcBkSp", "Rück", {"Backspace"}},   {"XSmkcTab", "Tab", {"Tab"}},
    {"XSmkcEsc", "Esc", {"Esc"}},           {"XSmkcEnter", "Enter", {"Return", "Enter"}},
    {"XSmkcSpace", "Leertaste", {"Space"}}, {"XSmkcPgUp", "BildAuf", {"PgUp"}},
    {"XSmkcPgDn", "BildAb", {"PgDown"}},    {"XSmkcEnd", "Ende", {"End"}},
    {"XSmkcHome", "Pos1", {"Home"}},        {"XSmkcLeft", "Links", {"Left"}},
    {"XSmkcUp", "Nach oben", {"Up"}},       {"XSmkcRight", "Rechts", {"Right"}},
    {"XSmkcDown", "Nach unten", {"Down"}},  {"XSmkcIns", "Einfg", {"Ins"}},
    {"XSmkcDel", "Entf", {"Del"}},          {"XSmkcShift", "Umsch+", {"Shift"}},
    {"XSmkcCtrl", "Strg+", {"Ctrl"}},       {"XSmkcAlt", "Alt+", {"Alt"}},
};

// Answers Qt's own names of keys in shortcut texts ("Ctrl+Del") from the localiser's texts.
class TShortcutTranslator : public QTranslator
{
public:
    // Filled by applyStandardTexts and keyed by Qt's key names, for example "Del" -> "Entf".
    QHash<QString, QString> Texts; // Qt's name -> our text

    QString translate(const char *context, const char *sourceText, const char * = nullptr,
                      int = -1) const override
    {
        // An empty result tells Qt this translator has no entry, so texts of other contexts keep
        // their usual translation or source text.
        if (!context || !sourceText || qstrcmp(context, "QShortcut") != 0)
            return {};
        return Texts.value(QString::fromLatin1(sourceText));
    }

    bool isEmpty() const override { return Texts.isEmpty(); }
};

// Every unit table made known so far, in that order; a new localiser registers them all.
std::vector<const TTextTable *> &knownTables()
{
    // Holds pointers only; each table must outlive every localiser that reads it.
    static std::vector<const TTextTable *> tables;
    return tables;
}

// Swaps the last extension of the file name for extension. A dot at position 0 is not taken as an
// extension, so ".rc" becomes ".rc.txt". A bare name keeps no "./" prefix: "prog.exe" gives
// "prog.txt", and "/opt/x/prog" gives "/opt/x/prog.txt".
QString changeExtension(const QString &path, const QString &extension)
{
    const QFileInfo info(path);
    QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot > 0)
        name.truncate(dot);
    const QString dir = info.path();
    return (dir.isEmpty() || dir == u"." ? QString() : dir + u'/') + name + extension;
}

} // namespace

// Case-insensitive linear search that returns the first matching row: "HU" gives 7.
int LanguageIndexOfIsoCode(const QString &isoCode)
{
    for (int i = 0; i < LanguageCount; ++i)
        if (isoCode.compare(QLatin1String(Languages[i].IsoCode), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Both functions address the same "LANG" resources by id. Read returns nothing only when the file
// cannot be opened; an empty resource yields an empty array.
TLanguageSource TLanguageSource::BuiltIn()
{
    TLanguageSource source;
    source.Exists = [](int id) { return Resources::ResourceExists(QStringLiteral("LANG"), id); };
    source.Read = [](int id) -> std::optional<QByteArray> {
        QFile file(Resources::ResourcePath(QStringLiteral("LANG"), id));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    };
    return source;
}

// FProgramPath is what TextFilePath derives its default from. The own defaults are registered
// first and the known tables after them, so a table that repeats a key overwrites the earlier
// default. At this point FLanguageIndex is 0, so the code page starts as Windows-1252.
TLocalizer::TLocalizer(const QStringList &arguments) : FSource(TLanguageSource::BuiltIn())
{
    FWriteMode =
        arguments.size() > 1 && arguments[1].compare(WriteModeSwitch, Qt::CaseInsensitive) == 0;
    if (QCoreApplication::instance())
        FProgramPath = QCoreApplication::applicationFilePath();
    else if (!arguments.isEmpty())
        FProgramPath = QFileInfo(arguments.front()).absoluteFilePath();
    registerOwnDefaults();
    for (const TTextTable *table : knownTables())
        RegisterTexts(*table);
    applyLegacyCodePage();
}

// Text files that are not UTF-8 come from Windows machines of the user's language: Czech,
// Slovak and Hungarian ones write Windows-1250, the others Windows-1252.
void TLocalizer::applyLegacyCodePage() const
{
    // An index outside the table gives 0, which matches none of the three ids and so selects
    // Windows-1252.
    const quint16 primary = FLanguageIndex >= 0 && FLanguageIndex < LanguageCount
                                ? Languages[FLanguageIndex].PrimaryLanguage
                                : 0;
    // These are the PrimaryLanguage values of the "ung", "cze" and "slk" rows of Languages.
    constexpr quint16 Hungarian = 14, Czech = 5, Slovak = 27;
    const bool centralEuropean = primary == Hungarian || primary == Czech || primary == Slovak;
    TextCodec::SetLegacyCodePage(centralEuropean ? TextCodec::TLegacyCodePage::Windows1250
                                                 : TextCodec::TLegacyCodePage::Windows1252);
}

TLocalizer::~TLocalizer()
{
    if (FWriteMode && !FTextFileWritten) {
        // Nothing may leave a destructor; FinalizeLocalizer is the path that reports.
        try {
            WriteTextFile();
        } catch (const std::exception &e) {
            qWarning("%s", e.what());
        }
    }
    // The translator is taken out of the application before the unique_ptr deletes it, so Qt keeps
    // no pointer to a destroyed object.
    if (FShortcutTranslator && QCoreApplication::instance())
        QCoreApplication::removeTranslator(FShortcutTranslator.get());
}

void TLocalizer::registerOwnDefaults()
{
    for (const TKeyNameText &t : KeyNameTexts)
        RegisterText(DefaultSection, QLatin1String(t.Key), QString::fromUtf8(t.German));
    RegisterText(LocalizerSection, QStringLiteral("NoLanguageFile"),
                 QStringLiteral("Die Sprache wird nicht unterstützt"));
    // The messages of the stores this localiser is built on.
    RegisterTexts({"Default", TMyMemIniFile::Texts()});
    RegisterTexts({"Default", THMRegIniFile::Texts()});
    RegisterTexts({"Default", TTargetFile::Texts()});
}

const QStringList &TLocalizer::TranslatedProperties()
{
    static const QStringList names{QStringLiteral("Caption"), QStringLiteral("Hint"),
                                   QStringLiteral("Text"), QStringLiteral("Title")};
    return names;
}

const QStringList &TLocalizer::StandardTextKeys()
{
    // Built once: the 18 key names of KeyNameTexts followed by 15 IDS_ keys, which makes the 33
    // the header speaks of.
    static const QStringList keys = [] {
        QStringList k;
        for (const TKeyNameText &t : KeyNameTexts)
            k << QLatin1String(t.Key);
        k << QStringLiteral("IDS_mtWarning") << QStringLiteral("IDS_mtError")
          << QStringLiteral("IDS_mtInformation") << QStringLiteral("IDS_mtConfimation")
          << QStringLiteral("IDS_mbYes") << QStringLiteral("IDS_mbNo") << QStringLiteral("IDS_mbOK")
          << QStringLiteral("IDS_mbCancel") << QStringLiteral("IDS_mbHelp")
          << QStringLiteral("IDS_mbAbort") << QStringLiteral("IDS_mbRetry")
          << QStringLiteral("IDS_mbIgnore") << QStringLiteral("IDS_mbAll")
          << QStringLiteral("IDS_mbNoToAll") << QStringLiteral("IDS_mbYesToAll");
        return k;
    }();
    return keys;
}

QString TLocalizer::LanguageCode() const
{
    // Out of range gives an empty code; otherwise the three letters, e.g. "fra" for index 2.
    if (FLanguageIndex < 0 || FLanguageIndex >= LanguageCount)
        return QString();
    return QLatin1String(Languages[FLanguageIndex].Code);
}

// The stores hold one value per line, so CR and LF become literal "#13" and "#10": "A\r\nB" is
// stored as "A#13#10B". UnescapeText reverses this, so any "#10" or "#13" in a stored text reads
// back as a line break.
QString TLocalizer::EscapeText(const QString &text)
{
    QString s = text;
    s.replace(u'\r', QStringLiteral("#13"));
    s.replace(u'\n', QStringLiteral("#10"));
    return s;
}

QString TLocalizer::UnescapeText(const QString &text)
{
    QString s = text;
    s.replace(QStringLiteral("#10"), QStringLiteral("\n"));
    s.replace(QStringLiteral("#13"), QStringLiteral("\r"));
    return s;
}

void TLocalizer::RegisterText(const QString &section, const QString &key, const QString &def)
{
    // A second registration of the same section and key replaces the earlier default.
    FDefaultStore.WriteString(section, key, EscapeText(def));
}

void TLocalizer::RegisterTexts(const TTextTable &table)
{
    const QString section = QString::fromUtf8(table.Section);
    for (const TDefaultText &text : table.Texts)
        RegisterText(section, QString::fromUtf8(text.Key), QString::fromUtf8(text.German));
}

QString TLocalizer::GetText(const QString &section, const QString &key) const
{
    QString value;
    // ValueExists decides, so a key the language file holds with an empty value yields an empty
    // text and not the German default.
    if (FLanguageStore.ValueExists(section, key))
        value = FLanguageStore.ReadString(section, key, QString());
    else if (FDefaultStore.ValueExists(section, key))
        value = FDefaultStore.ReadString(section, key, QString());
    else
        value = NoDefaultText;
    return UnescapeText(value);
}

bool TLocalizer::IsLanguageAvailable(int index) const
{
    // False as well when no Exists function is set.
    return index >= 0 && index < LanguageCount && FSource.Exists &&
           FSource.Exists(FirstLanguageResource + index);
}

// Does not clear the store before loading; SwitchLanguage does that. A parse that throws clears
// the store, so no half-loaded texts mix with the defaults. FLanguageIndex is left unchanged.
bool TLocalizer::LoadLanguage(int index)
{
    if (index < 0 || index >= LanguageCount || !FSource.Read)
        return false;
    try {
        const std::optional<QByteArray> bytes = FSource.Read(FirstLanguageResource + index);
        if (!bytes)
            return false;
        FLanguageStore.LoadFromBytes(*bytes);
        return true;
    } catch (const std::exception &) {
        FLanguageStore.Clear();
        return false;
    }
}

void TLocalizer::SwitchLanguage(int index)
{
    // The refusal is a fixed German string, since in write mode no language is ever loaded.
    if (FWriteMode) {
        UserInteraction().ShowMessage(WriteModeRefusal, TMsgDlgType::mtCustom, TMsgButton::Ok,
                                      nullptr);
        return;
    }
    // An unavailable or out-of-range index is ignored silently; only a failed read of an existing
    // resource throws.
    if (!IsLanguageAvailable(index))
        return;
    // Index and code page change, and the store is emptied, before loading. If loading fails,
    // GetText for the error message falls back to the defaults, and LanguageCode names the
    // language that failed.
    FLanguageIndex = index;
    applyLegacyCodePage();
    FLanguageStore.Clear();
    if (!LoadLanguage(index))
        throw EZettaroError(GetText(LocalizerSection, QStringLiteral("NoLanguageFile")) +
                            QStringLiteral(": ") + LanguageCode());
    // Toolkit texts come before applyStandardTexts so that the standard texts win, and windows are
    // retranslated last so that they see both.
    if (FUi.LoadToolkitTexts)
        FUi.LoadToolkitTexts(index);
    applyStandardTexts();
    if (FUi.TranslateAllForms)
        FUi.TranslateAllForms();
}

void TLocalizer::SelectStartLanguage()
{
    // A stored index goes straight to SwitchLanguage, which ignores it when it is unavailable.
    int index = Settings().ReadInteger(QString(), QStringLiteral("Sprache"), NoStoredLanguage);
    if (index == NoStoredLanguage) {
        // Without a stored choice the locale decides, e.g. Hungarian gives "hu", index 7, resource
        // 107. An unmatched locale gives German, and when that resource is missing the start keeps
        // the registered defaults without switching.
        const QLocale locale = FUserLocale ? FUserLocale() : QLocale::system();
        index = LanguageIndexOfIsoCode(QLocale::languageToCode(locale.language()));
        if (index < 0)
            index = 0;
        if (!IsLanguageAvailable(index))
            return;
    }
    try {
        SwitchLanguage(index);
    } catch (const std::exception &) {
        // The start goes on in the design-time texts.
    }
}

void TLocalizer::TranslateForm(QObject *form)
{
    if (form && FUi.TranslateForm)
        FUi.TranslateForm(form);
}

std::optional<QString> TLocalizer::StandardText(const QString &key) const
{
    // Stays empty, and so answers nothing, until applyStandardTexts has run after the first
    // successful load.
    const auto it = FStandardTexts.constFind(key);
    if (it == FStandardTexts.constEnd())
        return std::nullopt;
    return *it;
}

void TLocalizer::applyStandardTexts()
{
    for (const QString &key : StandardTextKeys())
        FStandardTexts.insert(key, GetText(DefaultSection, key));

    // Made once and reused, so the object Qt holds stays the same across switches.
    if (!FShortcutTranslator)
        FShortcutTranslator = std::make_unique<TShortcutTranslator>();
    auto *translator = static_cast<TShortcutTranslator *>(FShortcutTranslator.get());
    translator->Texts.clear();
    for (const TKeyNameText &t : KeyNameTexts) {
        QString text = FStandardTexts.value(QLatin1String(t.Key));
        // Qt adds the "+" after a modifier itself.
        if (text.size() > 1 && text.endsWith(u'+') &&
            (qstrcmp(t.Key, "XSmkcShift") == 0 || qstrcmp(t.Key, "XSmkcCtrl") == 0 ||
             qstrcmp(t.Key, "XSmkcAlt") == 0))
            text.chop(1);
        for (const char *name : t.QtNames)
            translator->Texts.insert(QLatin1String(name), text);
    }
    if (QCoreApplication::instance()) {
        // Installing again sends the language-change event, so shown shortcuts follow.
        QCoreApplication::removeTranslator(translator);
        QCoreApplication::installTranslator(translator);
    }
}

QString TLocalizer::TextFilePath() const
{
    if (!FTextFilePath.isEmpty())
        return FTextFilePath;
    return changeExtension(FProgramPath, QStringLiteral(".txt"));
}

void TLocalizer::WriteTextFile()
{
    // Set before anything can throw, so the destructor never tries a second write after a failed
    // one.
    FTextFileWritten = true;
    QBuffer buffer;
    // The defaults are serialised into a buffer and read back into the language store, whose
    // sections and keys are what this method then writes.
    buffer.open(QIODevice::WriteOnly);
    FDefaultStore.SaveToStream(buffer);
    buffer.close();
    buffer.open(QIODevice::ReadOnly);
    FLanguageStore.LoadFromAnsiStream(buffer);

    const QString path = TextFilePath();
    // The existing file is loaded first, so entries it holds that are not written below stay in
    // it; written keys take the store's value.
    TMyMemIniFile file(path);
    file.LoadFromFile(path);
    QStringList sections;
    FLanguageStore.ReadSections(sections);
    for (const QString &section : sections) {
        QStringList keys;
        FLanguageStore.ReadSection(section, keys);
        for (const QString &key : keys) {
            if (key.isEmpty())
                continue; // a line without "=" names no key
            file.WriteString(section, key, FLanguageStore.ReadString(section, key, QString()));
        }
    }
    file.SaveToFile(path);
}

namespace {
// The single slot holding the localiser of the run; empty before the first Localizer() call and
// after FinalizeLocalizer.
std::unique_ptr<TLocalizer> &globalLocalizer()
{
    static std::unique_ptr<TLocalizer> instance;
    return instance;
}

// How the units below the localiser find their texts (which every localiser registers when it
// is made): in the localiser of the run while there is one, else the German default. It never
// makes a localiser: the one ending must not be brought back by its last words.
QString unitText(const TDefaultText &text)
{
    const std::unique_ptr<TLocalizer> &instance = globalLocalizer();
    if (!instance)
        return QString::fromUtf8(text.German);
    return instance->GetText(DefaultSection, QString::fromUtf8(text.Key));
}

// Makes the localiser of the run anew; the units below it answer through it from then on.
TLocalizer &startLocalizer(const QStringList &arguments)
{
    std::unique_ptr<TLocalizer> &instance = globalLocalizer();
    // reset() empties the slot before the old destructor runs, so texts looked up during it come
    // from the German defaults and no second localiser is started.
    instance.reset();
    instance = std::make_unique<TLocalizer>(arguments);
    // Installed again on every start.
    UnitTexts::SetLookup(unitText);
    return *instance;
}
} // namespace

TLocalizer &Localizer()
{
    const std::unique_ptr<TLocalizer> &instance = globalLocalizer();
    if (!instance)
        return startLocalizer(QCoreApplication::instance() ? QCoreApplication::arguments()
                                                           : QStringList());
    return *instance;
}

void FinalizeLocalizer()
{
    // The slot is emptied before writing, so lookups during WriteTextFile get German defaults. An
    // exception leaves this function, and the destroyed localiser does not write again because
    // FTextFileWritten is set.
    std::unique_ptr<TLocalizer> instance = std::move(globalLocalizer());
    if (instance && instance->WriteMode())
        instance->WriteTextFile();
}

void ResetLocalizer(const QStringList &arguments)
{
    // The window layer's hooks are installed again when it next asks (EnsureLocalizerUi).
    startLocalizer(arguments);
}

void RegisterTextTable(const TTextTable &table)
{
    std::vector<const TTextTable *> &known = knownTables();
    // Tables are told apart by address: a second call with the same table is a no-op, while two
    // tables with equal contents are both kept.
    if (std::find(known.begin(), known.end(), &table) != known.end())
        return;
    known.push_back(&table);
    // A localiser made later registers the table itself.
    if (globalLocalizer())
        globalLocalizer()->RegisterTexts(table);
}

QString TTextTable::Text(const char *key) const
{
    // Registers on every call (a search after the first), and Localizer() creates the localiser
    // when there is none.
    RegisterTextTable(*this);
    return Localizer().GetText(QString::fromUtf8(Section), QString::fromUtf8(key));
}

QString TTextTable::Format(const char *key, const TFormatArgs &args) const
{
    return TextFormat::SafeFormat(Text(key), args);
}

// This and the wrappers below all go through Localizer(), so each of them creates the localiser of
// the run if needed.
void RegisterDefaultText(const QString &id, const QString &def)
{
    Localizer().RegisterText(DefaultSection, id, def);
}

void RegisterSectionText(const QString &section, const QString &key, const QString &def)
{
    Localizer().RegisterText(section, key, def);
}

QString GetDefaultText(const QString &id)
{
    return Localizer().GetText(DefaultSection, id);
}

QString FormatDefaultText(const QString &id, const TFormatArgs &args)
{
    return TextFormat::SafeFormat(GetDefaultText(id), args);
}

QString GetSectionText(const QString &section, const QString &key)
{
    return Localizer().GetText(section, key);
}

#pragma once

#include "base/uFormat.h"
#include "base/uMemIni.h"
#include "base/uUnitTexts.h"

#include <QByteArray>
#include <QHash>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>

class QTranslator;

// One row of the language table; the row index is the language index used everywhere.
struct TLangData
{
    const char *Code;        // three letters, e.g. "deu"
    quint16 PrimaryLanguage; // the Windows primary language id
    const char *IsoCode;     // ISO 639-1, how the user's locale is matched here
};

inline constexpr int LanguageCount = 10;
extern const std::array<TLangData, LanguageCount> Languages;

// The language index of an ISO 639-1 code ("fr" -> 2); -1 when no row has it.
int LanguageIndexOfIsoCode(const QString &isoCode);

// Where the language texts come from: by default the "LANG" resources 100 to 109 of the
// program; tests put their own sets in.
struct TLanguageSource
{
    std::function<bool(int resourceId)> Exists;
    // The resource's bytes, or nothing when it cannot be read.
    std::function<std::optional<QByteArray>(int resourceId)> Read;

    static TLanguageSource BuiltIn();
};

// A unit's texts: a fixed table of German defaults in one section of the language texts. The
// unit looks its texts up through the table, which the localiser of the run (and every later
// one) registers once, the first time the table is used or registered.
struct TTextTable
{
    const char *Section;
    std::span<const TDefaultText> Texts;

    // The text of key in the loaded language, else its German default.
    QString Text(const char *key) const;
    // Text formatted with args; unformatted when the placeholders do not fit.
    QString Format(const char *key, const TFormatArgs &args) const;
};

// Makes the table known: the localiser of the run registers it now, every later one when it is
// made. A table that is already known is not registered again.
void RegisterTextTable(const TTextTable &table);

// What the localiser needs from the window layer (installed by it; see uLocalizerForm.h).
struct TLocalizerUi
{
    // Applies (or collects) the texts of one window.
    std::function<void(QObject *form)> TranslateForm;
    // Every window the application owns.
    std::function<void()> TranslateAllForms;
    // The toolkit's own texts (file dialogs, standard buttons, context menus) for a language
    // just loaded; runs before the standard texts, which take precedence over them.
    std::function<void(int index)> LoadToolkitTexts;
};

// The localiser: registered German defaults, the loaded language's texts, and putting them on
// windows, messages and the toolkit's standard texts. In write mode ("/RESWRITE") it collects
// every window text and default into a text file for translators instead.
class TLocalizer
{
public:
    // arguments as QCoreApplication::arguments(): the program first, then its parameters.
    explicit TLocalizer(const QStringList &arguments = {});
    ~TLocalizer();

    TLocalizer(const TLocalizer &) = delete;
    TLocalizer &operator=(const TLocalizer &) = delete;

    bool WriteMode() const { return FWriteMode; }
    int LanguageIndex() const { return FLanguageIndex; }
    QString LanguageCode() const;

    void RegisterText(const QString &section, const QString &key, const QString &def);
    void RegisterTexts(const TTextTable &table);
    QString GetText(const QString &section, const QString &key) const;

    bool IsLanguageAvailable(int index) const;
    bool LoadLanguage(int index);
    void SwitchLanguage(int index);
    void SelectStartLanguage();

    void TranslateForm(QObject *form);

    static QString EscapeText(const QString &text);
    static QString UnescapeText(const QString &text);

    // The 33 standard texts as applied at the last language load; nothing before the first
    // load, so that the toolkit's own texts show until then.
    std::optional<QString> StandardText(const QString &key) const;
    static const QStringList &StandardTextKeys();

    // For the window layer: the stores and the section being applied or collected.
    TMyMemIniFile &LanguageStore() { return FLanguageStore; }
    const TMyMemIniFile &LanguageStore() const { return FLanguageStore; }
    const TMyMemIniFile &DefaultStore() const { return FDefaultStore; }
    const QString &CurrentSection() const { return FCurrentSection; }
    void SetCurrentSection(const QString &section) { FCurrentSection = section; }
    static const QStringList &TranslatedProperties();

    // Collected texts and registered defaults, merged into the text file (write mode).
    QString TextFilePath() const;
    void SetTextFilePath(const QString &path) { FTextFilePath = path; }
    void WriteTextFile();

    // Points of injection.
    void SetLanguageSource(TLanguageSource source) { FSource = std::move(source); }
    void SetUserLocaleProvider(std::function<QLocale()> provider)
    {
        FUserLocale = std::move(provider);
    }
    void SetUi(TLocalizerUi ui) { FUi = std::move(ui); }
    bool HasUi() const { return bool(FUi.TranslateForm); }

private:
    void applyStandardTexts();
    void applyLegacyCodePage() const;
    void registerOwnDefaults();

    bool FWriteMode = false;
    bool FTextFileWritten = false;
    TMyMemIniFile FLanguageStore;
    TMyMemIniFile FDefaultStore;
    QString FCurrentSection;
    int FLanguageIndex = 0;
    QString FTextFilePath;
    QString FProgramPath;
    TLanguageSource FSource;
    std::function<QLocale()> FUserLocale;
    TLocalizerUi FUi;
    QHash<QString, QString> FStandardTexts;
    std::unique_ptr<QTranslator> FShortcutTranslator;
};

// The localiser of the run, created on first use from the application's command line.
TLocalizer &Localizer();
// Ends the localiser (in write mode writing the text file first; a failure to write reaches
// the caller). Later calls of Localizer() make a new one.
void FinalizeLocalizer();
// Replaces the localiser of the run (tests; a start with given arguments).
void ResetLocalizer(const QStringList &arguments);

void RegisterDefaultText(const QString &id, const QString &def);
void RegisterSectionText(const QString &section, const QString &key, const QString &def);
QString GetDefaultText(const QString &id);
QString FormatDefaultText(const QString &id, const TFormatArgs &args);
QString GetSectionText(const QString &section, const QString &key);

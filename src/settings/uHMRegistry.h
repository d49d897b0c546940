#pragma once

#include "base/uUnitTexts.h"

#include <QChar>
#include <QSettings>
#include <QString>

#include <memory>
#include <span>

// The per-user settings store, addressed like an INI file: a section names a key below the
// product key "Software\Velto\Zettaro" (a "\" inside a section is one more level), a name
// names a value in it. Every value is stored as text. Nothing is cached: each read goes to the
// store and each write reaches it at once.
class THMRegIniFile
{
public:
    // The user's store: an INI file of organisation "Velto", application "Zettaro" under the
    // user's configuration folder.
    THMRegIniFile();
    // A store in the given INI file (used by tests and tools).
    explicit THMRegIniFile(const QString &iniFileName);
    ~THMRegIniFile();

    THMRegIniFile(const THMRegIniFile &) = delete;
    THMRegIniFile &operator=(const THMRegIniFile &) = delete;

    static QString KeyPath(const QString &section);

    // The message of a write the store refuses, for the localiser to register.
    static std::span<const TDefaultText> Texts();

    bool ReadBool(const QString &section, const QString &name, bool def) const;
    double ReadFloat(const QString &section, const QString &name, double def) const;
    int ReadInteger(const QString &section, const QString &name, int def) const;
    QString ReadString(const QString &section, const QString &name, const QString &def) const;

    void WriteBool(const QString &section, const QString &name, bool value);
    void WriteFloat(const QString &section, const QString &name, double value);
    void WriteInteger(const QString &section, const QString &name, int value);
    void WriteString(const QString &section, const QString &name, const QString &value);

    bool ValueExists(const QString &section, const QString &name) const;
    void DeleteValue(const QString &section, const QString &name);

    // The start-up write: the program's folder, ending with the path separator.
    void WriteInstallDir();

    QSettings &Store() { return *FStore; }

private:
    static QString storeKey(const QString &section, const QString &name);
    // Raises the error of a write the store refused.
    void checkWritten();
    // Before a write that follows a refused one: a store that reports this write's outcome.
    void renewAfterRefusal();
    std::unique_ptr<QSettings> makeStore() const;

    std::unique_ptr<QSettings> FStore;
    bool FRefused = false;
    // Made as the user's store (not of a named file), and so made anew after a refusal.
    bool FUserStore = false;
};

// The one store of the run; created (with the start-up write) on first use.
THMRegIniFile &Settings();

// Text encodings of the stored numbers, with an explicit decimal separator. The store itself
// uses the separator of the user's locale (QLocale()).
namespace RegistryFormat {
// General format, up to 15 significant digits: -1.5 with ',' gives "-1,5".
QString FloatToText(double value, QChar decimalSeparator);
// Blanks around the number are allowed; anything else that is not part of the number fails.
bool TextToFloat(const QString &text, QChar decimalSeparator, double &value);
// Decimal digits with an optional sign, within the 32-bit range.
bool TextToInteger(const QString &text, int &value);
} // namespace RegistryFormat

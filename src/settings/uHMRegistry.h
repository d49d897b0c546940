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
// store and each write reaches it at once, except between BeginWrites and EndWrites, where the
// writes reach the disk together.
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
    // A number is stored with a decimal point, whatever the locale, and with no more digits
    // than it carries: the shortest text that reads back as the same number (of a float's
    // precision where the value is a float), or rounded to `decimals` places where given.
    // ReadFloat reads the point form and the comma form of earlier versions.
    void WriteFloat(const QString &section, const QString &name, double value);
    void WriteFloat(const QString &section, const QString &name, double value, int decimals);
    void WriteInteger(const QString &section, const QString &name, int value);
    void WriteString(const QString &section, const QString &name, const QString &value);

    bool ValueExists(const QString &section, const QString &name) const;
    void DeleteValue(const QString &section, const QString &name);

    // The start-up write: the program's folder, ending with the path separator.
    void WriteInstallDir();

    QSettings &Store() { return *FStore; }

    // The writes up to the matching EndWrites go to disk in one step, at EndWrites (pairs may
    // nest; the outermost one writes). EndWrites answers the message of a refused write, or an
    // empty string; it throws nothing.
    void BeginWrites();
    QString EndWrites();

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
    int FWritesDepth = 0;
};

// The one store of the run; created (with the start-up write) on first use.
THMRegIniFile &Settings();

// Text encodings of numbers, with an explicit decimal separator.
namespace RegistryFormat {
// General format, up to 15 significant digits: -1.5 with ',' gives "-1,5".
QString FloatToText(double value, QChar decimalSeparator);
// Blanks around the number are allowed; anything else that is not part of the number fails.
bool TextToFloat(const QString &text, QChar decimalSeparator, double &value);
// Decimal digits with an optional sign, within the 32-bit range.
bool TextToInteger(const QString &text, int &value);
// The stored form: a decimal point, no exponent for the numbers settings hold, rounded to
// `decimals` places (trailing zeros dropped) or, with decimals < 0, the shortest text that
// reads back as the same double (as the same float where the value is one).
QString StoredFloatText(double value, int decimals = -1);
// The stored form and the comma form of earlier versions.
bool StoredTextToFloat(const QString &text, double &value);
} // namespace RegistryFormat

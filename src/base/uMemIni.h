#pragma once

#include "base/uUnitTexts.h"

#include <QHash>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <span>
#include <vector>

// How lines are read. Literal: exactly as written, nothing trimmed (templates, language texts).
// Trimmed: as the platform's INI functions read a hand-edited file; blanks before a line, around
// a section's name and around a key do not count, and neither do blanks after "=" when "=" had
// blanks before it. Blanks at the end of a value stay, so a value written by the program reads
// back as it was.
enum class TIniSyntax
{
    Literal,
    Trimmed
};

// The program's INI store: INI text held in memory as an ordered list of sections, each an
// ordered list of raw lines, answering reads and writes by section and key. Templates and
// language texts are read through it. It touches a file or stream only when told to load or
// save. Section names and keys compare case-insensitively; the first match wins.
class TMyMemIniFile
{
public:
    // Largest text the store loads, and most lines that are not empty; program texts are
    // kilobytes. Beyond either, loading raises EZettaroError: the size is checked before the
    // text is decoded, the lines while it is split, so the memory taken stays a small multiple
    // of the text even for a text of one-character lines.
    static constexpr qint64 MaxTextBytes = 16 * 1024 * 1024;
    static constexpr qsizetype MaxTextLines = 500'000;

    explicit TMyMemIniFile(const QString &fileName = QString(),
                           TIniSyntax syntax = TIniSyntax::Literal);

    // The messages of the store's file and stream errors, for the localiser to register.
    static std::span<const TDefaultText> Texts();

    // Kept as given and only reported; the store never opens it by itself.
    const QString &FileName() const { return FFileName; }

    void Clear();
    // The line list of the first section with that name; a new empty section if there is none.
    QStringList &AddSection(const QString &section);

    // Replaces the contents: UTF-16 LE/BE after a byte-order mark, else 8-bit text.
    void LoadFromStream(QIODevice &stream);
    void LoadFromBytes(const QByteArray &bytes);
    // Missing file: Clear. A file that exists but cannot be read raises EZettaroError.
    void LoadFromFile(const QString &path);
    // Adds 8-bit text to the present contents; earlier values keep precedence.
    void LoadFromAnsiStream(QIODevice &stream);
    void SetStrings(const QStringList &lines);
    // Appends the serialised form: per section "[name]", its lines, one empty line.
    void GetStrings(QStringList &list) const;
    void SaveToStream(QIODevice &stream) const;
    void SaveToFile(const QString &path) const;

    QString ReadString(const QString &section, const QString &key, const QString &def) const;
    void WriteString(const QString &section, const QString &key, const QString &value);
    int ReadInteger(const QString &section, const QString &key, int def) const;
    void WriteInteger(const QString &section, const QString &key, int value);
    bool ReadBool(const QString &section, const QString &key, bool def) const;
    void WriteBool(const QString &section, const QString &key, bool value);
    double ReadFloat(const QString &section, const QString &key, double def,
                     QChar decimalSeparator) const;

    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;
    void ReadSections(QStringList &list) const;
    void ReadSection(const QString &section, QStringList &list) const;
    void ReadSectionValues(const QString &section, QStringList &list) const;
    void EraseSection(const QString &section);
    void DeleteKey(const QString &section, const QString &key);
    void UpdateFile() {}

private:
    struct TSection
    {
        QString Name;
        QStringList Lines;
    };

    // The first section of a name, by its case-folded form.
    qsizetype IndexOfSection(const QString &section) const;

    QString FFileName;
    TIniSyntax FSyntax;
    std::vector<TSection> FSections;
    QHash<QString, qsizetype> FSectionIndex;
};

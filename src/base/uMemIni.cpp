/*
 * Implements the in-memory INI store. Loading decodes the bytes (UTF-16 after a byte-order mark,
 * otherwise 8-bit text cut at its first NUL) and splits them into non-empty lines under size and
 * line limits. Each line is then filed under the section header before it. FSections holds the
 * sections in order, and FSectionIndex maps each case-folded name to its position in FSections;
 * every method that adds or removes a section keeps the two in step. Reads and writes find a
 * section through that index, then scan its lines for the first whose key matches. Saving writes
 * the sections back as 8-bit text with CRLF line ends, and every failure is raised as
 * EZettaroError with a localised message.
 */
#include "uMemIni.h"

#include "base/ZettaroError.h"
#include "base/uFormat.h"
#include "base/uNumberText.h"
#include "base/uTextCodec.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using TText = TDefaultText;

// Message texts with their ids. The placeholders are filled through TextFormat, so each %d takes
// an integer argument and each %s a string.
constexpr TText TxtTooManyLines{"ID_TEXTTOOMANYLINES",
                                "Der Text hat zu viele Zeilen (höchstens %d)."};
constexpr TText TxtTextTooLarge{"ID_TEXTTOOLARGE", "Der Text ist zu groß (höchstens %d MB)."};
constexpr TText TxtStreamUnreadable{"ID_STREAMUNREADABLE",
                                    "Der Datenstrom kann nicht gelesen werden."};
constexpr TText TxtStreamReadError{"ID_STREAMREADERROR",
                                   "Der Datenstrom kann nicht gelesen werden: %s"};
constexpr TText TxtFileUnreadable{"ID_FILEUNREADABLE",
                                  "Die Datei \"%s\" kann nicht gelesen werden: %s"};
constexpr TText TxtNotAFile{"ID_NOTAFILE", "\"%s\" ist keine Datei."};
constexpr TText TxtFileTooLarge{"ID_FILETOOLARGE", "Die Datei \"%s\" ist zu groß."};
constexpr TText TxtWriteError{"ID_WRITEERROR", "Schreibfehler: %s"};
constexpr TText TxtFileNotCreated{"ID_FILENOTCREATED",
                                  "Die Datei \"%s\" kann nicht angelegt werden: %s"};
constexpr TText TxtFileNotWritten{"ID_FILENOTWRITTEN",
                                  "Die Datei \"%s\" kann nicht geschrieben werden: %s"};

// Every message of this unit, handed out by Texts() so the localiser can register them.
constexpr TText AllTexts[] = {
    TxtTooManyLines, TxtTextTooLarge, TxtStreamUnreadable, TxtStreamReadError, TxtFileUnreadable,
    TxtNotAFile,     TxtFileTooLarge, TxtWriteError,       TxtFileNotCreated,  TxtFileNotWritten};

// Builds the exception from the localised text. Should the arguments not fit its placeholders,
// SafeFormat yields the unformatted text instead of failing again.
EZettaroError failure(const TText &text, const TFormatArgs &args = {})
{
    return EZettaroError(TextFormat::SafeFormat(UnitTexts::Text(text), args));
}

// Only space and tab count as blanks in the INI syntax.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// A line as the platform's INI functions see it (TIniSyntax::Trimmed): a header without blanks
// around the line or its name, a key line without blanks before the line and around the key.
QString trimmedLine(const QString &line)
{
    qsizetype start = 0;
    while (start < line.size() && isBlank(line[start]))
        ++start;
    const QStringView rest = QStringView(line).mid(start);
    // Example: "  [ Foo ]  " gives "[Foo]". A "[" line whose last non-blank character is not "]"
    // falls through and is treated as a key line.
    if (rest.startsWith(u'[')) {
        qsizetype end = rest.size();
        while (end > 0 && isBlank(rest[end - 1]))
            --end;
        if (end >= 2 && rest[end - 1] == u']')
            return u'[' + rest.mid(1, end - 2).trimmed().toString() + u']';
    }
    // A line without "=" has only its leading blanks removed; trailing blanks stay.
    const qsizetype eq = rest.indexOf(u'=');
    if (eq < 0)
        return rest.toString();
    qsizetype keyEnd = eq;
    while (keyEnd > 0 && isBlank(rest[keyEnd - 1]))
        --keyEnd;
    qsizetype valueStart = eq + 1;
    // Blanks after "=" are dropped only when the key had blanks before "=". So "key = v " gives
    // "key=v ", but "key= v" keeps " v" as its value.
    if (keyEnd < eq)
        while (valueStart < rest.size() && isBlank(rest[valueStart]))
            ++valueStart;
    return rest.left(keyEnd).toString() + u'=' + rest.mid(valueStart).toString();
}

// Whether the line's key (the text before its first "=") is key; a line without "=" has the
// empty key. Compares in place: the lookups run once per line and must not allocate.
bool keyMatches(const QString &line, const QString &key)
{
    const qsizetype eq = line.indexOf(u'=');
    const QStringView lineKey = eq < 0 ? QStringView() : QStringView(line).left(eq);
    // The length check rejects most lines before the case-insensitive comparison runs. In Literal
    // syntax a line "Key =v" has the key "Key ", so it does not match "Key".
    return lineKey.size() == key.size() && lineKey.compare(key, Qt::CaseInsensitive) == 0;
}

// Case-folded names are the keys of FSectionIndex, so "Fonts" and "FONTS" name the same section.
QString foldedName(const QString &name)
{
    return name.toCaseFolded();
}

// Key as ReadSection reports it: the empty string for a line without "=".
QString keyOf(const QString &line)
{
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QString() : line.left(eq);
}

// Besides CR and LF, vertical tab, form feed and the Unicode line and paragraph separators end a
// line when all breaks are asked for.
bool isLineBreak(char16_t c)
{
    return c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r' || c == 0x2028 || c == 0x2029;
}

// Throws once the list already holds MaxTextLines lines, before the next line is stored.
void appendLine(QStringList &lines, QString line)
{
    if (lines.size() >= TMyMemIniFile::MaxTextLines)
        throw failure(TxtTooManyLines, {qlonglong(TMyMemIniFile::MaxTextLines)});
    lines.append(std::move(line));
}

QStringList splitLines(const QString &text, bool allBreaks)
{
    QStringList lines;
    const qsizetype n = text.size();
    const QChar *p = text.constData();
    qsizetype start = 0;
    qsizetype i = 0;
    for (; i < n; ++i) {
        const char16_t c = p[i].unicode();
        // A NUL ends the text. The loop stops there, and the line read so far is still kept below.
        if (c == 0)
            break;
        // allBreaks is false for 8-bit stream loading, where only CR and LF split lines.
        const bool brk = allBreaks ? isLineBreak(c) : (c == u'\r' || c == u'\n');
        if (!brk)
            continue;
        // Empty lines carry nothing; not keeping them bounds the list by the text's size.
        if (i > start)
            appendLine(lines, QString(p + start, i - start));
        // CR LF counts as one break. "a\r\n\r\nb" gives "a" and "b", and the empty line between
        // them is skipped.
        if (c == u'\r' && i + 1 < n && p[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // The last line needs no break after it; here i is either the text's end or the position of
    // the NUL.
    if (i > start)
        appendLine(lines, QString(p + start, i - start));
    return lines;
}

// 8-bit text ends at its first NUL. Cut there before decoding: bytes after the end must not
// decide whether the text is read as UTF-8 or as Windows-1252.
QString decode8BitText(const QByteArray &bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    return TextCodec::Decode8Bit(nul < 0 ? bytes : bytes.left(nul));
}

QString decodeIniBytes(const QByteArray &bytes)
{
    // A text shorter than two bytes cannot carry a byte-order mark and is decoded as 8-bit text.
    const auto b0 = bytes.size() >= 2 ? static_cast<unsigned char>(bytes[0]) : 0;
    const auto b1 = bytes.size() >= 2 ? static_cast<unsigned char>(bytes[1]) : 0;
    const bool le = b0 == 0xFF && b1 == 0xFE;
    const bool be = b0 == 0xFE && b1 == 0xFF;
    if (!le && !be)
        return decode8BitText(bytes);
    const qsizetype units = (bytes.size() - 2) / 2; // a trailing odd byte is ignored
    QString text(units, Qt::Uninitialized);
    const auto *src = reinterpret_cast<const unsigned char *>(bytes.constData()) + 2;
    QChar *dst = text.data();
    // Each code unit is built from its two bytes in the order the mark gives: FF FE 41 00 yields
    // "A", and so does FE FF 00 41. The mark itself is not copied, and a NUL here is left for
    // splitLines to stop at.
    for (qsizetype i = 0; i < units; ++i) {
        const unsigned lo = src[2 * i], hi = src[2 * i + 1];
        dst[i] = QChar(static_cast<char16_t>(le ? (hi << 8 | lo) : (lo << 8 | hi)));
    }
    return text;
}

EZettaroError tooLargeError()
{
    // MaxTextBytes of 16 MiB divided by 1 MiB puts 16 into the message.
    return failure(TxtTextTooLarge, {qlonglong(TMyMemIniFile::MaxTextBytes / (1024 * 1024))});
}

QByteArray readAllChecked(QIODevice &stream)
{
    if (!stream.isReadable())
        throw failure(TxtStreamUnreadable);
    // Read chunk by chunk: readAll() hides a failure behind whatever it got before it, and a
    // text cut short must not pass for a whole one.
    QByteArray bytes;
    // Takes 64 KiB on the stack per call; bytes grows only by what was actually read.
    char chunk[64 * 1024];
    for (;;) {
        const qint64 n = stream.read(chunk, sizeof chunk);
        if (n < 0)
            throw failure(TxtStreamReadError, {stream.errorString()});
        if (n == 0)
            break;
        // Checked before appending, so bytes never holds more than MaxTextBytes; a stream of
        // exactly that size is accepted.
        if (bytes.size() + n > TMyMemIniFile::MaxTextBytes)
            throw tooLargeError();
        bytes.append(chunk, n);
    }
    return bytes;
}

// Parses an integer as the store's typed reads accept it: leading blanks, an optional sign,
// then decimal digits or "$" and hexadecimal digits, nothing after them.
bool parseInteger(const QString &text, int &value)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Only spaces are skipped, not tabs, and any blank after the number makes the text invalid.
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    bool hex = false;
    if (i < n && text[i] == u'$') {
        hex = true;
        ++i;
    }
    // Nothing after the sign or "$" (as in "", "-" or "$") is not a number.
    if (i >= n)
        return false;
    // A decimal value may reach 2^31 so that "-2147483648" parses; a hex value may fill 32 bits.
    // Checking after every digit keeps acc far from overflowing a qulonglong.
    const qulonglong limit = hex ? 0xFFFFFFFFull : 0x80000000ull;
    qulonglong acc = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (hex && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return false;
        acc = acc * (hex ? 16 : 10) + digit;
        if (acc > limit)
            return false;
    }
    // The extra step kept for the negative minimum is refused for a positive decimal, so
    // "2147483648" fails.
    if (!hex && !negative && acc > 0x7FFFFFFFull)
        return false;
    // Hexadecimal values above 0x7FFFFFFF wrap into the negative range like a 32-bit register.
    const auto bits = static_cast<quint32>(acc);
    // Examples: "$FFFFFFFF" gives -1, "-$10" gives -16 and "-12" gives -12.
    value = negative ? static_cast<int>(0u - bits) : static_cast<int>(bits);
    return true;
}

} // namespace

// Nothing is loaded here. The file name is only stored, and the syntax decides how SetStrings
// reads lines.
TMyMemIniFile::TMyMemIniFile(const QString &fileName, TIniSyntax syntax)
    : FFileName(fileName), FSyntax(syntax)
{
}

std::span<const TDefaultText> TMyMemIniFile::Texts()
{
    return AllTexts;
}

void TMyMemIniFile::Clear()
{
    // Both containers are cleared together: the index holds positions into FSections and must
    // never refer to sections that are gone.
    FSections.clear();
    FSectionIndex.clear();
}

qsizetype TMyMemIniFile::IndexOfSection(const QString &section) const
{
    // -1 when no section has that name.
    return FSectionIndex.value(foldedName(section), -1);
}

QStringList &TMyMemIniFile::AddSection(const QString &section)
{
    const QString folded = foldedName(section);
    // An existing section is reused, so a name appears only once in FSections however often it is
    // added.
    const auto it = FSectionIndex.constFind(folded);
    if (it != FSectionIndex.constEnd())
        return FSections[size_t(*it)].Lines;
    // The index entry is the position the new section takes at the back of the vector.
    FSectionIndex.insert(folded, qsizetype(FSections.size()));
    FSections.push_back(TSection{section, {}});
    // The returned reference lives in the vector. Adding another section may move it, so callers
    // must not keep it across a later AddSection.
    return FSections.back().Lines;
}

void TMyMemIniFile::LoadFromStream(QIODevice &stream)
{
    // Goes through the chunked reader, so a read error or an oversized stream raises instead of
    // loading part of the text.
    LoadFromBytes(readAllChecked(stream));
}

void TMyMemIniFile::LoadFromBytes(const QByteArray &bytes)
{
    // This check covers callers that pass bytes directly; the stream paths have already enforced
    // the limit while reading.
    if (bytes.size() > MaxTextBytes)
        throw tooLargeError();
    // Every kind of line break splits lines here, and SetStrings replaces whatever was loaded
    // before.
    SetStrings(splitLines(decodeIniBytes(bytes), true));
}

void TMyMemIniFile::LoadFromFile(const QString &path)
{
    auto cannotRead = [&path](const QString &reason) {
        return failure(TxtFileUnreadable, {path, reason});
    };
    // Opened without waiting (a FIFO would wait for a writer) and checked on the open file, so
    // that nothing can be swapped in between: only regular files are read.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        // A path that does not exist, or whose directory part is not a directory, gives an empty
        // store, not an error.
        if (error == ENOENT || error == ENOTDIR) {
            Clear();
            return;
        }
        throw cannotRead(QString::fromLocal8Bit(std::strerror(error)));
    }
    QFile file;
    // Once it is opened, QFile owns the descriptor and closes it when it goes out of scope,
    // including when a check below throws.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw cannotRead(file.errorString());
    }
    struct stat status;
    // Directories, FIFOs and devices are refused by checking the descriptor that is already open.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        throw failure(TxtNotAFile, {path});
    // Checking the size first refuses a large file without reading it; readAllChecked enforces the
    // limit again while reading.
    if (status.st_size > MaxTextBytes)
        throw failure(TxtFileTooLarge, {path});
    // Non-blocking mode was needed only for the open. It is cleared so that reads wait for data as
    // usual.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1)
        throw cannotRead(QString::fromLocal8Bit(std::strerror(errno)));
    // Read in chunks up to the limit: a file that grows after the check is still refused, and
    // no buffer of the limit's size is allocated for a small file.
    LoadFromBytes(readAllChecked(file));
}

void TMyMemIniFile::LoadFromAnsiStream(QIODevice &stream)
{
    // Only CR and LF split lines here, and lines are taken as written whatever FSyntax says.
    const QStringList lines = splitLines(decode8BitText(readAllChecked(stream)), false);
    // Points into FSections. It is replaced right after every AddSection, which is the only call
    // here that can move the vector.
    QStringList *current = nullptr;
    for (const QString &line : lines) {
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']') && line.size() >= 2) {
            // AddSection returns an existing section's lines, so new lines go after the old ones
            // and the earlier values keep winning on reads.
            current = &AddSection(line.mid(1, line.size() - 2));
            continue;
        }
        if (current)
            current->append(line);
    }
}

void TMyMemIniFile::SetStrings(const QStringList &lines)
{
    Clear();
    // Indices, not pointers: appending sections may move the vector.
    qsizetype current = -1;
    for (const QString &raw : lines) {
        const QString line = FSyntax == TIniSyntax::Trimmed ? trimmedLine(raw) : raw;
        // Empty lines and ";" comments are dropped, so they are not written back on save.
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']') && line.size() >= 2) {
            const QString name = line.mid(1, line.size() - 2);
            // A repeated header adds to the first section of that name: "[A]", "x=1", "[a]", "y=2"
            // gives one section A holding both lines.
            AddSection(name);
            current = IndexOfSection(name);
            continue;
        }
        // Key lines before the first header belong to no section and are dropped.
        if (current >= 0)
            FSections[current].Lines.append(line);
    }
}

void TMyMemIniFile::GetStrings(QStringList &list) const
{
    // Appends to list without clearing it. Every section, the last one included, is followed by an
    // empty line.
    for (const TSection &s : FSections) {
        list.append(u'[' + s.Name + u']');
        list.append(s.Lines);
        list.append(QString());
    }
}

void TMyMemIniFile::SaveToStream(QIODevice &stream) const
{
    QStringList lines;
    GetStrings(lines);
    QByteArray bytes;
    for (const QString &line : lines) {
        // Each line is written as 8-bit text ending in CRLF, whatever encoding it was loaded from.
        bytes += TextCodec::Encode8Bit(line);
        bytes += "\r\n";
    }
    // A short write counts as a failure, and the device's error text goes into the message.
    if (stream.write(bytes) != bytes.size())
        throw failure(TxtWriteError, {stream.errorString()});
}

void TMyMemIniFile::SaveToFile(const QString &path) const
{
    // Written beside the target and moved into place, so a failed write never leaves half a file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw failure(TxtFileNotCreated, {path, file.errorString()});
    // If SaveToStream throws, commit is never called and QSaveFile discards its temporary file
    // when destroyed, leaving the target as it was.
    SaveToStream(file);
    if (!file.commit())
        throw failure(TxtFileNotWritten, {path, file.errorString()});
}

QString TMyMemIniFile::ReadString(const QString &section, const QString &key,
                                  const QString &def) const
{
    const qsizetype index = IndexOfSection(section);
    if (index < 0)
        return def;
    // Only the first matching line counts. With an empty key, a line without "=" matches and reads
    // as an empty string.
    for (const QString &line : FSections[size_t(index)].Lines)
        if (keyMatches(line, key)) {
            const qsizetype eq = line.indexOf(u'=');
            return eq < 0 ? QString() : line.mid(eq + 1);
        }
    return def;
}

void TMyMemIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    // Creates the section when it is missing.
    QStringList &lines = AddSection(section);
    const QString line = key + u'=' + value;
    // The first line with that key is replaced by one spelled with the key as now given; any later
    // lines with the same key stay.
    for (QString &existing : lines)
        if (keyMatches(existing, key)) {
            existing = line;
            return;
        }
    // A new key goes to the end of its section.
    lines.append(line);
}

int TMyMemIniFile::ReadInteger(const QString &section, const QString &key, int def) const
{
    QString text = ReadString(section, key, QString());
    // "0x1F" is rewritten to "$1F" and reads as 31; a bare "0x" is left as it is and fails.
    if (text.size() > 2 && (text.startsWith(u"0x") || text.startsWith(u"0X")))
        text = u'$' + text.mid(2);
    int value = 0;
    // Anything parseInteger refuses, a missing key included, gives def.
    return parseInteger(text, value) ? value : def;
}

void TMyMemIniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    WriteString(section, key, QString::number(value));
}

bool TMyMemIniFile::ReadBool(const QString &section, const QString &key, bool def) const
{
    // Any non-zero integer is true. Text that is not an integer, such as "true", gives def.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TMyMemIniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

double TMyMemIniFile::ReadFloat(const QString &section, const QString &key, double def,
                                QChar decimalSeparator) const
{
    const QString text = ReadString(section, key, QString());
    // A missing key and an empty value both give def. Other text goes through TextToFloat with the
    // caller's separator, so "1,5" read with ',' gives 1.5.
    if (text.isEmpty())
        return def;
    double value = 0;
    return NumberText::TextToFloat(text, decimalSeparator, value) ? value : def;
}

bool TMyMemIniFile::SectionExists(const QString &section) const
{
    return IndexOfSection(section) >= 0;
}

bool TMyMemIniFile::ValueExists(const QString &section, const QString &key) const
{
    const qsizetype index = IndexOfSection(section);
    if (index < 0)
        return false;
    for (const QString &line : FSections[size_t(index)].Lines)
        if (keyMatches(line, key))
            return true;
    return false;
}

void TMyMemIniFile::ReadSections(QStringList &list) const
{
    // Section names as first given, in file order.
    list.clear();
    for (const TSection &s : FSections)
        list.append(s.Name);
}

void TMyMemIniFile::ReadSection(const QString &section, QStringList &list) const
{
    // One entry per line of the section: its key, or an empty string for a line without "=".
    list.clear();
    const qsizetype index = IndexOfSection(section);
    if (index >= 0)
        for (const QString &line : FSections[size_t(index)].Lines)
            list.append(keyOf(line));
}

void TMyMemIniFile::ReadSectionValues(const QString &section, QStringList &list) const
{
    list.clear();
    const qsizetype index = IndexOfSection(section);
    // Whole lines, key and value, exactly as stored.
    if (index >= 0)
        list = FSections[size_t(index)].Lines;
}

void TMyMemIniFile::EraseSection(const QString &section)
{
    const qsizetype index = IndexOfSection(section);
    if (index < 0)
        return;
    // AddSection is the only place sections are added, so no second section of this name remains.
    FSections.erase(FSections.begin() + index);
    // The sections behind it moved up by one.
    FSectionIndex.clear();
    // Rebuilding the whole index takes one pass over the remaining sections.
    for (qsizetype i = 0; i < qsizetype(FSections.size()); ++i)
        FSectionIndex.insert(foldedName(FSections[size_t(i)].Name), i);
}

void TMyMemIniFile::DeleteKey(const QString &section, const QString &key)
{
    const qsizetype index = IndexOfSection(section);
    if (index < 0)
        return;
    QStringList &lines = FSections[size_t(index)].Lines;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (keyMatches(lines[i], key)) {
            // Only the first matching line is removed; a repeated key would then be read from its
            // next occurrence.
            lines.removeAt(i);
            return;
        }
}

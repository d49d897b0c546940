#include "uHMRegistry.h"

#include "base/uNumberText.h"

#include "base/ZettaroError.h"
#include "base/uFormat.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStandardPaths>
#include <QStringList>

#include <charconv>
#include <cmath>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString ProductKey = QStringLiteral("Software\\Velto\\Zettaro");

constexpr TDefaultText TxtNotSaved{"ID_SETTINGSNOTSAVED",
                                   "Die Einstellungen können nicht gespeichert werden: %s"};
constexpr TDefaultText AllTexts[] = {TxtNotSaved};

// The settings file holds a few hundred values; one far larger is not ours.
constexpr qint64 MaxStoreFileBytes = 16 * 1024 * 1024;

// Where QSettings keeps the user's store of organisation "Velto", application "Zettaro".
QString userStorePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Velto/Zettaro.ini");
}

// QSettings reads its file whole and waits on a FIFO; an unreadable file leaves it unable to
// write either. A file it cannot use (not a regular file, unreadable, or far too large) is
// therefore moved aside to "<name>.bad", kept for the user, and the store starts empty: every
// read then gives its default and the program works. Nothing happens when no file exists.
void setAsideUnusableFile(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat status;
    if (::lstat(native.constData(), &status) != 0)
        return;
    bool usable = false;
    if (S_ISREG(status.st_mode) && status.st_size <= MaxStoreFileBytes) {
        const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd >= 0) {
            usable = true;
            ::close(fd);
        }
    } else if (S_ISLNK(status.st_mode)) {
        // A link is followed by QSettings; judge what it points to.
        struct stat target;
        usable = ::stat(native.constData(), &target) == 0 && S_ISREG(target.st_mode) &&
                 target.st_size <= MaxStoreFileBytes && ::access(native.constData(), R_OK) == 0;
    }
    if (usable)
        return;
    const QByteArray aside = QFile::encodeName(path + QStringLiteral(".bad"));
    if (::rename(native.constData(), aside.constData()) != 0)
        qWarning("settings file %s is unusable and cannot be moved aside", native.constData());
}

} // namespace

namespace RegistryFormat {

QString FloatToText(double value, QChar decimalSeparator)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    QString text = QString::number(value, 'g', 15);
    if (decimalSeparator != u'.')
        text.replace(u'.', decimalSeparator);
    return text;
}

bool TextToFloat(const QString &raw, QChar decimalSeparator, double &value)
{
    return NumberText::TextToFloat(raw, decimalSeparator, value);
}

bool TextToInteger(const QString &raw, int &value)
{
    const QString text = raw.trimmed();
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    if (i >= n)
        return false;
    qint64 acc = 0;
    for (; i < n; ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return false;
        acc = acc * 10 + (text[i].unicode() - u'0');
        if (acc > 0x80000000LL)
            return false;
    }
    if (negative)
        acc = -acc;
    if (acc > 0x7FFFFFFFLL)
        return false;
    value = static_cast<int>(acc);
    return true;
}

QString StoredFloatText(double value, int decimals)
{
    if (!std::isfinite(value))
        return FloatToText(value, u'.');
    QString text;
    if (decimals >= 0) {
        text = QString::number(value, 'f', decimals);
        if (text.contains(u'.')) {
            while (text.endsWith(u'0'))
                text.chop(1);
            if (text.endsWith(u'.'))
                text.chop(1);
        }
    } else if (const float narrow = static_cast<float>(value);
               std::isfinite(narrow) && static_cast<double>(narrow) == value) {
        // A float widened to double carries noise beyond its own digits ("2.37361121177673").
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, narrow);
        text = QString::fromLatin1(buffer, result.ptr - buffer);
    } else {
        text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    }
    if (text == QStringLiteral("-0"))
        text = QStringLiteral("0");
    return text;
}

bool StoredTextToFloat(const QString &text, double &value)
{
    return TextToFloat(text, u'.', value) || TextToFloat(text, u',', value);
}

} // namespace RegistryFormat

THMRegIniFile::THMRegIniFile()
{
    setAsideUnusableFile(userStorePath());
    FUserStore = true;
    FStore = makeStore();
}

THMRegIniFile::THMRegIniFile(const QString &iniFileName)
{
    setAsideUnusableFile(iniFileName);
    FStore = std::make_unique<QSettings>(iniFileName, QSettings::IniFormat);
}

THMRegIniFile::~THMRegIniFile() = default;

std::span<const TDefaultText> THMRegIniFile::Texts()
{
    return AllTexts;
}

QString THMRegIniFile::KeyPath(const QString &section)
{
    return section.isEmpty() ? ProductKey : ProductKey + u'\\' + section;
}

// The INI file already is the product key; sections become groups below it, and a "\" in a
// section is one more group level.
QString THMRegIniFile::storeKey(const QString &section, const QString &name)
{
    QString path = section;
    path.replace(u'\\', u'/');
    const QStringList levels = path.split(u'/', Qt::SkipEmptyParts);
    return levels.isEmpty() ? name : levels.join(u'/') + u'/' + name;
}

void THMRegIniFile::checkWritten()
{
    if (FWritesDepth > 0)
        return;
    FStore->sync();
    if (FStore->status() != QSettings::AccessError)
        return;
    FRefused = true;
    throw EZettaroError(TextFormat::SafeFormat(UnitTexts::Text(TxtNotSaved), {FStore->fileName()}));
}

void THMRegIniFile::renewAfterRefusal()
{
    if (!FRefused)
        return;
    FRefused = false;
    // QSettings keeps its first error for good: a store made anew tells the outcome of this
    // write by itself. Made before the old one goes, it shares Qt's cache of the file, where
    // what could not be written before waits and goes with this write.
    FStore = makeStore();
}

std::unique_ptr<QSettings> THMRegIniFile::makeStore() const
{
    // The user's store also reads the system-wide defaults; a store of a named file does not.
    if (FUserStore)
        return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                           QStringLiteral("Velto"), QStringLiteral("Zettaro"));
    return std::make_unique<QSettings>(FStore->fileName(), QSettings::IniFormat);
}

QString THMRegIniFile::ReadString(const QString &section, const QString &name,
                                  const QString &def) const
{
    const QVariant value = FStore->value(storeKey(section, name));
    if (!value.isValid())
        return def;
    // A hand-edited value with commas comes back from the INI parser as a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

int THMRegIniFile::ReadInteger(const QString &section, const QString &name, int def) const
{
    if (!ValueExists(section, name))
        return def;
    int value = 0;
    return RegistryFormat::TextToInteger(ReadString(section, name, QString()), value) ? value : def;
}

bool THMRegIniFile::ReadBool(const QString &section, const QString &name, bool def) const
{
    return ReadInteger(section, name, def ? 1 : 0) != 0;
}

double THMRegIniFile::ReadFloat(const QString &section, const QString &name, double def) const
{
    const QVariant stored = FStore->value(storeKey(section, name));
    if (!stored.isValid())
        return def;
    // "1,5" written by hand without quotes comes back from the INI parser as two items.
    const QString text = stored.typeId() == QMetaType::QStringList
                             ? stored.toStringList().join(u',')
                             : stored.toString();
    double value = 0;
    return RegistryFormat::StoredTextToFloat(text, value) ? value : def;
}

void THMRegIniFile::WriteString(const QString &section, const QString &name, const QString &value)
{
    renewAfterRefusal();
    FStore->setValue(storeKey(section, name), value);
    checkWritten();
}

void THMRegIniFile::WriteInteger(const QString &section, const QString &name, int value)
{
    WriteString(section, name, QString::number(value));
}

void THMRegIniFile::WriteBool(const QString &section, const QString &name, bool value)
{
    WriteString(section, name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void THMRegIniFile::WriteFloat(const QString &section, const QString &name, double value)
{
    WriteString(section, name, RegistryFormat::StoredFloatText(value));
}

void THMRegIniFile::WriteFloat(const QString &section, const QString &name, double value,
                               int decimals)
{
    WriteString(section, name, RegistryFormat::StoredFloatText(value, decimals));
}

void THMRegIniFile::BeginWrites()
{
    ++FWritesDepth;
}

QString THMRegIniFile::EndWrites()
{
    if (FWritesDepth == 0 || --FWritesDepth > 0)
        return QString();
    try {
        checkWritten();
    } catch (const EZettaroError &error) {
        return error.Message();
    }
    return QString();
}

bool THMRegIniFile::ValueExists(const QString &section, const QString &name) const
{
    return FStore->contains(storeKey(section, name));
}

void THMRegIniFile::DeleteValue(const QString &section, const QString &name)
{
    renewAfterRefusal();
    FStore->remove(storeKey(section, name));
    checkWritten();
}

void THMRegIniFile::WriteInstallDir()
{
    QString dir =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    dir = QDir::toNativeSeparators(dir);
    if (!dir.endsWith(QDir::separator()))
        dir += QDir::separator();
    WriteString(QString(), QStringLiteral("InstallDir"), dir);
}

THMRegIniFile &Settings()
{
    static const std::unique_ptr<THMRegIniFile> store = [] {
        auto s = std::make_unique<THMRegIniFile>();
        try {
            s->WriteInstallDir();
        } catch (const EZettaroError &) {
            // A store that cannot be written still answers reads with defaults; the program
            // runs, and the writes that matter to the user report their own failure.
        }
        return s;
    }();
    return *store;
}

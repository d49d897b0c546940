/*
 * Maps a resource type and a name or numeric id to the Qt resource path ":/type/name", then reads,
 * tests, lists and orders such resources. A numeric id is turned into its decimal name, so both
 * overloads reach the same files. Listing drops "@Nx" density variants whose base name is also
 * present, and DensityVariantName picks which variant to load for a device pixel ratio.
 */
#include "uResources.h"

#include <QDir>
#include <QSet>
#include <QFile>

#include <algorithm>

namespace Resources
{

QString ResourcePath(const QString &type, const QString &name)
{
    return QStringLiteral(":/%1/%2").arg(type, name);
}

QString ResourcePath(const QString &type, int id)
{
    return ResourcePath(type, QString::number(id));
}

bool ResourceExists(const QString &type, const QString &name)
{
    const QString path = ResourcePath(type, name);
    // Directories count as absent.
    return QFile::exists(path) && !QFileInfo(path).isDir();
}

bool ResourceExists(const QString &type, int id)
{
    return ResourceExists(type, QString::number(id));
}

QByteArray ReadResource(const QString &type, const QString &name)
{
    QFile file(ResourcePath(type, name));
    // A missing resource and an empty one both give an empty array.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QByteArray ReadResource(const QString &type, int id)
{
    return ReadResource(type, QString::number(id));
}

// Only ASCII digits qualify. toULongLong fails on overflow, so an over-long digit string sorts as
// a name.
static bool numericId(const QString &name, qulonglong &id)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name)
        if (c < u'0' || c > u'9')
            return false;
    bool ok = false;
    id = name.toULongLong(&ok);
    return ok;
}

void SortResourceNames(QStringList &names)
{
    // Example: "10", "Logo", "2", "abc" sorts to "abc", "Logo", "2", "10": names
    // case-insensitively first, then numbers by value. stable_sort keeps names that compare equal
    // in their given order.
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        qulonglong ia = 0, ib = 0;
        const bool na = numericId(a, ia);
        const bool nb = numericId(b, ib);
        if (na != nb)
            return !na; // named resources come first
        if (na)
            return ia < ib;
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
}

int DensityVariantScale(const QString &name, QString *base)
{
    // "NAME@2x": a name, "@", a whole scale of 2 or more, "x".
    const qsizetype at = name.lastIndexOf(u'@');
    // "logo@2x" passes: at is 4, the name has 7 characters and the scale text is "2". "@2x" fails
    // because the base would be empty.
    if (at <= 0 || !name.endsWith(u'x') || name.size() - at < 3)
        return 0;
    bool ok = false;
    const int scale = name.mid(at + 1, name.size() - at - 2).toInt(&ok);
    // The digit check refuses "logo@+2x", which toInt would accept; "logo@1x" has a scale below 2.
    if (!ok || scale < 2 || !name.at(at + 1).isDigit())
        return 0;
    if (base)
        *base = name.left(at);
    return scale;
}

QString DensityVariantName(const QString &type, const QString &name, qreal ratio, int *scale)
{
    // Qt's choice for "@Nx" files: the smallest variant at or above the ratio, else the
    // largest there is.
    int chosen = 1;
    if (ratio > 1.0) {
        // With ratio 1.5 and @2x and @3x present, @2x is chosen; with ratio 4, @3x is the largest
        // there is. With no variants, the plain name and a scale of 1 come back.
        for (int candidate = 2; candidate <= MaxDensityScale; ++candidate) {
            if (!ResourceExists(type, QStringLiteral("%1@%2x").arg(name).arg(candidate)))
                continue;
            chosen = candidate;
            if (candidate >= ratio)
                break;
        }
    }
    if (scale)
        *scale = chosen;
    return chosen == 1 ? name : QStringLiteral("%1@%2x").arg(name).arg(chosen);
}

QStringList EnumResourceNames(const QString &type)
{
    QDir dir(QStringLiteral(":/") + type);
    QStringList names = dir.entryList(QDir::Files, QDir::NoSort);
    // A high-density variant is another rendering of its base resource, not one of its own.
    const QSet<QString> all(names.cbegin(), names.cend());
    // "logo@2x" is dropped only when "logo" is listed too; a variant without its base stays as a
    // resource of its own.
    names.removeIf([&all](const QString &name) {
        QString base;
        return DensityVariantScale(name, &base) != 0 && all.contains(base);
    });
    SortResourceNames(names);
    return names;
}

} // namespace Resources

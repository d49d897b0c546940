#include "uResources.h"

#include <QDir>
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
    return QFile::exists(path) && !QFileInfo(path).isDir();
}

bool ResourceExists(const QString &type, int id)
{
    return ResourceExists(type, QString::number(id));
}

QByteArray ReadResource(const QString &type, const QString &name)
{
    QFile file(ResourcePath(type, name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QByteArray ReadResource(const QString &type, int id)
{
    return ReadResource(type, QString::number(id));
}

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

QStringList EnumResourceNames(const QString &type)
{
    QDir dir(QStringLiteral(":/") + type);
    QStringList names = dir.entryList(QDir::Files, QDir::NoSort);
    SortResourceNames(names);
    return names;
}

} // namespace Resources

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Built-in data travels in the Qt resource system under ":/TYPE/NAME" (":/VORLAGEN/100",
// ":/LANG/101", ":/JPEGDEU/1"). These helpers answer what the program asks of such resources.
namespace Resources
{
// The resource path of a type and a name or numeric id.
QString ResourcePath(const QString &type, const QString &name);
QString ResourcePath(const QString &type, int id);

bool ResourceExists(const QString &type, const QString &name);
bool ResourceExists(const QString &type, int id);

// The resource's bytes; empty when it does not exist.
QByteArray ReadResource(const QString &type, const QString &name);
QByteArray ReadResource(const QString &type, int id);

// All names of a type in resource-directory order: names that are not numbers first (sorted
// case-insensitively), then numeric ids in ascending order.
QStringList EnumResourceNames(const QString &type);

// Sorts names into resource-directory order (exposed for tests).
void SortResourceNames(QStringList &names);
} // namespace Resources

#pragma once

#include <QByteArray>
#include <QtGlobal>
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
// case-insensitively), then numeric ids in ascending order. High-density variants of a
// resource ("101@2x" beside "101") are not listed: they are the same resource.
QStringList EnumResourceNames(const QString &type);

// Pictures may come at several densities, named as Qt names high-density files: "101" for one
// device pixel per logical pixel, "101@2x" for two.
constexpr int MaxDensityScale = 4;
// The scale of a variant's name ("101@2x" gives 2 and base "101"); 0 for a plain name.
int DensityVariantScale(const QString &name, QString *base = nullptr);
// The name of the variant of a picture to show at a device pixel ratio: the smallest held
// variant whose scale reaches the ratio, else the largest held, else the plain name. *scale
// receives the chosen scale (1 for the plain name).
QString DensityVariantName(const QString &type, const QString &name, qreal ratio,
                           int *scale = nullptr);

// Sorts names into resource-directory order (exposed for tests).
void SortResourceNames(QStringList &names);
} // namespace Resources

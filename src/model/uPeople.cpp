#include "model/uPeople.h"

TPeopleRead ReadVCards(const QByteArray &, int)
{
    return {};
}

TTable ReadTable(const QByteArray &)
{
    return {};
}

QString PersonFieldCaption(TPersonField)
{
    return QString();
}

QList<TPersonField> GuessMapping(const QStringList &header)
{
    return QList<TPersonField>(header.size(), TPersonField::None);
}

TPerson PersonOfRow(const QStringList &, const QList<TPersonField> &, int)
{
    return {};
}

TPeopleRead PeopleOfTable(const TTable &, const QList<TPersonField> &, int)
{
    return {};
}

QList<TPersonField> RememberedMapping(const QStringList &)
{
    return {};
}

void RememberMapping(const QStringList &, const QList<TPersonField> &)
{
}

TPeopleRead ReadPeopleFile(const QString &, int, const QList<TPersonField> &)
{
    return {};
}

// The INI store: load arbitrary bytes, read through every accessor, and check that a save
// and a reload give the same store.
#include "FuzzSupport.h"
#include "base/uMemIni.h"

#include <QBuffer>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArray bytes = FuzzSupport::Bytes(data, size);
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    TMyMemIniFile ini;
    try {
        ini.LoadFromStream(stream);
    } catch (const std::exception &) {
        return 0;
    }

    QStringList sections;
    ini.ReadSections(sections);
    for (const QString &section : sections) {
        QStringList keys, values;
        ini.ReadSection(section, keys);
        ini.ReadSectionValues(section, values);
        for (const QString &key : keys) {
            (void)ini.ReadString(section, key, QString());
            (void)ini.ReadInteger(section, key, 0);
            (void)ini.ReadBool(section, key, false);
            (void)ini.ReadFloat(section, key, 0, u',');
            (void)ini.ValueExists(section, key);
        }
    }

    // Saving and loading again must keep every section and value. (Texts that the 8-bit
    // writer cannot hold are not compared: the saved form is the reference from here on.)
    QByteArray saved;
    {
        QBuffer out(&saved);
        out.open(QIODevice::WriteOnly);
        ini.SaveToStream(out);
    }
    TMyMemIniFile first;
    first.LoadFromBytes(saved);
    QByteArray savedAgain;
    {
        QBuffer out(&savedAgain);
        out.open(QIODevice::WriteOnly);
        first.SaveToStream(out);
    }
    TMyMemIniFile second;
    second.LoadFromBytes(savedAgain);
    QStringList a, b;
    first.GetStrings(a);
    second.GetStrings(b);
    if (a != b)
        std::abort();

    // Writes on top of a loaded store.
    if (!sections.isEmpty()) {
        ini.WriteString(sections.front(), QStringLiteral("Fuzz"), QStringLiteral("1"));
        if (ini.ReadString(sections.front(), QStringLiteral("fuzz"), QString()) !=
            QStringLiteral("1"))
            std::abort();
        ini.DeleteKey(sections.front(), QStringLiteral("Fuzz"));
        ini.EraseSection(sections.back());
    }
    return 0;
}

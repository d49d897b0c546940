// Language resources and the formatter: the input is split into a language text and a
// format string; the language is loaded, its texts are read and formatted with typed
// arguments, and the format string is formatted on its own.
#include "FuzzSupport.h"
#include "base/uFormat.h"
#include "localisation/ulocalize.h"

#include <fuzzer/FuzzedDataProvider.h>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::InitApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider provider(data, size);
    const std::string formatBytes = provider.ConsumeRandomLengthString(256);
    const qlonglong number = provider.ConsumeIntegral<qlonglong>();
    const double real = provider.ConsumeFloatingPoint<double>();
    const std::vector<std::uint8_t> rest = provider.ConsumeRemainingBytes<std::uint8_t>();
    const QByteArray language(reinterpret_cast<const char *>(rest.data()), qsizetype(rest.size()));

    TLocalizer localizer;
    TLanguageSource source;
    source.Exists = [](int) { return true; };
    source.Read = [&language](int) -> std::optional<QByteArray> { return language; };
    localizer.SetLanguageSource(source);

    const TFormatArgs args{TFormatArg(number), TFormatArg(real), TFormatArg(QStringLiteral("Text")),
                           TFormatArg(qlonglong(3))};
    if (localizer.LoadLanguage(1)) {
        const TMyMemIniFile &store = localizer.LanguageStore();
        QStringList sections;
        store.ReadSections(sections);
        for (const QString &section : sections.mid(0, 8)) {
            QStringList keys;
            store.ReadSection(section, keys);
            for (const QString &key : keys.mid(0, 32)) {
                const QString text = localizer.GetText(section, key);
                (void)TextFormat::SafeFormat(text, args);
            }
        }
    }

    const QString format = QString::fromUtf8(formatBytes.data(), qsizetype(formatBytes.size()));
    (void)TextFormat::TryFormat(format, args);
    (void)TextFormat::TryFormat(format, {});
    (void)TextFormat::SafeFormat(format, {TFormatArg(QString(format))});
    return 0;
}

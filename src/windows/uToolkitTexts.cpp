#include "uToolkitTexts.h"

#include "localisation/ulocalize.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace {

// Qt ships Portuguese as spoken in Brazil only; its dialog words are the ones a reader in
// Portugal understands too.
QStringList candidates(const QString &isoCode)
{
    QStringList names{isoCode};
    if (isoCode == u"pt")
        names << QStringLiteral("pt_BR");
    return names;
}

QPointer<QTranslator> &installed()
{
    static QPointer<QTranslator> translator;
    return translator;
}

} // namespace

QString ToolkitTranslationFile(int languageIndex)
{
    if (languageIndex < 0 || languageIndex >= LanguageCount)
        return QString();
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString &name : candidates(QLatin1String(Languages[languageIndex].IsoCode))) {
        const QString path = folder + QStringLiteral("/qtbase_") + name + QStringLiteral(".qm");
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

bool LoadToolkitTexts(int languageIndex)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return false;
    // The translator of the language before goes, whether or not the new one has its own.
    delete installed().data();
    const QString file = ToolkitTranslationFile(languageIndex);
    if (file.isEmpty())
        return false;
    auto *translator = new QTranslator(app);
    if (!translator->load(file)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed() = translator;
    return true;
}

/*
 * Creates one offscreen Qt application per process, with settings kept in a scratch folder, and
 * writes each input to a file there; InitApplication must run before WriteScratchFile, which uses
 * that folder.
 */
#include "FuzzSupport.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace FuzzSupport {

namespace {
std::unique_ptr<QTemporaryDir> GScratch;
}

void InitApplication(int *argc, char ***argv)
{
    // A second call returns here, so the scratch folder is created only once.
    if (QCoreApplication::instance())
        return;
    GScratch = std::make_unique<QTemporaryDir>();
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("XDG_CONFIG_HOME", QFile::encodeName(GScratch->path()).constData(), 1);
    // Lives until the process ends: libFuzzer leaves through exit().
    new QGuiApplication(*argc, *argv);
}

QString WriteScratchFile(const QByteArray &bytes, const QString &name)
{
    const QString path = GScratch->filePath(name);
    QFile file(path);
    // A failed open or short write aborts the process instead of returning a path.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
    return path;
}

} // namespace FuzzSupport

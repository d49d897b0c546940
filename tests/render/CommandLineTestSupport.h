#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace RenderTest {

// Runs the command line in this process ("zettaro" is put first) and returns its exit status;
// what it prints goes to out and err when given.
int RunCommandLine(QStringList arguments, QString *out = nullptr, QString *err = nullptr);

// A test of the command line: the texts it looks up registered, and a folder of its own for the
// cards, logos and exports.
class CommandLineTest : public ::testing::Test
{
protected:
    void SetUp() override;

    QString Path(const QString &name) const { return Dir.filePath(name); }
    // Runs the command line and expects it to say nothing on standard error.
    int RunSilently(const QStringList &arguments);

    QTemporaryDir Dir;
};

} // namespace RenderTest

#pragma once

#include <QString>
#include <QStringList>

namespace RenderTest {

// Runs the command line in this process ("zettaro" is put first) and returns its exit status;
// what it prints goes to out and err when given.
int RunCommandLine(QStringList arguments, QString *out = nullptr, QString *err = nullptr);

} // namespace RenderTest

/*
 * Runs the batch command line inside the test process and captures what it prints. CommandLineTest
 * registers the image, document and batch texts before each test, and gives each test a temporary
 * folder for its files.
 */
#include "CommandLineTestSupport.h"

#include "app/uBatch.h"
#include "images/uDIB.h"
#include "model/uDocument.h"

#include <QTextStream>

namespace RenderTest {

int RunCommandLine(QStringList arguments, QString *out, QString *err)
{
    QString outText, errText;
    QTextStream o(&outText), e(&errText);
    arguments.prepend(QStringLiteral("zettaro"));
    const int status = RunBatch(arguments, o, e);
    // Flushing moves the text buffered in the streams into the strings before they are copied out.
    o.flush();
    e.flush();
    if (out)
        *out = outText;
    if (err)
        *err = errText;
    return status;
}

void CommandLineTest::SetUp()
{
    TDIB::RegisterDefaults();
    TDocument::RegisterDefaults();
    RegisterBatchTexts();
    ASSERT_TRUE(Dir.isValid());
}

int CommandLineTest::RunSilently(const QStringList &arguments)
{
    QString err;
    const int status = RunCommandLine(arguments, nullptr, &err);
    // Any text on standard error fails the test and is shown with the failure.
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    return status;
}

} // namespace RenderTest

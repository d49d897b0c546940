// Card data files: arbitrary bytes written to a file and opened as a card.
#include "FuzzSupport.h"
#include "base/uMessageSink.h"
#include "localisation/ulocalize.h"
#include "model/uDocument.h"

#include <memory>

namespace {
std::unique_ptr<TDocument> GDocument;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::InitApplication(argc, argv);
    TDIB::RegisterDefaults();
    TDocument::RegisterDefaults();
    MessageSink::SetErrorHandler([](const QString &) {});
    // One document for the run: its construction loads every built-in template.
    GDocument = std::make_unique<TDocument>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path =
        FuzzSupport::WriteScratchFile(FuzzSupport::Bytes(data, size), QStringLiteral("card.ztr"));
    try {
        if (GDocument->ReadFromFile(path))
            (void)GDocument->Kartenlayout().Elements.Count();
    } catch (const std::exception &) {
    }
    GDocument->Clear();
    return 0;
}

// Card data files: arbitrary bytes written to a file and opened as a card.
#include "FuzzSupport.h"
#include "base/uUserInteraction.h"
#include "localisation/ulocalize.h"
#include "model/uDocument.h"

#include <memory>

namespace {
std::unique_ptr<TDocument> GDocument;

// Messages about missing logos and the like are expected; nothing is shown.
class TSilentInteraction : public TUserInteraction
{
public:
    QString AskFileName(const TFileQuestion &, QObject *) override { return QString(); }
    TMsgButton ShowMessage(const QString &, TMsgDlgType, TMsgButtons buttons, QObject *) override
    {
        return EscapeButton(buttons);
    }
    bool OpenDocument(const QUrl &) override { return false; }
};
TSilentInteraction GSilent;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::InitApplication(argc, argv);
    TDIB::RegisterDefaults();
    TDocument::RegisterDefaults();
    InstallUserInteraction(&GSilent);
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

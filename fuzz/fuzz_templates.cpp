// Template loading: a template text through the store into a layout, as the built-in
// templates are loaded, then a deep copy of it.
#include "FuzzSupport.h"
#include "model/uKartenlayout.h"
#include "base/uMemIni.h"

#include <QBuffer>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::InitApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArray bytes = FuzzSupport::Bytes(data, size);
    try {
        TKartenlayout layout;
        if (!LoadTemplateBytes(layout, bytes, QStringLiteral("fuzz")))
            return 0;
        TKartenlayout copy;
        copy.Assign(layout);
        copy.FitBackElements();
    } catch (const std::exception &) {
    }
    return 0;
}

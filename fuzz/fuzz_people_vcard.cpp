// People lists from address books: arbitrary bytes read as a vCard export.
#include "FuzzSupport.h"
#include "localisation/ulocalize.h"
#include "model/uPeople.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::InitApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = FuzzSupport::Bytes(data, size);
    // The language chooses the name order and the labels: German and Hungarian differ most.
    const int language = size > 0 && (data[0] & 1) ? LanguageIndexOfIsoCode(QStringLiteral("hu"))
                                                   : LanguageIndexOfIsoCode(QStringLiteral("de"));
    const TPeopleRead read = ReadVCards(bytes, language);
    // A refused list holds nobody; a read one at most the limit.
    if ((!read.Error.isEmpty() && !read.People.isEmpty()) || read.People.size() > MaxPeople)
        __builtin_trap();
    return 0;
}

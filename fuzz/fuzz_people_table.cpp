// People lists from spreadsheets: arbitrary bytes read as a CSV/TSV export and mapped to people
// by the guessed column mapping.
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
    const TTable table = ReadTable(FuzzSupport::Bytes(data, size));
    if (!table.Error.isEmpty() && (!table.Header.isEmpty() || !table.Rows.isEmpty()))
        __builtin_trap();
    for (const QStringList &row : table.Rows)
        if (row.size() != table.Header.size())
            __builtin_trap();
    const TPeopleRead read =
        PeopleOfTable(table, GuessMapping(table.Header), LanguageIndexOfIsoCode(QStringLiteral("de")));
    if ((!read.Error.isEmpty() && !read.People.isEmpty()) || read.People.size() > MaxPeople)
        __builtin_trap();
    return 0;
}

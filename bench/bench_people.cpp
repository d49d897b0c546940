#include "BenchSupport.h"

#include "localisation/ulocalize.h"
#include "model/uPeople.h"

// A spreadsheet export of rows people with the usual columns.
static QByteArray Rows(int rows)
{
    QByteArray csv = "Titel;Vorname;Nachname;Firma;Position;Straße;PLZ;Ort;Telefon;Mobil;E-Mail;"
                     "Webseite\n";
    for (int i = 0; i < rows; ++i) {
        const QByteArray n = QByteArray::number(i);
        csv += "Dr.;Anna" + n + ";Klein" + n + ";Klein GmbH;Vertrieb;Hauptstraße " + n +
               ";10115;Berlin;030 " + QByteArray::number(1000000 + i) + ";0171 " +
               QByteArray::number(2000000 + i) + ";anna" + n + "@klein.example;www.klein.example\n";
    }
    return csv;
}

// The largest list a card takes, read and mapped to people (numbers through libphonenumber).
static void BM_TableOfThousandPeople(benchmark::State &state)
{
    const QByteArray csv = Rows(1000);
    const int language = LanguageIndexOfIsoCode(QStringLiteral("de"));
    for (auto _ : state) {
        const TTable table = ReadTable(csv);
        benchmark::DoNotOptimize(PeopleOfTable(table, GuessMapping(table.Header), language));
    }
}
BENCHMARK(BM_TableOfThousandPeople)->Unit(benchmark::kMillisecond);

// Ten thousand rows: refused at the row beyond the limit, without mapping anybody.
static void BM_TableOfTenThousandRowsRefused(benchmark::State &state)
{
    const QByteArray csv = Rows(10000);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadTable(csv));
}
BENCHMARK(BM_TableOfTenThousandRowsRefused)->Unit(benchmark::kMillisecond);

// An address book's export of a thousand contacts.
static void BM_VCardsOfThousandPeople(benchmark::State &state)
{
    QByteArray vcf;
    for (int i = 0; i < 1000; ++i) {
        const QByteArray n = QByteArray::number(i);
        vcf += "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Klein" + n + ";Anna;;Dr.;\r\nORG:Klein GmbH\r\n"
               "TEL;TYPE=WORK:+49 30 " + QByteArray::number(1000000 + i) +
               "\r\nEMAIL:anna" + n + "@klein.example\r\nADR;TYPE=WORK:;;Hauptstraße " + n +
               ";Berlin;;10115;\r\nEND:VCARD\r\n";
    }
    const int language = LanguageIndexOfIsoCode(QStringLiteral("de"));
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadVCards(vcf, language));
}
BENCHMARK(BM_VCardsOfThousandPeople)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return RunBenchmarksInGuiApp(argc, argv);
}

#include "base/uTextCodec.h"

#include <benchmark/benchmark.h>

// Reading an 8-bit card or template text: the UTF-8 check and decode of a few kilobytes.
static void BM_Decode8Bit(benchmark::State &state)
{
    QByteArray text;
    for (int i = 0; i < 200; ++i)
        text += "Adresse" + QByteArray::number(i) + "=Hauptstra\xDF" "e 5, 12345 K\xF6ln\r\n";
    for (auto _ : state)
        benchmark::DoNotOptimize(TextCodec::Decode8Bit(text));
}
BENCHMARK(BM_Decode8Bit);

BENCHMARK_MAIN();

// String building costs: unreserved growth against reserved room, and the formatter on the
// kind of line the output window receives. BM_GrowthIsAmortised times the pairs side by side in
// one run and reports their ratios.
#include "LuString.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

typedef LuString<char16_t> LuStringW;

// The text the benchmarks build: count characters, count pieces of shader text, count lines of
// compiler output; reserved first or grown as they come.
const LuStringW &Piece()
{
    static const LuStringW piece(u"float4 Diffuse : COLOR0;\n");
    return piece;
}

void AppendCharacters(int count, bool reserve)
{
    LuStringW s;
    if (reserve)
        s.Reserve(count + 1);
    for (int i = 0; i < count; ++i)
        s += static_cast<char16_t>(u'a' + i % 26);
    benchmark::DoNotOptimize(s.GetBuffer());
}

void AppendPieces(int count, bool reserve)
{
    LuStringW s;
    if (reserve)
        s.Reserve(count * Piece().GetLength() + 1);
    for (int i = 0; i < count; ++i)
        s.Append(Piece());
    benchmark::DoNotOptimize(s.GetBuffer());
}

void AppendFormatLines(int count)
{
    LuStringW log;
    for (int i = 0; i < count; ++i)
        log.AppendFormat(u"%s(%d): warning %s\n", u"shader.fx", i, u"X3206: implicit truncation");
    benchmark::DoNotOptimize(log.GetBuffer());
}

void BM_AppendCharacter(benchmark::State &state)
{
    for (auto _ : state)
        AppendCharacters(static_cast<int>(state.range(0)), state.range(1) != 0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AppendCharacter)
    ->ArgsProduct({{16, 256, 4096}, {0, 1}})
    ->ArgNames({"chars", "reserve"});

void BM_AppendText(benchmark::State &state)
{
    for (auto _ : state)
        AppendPieces(static_cast<int>(state.range(0)), state.range(1) != 0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AppendText)->ArgsProduct({{8, 128, 1024}, {0, 1}})->ArgNames({"pieces", "reserve"});

void BM_FormatOutputLine(benchmark::State &state)
{
    const bool reserve = state.range(0) != 0;
    LuStringW line;
    for (auto _ : state) {
        if (reserve)
            line.Reserve(128);
        line.Format(u"%s(%d): error %s", u"Examples\\Lighting\\phong.fx", 42,
                    u"X3004: undeclared identifier 'lightDir'");
        benchmark::DoNotOptimize(line.GetBuffer());
    }
}
BENCHMARK(BM_FormatOutputLine)->Arg(0)->Arg(1)->ArgName("reserve");

void BM_AppendFormatLines(benchmark::State &state)
{
    for (auto _ : state)
        AppendFormatLines(static_cast<int>(state.range(0)));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AppendFormatLines)->Arg(10)->Arg(100);

// Seconds one call of work takes.
template <typename Work> double Seconds(Work work)
{
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Appending n characters, and n text pieces, with and without reserving first; formatting n
// lines against formatting a tenth of them. With amortised growth the unreserved builds stay
// within a small factor of the reserved ones at every n, and ten times the lines cost about ten
// times as much.
void BM_GrowthIsAmortised(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    double grownCharacters = 0, reservedCharacters = 0, grownPieces = 0, reservedPieces = 0;
    double manyLines = 0, fewLines = 0;
    for (auto _ : state) {
        double times[6] = {Seconds([&] { AppendCharacters(count, false); }),
                           Seconds([&] { AppendCharacters(count, true); }),
                           Seconds([&] { AppendPieces(count, false); }),
                           Seconds([&] { AppendPieces(count, true); }),
                           Seconds([&] { AppendFormatLines(count); }),
                           0};
        for (int k = 0; k < 10; ++k)
            times[5] += Seconds([&] { AppendFormatLines(count / 10); });
        grownCharacters += times[0];
        reservedCharacters += times[1];
        grownPieces += times[2];
        reservedPieces += times[3];
        manyLines += times[4];
        fewLines += times[5] / 10;
        state.SetIterationTime(times[0] + times[1] + times[2] + times[3] + times[4] + times[5]);
    }
    state.counters["characters_ratio_vs_reserved"] = grownCharacters / reservedCharacters;
    state.counters["pieces_ratio_vs_reserved"] = grownPieces / reservedPieces;
    state.counters["format_lines_ratio_vs_tenth"] = manyLines / fewLines;
}
BENCHMARK(BM_GrowthIsAmortised)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime();

} // namespace

// String building costs: exact-fit growth against reserved room, and the formatter on the
// kind of line the output window receives.
#include "LuString.h"

#include <benchmark/benchmark.h>

namespace {

typedef LuString<char16_t> LuStringW;

void BM_AppendCharacter(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    const bool reserve = state.range(1) != 0;
    for (auto _ : state) {
        LuStringW s;
        if (reserve)
            s.Reserve(count + 1);
        for (int i = 0; i < count; ++i)
            s += static_cast<char16_t>(u'a' + i % 26);
        benchmark::DoNotOptimize(s.GetBuffer());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AppendCharacter)
    ->ArgsProduct({{16, 256, 4096}, {0, 1}})
    ->ArgNames({"chars", "reserve"});

void BM_AppendText(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    const bool reserve = state.range(1) != 0;
    const LuStringW piece(u"float4 Diffuse : COLOR0;\n");
    for (auto _ : state) {
        LuStringW s;
        if (reserve)
            s.Reserve(count * piece.GetLength() + 1);
        for (int i = 0; i < count; ++i)
            s.Append(piece);
        benchmark::DoNotOptimize(s.GetBuffer());
    }
    state.SetItemsProcessed(state.iterations() * count);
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
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        LuStringW log;
        for (int i = 0; i < count; ++i)
            log.AppendFormat(u"%s(%d): warning %s\n", u"shader.fx", i,
                             u"X3206: implicit truncation");
        benchmark::DoNotOptimize(log.GetBuffer());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AppendFormatLines)->Arg(10)->Arg(100);

} // namespace

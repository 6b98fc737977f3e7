// Cost of the core containers on the paths the node tree uses most: appending children,
// walking them, and linear lookups.
#include "LuLinkedList.h"
#include "LuStringToPtrMap.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

// Times list and map operations and reports a rate per element. The list runs read their size from
// range(0); the map run has a fixed 100 keys. Results go through DoNotOptimize so the compiler
// cannot drop the work. The push-back and map runs build a new container in each iteration, while
// the walk and the search share a list filled before timing starts.
static void BM_ListPushBack(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Built inside the timed loop, so the figure also includes destroying the list.
        LuLinkedList<int> list;
        for (int i = 0; i < n; ++i)
            list.PushBack(i);
        benchmark::DoNotOptimize(list.GetCount());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ListPushBack)->Arg(16)->Arg(1024)->Arg(65536);

static void BM_ListIterate(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    LuLinkedList<int> list;
    for (int i = 0; i < n; ++i)
        list.PushBack(i);
    for (auto _ : state) {
        long sum = 0;
        for (LuLinkedList<int>::const_iterator it = list.Begin(); it != list.End(); ++it)
            sum += *it;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ListIterate)->Arg(16)->Arg(1024)->Arg(65536);

static void BM_ListFindLast(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    LuLinkedList<int> list;
    for (int i = 0; i < n; ++i)
        list.PushBack(i);
    // The list holds 0 to n - 1 in order, so the value sought is the last one: with n = 16, 15 is
    // the sixteenth.
    for (auto _ : state)
        benchmark::DoNotOptimize(list.Find(n - 1));
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ListFindLast)->Arg(16)->Arg(1024)->Arg(65536);

// The node-type order map: SetAt of 100 class names, then a Lookup of each.
static void BM_MapSetAtLookup100(benchmark::State &state)
{
    std::vector<std::u16string> keys;
    for (int i = 0; i < 100; ++i) {
        std::string name = "LuNodeType" + std::to_string(i);
        // Widens char by char, which is enough for these ASCII names.
        keys.emplace_back(name.begin(), name.end());
    }
    for (auto _ : state) {
        LuStringToPtrMap map;
        for (size_t i = 0; i < keys.size(); ++i)
            map.SetAt(keys[i].c_str(), &keys[i]);
        void *value = nullptr;
        for (const std::u16string &key : keys)
            benchmark::DoNotOptimize(map.Lookup(key.c_str(), value));
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_MapSetAtLookup100);

// The bulk fill every sorted list goes through when an editor opens or wordtools shows a list
// sorted: rows in a RowStore put in row order (sort and reorder) by ListView::ReplaceAllItems,
// beside a yardstick on the same texts in the same run: std::sort of them as std::u16string
// with letter case folded (one thread, the texts moved, no rows to keep).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/controls/ListView.h"
#include "core/controls/RowStore.h"
#include "core/text/Text.h"

namespace wordtools {
namespace {

// Words of 3 to 12 letters, now and then capitalised, and a weight of one to three digits,
// as a completion list holds them; repeats and shared prefixes occur as in a real list.
std::vector<std::pair<Text, Text>> MakeRows(std::size_t count) {
    std::mt19937 random(static_cast<unsigned>(count));
    std::uniform_int_distribution<int> length(3, 12);
    std::uniform_int_distribution<int> letter(0, 25);
    std::vector<std::pair<Text, Text>> rows;
    rows.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        Text word(static_cast<std::size_t>(length(random)), u'a');
        for (char16_t& unit : word)
            unit = static_cast<char16_t>(u'a' + letter(random));
        if (random() % 8 == 0)
            word[0] = static_cast<char16_t>(word[0] - 0x20);
        rows.emplace_back(std::move(word), DecimalText(static_cast<int>(random() % 256)));
    }
    return rows;
}

RowStore StoreOf(const std::vector<std::pair<Text, Text>>& rows) {
    RowStore store;
    std::size_t units = 0;
    for (const auto& [first, second] : rows)
        units += first.size() + second.size();
    store.Reserve(rows.size(), units);
    for (const auto& [first, second] : rows)
        store.AppendRow(first, second);
    return store;
}

void BM_BulkFillSorted(benchmark::State& state) {
    const auto rows = MakeRows(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        RowStore store = StoreOf(rows);
        auto list = std::make_unique<ListView>(1);
        state.ResumeTiming();
        list->ReplaceAllItems(std::move(store));
        benchmark::DoNotOptimize(list->ItemView(0, 0).data());
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_StdSortOfTheTexts(benchmark::State& state) {
    const auto rows = MakeRows(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::u16string> texts;
        texts.reserve(rows.size());
        for (const auto& row : rows)
            texts.emplace_back(row.first);
        state.ResumeTiming();
        std::sort(texts.begin(), texts.end(), [](const std::u16string& a, const std::u16string& b) {
            return CompareIgnoreCase(a, b) < 0;
        });
        benchmark::DoNotOptimize(texts.front().data());
        state.PauseTiming();
        texts = {};
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Sizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_StdSortOfTheTexts)->Apply(Sizes);
BENCHMARK(BM_BulkFillSorted)->Apply(Sizes);

}  // namespace
}  // namespace wordtools

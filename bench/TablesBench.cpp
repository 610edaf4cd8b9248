/*
 * Times a generated table of 10,000 rows and 30 columns, once for single lookups and once for
 * loading and unloading the whole. The columns are described at run time, a CSV is made from the
 * same keys, and the packer's compiler turns it into a dataset under the asset root, from where
 * the table loads it. The description has to be filled before the CSV is made or a row is loaded.
 */
#include "engine/platform/Files.h"
#include "game/tables/runtime/Table.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "support/engine/TestRun.h"
#include "tables/loader/TableLoader.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <fmt/ranges.h>

namespace DBConfig {
namespace {

constexpr int32_t kRows = 10'000;
constexpr size_t kInts = 22;
constexpr size_t kStrings = 4;
constexpr size_t kLists = 4;
constexpr size_t kColumns = kInts + kStrings + kLists;

// Fields are located by the offsets set in DescribeColumns. The id has no entry in g_columns,
// though it is the first column of the CSV.
struct Wide : Table<Wide> {
    static const AnyTable kTable;

    int32_t id{};
    int32_t ints[kInts]{};
    std::string_view strings[kStrings];
    TArrayView<int32_t> lists[kLists];
};

std::array<std::string, kColumns> g_keys;
std::array<Column, kColumns> g_columns;
std::array<Pack::ColumnSchema, kColumns> g_cells;
// Defined after g_columns in the same file, so the array is constructed first. Its entries are
// still blank at this point; DescribeColumns fills them in place before the first load.
const AnyTable Wide::kTable = Describe("Wide", "wide", 1, g_columns);

void DescribeColumns()
{
    for (size_t i = 0; i < kColumns; ++i) {
        g_keys[i] = fmt::format("column_{}", i);
        // Records a column twice under one key: for the loader with its offset in the row, and for
        // the packer with its cell kind. The two kinds must agree.
        const auto describe = [i](ColumnKind kind, Pack::CellKind cell, size_t offset) {
            g_columns[i] = {g_keys[i], g_keys[i], kind, static_cast<uint32_t>(offset)};
            g_cells[i] = {g_keys[i], cell};
        };
        if (i < kInts) {
            // Columns 0 to 21 are ints, 22 to 25 strings and 26 to 29 lists. Column 3 lies 12
            // bytes into the ints.
            describe(ColumnKind::Int, Pack::CellKind::Int, offsetof(Wide, ints) + i * sizeof(int32_t));
        } else if (const size_t string = i - kInts; string < kStrings) {
            describe(ColumnKind::String, Pack::CellKind::String,
                     offsetof(Wide, strings) + string * sizeof(Wide::strings[0]));
        } else {
            // `string` is still in scope in this branch and is at least 4 here. Column 27 gives
            // string = 5 and so list = 1, the second list.
            const size_t list = string - kStrings;
            describe(ColumnKind::IntArray, Pack::CellKind::IntArray,
                     offsetof(Wide, lists) + list * sizeof(Wide::lists[0]));
        }
    }
}

/// A cell has one of 500 values in `varyingPercent` of the cases, and else its column's usual one.
std::string MakeCsv(int64_t varyingPercent)
{
    std::string csv = fmt::format("id,{}", fmt::join(g_keys, ","));
    uint32_t chance = 1;
    for (int32_t id = 1; id <= kRows; ++id) {
        // Ids are multiples of 7, from 7 to 70,000, so they are not the row numbers.
        csv += fmt::format("\n{}", id * 7);
        for (size_t column = 0; column < kColumns; ++column) {
            chance = chance * 1664525 + 1013904223;
            // With 40, remainders 0 to 39 of 100 pick a varying value from 0 to 499; with 0 none
            // do, and with 100 all do. Separate shifts pick the case and the value, and both drop
            // the weak low bits.
            const uint32_t value = (chance >> 8) % 100 < varyingPercent ? (chance >> 16) % 500 : 0;
            // A list cell holds three numbers parted by spaces, such as "17 2 3"; string cells
            // hold plain digits.
            csv += column < kInts + kStrings ? fmt::format(",{}", value) : fmt::format(",{} 2 3", value);
        }
    }
    return csv;
}

/// As the packer ships it: masked, precompiled, and under the asset root.
void ServeWideTable(int64_t varyingPercent)
{
    using namespace OrvenKit;
    // Must come first: both the schema and the CSV header read what it fills in.
    DescribeColumns();
    // The first three values repeat those given to Describe, so that the packed table and the row
    // type match.
    const Pack::TableSchema schema{"Wide", "wide", 1, false, g_cells};
    Engine::Files::WriteText(ProjectPath::assetsTransferredTagFilePath(), "{}");
    Pack::ServeDatasets(Pack::CompileTables({{"tables/Wide.csv", MakeCsv(varyingPercent)}},
                                            {.precompiled = true, .schemas = {&schema, 1}}),
                        ProjectPath::LUA_DATABASE_ROOT());
}

void TableCachedGet(benchmark::State& state)
{
    const Testing::TestRun run;
    ServeWideTable(0);
    Wide::CacheAll();
    int32_t index = 0;
    for (auto _ : state) {
        // Runs from 1 to 10,000 and starts again at 1, so index * 7 is the id of an existing row
        // each time.
        index = index < kRows ? index + 1 : 1;
        benchmark::DoNotOptimize(Wide::Get(index * 7));
    }
}
BENCHMARK(TableCachedGet);

/// Rows are never freed, so the repetitions are few.
void TableLoadAndCache(benchmark::State& state)
{
    const Testing::TestRun run;
    ServeWideTable(state.range(0));
    for (auto _ : state) {
        // The row count proves that the load was complete, and Unload makes the next iteration
        // load again instead of finding the rows cached.
        if (Wide::CacheAll() != kRows || !Wide::Unload()) {
            state.SkipWithError("the table did not load");
        }
    }
}
BENCHMARK(TableLoadAndCache)->ArgName("varying%")->Arg(40)->Arg(100)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace DBConfig

/*
 * Compiles the input twice, as tables/Item.csv and as texts/any.csv, serves what comes out from
 * the run's folder and caches both tables, then aborts if the log holds an error.
 */
#include "engine/core/Bytes.h"
#include "game/tables/Item.h"
#include "game/tables/Language.h"
#include "support/engine/TestRun.h"
#include "tables/compiler/ContentError.h"
#include "tables/loader/TableLoader.h"

/// Whatever the table compiler accepts, the client must load without an error.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Testing::TestRun run;
    for (const char* file : {"tables/Item.csv", "texts/any.csv"}) {
        try {
            const std::string csv(Engine::AsText({data, size}));
            Pack::TextFiles datasets = Pack::CompileTables({{file, csv}}, {.checkCompleteness = false});
            // Only the two datasets cached below and the .csv outputs are served.
            std::erase_if(datasets, [](const auto& dataset) {
                return dataset.first != "item.lua" && dataset.first != "language.lua" &&
                       !dataset.first.ends_with(".csv");
            });
            Pack::ServeDatasets(datasets, run.folder / "db");
            DBConfig::Item::CacheAll();
            DBConfig::Language::CacheAll();
        } catch (const Pack::ContentError&) {
            // A refusal ends this name's turn only; the same bytes are still tried under the
            // other.
            continue;
        }
    }
    if (!run.log.errors().empty()) {
        std::abort();
    }
    return 0;
}

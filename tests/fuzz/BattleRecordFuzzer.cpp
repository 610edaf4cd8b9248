// Reads the input as the record of a battle left before its result, as the preferences keep it. A record that reads
// is written back as the same record.

#include "engine/core/Bytes.h"
#include "engine/platform/Json.h"
#include "game/features/stages/BattleCache.h"
#include "support/engine/TestRun.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using TansyGame::BattleCache;
    static Testing::TestRun run;
    run.log.Clear();
    std::string once;
    try {
        once = BattleCache::FromJson(Engine::AsText({data, size})).ToJson();
    } catch (const std::exception&) {
        return 0;
    }
    if (BattleCache::FromJson(once).ToJson() != once) {
        std::abort();
    }
    return 0;
}

/*
 * Keeps one battle result for the lobby in a service, and passes a battle's end to a handler if
 * one is set.
 */
#include "game/features/stages/BattleResult.h"

#include "engine/core/Service.h"

namespace TansyGame {

namespace {

struct LobbyResult {
    Shared<BattleResult> result = MakeShared<BattleResult>();
};

} // namespace

const Shared<BattleResult>& BattleResult::Lobby()
{
    return Service<LobbyResult>().result;
}

bool BattleResult::Report(int32_t cid, int32_t seconds, int8_t result, const RewardList& rewards) const
{
    if (!onBattleResult) {
        return false;
    }
    // The call runs on a copy, so a handler may replace onBattleResult meanwhile.
    const Handler handler = onBattleResult;
    handler(cid, seconds, result, rewards);
    return true;
}

} // namespace TansyGame

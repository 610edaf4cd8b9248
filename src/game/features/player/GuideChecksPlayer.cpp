/*
 * Answers the unlock checks that depend on the player's level or the age of the role, reading
 * PlayerData afresh each time.
 */
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/guides/UnlockManager.h"
#include "game/guides/UnlockRules.h"
#include "game/net/GameTime.h"
#include "game/net/WindowLink.h"
#include "game/net/WindowNames.h"

// What the unlocks ask of the player.
namespace TansyGame {

bool PlayerLevelUnlock::IsUnlock()
{
    const PlayerData& player = NetPlayer::sharedInstance().playerData();
    // True while level lags behind curLv, say 4 against 5. NetItem::DelayUpdateLevelUpRewards sets
    // them equal, which ends it.
    return player.level < player.curLv;
}

void PlayerLevelUnlock::ShowUnlock()
{
    WindowLink::Get().Open(WindowNames::LevelUpWindow);
}

bool UnlockManager::CheckPlayerLv(int32_t target) const
{
    return NetPlayer::sharedInstance().playerData().level >= target;
}

bool UnlockManager::CheckCreateRoleDay(int32_t needDay) const
{
    const int32_t created = GameTime::GetZeroTimeStamp(NetPlayer::sharedInstance().playerData().createRoleTime);
    // Integer division drops a started day, so 1.9 days count as 1.
    return (GameTime::GetServerTime(true) - created) / GameTime::DAY_SECONDS >= needDay;
}

} // namespace TansyGame

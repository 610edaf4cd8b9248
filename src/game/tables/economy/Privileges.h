#pragma once

#include <cstdint>

namespace TansyGame {

/// What a VIP level can grant. The services of the table `Vip` name each by its value plus one.
enum class VipEffectType : int32_t {
    QuickPatrolCount,
    PatrolMaxTime,
    PatrolExp,
    PatrolGold,
    PatrolCollctionCoin,
    EnergyMax,
    EnergyBuyCount,
    DailyChallengeRewardBuyCount,
    ArenaChallengeBuyCount,
    WarGameSweepCount,
    TowerSweepCount,
    BossRushBuyCount,
    GachaSkipAnima,
    PetGacha10,
    EquipUnlockSlots1,
    EquipUnlockSlots2,
};

/// What a monthly card can grant, as the services of the table `MonthlyCard` name it.
enum class MonthCardAddEffect : int32_t {
    SkipAdv = 1,
    PatrolAward,
    QuickPatrolTimes,
    EnergyMax,
    SkipAdCD,
    BattleItemVip,
    TowerChallengeCount,
    TowerSweepCount,
    WarGameChallengeCount,
    WarGameSweepCount,
    DailyChallengeCount,
    BossRushBuyCount,
};

} // namespace TansyGame

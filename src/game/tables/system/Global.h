#pragma once

#include "engine/core/math/Color.h"
#include "game/tables/columns/GlobalColumns.h"

#include <functional>
#include <utility>

namespace DBConfig {

class PlayerReadings;

class Global final : public GlobalColumns {
public:
    /// The value of a key. A missing key is logged, and reads as 0 or empty.
    static int32_t GetIntValue(std::string_view key);
    static TArrayView<int32_t> GetIntArrayValue(std::string_view key);
    static TArrayView2D<int32_t> GetIntArray2Value(std::string_view key);
    static std::string_view GetStringValue(std::string_view key);

    // The hero in battle

    static int32_t GetDefaultWeaponId();
    /// In milliseconds, when the hero is hurt.
    static int32_t GetVibrationTime();
    /// In hundredths of a unit.
    static int32_t GetFollowDistance();
    /// The buff that shields the hero on gaining a skill.
    static int32_t SkillProtectBuffId();
    /// The least and the greatest scale, in percent.
    static std::pair<int32_t, int32_t> GetPlayerScaleLimit();
    /// In seconds.
    static int32_t ReviveCountDown();
    static int32_t ReviveCostItem();
    /// The item that pays in place of a revive item, and how many of it.
    static std::pair<int32_t, int32_t> ReviveCostDiamonds();
    /// The battlefield item that a revived hero picks up.
    static int32_t ReviveSkill();

    // Monsters and scores

    /// The cap on living monsters: `gmMonsterLimit()` in debug mode.
    static int32_t MaxMonsterLimit();
    static int32_t gmMonsterLimit();
    static void SetGmMonsterLimit(int32_t limit);
    /// The outer and the inner radius between which monsters slow down.
    static std::pair<float, float> MonsterSpeedLimitRadius();
    /// Monsters further than this from the hero are removed.
    static float KillMonsterRadiusLimit();
    /// So are those that stay out of view for so many seconds.
    static float DeleteMonsterTime();
    static int32_t MonsterBackToDeadSpeed();
    /// In seconds.
    static float BossWarningTime();
    /// Damps the speed of a knock-back in a crowd. `getMonster` counts the monsters within a radius of the hero.
    static float FixHitBackValue(float value, const std::function<int32_t(float)>& getMonster);
    /// Every so many seconds, the base score grows and the boss bonus shrinks by so many ten-thousandths.
    static std::pair<int32_t, int32_t> BattleScoreFix();
    static std::pair<int32_t, int32_t> BossScoreFix();

    // How a battle looks

    /// The colour of a damage number. `hurt` is the hit's multiplier, 1 for a plain hit.
    static Engine::Color GetHurtColor(float hurt, Engine::Color fallback);
    static int32_t GetMaxHitVfxNum();
    static int32_t GetMaxExplodeVfxNum();
    /// In degrees.
    static int32_t ParabolaCameraViewAngle();
    static float DefaultCameraOrthographicSize();

    // The arena

    /// Entries in a page of the ranking, and in all.
    static int32_t ArenaRankPushNum();
    static int32_t ArenaRankShowNum();
    static int32_t ArenaChllengeFreeCountMax();
    /// The price of each bought challenge.
    static TArrayView<int32_t> ArenaChllengeBuyArry();
    /// Minutes after midnight for which the arena is closed.
    static int32_t ArenaEndProtection();
    /// The factor on health; 0 for none.
    static int32_t ArenaBattleHpFix();
    /// Seconds between two draws of rivals.
    static int32_t ArenaRafreshCd();

    // Sweeps

    /// Without privileges.
    static int32_t GetWarGameQucikFreeNum();
    static int32_t GetTowerQuickFreeNum();
    /// The price after `num` bought sweeps. The last price repeats, and without any it is 0.
    static int32_t GetWarGameQucikCost(int32_t num);
    static int32_t GetTowerQucikCost(int32_t num);

    // Allowances, with the player's VIP level and monthly cards

    static int32_t ArenaChllengeBuyCountMax();
    /// Quick patrols a day that energy pays for.
    static int32_t GetAfkAutoEnergyNum(const PlayerReadings& player);
    /// In periods of "AfkTimeMin" minutes.
    static int32_t GetAfkTimeMax();
    static int32_t GetWarGameQuickNum(const PlayerReadings& player);
    static int32_t GetTowerQuickNum(const PlayerReadings& player);
    static int32_t GetBossRushBuyNum(const PlayerReadings& player);

    // Slots

    /// Whether an equipment position is open to the player.
    static bool CheckEquipUnlock(int32_t slot, const PlayerReadings& player);
    /// For each battle slot of the pets, the [player level, medal level] that opens it.
    static TArrayView2D<int32_t> GetPetFightLimit();
};

} // namespace DBConfig

/*
 * Reads named settings from a table in which each key has a number, a list, a list of lists and a
 * text. The Get...Value methods go through Read, which logs a missing key, while IntOr,
 * PairOrZeros and RowsOrNone fall back silently. The named getters choose one of these paths,
 * convert units where needed, and for allowances add the VIP and monthly card bonuses. The debug
 * monster limit is the one value kept outside the table.
 */
#include "game/tables/system/Global.h"

#include "engine/core/Service.h"
#include "game/tables/economy/Privileges.h"
#include "game/tables/economy/VipEffect.h"
#include "game/tables/runtime/PlayerReadings.h"
#include "game/tables/runtime/Scales.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"

#include <algorithm>

namespace DBConfig {

using TansyGame::MonthCardAddEffect;
using TansyGame::VipEffectType;

namespace {

// What holds when the table is silent, in the table's own units.
constexpr int32_t kUsualMonsterLimit = 1200;
constexpr int32_t kUsualDeletionRange = 2500;
constexpr int32_t kUsualRetreatSpeed = 10;
constexpr int32_t kUsualBossWarningMs = 1000;
constexpr int32_t kUsualParabolaAngle = 45;

// Slots below this are open from the start. This one and the next have unlock conditions.
constexpr int32_t kFirstLockedSlot = 7;

// Shared through Engine::Service, so a limit set by SetGmMonsterLimit is what gmMonsterLimit reads
// later. It is 200 until then.
struct GmSettings {
    int32_t monsterLimit = 200;
};

// The member pointer selects the column and its type, so one body serves numbers, lists and texts.
// A missing key yields that type's empty value.
template <class Field>
Field Read(std::string_view key, Field GlobalColumns::* column)
{
    const Row<Global> row = Global::Get(key);
    if (!row) {
        OrvenKit::ULogFile::sharedInstance().Log("not found key by global :{0}", key);
        return {};
    }
    return (*row).*column;
}

// The fallback covers a missing row only. A row that holds 0 gives 0.
int32_t IntOr(std::string_view key, int32_t fallback)
{
    const Row<Global> row = Global::Get(key);
    return row ? row->ClintValue1 : fallback;
}

// Takes lists of exactly two: [3, 5] gives (3, 5), while [3] and [3, 5, 7] both give (0, 0).
std::pair<int32_t, int32_t> AsPair(TArrayView<int32_t> list)
{
    return list.Length() == 2 ? std::pair(list[0], list[1]) : std::pair(0, 0);
}

std::pair<int32_t, int32_t> PairOrZeros(std::string_view key)
{
    const Row<Global> row = Global::Get(key);
    return row ? AsPair(row->ClintValue2) : std::pair(0, 0);
}

TArrayView2D<int32_t> RowsOrNone(std::string_view key)
{
    const Row<Global> row = Global::Get(key);
    return row ? row->ClintValue3 : TArrayView2D<int32_t>();
}

// With prices [10, 20, 30], 0 bought costs 10, 2 bought costs 30 and so does 5; a negative count
// reads as 0. The empty check must come first, since clamping to an upper bound of -1 is
// undefined.
int32_t PriceAfter(int32_t bought, TArrayView<int32_t> prices)
{
    return prices.empty() ? 0 : prices[std::clamp(bought, 0, prices.Length() - 1)];
}

int32_t Bonus(VipEffectType effect)
{
    return TansyGame::VipEffect::GetVipEffect(effect);
}

} // namespace

int32_t Global::GetIntValue(std::string_view key)
{
    return Read(key, &Global::ClintValue1);
}

TArrayView<int32_t> Global::GetIntArrayValue(std::string_view key)
{
    return Read(key, &Global::ClintValue2);
}

TArrayView2D<int32_t> Global::GetIntArray2Value(std::string_view key)
{
    return Read(key, &Global::ClintValue3);
}

std::string_view Global::GetStringValue(std::string_view key)
{
    return Read(key, &Global::ClintValue4);
}

int32_t Global::GetDefaultWeaponId()
{
    return GetIntValue("NoWeaponDefault");
}

int32_t Global::GetVibrationTime()
{
    return IntOr("hurt_vib_time", 0);
}

int32_t Global::GetFollowDistance()
{
    return IntOr("follow_dis", 0);
}

int32_t Global::SkillProtectBuffId()
{
    return IntOr("SkillProtect", 0);
}

// Uses the logging path, so a missing key leaves a trace, and the limits then read as (0, 0).
std::pair<int32_t, int32_t> Global::GetPlayerScaleLimit()
{
    return AsPair(GetIntArrayValue("RoleScaleLimit"));
}

int32_t Global::ReviveCountDown()
{
    return IntOr("ReviveCountDown", 0);
}

int32_t Global::ReviveCostItem()
{
    return IntOr("ReviveCostItem", 0);
}

std::pair<int32_t, int32_t> Global::ReviveCostDiamonds()
{
    return PairOrZeros("ReviveCostDiamonds");
}

int32_t Global::ReviveSkill()
{
    return IntOr("ReviveSkill", 0);
}

// In debug mode the table is not consulted, so its limit has no effect there.
int32_t Global::MaxMonsterLimit()
{
    return OrvenKit::UDebug::enabled() ? gmMonsterLimit() : IntOr("MaxMonsterNumber", kUsualMonsterLimit);
}

int32_t Global::gmMonsterLimit()
{
    return Engine::Service<GmSettings>().monsterLimit;
}

void Global::SetGmMonsterLimit(int32_t limit)
{
    Engine::Service<GmSettings>().monsterLimit = limit;
}

// The table lists the outer radius first, in hundredths: [1200, 800] becomes 12 and 8.
std::pair<float, float> Global::MonsterSpeedLimitRadius()
{
    const auto [outer, inner] = PairOrZeros("SpeedDroopRange");
    return {FromHundredths(outer), FromHundredths(inner)};
}

// Without the key, 2500 hundredths give a radius of 25.
float Global::KillMonsterRadiusLimit()
{
    return FromHundredths(IntOr("AbsoluteDeletionRange", kUsualDeletionRange));
}

// A missing key is logged and gives 0 seconds, whereas BossWarningTime falls back to 1000 ms,
// which is 1 second.
float Global::DeleteMonsterTime()
{
    return FromMilliseconds(GetIntValue("DeleteMonsterTime"));
}

int32_t Global::MonsterBackToDeadSpeed()
{
    return IntOr("MonsterRunSpeed", kUsualRetreatSpeed);
}

float Global::BossWarningTime()
{
    return FromMilliseconds(IntOr("BossWarningTime", kUsualBossWarningMs));
}

// Rules compound, since each one that applies scales the value left by those before it: a speed of
// 100 under matching rules of 80 and 50 percent ends at 40. Without a counting function the value
// is returned unchanged.
float Global::FixHitBackValue(float value, const std::function<int32_t(float)>& getMonster)
{
    if (!getMonster) {
        return value;
    }
    // Each rule is [radius, count, percent].
    for (const TArrayView<int32_t> rule : RowsOrNone("MaxMonsterControl")) {
        // The length is tested first, so a malformed rule is skipped before its entries are read
        // or the monsters counted.
        if (rule.Length() == 3 && getMonster(static_cast<float>(rule[0])) >= rule[1]) {
            value *= FromHundredths(rule[2]);
        }
    }
    return value;
}

std::pair<int32_t, int32_t> Global::BattleScoreFix()
{
    return PairOrZeros("Score_timevalue");
}

std::pair<int32_t, int32_t> Global::BossScoreFix()
{
    return PairOrZeros("Score_boss_timevalue");
}

// Bands are in ten-thousandths, so a multiplier of 1.5 is looked up as 15000. Both ends are
// inclusive and the first match wins, so a value on a shared border takes the colour of the
// earlier band.
Engine::Color Global::GetHurtColor(float hurt, Engine::Color fallback)
{
    const float rate = hurt * 10000;
    // Maps 0 to 255 onto 0 to 1.
    const auto channel = [](int32_t value) { return static_cast<float>(value) / 255; };
    // Each band is [least, most, red, green, blue].
    for (const TArrayView<int32_t> band : RowsOrNone("DamageFontColor")) {
        if (band.Length() == 5 && static_cast<float>(band[0]) <= rate && rate <= static_cast<float>(band[1])) {
            return {channel(band[2]), channel(band[3]), channel(band[4])};
        }
    }
    return fallback;
}

// Shares one key with GetMaxExplodeVfxNum: the first number is for hits, the second for
// explosions. A list of another length makes both 0.
int32_t Global::GetMaxHitVfxNum()
{
    return PairOrZeros("battlevfx_maxnum").first;
}

int32_t Global::GetMaxExplodeVfxNum()
{
    return PairOrZeros("battlevfx_maxnum").second;
}

int32_t Global::ParabolaCameraViewAngle()
{
    return IntOr("BulletParabolaCameraAngle", kUsualParabolaAngle);
}

float Global::DefaultCameraOrthographicSize()
{
    return FromHundredths(IntOr("DefaultCamera", 0));
}

int32_t Global::ArenaRankPushNum()
{
    return GetIntValue("ArenaRankPushNum");
}

int32_t Global::ArenaRankShowNum()
{
    return GetIntValue("ArenaRankShowNum");
}

int32_t Global::ArenaChllengeFreeCountMax()
{
    return GetIntValue("ArenaItemNum");
}

TArrayView<int32_t> Global::ArenaChllengeBuyArry()
{
    return GetIntArrayValue("ArenaBuyCost");
}

int32_t Global::ArenaEndProtection()
{
    return GetIntValue("ArenaEndProtection");
}

int32_t Global::ArenaBattleHpFix()
{
    return GetIntValue("PvpHp");
}

int32_t Global::ArenaRafreshCd()
{
    return GetIntValue("ArenaRefreshCd");
}

int32_t Global::GetWarGameQucikFreeNum()
{
    return GetIntValue("WarGameQuickNum");
}

int32_t Global::GetTowerQuickFreeNum()
{
    return GetIntValue("TowerQuickNum");
}

int32_t Global::GetWarGameQucikCost(int32_t num)
{
    return PriceAfter(num, GetIntArrayValue("WarGameBuyQuickNum"));
}

int32_t Global::GetTowerQucikCost(int32_t num)
{
    return PriceAfter(num, GetIntArrayValue("TowerBuyQuickNum"));
}

// The table's base plus the VIP bonus. This allowance takes no PlayerReadings because no monthly
// card adds to it.
int32_t Global::ArenaChllengeBuyCountMax()
{
    return GetIntValue("ArenaBuyNum") + Bonus(VipEffectType::ArenaChallengeBuyCount);
}

// Three sources add up: the table's base, the monthly card effect from the player's readings, and
// the VIP effect. The sweep and boss rush allowances follow the same pattern.
int32_t Global::GetAfkAutoEnergyNum(const PlayerReadings& player)
{
    return GetIntValue("AfkAutoEnergyNum") + player.monthlyEffect(MonthCardAddEffect::QuickPatrolTimes) +
           Bonus(VipEffectType::QuickPatrolCount);
}

int32_t Global::GetAfkTimeMax()
{
    return GetIntValue("AfkTimeMax") + Bonus(VipEffectType::PatrolMaxTime);
}

int32_t Global::GetWarGameQuickNum(const PlayerReadings& player)
{
    return GetWarGameQucikFreeNum() + player.monthlyEffect(MonthCardAddEffect::WarGameSweepCount) +
           Bonus(VipEffectType::WarGameSweepCount);
}

int32_t Global::GetTowerQuickNum(const PlayerReadings& player)
{
    return GetTowerQuickFreeNum() + player.monthlyEffect(MonthCardAddEffect::TowerSweepCount) +
           Bonus(VipEffectType::TowerSweepCount);
}

int32_t Global::GetBossRushBuyNum(const PlayerReadings& player)
{
    return GetIntValue("BossRushBuyNum") + player.monthlyEffect(MonthCardAddEffect::BossRushBuyCount) +
           Bonus(VipEffectType::BossRushBuyCount);
}

// With levels [30, 50], a player of level 40 without VIP effects has slot 7 open and slot 8
// closed. A positive VIP effect opens its slot at any level.
bool Global::CheckEquipUnlock(int32_t slot, const PlayerReadings& player)
{
    if (slot < kFirstLockedSlot) {
        return true;
    }
    const TArrayView<int32_t> levels = GetIntArrayValue("EquipSlotUnlock");
    // Guards both levels[0] and levels[1] below. With a missing key or a shorter list there is no
    // level condition, and the slot counts as open.
    if (levels.Length() < 2) {
        return true;
    }
    switch (slot) {
    case kFirstLockedSlot:
        return Bonus(VipEffectType::EquipUnlockSlots1) > 0 || player.playerLevel() >= levels[0];
    case kFirstLockedSlot + 1:
        return Bonus(VipEffectType::EquipUnlockSlots2) > 0 || player.playerLevel() >= levels[1];
    // Slots above 8 have no condition that could open them.
    default:
        return false;
    }
}

TArrayView2D<int32_t> Global::GetPetFightLimit()
{
    return GetIntArray2Value("PetsUnlockLv");
}

} // namespace DBConfig

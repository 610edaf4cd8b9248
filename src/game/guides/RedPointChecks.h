#pragma once

#include "engine/core/Shared.h"
#include "game/Game.h"
#include "game/tables/Rows.h"
#include "kit/base/collections/ArrayView.h"
#include "kit/base/collections/List.h"
#include "kit/base/values/SValue.h"

namespace DBConfig {
class Achievement;
class ActivityFundList;
class ActivityShop;
class ActivitySignin;
class ActivityTask;
class ActivityTaskTotal;
class ArenaFundList;
class ChallengeMaps;
class Collection;
class CollectionStar;
class Gacha;
class GuildTask;
class GuildTaskTotal;
class LeaderSkill;
class LeaderTrammels;
class LoopActivityGachatotal;
class LoopActivityShow;
class LoopActivityTask;
class MainAward;
class Shop;
class SigninTotal;
class Task;
class TaskTotal;
} // namespace DBConfig

namespace TansyGame {

namespace Msg {
struct BossRushInfo;
struct Equip;
struct ShopGoodsInfo;
} // namespace Msg

class CollectionTrammalData;
class MasterData;
class PartnerData;
class PartnerTrammalData;
class PetData;
class PetSlotData;

/// What lights each red dot. A checker takes the object that a window bound to the badge, or nothing, and counts what
/// awaits the player: 1 or more lights the badge. Bound to nothing it answers for the whole feature, stopping at the
/// first item that qualifies; bound to an item it answers for that item alone, through the per-item test beside it.
/// Checkers only read the managers' cached state, the server's clock and the tables; they send nothing.
namespace RedPointChecks {

using OrvenKit::SValue;

// Equipment.
int32_t CheckSlotEquip(const SValue& para);
int32_t CheckEquipBySlot(const Msg::Equip& equip);
int32_t CheckEquipUpLevel(const SValue& para);
int32_t CheckOneEquipUpLevel(const Msg::Equip* equip);
int32_t CheckEquipCompound(const SValue& para);
int32_t CheckEquipMixCost(const Msg::Equip& equip);
int32_t CheckEquipRefine(const SValue& para);
int32_t CheckEquipRefineBySlot(int32_t slot);

// Shops.
int32_t CheckRandomShopFree(const SValue& para);
int32_t CheckRandomShop(const Msg::ShopGoodsInfo& info);
int32_t CheckGoldShopFree(const SValue& para);
int32_t CheckDayWelfareFree(const SValue& para);
int32_t CheckWeekWelfareFree(const SValue& para);
int32_t CheckMonthWelfareFree(const SValue& para);
/// Bound to a top-up box's number, or to nothing for any box.
int32_t CheckWelfareShopBox(const SValue& para);
int32_t CheckWelfareOneBox(int32_t box);
int32_t CheckShopGoods(Row<DBConfig::Shop> row);
int32_t CheckActivityFree(const SValue& para);
int32_t CheckActivityLineGift(const SValue& para);
int32_t CheckActivityGift(int32_t menuId);
int32_t CheckActivityOne(Row<DBConfig::ActivityShop> row);
int32_t CheckFreeReward(int32_t id);
int32_t CheckSelectRewardShop(const SValue& para);

// Gacha.
int32_t CheckGachaFree(const SValue& para);
int32_t CheckGacha(Row<DBConfig::Gacha> row);
int32_t CheckGachaItemCost(const SValue& para);
/// [item, count]: at least two entries, both 1 or more, and that many held.
int32_t CheckGachaItemCostOne(OrvenKit::TArrayView<int32_t> cost);

// Campaign.
int32_t CheckStageChallengeAward(const SValue& para);
int32_t CheckStageChallengeMap(Row<DBConfig::ChallengeMaps> row);
int32_t CheckChapterCanReceive(const SValue& para);
int32_t CheckChapterAwardGet(Row<DBConfig::MainAward> row);
int32_t CheckTalentUpLevel(const SValue& para);
int32_t CheckPatrolAward(const SValue& para);
int32_t CheckQuickPatrolFree(const SValue& para);
int32_t CheckEnergyPatrol(const SValue& para);

// Tasks, sign-in, notices and mail.
int32_t CheckDayTask(const SValue& para);
int32_t CheckWeekTask(const SValue& para);
int32_t CheckNormalTask(Row<DBConfig::Task> row);
int32_t CheckDayTaskBox(const SValue& para);
int32_t CheckOneDayTaskBox(Row<DBConfig::TaskTotal> row);
int32_t CheckWeekTaskBox(const SValue& para);
int32_t CheckOneWeekTaskBox(Row<DBConfig::TaskTotal> row);
int32_t CheckAchievement(const SValue& para);
int32_t CheckOneAchievement(Row<DBConfig::Achievement> row);
int32_t CheckMainTask(const SValue& para);
int32_t CheckDaySign(const SValue& para);
int32_t CheckSign(int32_t day);
int32_t CheckSignBox(const SValue& para);
int32_t CheckSignBoxOne(Row<DBConfig::SigninTotal> row, int32_t total);
int32_t CheckNotice(const SValue& para);
/// The notice board calls this when notice `index` of the last list is unfolded; the badge goes dark once every notice
/// of the list has been.
void MarkNoticeRead(int32_t index);
int32_t CheckMail(const SValue& para);
int32_t CheckMailCanGet(const SValue& para);

// Activities and funds.
int32_t CheckActivitySign(const SValue& para);
int32_t CheckActivitySignOne(Row<DBConfig::ActivitySignin> row);
int32_t CheckActivityTask(const SValue& para);
int32_t CheckActivityTaskOne(Row<DBConfig::ActivityTask> row);
int32_t CheckActivityTaskTotalBox(const SValue& para);
int32_t CheckActivityTaskTotalBoxOne(Row<DBConfig::ActivityTaskTotal> row);
int32_t CheckActivityTaskDay(const SValue& para);
int32_t CheckFund(const SValue& para);
int32_t CheckFundByGroup(const SValue& para);
int32_t CheckFundOneGroup(int32_t group);
int32_t CheckOneFund(Row<DBConfig::ActivityFundList> row);
int32_t CheckFireExpansion(const SValue& para);
int32_t CheckTvReward(const SValue& para);

// Loop activities. A window type is 1 normal, 2 weapon, 3 master; a page type 1 tasks, 2 shop, 3 exchange, 4 box,
// 5 gacha.
int32_t GetLoopActivityShowId(int32_t windowType, int32_t pageType);
int32_t CheckLoopActivityTask(const SValue& para);
int32_t CheckLoopActivityTask1(const SValue& para);
int32_t CheckLoopActivityTask2(const SValue& para);
int32_t CheckLoopActivityTaskByShowId(int32_t showId);
int32_t CheckLoopActivtyOneTask(Row<DBConfig::LoopActivityTask> row);
int32_t CheckLoopActivityExchange(const SValue& para);
int32_t CheckLoopActivityOneExchange(int32_t exchangeId);
int32_t CheckLoopActivityBox(const SValue& para);
int32_t CheckAllLoopActivityGacha(const SValue& para);
int32_t CheckAllLoopActivityGacha1(const SValue& para);
int32_t CheckAllLoopActivityGacha2(const SValue& para);
int32_t CheckLoopActivityGacha(int32_t showId);
int32_t CheckLoopActivityGachaTotal(int32_t showId);
int32_t CheckLoopActivityGachaOneTotal(Row<DBConfig::LoopActivityGachatotal> row);
int32_t CheckLoopActivityGiftFree(const SValue& para);
int32_t CheckLoopActivityGiftFree1(const SValue& para);
int32_t CheckLoopActivityGiftFree2(const SValue& para);
int32_t CheckLoopActivityGiftByShowId(int32_t showId);
int32_t CheckLoopActivityTrial1(const SValue& para);
int32_t CheckLoopActivityTrial2(const SValue& para);
int32_t GetLoopActivityTrailReward(int32_t showId);

// Collections and heads.
int32_t CheckCollectionUpLevel(const SValue& para);
int32_t CheckOneCollectionUpLevel(Row<DBConfig::Collection> row);
int32_t CheckCollectionUpStar(const SValue& para);
int32_t CheckOneCollectionUpStar(Row<DBConfig::CollectionStar> starRow);
int32_t CheckCollectionActive(const SValue& para);
int32_t CheckOneCollectionActive(Row<DBConfig::Collection> row);
int32_t CheckCollection(const SValue& para);
int32_t CheckOneCollection(Row<DBConfig::Collection> row);
/// How many collections' conditions have grown since the last look; the look is recorded.
int32_t CheckCollectionPropertyChange(const SValue& para);
int32_t CheckCollectionTrammal(const SValue& para);
int32_t CheckOneCollectionTrammal(const CollectionTrammalData* set);
int32_t CheckNewHead(const SValue& para);
int32_t CheckHeadOrFrame(const SValue& para);

// Leaders.
int32_t CheckMasterUpLevel(const SValue& para);
int32_t CheckMasterSkillUpLevel(const SValue& para);
int32_t CheckMasterOneSkillUpLevel(Row<DBConfig::LeaderSkill> row);
int32_t CheckOneMasterSkillUp(const MasterData& master);
int32_t CheckMasterRedPoint(const SValue& para);
int32_t CheckMasterEvolveItem(const SValue& para);
int32_t CheckMasterTrammal(const SValue& para);
int32_t CheckMasterOneTrammal(Row<DBConfig::LeaderTrammels> row);

// Partners.
int32_t CheckPartnerUpLevel(const SValue& para);
int32_t CheckOnePartnerUpLevel(PartnerData& partner);
int32_t CheckPartnerUpStar(const SValue& para);
int32_t CheckOnePartnerUpStar(PartnerData& partner);
int32_t CheckPartnerChallenge(const SValue& para);
int32_t CheckOnePartnerChallenge(PartnerData& partner);
int32_t CheckPartnerHeadRed(const SValue& para);
int32_t CheckPartnerTrammalActive(const SValue& para);
int32_t CheckPartnerTrammalUpLevel(const SValue& para);

// Pets and the pet factory.
int32_t CheckPetIntoBattle(const SValue& para);
int32_t CheckPetOnePos(int32_t pos);
int32_t CheckPetActive(const SValue& para);
int32_t CheckOnePetUnlock(const PetData* pet);
int32_t CheckPetUpLevel(const SValue& para);
int32_t CheckOnePetUpLevel(const PetData* pet);
int32_t CheckPetBreak(const SValue& para);
int32_t CheckOnePetBreak(const PetData* pet);
int32_t CheckOnePetSkillSlotsUnlock(const SValue& para);
int32_t CheckPetSkillOneSlotUnlock(const PetSlotData& slot);
int32_t CheckOnePetSkillSlotUnlock(const PetData& pet);
int32_t CheckPetSkillUpLevel(const SValue& para);
int32_t CheckPetOneSkillSlotUpLevel(const PetSlotData& slot);
int32_t CheckOnePetSkillSlotUpLevel(const PetData& pet);
int32_t CheckPetHead(const SValue& para);
int32_t CheckPetFactoryGacha(const SValue& para);
int32_t CheckOnePetFactoryCanUse(int32_t id);
int32_t CheckPetFactoryCanReceive(const SValue& para);
int32_t CheckOnePetFactoryCanGet(int32_t id);
int32_t CheckOnePetFactoryUnlock(int32_t id);

// The medal.
int32_t CheckMedalTaskReward(const SValue& para);
int32_t CheckMedalOneTaskReward(int32_t index);
int32_t CheckMedalCanUpLevel(const SValue& para);

// Game modes.
int32_t CheckDailyChallengeReward(const SValue& para);
int32_t CheckCompetition1(const SValue& para);
int32_t CheckCompetition2(const SValue& para);
int32_t CheckCompetition3(const SValue& para);
int32_t CheckCompetitionRed(int32_t group);
int32_t CheckGuildTask(const SValue& para);
int32_t CheckOneGuildTask(Row<DBConfig::GuildTask> row);
int32_t CheckGuildTaskTotal(const SValue& para);
int32_t CheckGuildOneTaskTotal(Row<DBConfig::GuildTaskTotal> row);
int32_t CheckGuildRequestPower(const SValue& para);
int32_t CheckWarGameChallenge(const SValue& para);
int32_t CheckWarGameSweepCount(const SValue& para);
int32_t CheckWarGameRankReward(const SValue& para);
int32_t CheckTowerChallengeCount(const SValue& para);
int32_t CheckTowerSweepCount(const SValue& para);
int32_t CheckBossRushChallengeCount(const SValue& para);
int32_t CheckOneBossRushChallengeCount(const Msg::BossRushInfo* entry);
int32_t CheckBossRushRedPoint();
int32_t CheckBossRankReward(const SValue& para);
int32_t CheckArenaChallenge(const SValue& para);
int32_t CheckArenaFund(const SValue& para);
int32_t CheckOneArenaFund(Row<DBConfig::ArenaFundList> row);
int32_t CheckArenaReward(const SValue& para);
int32_t CheckArenaDefender(const SValue& para);

// The rest.
int32_t CheckBagItemUse(const SValue& para);
int32_t CheckBagItemUseByType(const SValue& para);
int32_t CheckFollowUs(const SValue& para);
/// Bound to the menu ids of a function-notice label, or to nothing.
int32_t CheckSystemPreviewLabel(const SValue& para);
int32_t CheckSystemPreviewOneLabel(const OrvenKit::List<int32_t>& menuIds);

/// The bound object as a T, or nothing when the badge is bound to nothing or to something else.
template <class T>
std::optional<T> Bound(const SValue& para)
{
    return para.HasValue() ? para.Find<T>() : std::nullopt;
}

/// A bound number, or nothing. A bound 0 is a number.
std::optional<int32_t> BoundNumber(const SValue& para);

} // namespace RedPointChecks

} // namespace TansyGame

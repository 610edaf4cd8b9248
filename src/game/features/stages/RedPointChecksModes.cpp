/*
 * Decides whether red points light up for the game's modes, guild, arena, bag, shop and equipment.
 * A check answers 0 when nothing waits for the player. Many take a parameter: with a number, row
 * or record bound to it they judge that single entry, and without one they go through the entries
 * until the first hit, so that a menu's point and the points inside it follow the same rule.
 * Progress comes from the Net singletons and limits from the tables, which makes an answer as
 * fresh as the last reply. Where a record has not arrived, most checks answer 0, but some treat it
 * as nothing used yet.
 */
#include "game/features/activities/NetActivityManager.h"
#include "game/features/activities/NetCompetition.h"
#include "game/features/growth/NetPet.h"
#include "game/features/growth/PetData.h"
#include "game/features/lobby/NetMainMenu.h"
#include "game/features/lobby/NetShop.h"
#include "game/features/player/CommonUtilsAdverts.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/social/NetArena.h"
#include "game/features/social/NetGuild.h"
#include "game/features/stages/NetBossRush.h"
#include "game/features/stages/NetDailyStage.h"
#include "game/features/stages/NetTower.h"
#include "game/features/stages/NetWarGame.h"
#include "game/guides/MenuIds.h"
#include "game/guides/RedPointChecks.h"
#include "game/guides/UnlockManager.h"
#include "game/messages/ActivityMessages.h"
#include "game/messages/ArenaMessages.h"
#include "game/messages/BossRushMessages.h"
#include "game/messages/CompetitionMessages.h"
#include "game/messages/GuildMessages.h"
#include "game/messages/ItemMessages.h"
#include "game/messages/ShopMessages.h"
#include "game/messages/SideStageMessages.h"
#include "game/messages/TowerMessages.h"
#include "game/messages/WarGameMessages.h"
#include "game/net/GameTime.h"
#include "game/tables/ActivityTv.h"
#include "game/tables/Arena.h"
#include "game/tables/ArenaFund.h"
#include "game/tables/ArenaFundList.h"
#include "game/tables/ArenaRank.h"
#include "game/tables/ArenaSupport.h"
#include "game/tables/BossRush.h"
#include "game/tables/Cond.h"
#include "game/tables/EquipFortify.h"
#include "game/tables/FreeItem.h"
#include "game/tables/Global.h"
#include "game/tables/GuildTask.h"
#include "game/tables/GuildTaskTotal.h"
#include "game/tables/Item.h"
#include "game/tables/MainMenu.h"
#include "game/tables/OptionalItem.h"
#include "game/tools/CommonUtils.h"

namespace TansyGame::RedPointChecks {

namespace {

constexpr int32_t kDailyChallengeBoxes = 3;
constexpr int32_t kTvMenu = 200005;
constexpr int32_t kUsableItemType = 10;
constexpr int32_t kFreeOptionalItem = 1;
constexpr int32_t kFirstEquipSlot = 1;
// Both slot bounds are inclusive, so the scan in CheckEquipRefine covers slots 1 to 8.
constexpr int32_t kLastEquipSlot = 8;
// An arena reward number holds the rank in the digits above the last four: 30007 / 10000 gives
// rank 3.
constexpr int32_t kRankOfReward = 10000;
constexpr std::string_view kGuildEnergyRequests = "Guild_askforEnergy";
constexpr std::string_view kGuildEnergyInterval = "Guild_askforEnergyTime";

/// Costs whose item or count is not above 0 are free.
bool AffordableWhenSet(int32_t item, int32_t count)
{
    return item <= 0 || count <= 0 || CommonUtils::CheckResEnough(item, count, false);
}

bool PreviewRewardWaits(Row<DBConfig::MainMenu> menu)
{
    // The row is tested first because an unknown menu id gives an empty one. Index 0 marks a menu
    // without a preview reward, so an unlocked menu with Index 0 stays dark.
    return menu && UnlockManager::sharedInstance().MenuIsUnlock(menu->id) && menu->Index != 0 &&
           !NetMainMenu::sharedInstance().CheckRewardGotState(menu->Index);
}

} // namespace

int32_t CheckDailyChallengeReward(const SValue& para)
{
    const NetDailyStage& daily = NetDailyStage::sharedInstance();
    const Engine::Shared<Msg::G2U_StageChallengeDayInfo>& info = daily.dailyChallengeInfo();
    if (!info) {
        return 0;
    }
    // Boxes count from 0, so box 0 needs one kill and box 2 needs three. With 2 kills, boxes 0 and
    // 1 are earned and light the point until they are received.
    const auto earned = [&](int32_t box) { return box < info->m_bossKill && !daily.DailyBoxIsReceived(box); };
    // Box 0 is a valid parameter, so the test is whether a number is bound, not whether it is
    // above 0.
    if (const std::optional<int32_t> box = BoundNumber(para)) {
        return earned(*box) ? 1 : 0;
    }
    for (int32_t box = 0; box < kDailyChallengeBoxes; ++box) {
        if (earned(box)) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckTvReward(const SValue& /*para*/)
{
    if (!UnlockManager::sharedInstance().MenuIsUnlock(kTvMenu)) {
        return 0;
    }
    const Engine::Shared<Msg::G2U_ActivityTvInfo>& record = NetActivityManager::sharedInstance().tvInfo();
    if (!record) {
        // Without a record the point lights for an unlocked menu, unlike the daily challenge
        // check, which stays dark until its info arrives.
        return 1;
    }
    const Row<DBConfig::MainMenu> menu = DBConfig::MainMenu::Get(kTvMenu);
    if (!menu) {
        return 0;
    }
    for (const Row<DBConfig::ActivityTv> row : DBConfig::ActivityTv::All()) {
        // The menu's SpValue names the activity whose rows count here; rows of other activities
        // are passed over.
        if (row->ActivityId != menu->SpValue) {
            continue;
        }
        // Reaching the limit of one matching row ends the check with 0, without a look at later
        // rows. A row that is merely cooling down lets the loop go on.
        if (record->m_count >= row->AdCount) {
            return 0;
        }
        if (CommonUtils::GetAdvCD(record->m_time, row->AdCd) < 1) {
            return 1;
        }
    }
    return 0;
}

// Gives 0 when the group has no running competition, which shows as a cid of 0, a missing record
// or a record with config id 0. A player who has not joined gets 1 as an invitation; one who has
// joined gets the answer of IsCanGetReward.
int32_t CheckCompetitionRed(int32_t group)
{
    NetCompetition& competitions = NetCompetition::sharedInstance();
    const int32_t cid = competitions.GetCompetitionCid(group);
    if (cid == 0) {
        return 0;
    }
    const Msg::CompetitionInfo* info = competitions.GetCompetitionInfo(cid);
    if (!info || info->m_cfgId == 0) {
        return 0;
    }
    return info->m_join ? competitions.IsCanGetReward(group) : 1;
}

int32_t CheckCompetition1(const SValue& para)
{
    // The number in the function's name is not the group: without a parameter this one judges
    // group 2 and CheckCompetition2 judges group 1.
    return CheckCompetitionRed(BoundNumber(para).value_or(2));
}

int32_t CheckCompetition2(const SValue& para)
{
    return CheckCompetitionRed(BoundNumber(para).value_or(1));
}

int32_t CheckCompetition3(const SValue& para)
{
    return CheckCompetitionRed(BoundNumber(para).value_or(3));
}

int32_t CheckOneGuildTask(Row<DBConfig::GuildTask> row)
{
    const Row<DBConfig::Cond> cond = DBConfig::Cond::Get(row->CondId);
    // A task whose condition has no row cannot be judged and stays dark. Otherwise progress equal
    // to the required count is enough.
    return cond && NetGuild::sharedInstance().GetGuildTaskProgress(row->id) >= cond->Count ? 1 : 0;
}

int32_t CheckGuildTask(const SValue& para)
{
    const Engine::Shared<Msg::G2U_GuildInfo>& guild = NetGuild::sharedInstance().GetGuildInfo();
    // The player's own info holds the task group that the scan below filters by, so without it no
    // task can light, not even a bound one.
    if (!guild || !guild->m_ownInfo) {
        return 0;
    }
    if (const auto row = Bound<Row<DBConfig::GuildTask>>(para)) {
        // A bound task is judged as it is, without the group test, so choosing a row of the right
        // group is up to the caller.
        return CheckOneGuildTask(*row);
    }
    for (const Row<DBConfig::GuildTask> row : DBConfig::GuildTask::All()) {
        if (row->Group == guild->m_ownInfo->m_taskGroup && CheckOneGuildTask(row) == 1) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckGuildOneTaskTotal(Row<DBConfig::GuildTaskTotal> row)
{
    const NetGuild& guild = NetGuild::sharedInstance();
    // A total that has been reached goes dark again once its reward is received: with 100 needed
    // and 120 made, the answer depends on the receipt alone.
    return guild.GetTaskTotalProgress() >= row->NeedTotal && !guild.IsReceivedGuildTaskTotal(row) ? 1 : 0;
}

int32_t CheckGuildTaskTotal(const SValue& para)
{
    if (const auto row = Bound<Row<DBConfig::GuildTaskTotal>>(para)) {
        return CheckGuildOneTaskTotal(*row);
    }
    for (const Row<DBConfig::GuildTaskTotal> row : DBConfig::GuildTaskTotal::All()) {
        if (CheckGuildOneTaskTotal(row) == 1) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckGuildRequestPower(const SValue& /*para*/)
{
    const int32_t allowed = DBConfig::Global::GetIntValue(kGuildEnergyRequests);
    const int32_t interval = DBConfig::Global::GetIntValue(kGuildEnergyInterval);
    const Engine::Shared<Msg::G2U_GuildInfo>& guild = NetGuild::sharedInstance().GetGuildInfo();
    if (!guild || !guild->m_ownInfo) {
        return 0;
    }
    const Msg::PlayerGuildInfo& own = *guild->m_ownInfo;
    // A time below 1 means that no request is on record. Otherwise the interval must have run out:
    // asked at 1000 with an interval of 600, the difference is 1 at 1599 and still blocks, and 0
    // at 1600, which lets the request through.
    const bool waited =
        own.m_powerApplyTime < 1 || own.m_powerApplyTime + interval - GameTime::GetServerTime(false) < 1;
    // Both conditions must hold, so a player who has used up the allowed requests stays dark
    // however long ago the last one was.
    return waited && allowed - own.m_powerApplyCount > 0 ? 1 : 0;
}

int32_t CheckWarGameChallenge(const SValue& /*para*/)
{
    NetWarGame& wars = NetWarGame::sharedInstance();
    const Msg::G2U_WarInfo& war = wars.GetWarInfo();
    // A challenge left today invites only while a wave is left to fight.
    const bool mayFight = war.m_dayChallengeCount < NetWarGame::GetWarGameChallengeCount() && !wars.AllWavesWon();
    // A waiting rank reward lights the point even with no attempt left. While the stage is unknown
    // AllWavesWon is false, so the count of attempts decides alone.
    return war.m_rankRewardId > 0 || mayFight ? 1 : 0;
}

int32_t CheckWarGameSweepCount(const SValue& /*para*/)
{
    const Msg::G2U_WarInfo& war = NetWarGame::sharedInstance().GetWarInfo();
    // At least one wave must be cleared before there is something to sweep. The limit depends on
    // the player's readings, so it can change while the count stays the same.
    return war.m_nowWave != 0 && war.m_dayRewardCount < NetWarGame::GetWarGameSweepCount() ? 1 : 0;
}

int32_t CheckWarGameRankReward(const SValue& /*para*/)
{
    // Folds in the two war game checks above, so this point also lights when one of them does. The
    // parameter is nil because neither of them reads it.
    if (CheckWarGameChallenge(SValue::nil) > 0 || CheckWarGameSweepCount(SValue::nil) > 0) {
        return 1;
    }
    const int32_t reward = NetWarGame::sharedInstance().GetWarInfo().m_rankRewardId;
    // Both 0 and -1 count as no reward; OnWarRankRewardShow sets 0 once the reward has been shown.
    return reward != 0 && reward != -1 ? 1 : 0;
}

int32_t CheckTowerChallengeCount(const SValue& /*para*/)
{
    NetTower& tower = NetTower::sharedInstance();
    // The floor test is needed because GetTowerChallengeId keeps naming the last floor after it is
    // cleared, so attempts left over would otherwise light the point with nothing to climb.
    return !tower.IsEveryFloorCleared() && tower.GetTowerInfo().m_challengeCount < NetTower::GetTowerChallengeCount()
               ? 1
               : 0;
}

int32_t CheckTowerSweepCount(const SValue& /*para*/)
{
    const Msg::G2U_TowerInfo& tower = NetTower::sharedInstance().GetTowerInfo();
    // A highest floor of 0 means that none is cleared yet, so there is nothing to sweep.
    return tower.m_id != 0 && tower.m_sweepCount < NetTower::GetTowerSweepCount() ? 1 : 0;
}

int32_t CheckOneBossRushChallengeCount(const Msg::BossRushInfo* entry)
{
    // A null entry is allowed here, so callers can pass list elements and bound records untested.
    const Row<DBConfig::BossRush> boss = entry ? DBConfig::BossRush::Get(entry->m_type) : nullptr;
    if (!boss) {
        return 0;
    }
    const int32_t dayStart = GameTime::GetZeroTimeStamp(GameTime::GetServerTime(false));
    const int32_t now = GameTime::GetServerTime(true);
    // The start is given in minutes after the day's zero time and the duration in minutes as well.
    // A start of 720 and a duration of 60 open the boss from 12:00 to 13:00.
    const int32_t open = dayStart + boss->TimeStart * GameTime::MINUTE_SECONDS;
    const int32_t close = open + boss->Duration * GameTime::MINUTE_SECONDS;
    // The opening second belongs to the window and the closing one does not. Inside it, an attempt
    // must also be left.
    return open <= now && now < close && entry->m_count < boss->ChallengeNum ? 1 : 0;
}

// Judges by the short red point record, which tells of waiting rewards but not of attempts or
// opening hours. CheckBossRushChallengeCount falls back on it until the full info is there.
int32_t CheckBossRushRedPoint()
{
    const Msg::G2U_BossRushInfoRead& red = NetBossRush::sharedInstance().bossRushRedInfo();
    if (red.m_guildReward) {
        return 1;
    }
    for (const Engine::Shared<Msg::BossRushReadInfo>& boss : red.m_boss) {
        if (boss && boss->m_dayReward >= 1) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckBossRushChallengeCount(const SValue& para)
{
    if (const auto entry = Bound<Engine::Shared<Msg::BossRushInfo>>(para)) {
        // The bound pointer may itself be null, which the callee answers with 0.
        return CheckOneBossRushChallengeCount(entry->get());
    }
    const Engine::Shared<Msg::G2U_BossRushInfo>& info = NetBossRush::sharedInstance().GetBossRushInfo();
    if (!info) {
        return CheckBossRushRedPoint();
    }
    for (const Engine::Shared<Msg::BossRushInfo>& boss : info->m_boss) {
        if (CheckOneBossRushChallengeCount(boss.get()) == 1) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckBossRankReward(const SValue& para)
{
    if (const auto entry = Bound<Engine::Shared<Msg::BossRushInfo>>(para)) {
        // Two things can be absent: the binding, which leads to the scan below, and the record
        // inside it, which gives 0.
        return *entry && (*entry)->m_dayReward > 0 ? 1 : 0;
    }
    NetBossRush& bossRush = NetBossRush::sharedInstance();
    const Engine::Shared<Msg::G2U_BossRushInfo>& info = bossRush.GetBossRushInfo();
    // Comes before the guild reward is looked at, so that reward cannot light this point while the
    // boss list is missing or empty.
    if (!info || info->m_boss.Count() == 0) {
        return 0;
    }
    for (const Engine::Shared<Msg::BossRushInfo>& boss : info->m_boss) {
        if (boss && boss->m_dayReward > 0) {
            return 1;
        }
    }
    // The guild reward belongs to no single boss and is kept in the short record, so it is asked
    // for once the bosses have given no hit.
    return bossRush.bossRushRedInfo().m_guildReward ? 1 : 0;
}

int32_t CheckArenaChallenge(const SValue& /*para*/)
{
    return NetArena::sharedInstance().challengeCount() > 0 ? 1 : 0;
}

int32_t CheckOneArenaFund(Row<DBConfig::ArenaFundList> row)
{
    // Accepts an empty row, so that CheckArenaFund can pass the free and the paid side of a step
    // untested. A row without an item or a number has nothing to collect.
    if (!row || row->Item <= 0 || row->ItemNum <= 0) {
        return 0;
    }
    const Row<DBConfig::Cond> cond = DBConfig::Cond::Get(row->CondId);
    const NetArena& arena = NetArena::sharedInstance();
    return cond && arena.GetFundProgress(row->id) >= cond->Count && !arena.CheckIsReceivedFund(row->FundId, row->Index)
               ? 1
               : 0;
}

int32_t CheckArenaFund(const SValue& /*para*/)
{
    // The season's row names its fund, and the fund's steps are looked up by that number. A
    // missing link on the way gives 0.
    const Row<DBConfig::Arena> season = DBConfig::Arena::Get(NetArena::sharedInstance().currentSeason());
    if (!season) {
        return 0;
    }
    const auto* steps = DBConfig::ArenaFund::GetFundList().Find(season->SeasonFund);
    if (!steps) {
        return 0;
    }
    // Every step is looked at: the arena's steps do not open one after another.
    for (const auto& step : *steps) {
        if (CheckOneArenaFund(step.Free) == 1 || CheckOneArenaFund(step.Pay) == 1) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckArenaReward(const SValue& /*para*/)
{
    const Engine::Shared<Msg::ArenaBaseInfo>& base = NetArena::sharedInstance().baseInfo();
    if (!base) {
        return 0;
    }
    for (const int32_t reward : {base->m_dayReward, base->m_weekReward, base->m_seasonReward}) {
        // The whole-number division keeps the rank and drops the rest: 30007 gives 3. A reward
        // counts when the table knows that rank, so a stray number does not light the point.
        if (reward > 0 && DBConfig::ArenaRank::Get(reward / kRankOfReward)) {
            return 1;
        }
    }
    return 0;
}

// Lights when a place in the defence is empty and could be filled. Partners are looked at first,
// then the pet, then the support, and an empty place that cannot be filled passes on to the next
// question.
int32_t CheckArenaDefender(const SValue& /*para*/)
{
    NetArena& arena = NetArena::sharedInstance();
    const Engine::Shared<Msg::ArenaDefendInfo> defence = arena.defendInfo();
    if (!defence) {
        return 0;
    }
    const UnlockManager& unlocks = UnlockManager::sharedInstance();
    const bool partnerPlaceEmpty =
        defence->m_rolePartner1 <= 0 || defence->m_rolePartner2 <= 0 || defence->m_rolePartner3 <= 0;
    // An empty partner place counts once the partner menu is unlocked; before that the player has
    // no way to fill it.
    if (partnerPlaceEmpty && unlocks.MenuIsUnlock(MenuIds::kPartners)) {
        return 1;
    }
    if (defence->m_pet < 1 && unlocks.MenuIsUnlock(MenuIds::kPets)) {
        // An unlocked menu is not enough for the pet place: at least one active pet must be there
        // to put in it.
        for (const auto& [id, pet] : NetPet::sharedInstance().pets()) {
            if (pet->isActive()) {
                return 1;
            }
        }
    }
    // Has to follow the partner and pet tests, since a chosen support would otherwise hide their
    // empty places.
    if (defence->m_support > 0) {
        return 0;
    }
    const int32_t fights = arena.fightCount();
    for (const Row<DBConfig::ArenaSupport> support : DBConfig::ArenaSupport::All()) {
        // Supports unlock by the number of arena fights: after 12 fights one with Unlock 10 can be
        // chosen, so the empty place lights the point.
        if (support->Unlock <= fights) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckBagItemUse(const SValue& para)
{
    const std::optional<int32_t> id = BoundNumber(para);
    // Without a bound id there is no item to judge, and the answer is 0 rather than a scan of the
    // bag; CheckBagItemUseByType does the scanning.
    const Row<DBConfig::Item> item = id ? DBConfig::Item::Get(*id) : nullptr;
    return item && (item->Type == kUsableItemType || item->UseType > 0) ? 1 : 0;
}

int32_t CheckBagItemUseByType(const SValue& para)
{
    const NetItem& bag = NetItem::sharedInstance();
    const auto usable = [](const Engine::Shared<Msg::Item>& item) {
        // Wraps the item's id as a parameter, so the bag scan and the point on a single item share
        // one rule. Used-up items, with a number of 0, are left out first.
        return item && item->m_num > 0 && CheckBagItemUse(SValue::Ctor(item->m_cfgId)) == 1;
    };
    // A bound number narrows the scan to one bag type; without it the whole bag is searched.
    if (const std::optional<int32_t> bagType = BoundNumber(para)) {
        for (const Engine::Shared<Msg::Item>& item : bag.GetItemsByType(*bagType)) {
            if (usable(item)) {
                return 1;
            }
        }
        return 0;
    }
    for (const auto& [id, item] : bag.GetItemsDic()) {
        if (usable(item)) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckFreeReward(int32_t id)
{
    const Row<DBConfig::FreeItem> row = DBConfig::FreeItem::Get(id);
    if (!row) {
        return 0;
    }
    // Free and advert uses share one allowance. With 2 adverts and 1 free use allowed, one of each
    // spent makes 2 of 3, and the point stays lit.
    const int32_t allowed = row->AdNum + row->FreeNum;
    if (const Engine::Shared<Msg::FreeReward> record = NetShop::sharedInstance().GetFreeRewardInfo(id)) {
        return record->m_freeCount + record->m_adCount < allowed ? 1 : 0;
    }
    // No record means that nothing has been used, so a row that allows at least one use lights the
    // point.
    return allowed > 0 ? 1 : 0;
}

int32_t CheckSelectRewardShop(const SValue& /*para*/)
{
    for (const Row<DBConfig::OptionalItem> row : DBConfig::OptionalItem::All()) {
        // On rows of the free type CostValue holds the id of a FreeItem row rather than a price,
        // so the type must be tested before it is passed on.
        if (row->Type == kFreeOptionalItem && CheckFreeReward(row->CostValue) > 0) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckFollowUs(const SValue& /*para*/)
{
    return NetPlayer::sharedInstance().isAttentionTo() ? 1 : 0;
}

int32_t CheckSystemPreviewOneLabel(const OrvenKit::List<int32_t>& menuIds)
{
    for (const int32_t menuId : menuIds) {
        // An id without a menu row gives an empty row, which PreviewRewardWaits turns down.
        if (PreviewRewardWaits(DBConfig::MainMenu::Get(menuId))) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckSystemPreviewLabel(const SValue& para)
{
    // A bound list limits the check to the menus of one label; without it the whole menu table is
    // searched.
    if (const auto menuIds = Bound<OrvenKit::List<int32_t>>(para)) {
        return CheckSystemPreviewOneLabel(*menuIds);
    }
    for (const Row<DBConfig::MainMenu> menu : DBConfig::MainMenu::All()) {
        if (PreviewRewardWaits(menu)) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckEquipRefineBySlot(int32_t slot)
{
    const int32_t level = NetItem::sharedInstance().GetEquipFortify(slot);
    const Row<DBConfig::EquipFortify> current = DBConfig::EquipFortify::GetCurCfg(slot, level);
    // Without a next level the slot is fully refined, and its point stays dark however much the
    // player owns.
    if (!current || !DBConfig::EquipFortify::GetNextLvCfg(slot, level)) {
        return 0;
    }
    // The price of the step up is read from the row of the current level. Both costs must be
    // covered, and one that is not set counts as covered, so a row with CostItemNum2 of 0 depends
    // on the first cost alone.
    return AffordableWhenSet(current->CostItem, current->CostItemNum) &&
                   AffordableWhenSet(current->CostItem2, current->CostItemNum2)
               ? 1
               : 0;
}

int32_t CheckEquipRefine(const SValue& para)
{
    if (const std::optional<int32_t> slot = BoundNumber(para)) {
        return CheckEquipRefineBySlot(*slot);
    }
    for (int32_t slot = kFirstEquipSlot; slot <= kLastEquipSlot; ++slot) {
        if (CheckEquipRefineBySlot(slot) == 1) {
            return 1;
        }
    }
    return 0;
}

} // namespace TansyGame::RedPointChecks

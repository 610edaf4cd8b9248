/*
 * Answers, as 1 or 0, whether something in the shops, equipment, gachas, activities, stages,
 * talents or patrol is waiting for the player. Most checks that take an SValue work in two ways:
 * with a matching value bound they judge that one entry, otherwise they scan the whole table or
 * collection and stop at the first hit. The judging itself sits in helpers for a single entry,
 * which both ways share. The checks read the Net singletons and the config tables and change none
 * of them, so an answer is only as fresh as the last server data.
 */
#include "game/features/activities/NetActivityManager.h"
#include "game/features/activities/NetGacha.h"
#include "game/features/growth/NetTalent.h"
#include "game/features/lobby/NetShop.h"
#include "game/features/lobby/TopUpBoxes.h"
#include "game/features/player/CommonUtilsAdverts.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/stages/NetStage.h"
#include "game/features/stages/NetStageChallenge.h"
#include "game/guides/RedPointChecks.h"
#include "game/guides/UnlockManager.h"
#include "game/messages/ActivityMessages.h"
#include "game/messages/GachaMessages.h"
#include "game/messages/ItemMessages.h"
#include "game/messages/PlayerMessages.h"
#include "game/messages/ShopMessages.h"
#include "game/messages/StageMessages.h"
#include "game/net/GameTime.h"
#include "game/tables/Activity.h"
#include "game/tables/ActivityGacha.h"
#include "game/tables/ActivityShop.h"
#include "game/tables/ChallengeMaps.h"
#include "game/tables/Equip.h"
#include "game/tables/EquipLv.h"
#include "game/tables/EquipMix.h"
#include "game/tables/Gacha.h"
#include "game/tables/Global.h"
#include "game/tables/Item.h"
#include "game/tables/MainAward.h"
#include "game/tables/MainMenu.h"
#include "game/tables/PlayerLv.h"
#include "game/tables/RoleTalent.h"
#include "game/tables/Shop.h"
#include "game/tables/ShopRandom.h"
#include "game/tables/economy/Privileges.h"
#include "game/tables/economy/VipEffect.h"
#include "game/tools/CommonUtils.h"

namespace TansyGame::RedPointChecks {

namespace {

constexpr int32_t kBasicGacha = 1;
// A single bit of the ShowButton mask, so it is tested with & and not compared.
constexpr int32_t kActivityMenuButton = 16;
// The SpCond value under which a menu's SpValue is read as an activity id.
constexpr int32_t kActivityCondition = 2;
constexpr int32_t kActivityGiftMenu = 200004;
constexpr int32_t kLineGiftBadge = 10083;
// Values of ActivityShop's UnlockType; they decide whether UnlockValue is read as a goods row or
// as a stage id.
constexpr int32_t kUnlockedByGoods = 2;
constexpr int32_t kUnlockedByStage = 1;

int32_t ItemNum(int32_t id)
{
    return NetItem::sharedInstance().GetItemNumByID(id);
}

// The type matters only for the scan: a bound row is judged as it is, whatever shop it belongs to.
int32_t ShopOfType(const SValue& para, int32_t type)
{
    if (const auto row = Bound<Row<DBConfig::Shop>>(para)) {
        return CheckShopGoods(*row);
    }
    for (const Row<DBConfig::Shop> row : DBConfig::Shop::GetShopGoodsByType(type)) {
        if (CheckShopGoods(row) == 1) {
            return 1;
        }
    }
    return 0;
}

} // namespace

// Tells whether wearing this piece would help. Locked slots are passed over, and so is a slot that
// holds a piece of another type. An empty slot is only remembered, because a piece of the same
// type in a later slot overrides it: with slot A empty and slot B holding the same type at equal
// quality, the answer is 0.
int32_t CheckEquipBySlot(const Msg::Equip& equip)
{
    const Row<DBConfig::Equip> cfg = DBConfig::Equip::Get(equip.m_cfgId);
    const Row<DBConfig::Item> item = DBConfig::Item::Get(equip.m_cfgId);
    if (!cfg) {
        return 0;
    }
    bool emptySlot = false;
    for (const int32_t slot : cfg->SlotUse) {
        if (!DBConfig::Global::CheckEquipUnlock(slot, NetPlayer::readings())) {
            continue;
        }
        const Engine::Shared<Msg::EquipWepaon> worn = NetPlayer::sharedInstance().GetEquipBySlot(slot);
        if (!worn) {
            emptySlot = true;
            continue;
        }
        const Engine::Shared<Msg::Equip> wornEquip = NetItem::sharedInstance().GetEquip(worn->m_id);
        const Row<DBConfig::Equip> wornCfg = wornEquip ? DBConfig::Equip::Get(wornEquip->m_cfgId) : nullptr;
        if (wornCfg && wornCfg->Type == cfg->Type) {
            // The first slot that holds a piece of the same kind decides.
            return DBConfig::Item::Get(wornEquip->m_cfgId)->Quality < item->Quality ? 1 : 0;
        }
    }
    return emptySlot ? 1 : 0;
}

int32_t CheckSlotEquip(const SValue& para)
{
    if (const auto equip = Bound<Engine::Shared<Msg::Equip>>(para)) {
        // A bound but null piece answers 0 and does not fall through to the scan of all pieces.
        return *equip ? CheckEquipBySlot(**equip) : 0;
    }
    for (const auto& [id, equip] : NetItem::sharedInstance().GetEquipsDic()) {
        if (CheckEquipBySlot(*equip) == 1) {
            return 1;
        }
    }
    return 0;
}

// Takes null and answers 0 for it, so callers can pass a lookup's result straight in. The piece
// must be worn, below its maximum level, and both of its costs must be covered.
int32_t CheckOneEquipUpLevel(const Msg::Equip* equip)
{
    const Row<DBConfig::Equip> cfg = equip ? DBConfig::Equip::Get(equip->m_cfgId) : nullptr;
    if (!cfg) {
        return 0;
    }
    bool worn = false;
    for (const int32_t slot : cfg->SlotUse) {
        const Engine::Shared<Msg::EquipWepaon> inSlot = NetPlayer::sharedInstance().GetEquipBySlot(slot);
        // Compares the ids of the pieces themselves, so a second piece with the same config does
        // not count as worn.
        if (inSlot && inSlot->m_id == equip->m_id) {
            worn = true;
            break;
        }
    }
    if (!worn || equip->m_level >= cfg->MaxLv) {
        return 0;
    }
    // The row is that of the current level, which holds the price of leaving it. The maximum level
    // is ruled out first, so no price is looked up for a piece that cannot go further.
    const Row<DBConfig::EquipLv> level =
        DBConfig::EquipLv::Get(cfg->GroupLv * DBConfig::EquipLv::kIdsPerGroup + equip->m_level);
    if (ItemNum(level->CostId1) < level->CostNum1) {
        return 0;
    }
    return ItemNum(level->CostId2) >= level->CostNum2 ? 1 : 0;
}

int32_t CheckEquipUpLevel(const SValue& para)
{
    if (const auto equip = Bound<Engine::Shared<Msg::Equip>>(para)) {
        return CheckOneEquipUpLevel(equip->get());
    }
    for (const auto& [slot, worn] : NetPlayer::sharedInstance().GetEquipDic()) {
        if (worn && CheckOneEquipUpLevel(NetItem::sharedInstance().GetEquip(worn->m_id).get()) == 1) {
            return 1;
        }
    }
    return 0;
}

// Tells whether the materials for merging this piece are at hand. The piece itself is never
// counted among them. `need` starts at CostNum and goes down by one for each matching piece, so a
// scan can stop as soon as it reaches 0.
int32_t CheckEquipMixCost(const Msg::Equip& equip)
{
    const Row<DBConfig::EquipMix> mix = DBConfig::EquipMix::Get(equip.m_cfgId);
    if (!mix) {
        return 0;
    }
    int32_t need = mix->CostNum;
    const NetItem::Equips& owned = NetItem::sharedInstance().GetEquipsDic();
    if (mix->CostType == DBConfig::EquipMix::kByQualityAndRank) {
        const int32_t have = ItemNum(mix->ReplaceItem);
        if (have >= need) {
            return 1;
        }
        const Row<DBConfig::Equip> cfg = DBConfig::Equip::Get(equip.m_cfgId);
        if (!cfg) {
            return 0;
        }
        for (const auto& [id, other] : owned) {
            if (other->m_id == equip.m_id) {
                continue;
            }
            const Row<DBConfig::Equip> otherCfg = DBConfig::Equip::Get(other->m_cfgId);
            const Row<DBConfig::Item> otherItem = DBConfig::Item::Get(other->m_cfgId);
            // A material must share the piece's Slot and have exactly the quality and rank the
            // recipe names; a better one does not count.
            if (otherCfg && otherItem && otherCfg->Slot == cfg->Slot && otherItem->Quality == mix->CostPara1 &&
                otherItem->Rank == mix->CostPara3) {
                if (--need <= 0) {
                    return 1;
                }
            }
        }
        // Spare pieces and replacement items make up the cost together.
        return have >= need ? 1 : 0;
    }
    // The other recipes ask for one exact config: the piece's own, or the one named in CostPara1.
    // Replacement items do not count here.
    const int32_t target = mix->CostType == DBConfig::EquipMix::kBySelf ? mix->id : mix->CostPara1;
    for (const auto& [id, other] : owned) {
        // The decrement has to stay last in the condition, so that it runs only for a piece that
        // matched. With a cost of 2, the first match leaves 1 and the second returns.
        if (other->m_id != equip.m_id && other->m_cfgId == target && --need <= 0) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckEquipCompound(const SValue& para)
{
    if (const auto equip = Bound<Engine::Shared<Msg::Equip>>(para)) {
        return *equip ? CheckEquipMixCost(**equip) : 0;
    }
    for (const auto& [id, equip] : NetItem::sharedInstance().GetEquipsDic()) {
        if (CheckEquipMixCost(*equip) == 1) {
            return 1;
        }
    }
    return 0;
}

// Free purchases come first and advert ones after them, both counted in m_buyCount. With FreeNum 1
// and AdNum 2, a count of 0 answers 1 at once, 1 or 2 answers 1 only when the advert cooldown is
// over, and 3 answers 0. Goods without a record count as never bought.
int32_t CheckShopGoods(Row<DBConfig::Shop> row)
{
    const Engine::Shared<Msg::ShopGoodsInfo> info = NetShop::sharedInstance().GetShopGoodsInfo(row->id);
    const int32_t bought = info ? info->m_buyCount : 0;
    if (bought < row->FreeNum) {
        return 1;
    }
    return bought < row->FreeNum + row->AdNum && CommonUtils::GetAdvCD(info ? info->m_time : 0, row->AdCD) < 1 ? 1 : 0;
}

// Follows the same order as CheckShopGoods, free purchases and then adverts, but reads the count
// and time from the record it is given, as the random shop's records are kept apart from the
// normal shop's.
int32_t CheckRandomShop(const Msg::ShopGoodsInfo& info)
{
    const Row<DBConfig::ShopRandom> row = DBConfig::ShopRandom::Get(info.m_cfgId);
    if (info.m_buyCount < row->FreeNum) {
        return 1;
    }
    if (row->AdNum < 1 || info.m_buyCount >= row->FreeNum + row->AdNum ||
        CommonUtils::GetAdvCD(info.m_time, row->AdCD) > 0) {
        return 0;
    }
    return 1;
}

int32_t CheckRandomShopFree(const SValue& para)
{
    if (const auto info = Bound<Engine::Shared<Msg::ShopGoodsInfo>>(para)) {
        return *info ? CheckRandomShop(**info) : 0;
    }
    for (const auto& [id, info] : NetShop::sharedInstance().randomShopGoodsInfos()) {
        if (CheckRandomShop(*info) == 1) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckGoldShopFree(const SValue& para)
{
    return ShopOfType(para, DBConfig::Shop::kGoldShop);
}

int32_t CheckDayWelfareFree(const SValue& para)
{
    return ShopOfType(para, DBConfig::Shop::kDayWelfareShop);
}

int32_t CheckWeekWelfareFree(const SValue& para)
{
    return ShopOfType(para, DBConfig::Shop::kWeekWelfareShop);
}

int32_t CheckMonthWelfareFree(const SValue& para)
{
    // The card is tested before the bound row, so without time left on it even a single row of
    // goods answers 0.
    if (NetActivityManager::sharedInstance().GetMonthCardLeftTime(NetActivityManager::kSupplyCard) < 1) {
        return 0;
    }
    return ShopOfType(para, DBConfig::Shop::kMonthWelfareShop);
}

int32_t CheckWelfareOneBox(int32_t box)
{
    return TopUpBoxes::StateOf(box) == TopUpBoxes::BoxState::Claimable ? 1 : 0;
}

int32_t CheckWelfareShopBox(const SValue& para)
{
    // Tests whether a number is bound, not whether it is nonzero, so a bound 0 is still judged as
    // a box and does not start the scan.
    if (const std::optional<int32_t> box = BoundNumber(para)) {
        return CheckWelfareOneBox(*box);
    }
    return TopUpBoxes::AnyClaimable() ? 1 : 0;
}

// Adv1 is the wait in seconds between free single draws, and 0 means the gacha has none. A
// recorded time of 0 answers 1 without any wait. Otherwise, with Adv1 at 3600 and a last draw at
// 10000, the answer turns to 1 at 13600.
int32_t CheckGacha(Row<DBConfig::Gacha> row)
{
    if (!row || row->Adv1 == 0) {
        return 0;
    }
    const Msg::GachaInfo& info = NetGacha::sharedInstance().GetGachaInfo(row->id);
    if (info.m_singleFreeTime == 0) {
        return 1;
    }
    return GameTime::GetServerTime(false) - info.m_singleFreeTime >= row->Adv1 ? 1 : 0;
}

int32_t CheckGachaFree(const SValue& para)
{
    if (const auto row = Bound<Row<DBConfig::Gacha>>(para)) {
        return CheckGacha(*row);
    }
    for (const Row<DBConfig::Gacha> row : DBConfig::Gacha::All()) {
        // The scan leaves out the basic gacha, but a row bound above is judged even if it is that
        // one.
        if (row->id != kBasicGacha && CheckGacha(row) == 1) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckGachaItemCostOne(OrvenKit::TArrayView<int32_t> cost)
{
    // The length is tested before the elements are read, so an empty or short column answers 0. An
    // id or amount below 1 also means no cost is set; without that test, an amount of 0 would
    // always look affordable.
    return cost.Length() >= 2 && cost[0] >= 1 && cost[1] >= 1 && ItemNum(cost[0]) >= cost[1] ? 1 : 0;
}

int32_t CheckGachaItemCost(const SValue& para)
{
    // A gacha's cost column, or a list of the same two numbers.
    if (const auto cost = Bound<OrvenKit::TArrayView<int32_t>>(para)) {
        return CheckGachaItemCostOne(*cost);
    }
    if (const auto cost = Bound<OrvenKit::List<int32_t>>(para)) {
        return CheckGachaItemCostOne(OrvenKit::TArrayView<int32_t>(*cost));
    }
    const NetActivityManager& activities = NetActivityManager::sharedInstance();
    const UnlockManager& unlocks = UnlockManager::sharedInstance();
    for (const Row<DBConfig::MainMenu> menu : DBConfig::MainMenu::All()) {
        // Only a menu that is shown as an activity button, tied to an activity, unlocked and
        // currently running is looked at.
        if ((menu->ShowButton & kActivityMenuButton) == 0 || menu->SpCond != kActivityCondition ||
            !unlocks.MenuIsUnlock(menu->id) || !activities.CheckActivityIsActive(menu->SpValue)) {
            continue;
        }
        // Only the activity's first gacha other than the basic one counts.
        for (const Row<DBConfig::ActivityGacha> entry : DBConfig::ActivityGacha::All()) {
            if (entry->ActivityId != menu->SpValue) {
                continue;
            }
            const Row<DBConfig::Gacha> gacha = DBConfig::Gacha::Get(entry->GachaId);
            if (gacha->id == kBasicGacha) {
                continue;
            }
            // The two replacement costs are alternatives; covering either one is enough.
            if (CheckGachaItemCostOne(gacha->Replace1) == 1 || CheckGachaItemCostOne(gacha->Replace2) == 1) {
                return 1;
            }
            break;
        }
    }
    return 0;
}

// Applies the row's unlock condition first, then the same free-then-advert order as the shop
// goods. Purchases are looked up under the id GetActivityId gives and the activity's StartType,
// not under the row's own ActivityId.
int32_t CheckActivityOne(Row<DBConfig::ActivityShop> row)
{
    const NetActivityManager& activities = NetActivityManager::sharedInstance();
    const Engine::Shared<Msg::StageMain>& stage = NetStage::sharedInstance().stageMainInfo();
    // Without stage data the player counts as having finished stage 0, so goods that need a later
    // stage stay locked.
    const int32_t finished = stage ? stage->m_nowFinishStageId : 0;
    const int32_t activity = activities.GetActivityId(row->ActivityId);
    const int32_t start = DBConfig::Activity::Get(row->ActivityId)->StartType;
    // Goods of this kind open once the goods named by UnlockValue have been bought at least once;
    // an UnlockValue of 0 sets no condition.
    if (row->UnlockType == kUnlockedByGoods && row->UnlockValue > 0) {
        const Msg::ActivityShopGoodsInfo* before = activities.GetActivityShopGoods(start, activity, row->UnlockValue);
        if (!before || before->m_buyCount < 1) {
            return 0;
        }
    }
    if (row->UnlockType == kUnlockedByStage && finished < row->UnlockValue) {
        return 0;
    }
    const Msg::ActivityShopGoodsInfo* goods = activities.GetActivityShopGoods(start, activity, row->id);
    const int32_t bought = goods ? goods->m_buyCount : 0;
    const int32_t lastTime = goods ? goods->m_time : 0;
    if (bought < row->FreeNum) {
        return 1;
    }
    if (bought >= row->FreeNum + row->AdNum) {
        return 0;
    }
    // An AdCD below 1 means no wait between adverts. Otherwise the wait runs from the last
    // purchase, and goods without a record use time 0.
    return row->AdCD < 1 || GameTime::GetServerTime(false) - lastTime >= row->AdCD ? 1 : 0;
}

int32_t CheckActivityGift(int32_t menuId)
{
    const Row<DBConfig::MainMenu> menu = DBConfig::MainMenu::Get(menuId);
    if (!menu || !UnlockManager::sharedInstance().MenuIsUnlock(menuId)) {
        return 0;
    }
    const int32_t activity = menu->SpValue;
    // Only a negative time left closes the activity; exactly 0 still lets its goods be checked.
    if (activity <= 0 || NetActivityManager::sharedInstance().GetActivityTimeLeft(activity) < 0) {
        return 0;
    }
    for (const Row<DBConfig::ActivityShop> row : DBConfig::ActivityShop::All()) {
        if (row->ActivityId == activity && CheckActivityOne(row) == 1) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckActivityFree(const SValue& para)
{
    if (const auto row = Bound<Row<DBConfig::ActivityShop>>(para)) {
        return CheckActivityOne(*row);
    }
    return CheckActivityGift(kActivityGiftMenu);
}

int32_t CheckActivityLineGift(const SValue& para)
{
    if (const auto row = Bound<Row<DBConfig::ActivityShop>>(para)) {
        return CheckActivityOne(*row);
    }
    for (const auto& [menuId, unlocked] : UnlockManager::sharedInstance().menuStates()) {
        const Row<DBConfig::MainMenu> menu = DBConfig::MainMenu::Get(menuId);
        if (unlocked && menu && menu->RedpointId == kLineGiftBadge) {
            // The first unlocked menu with this badge decides; any later one is not looked at,
            // even if this one answers 0.
            return CheckActivityGift(menuId);
        }
    }
    return 0;
}

int32_t CheckStageChallengeMap(Row<DBConfig::ChallengeMaps> row)
{
    const NetStageChallenge& challenges = NetStageChallenge::sharedInstance();
    return challenges.IsFinished(row->id) && !challenges.IsReceived(row->id) ? 1 : 0;
}

int32_t CheckStageChallengeAward(const SValue& para)
{
    if (const auto row = Bound<Row<DBConfig::ChallengeMaps>>(para)) {
        return CheckStageChallengeMap(*row);
    }
    const Engine::Shared<Msg::StageMain>& stage = NetStage::sharedInstance().stageMainInfo();
    if (!stage) {
        return 0;
    }
    for (const Row<DBConfig::ChallengeMaps> row : DBConfig::ChallengeMaps::All()) {
        // Stops at the first map beyond the player's progress, which relies on the table being in
        // ascending MainId order: a row placed after a later stage's row would never be reached.
        if (row->MainId > stage->m_nowFinishStageId) {
            return 0;
        }
        if (CheckStageChallengeMap(row) == 1) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckChapterAwardGet(Row<DBConfig::MainAward> row)
{
    const Engine::Shared<Msg::StageMain>& stage = NetStage::sharedInstance().stageMainInfo();
    // Rewards are claimed in id order, so two ids describe the whole state. With 3 claimed and 5
    // finished, rows 4 and 5 answer 1, while 3 and 6 answer 0.
    return stage && stage->m_nowFinishRewardId >= row->id && stage->m_haveGetRewardId < row->id ? 1 : 0;
}

int32_t CheckChapterCanReceive(const SValue& para)
{
    if (const auto row = Bound<Row<DBConfig::MainAward>>(para)) {
        return CheckChapterAwardGet(*row);
    }
    const Engine::Shared<Msg::StageMain>& stage = NetStage::sharedInstance().stageMainInfo();
    // The same test without a row: some reward is waiting whenever the claimed id is behind the
    // finished one.
    return stage && stage->m_haveGetRewardId < stage->m_nowFinishRewardId ? 1 : 0;
}

int32_t CheckTalentUpLevel(const SValue& /*para*/)
{
    const NetTalent& talents = NetTalent::sharedInstance();
    const int32_t left = talents.CurLeftTalentId();
    const int32_t right = talents.CurRighTalentId();
    const int32_t level = NetPlayer::sharedInstance().playerData().level;
    for (const int32_t id : DBConfig::RoleTalent::GetKeys()) {
        const Row<DBConfig::RoleTalent> row = DBConfig::RoleTalent::Get(id);
        // Each branch keeps only the id it has reached, and every row of that branch up to it
        // counts as learned. The Group test is needed because an id reached on one side says
        // nothing about the other.
        const bool learned = (row->Group == kLeftTalentBranch && left >= row->id) ||
                             (row->Group == kRightTalentBranch && right >= row->id);
        if (!learned && row->UnlockLv <= level && CommonUtils::CheckResEnough(row->CostId, row->CostNum, false)) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckPatrolAward(const SValue& /*para*/)
{
    const PatrolData patrol = NetStage::sharedInstance().patrolData();
    // Rewards already counted answer 1 at once; the time test below matters only while all four
    // counts are 0.
    if (patrol.patrolNormalCount > 0 || patrol.patrolDrop1Count > 0 || patrol.patrolDrop2Count > 0 ||
        patrol.patrolDrop3Count > 0) {
        return 1;
    }
    // The begin time is in minutes and the server time in seconds, so it is converted before
    // subtracting. The division drops the started minute: 9 minutes and 59 seconds count as 9.
    const int32_t minutes =
        (GameTime::GetServerTime(false) - patrol.patrolBeginTime * GameTime::MINUTE_SECONDS) / GameTime::MINUTE_SECONDS;
    return minutes >= DBConfig::Global::GetIntValue("AfkTimeMin") ? 1 : 0;
}

int32_t CheckQuickPatrolFree(const SValue& /*para*/)
{
    return NetStage::sharedInstance().patrolData().dayAdvPatrolCount() < DBConfig::Global::GetIntValue("AfkAutoAdvNum")
               ? 1
               : 0;
}

int32_t CheckEnergyPatrol(const SValue& /*para*/)
{
    const PlayerData& player = NetPlayer::sharedInstance().playerData();
    const Row<DBConfig::PlayerLv> level = DBConfig::PlayerLv::Get(player.level);
    const int32_t cap = level->MaxEnergy + player.GetMonthlyEffectByType(MonthCardAddEffect::EnergyMax) +
                        VipEffect::GetVipEffect(VipEffectType::EnergyMax);
    // Energy must be full, so that waiting would gain nothing more, and must also cover the
    // patrol's cost, since a low cap can be full and still too small. With a level maximum of 30
    // and bonuses of 10 and 5, the cap is 45 and 44 energy answers 0. The day's limit on energy
    // patrols applies as well.
    return player.curEnergy >= cap && player.curEnergy >= DBConfig::Global::GetIntValue("AfkAutoEnergyCost") &&
                   NetStage::sharedInstance().patrolData().dayEnergyPatrolCount() <
                       DBConfig::Global::GetAfkAutoEnergyNum(NetPlayer::readings())
               ? 1
               : 0;
}

} // namespace TansyGame::RedPointChecks

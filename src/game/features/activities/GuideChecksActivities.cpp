/*
 * Decides whether a main menu entry's further condition holds and how many seconds its countdown
 * shows. CheckAdditionCond picks the check by the row's SpCond, with SpValue as its argument, and
 * GetLeftTime picks the clock by ShownameType first and SpCond after. The answers come from the
 * activity, shop and offer managers, which hold what the server sent. Two of the checks also
 * change state: the push gift check may propose offers, and the loop activity check may move the
 * stored loop on to the next one.
 */
#include "game/features/activities/NetActivityManager.h"
#include "game/features/activities/NetCompetition.h"
#include "game/features/activities/NetFireExpansion.h"
#include "game/features/activities/NetLoopActivity.h"
#include "game/features/lobby/NetPushGift.h"
#include "game/features/lobby/NetShop.h"
#include "game/guides/ADPushManager.h"
#include "game/guides/UnlockManager.h"
#include "game/messages/CompetitionMessages.h"
#include "game/messages/FireExpansionMessages.h"
#include "game/messages/LoopActivityMessages.h"
#include "game/messages/ShopMessages.h"
#include "game/net/GameTime.h"
#include "game/tables/Activity.h"
#include "game/tables/ActivityFund.h"
#include "game/tables/FireExpansion.h"
#include "game/tables/LoopActivity.h"
#include "game/tables/MainMenu.h"
#include "game/tables/Shop.h"

// What the unlocks and the pushes ask of the activities and the shops: a menu's further condition and countdown.
namespace TansyGame {

namespace {

enum AdditionCondition : int32_t {
    // These numbers are compared with the SpCond column of MainMenu, so they must change together
    // with the table. A number not listed here passes as no condition.
    kActivity = 2,
    kShopGoods = 3,
    kFundUnfinished = 5,
    kFireExpansion = 6,
    kCompetition = 7,
    kPushGift = 8,
    kLoopActivity = 10,
    kGuestAccount = 11,
};
enum CountdownKind : int32_t { kActivityEnd = 1, kCloseTime = 2 };

/// Goods not sold out: never bought, unlimited, or bought fewer times than it is sold, free and for adverts included.
bool CheckShopGoodsLeft(int32_t goodsId)
{
    const Row<DBConfig::Shop> goods = goodsId >= 1 ? DBConfig::Shop::Get(goodsId) : nullptr;
    if (!goods) {
        return false;
    }
    const Engine::Shared<Msg::ShopGoodsInfo> bought = NetShop::sharedInstance().GetShopGoodsInfo(goodsId);
    // With CostNum 2, FreeNum 1 and AdNum 1 the goods sell 4 times: 3 bought leaves one, 4 leaves
    // none. The unlimited mark stands in CostNum itself, so it is tested before the sum.
    return !bought || goods->CostNum == kUnlimitedPurchases ||
           bought->m_buyCount < goods->CostNum + goods->FreeNum + goods->AdNum;
}

} // namespace

bool UnlockManager::CheckAdditionCond(Row<DBConfig::MainMenu> cfg) const
{
    // No row means no further condition, hence true; GetLeftTime answers 0 for the same case.
    if (!cfg) {
        return true;
    }
    switch (cfg->SpCond) {
    case kActivity:
        // Unlike an unknown condition, an activity condition without a valid row fails, and the
        // menu stays shut.
        return cfg->SpValue > 0 && DBConfig::Activity::Get(cfg->SpValue) &&
               NetActivityManager::sharedInstance().CheckActivityIsActive(cfg->SpValue);
    case kShopGoods:
        return CheckShopGoodsLeft(cfg->SpValue);
    case kFundUnfinished:
        // Inverted: the condition holds while at least one fund step is unclaimed.
        return !CheckFundIsFinish();
    case kFireExpansion:
        return CheckFireExpansion();
    case kCompetition:
        return CheckCompetition(cfg->SpValue);
    case kPushGift: {
        // The offers' menu is where those that no shortage brings up are proposed, once they are due.
        NetPushGift& offers = NetPushGift::sharedInstance();
        // This must run before the count, so that offers it brings up are already among the valid
        // ones.
        offers.TryPushOffers();
        return offers.GetAllValidGift().Count() > 0;
    }
    case kLoopActivity:
        return CheckLoopActivity();
    case kGuestAccount:
        return CheckIsGuestAccount();
    default:
        return true;
    }
}

bool UnlockManager::CheckFireExpansion() const
{
    NetFireExpansion& expansions = NetFireExpansion::sharedInstance();
    // Without a group there is nothing to offer. Otherwise one expansion not yet received is
    // enough.
    if (expansions.GetFireExpansionGroup() <= 0) {
        return false;
    }
    for (const Row<DBConfig::FireExpansion>& expansion : expansions.GetFireExpansions()) {
        if (!expansions.IsGetFireExpansion(expansion->id)) {
            return true;
        }
    }
    return false;
}

bool UnlockManager::CheckCompetition(int32_t group) const
{
    NetCompetition& competitions = NetCompetition::sharedInstance();
    const Msg::CompetitionInfo* info = competitions.GetCompetitionInfoByGroup(group);
    return competitions.GetCompetitionCid(group) != 0 && info != nullptr && info->m_cfgId != 0 &&
           competitions.GetCompetitionEndTime(group) > 0;
}

bool UnlockManager::CheckLoopActivity() const
{
    const Engine::Shared<Msg::G2U_LoopActivityInfo>& info = NetLoopActivity::sharedInstance().activityLoopInfo();
    // Until the server has sent the loop's state the menu counts as open, but a loop whose row is
    // missing closes it.
    if (!info) {
        return true;
    }
    const Row<DBConfig::LoopActivity> loop = DBConfig::LoopActivity::Get(info->m_loop);
    if (!loop) {
        return false;
    }
    const int32_t now = GameTime::GetServerTime(false);
    if (now < info->m_endTime) {
        return true;
    }
    // The menu is closed during the pause after a loop. With an end at 1000 and NextTime 300, now
    // 1200 gives 200 elapsed and false; now 1301 gives 301 and true.
    const int32_t elapsed = now - info->m_endTime;
    // Once the pause is over the next loop is due; the server tells its end when the activity is asked for again.
    if (elapsed >= loop->NextTime && info->m_endTime > 0) {
        // Written into the object that NetLoopActivity holds, so its other readers see the next
        // loop too. The zero end also keeps later calls from stepping the loop again, since the
        // step needs an end above 0. NextId is narrowed to 16 bits and must fit them.
        info->m_endTime = 0;
        info->m_loop = static_cast<uint16_t>(loop->NextId);
    }
    return loop->NextTime < elapsed;
}

bool UnlockManager::CheckFundIsFinish() const
{
    for (const auto& [group, rungs] : DBConfig::ActivityFund::GetFundList()) {
        for (const DBConfig::FundData& rung : rungs) {
            // Both tracks count, whether or not the paid one was bought, and a rung may lack
            // either step. An empty fund list counts as finished.
            for (const Row<DBConfig::ActivityFundList> step : {rung.Free, rung.Pay}) {
                // A step's claim is kept under the id of its track, not its own.
                if (step && !NetActivityManager::sharedInstance().CheckIsReceivedFund(step->FundId, step->Index)) {
                    return false;
                }
            }
        }
    }
    return true;
}

int32_t UnlockManager::GetLeftTime(Row<DBConfig::MainMenu> cfg) const
{
    if (!cfg) {
        return 0;
    }
    if (cfg->ShownameType == kCloseTime && cfg->Closetime > 0 && cfg->SpCond == kFireExpansion) {
        const Engine::Shared<Msg::G2U_FireExpansion>& expansion = NetFireExpansion::sharedInstance().fireExpansion();
        if (!expansion) {
            return cfg->Closetime;
        }
        // The countdown runs for Closetime seconds from m_time: with Closetime 3600 and m_time
        // 1000, now 2000 leaves 2600, and now 5000 would give -400, which becomes 0. Before the
        // server's message arrives the whole Closetime is shown.
        return std::max(cfg->Closetime + (expansion->m_time - GameTime::GetServerTime(false)), 0);
    }
    // SpValue is read as an Activity row here whatever SpCond says. The result is not held at 0
    // and turns negative once the activity is over.
    if (cfg->ShownameType == kActivityEnd && cfg->SpValue > 0) {
        return NetActivityManager::sharedInstance().GetActivityTimeLeft(cfg->SpValue);
    }
    switch (cfg->SpCond) {
    case kCompetition:
        return NetCompetition::sharedInstance().GetCompetitionTime(cfg->SpValue);
    case kPushGift:
        return NetPushGift::sharedInstance().GetPushTime();
    case kLoopActivity:
        return NetLoopActivity::sharedInstance().GetLoopActivityTime();
    default:
        return 0;
    }
}

bool ADPushChecks::CheckMonthCard(int32_t id)
{
    // True when the card has run out and also when the player never had it, as both leave 0
    // seconds.
    return NetActivityManager::sharedInstance().GetMonthCardLeftTime(id) < 1;
}

} // namespace TansyGame

/*
 * Turns the patrol's counts into rewards and runs the two windows that show them. The reward
 * functions work from a stage row, counts and bonus percentages. PatrolWindow asks the server when
 * enabled, and the refresh signal then runs Refresh, which fills the list and rates and starts a
 * clock that keeps the time and the claim button current until the window is disabled.
 * QuickPatrolWindow shows the yield of one quick patrol and requests it, paid with energy or after
 * an advert. Both windows read the patrol's state from NetStage and keep no copy of it between
 * calls.
 */
#include "game/ui/modes/PatrolWindows.h"
#include "game/features/player/CommonUtilsAdverts.h"
#include "game/tools/CommonUtils.h"

#include "engine/core/Arithmetic.h"
#include "engine/ui/canvas/CanvasModifiers.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/stages/NetStage.h"
#include "game/guides/CondType.h"
#include "game/guides/RedPointBadges.h"
#include "game/guides/UnlockManager.h"
#include "game/messages/CommonMessages.h"
#include "game/messages/ItemMessages.h"
#include "game/messages/StageMessages.h"
#include "game/net/GameTime.h"
#include "game/signals/MainStageSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/MainMaps.h"
#include "game/tables/economy/Drop.h"
#include "game/tables/economy/Privileges.h"
#include "game/tables/economy/VipEffect.h"
#include "game/tables/growth/Collection.h"
#include "game/tables/system/Global.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/UIValues.h"
#include "kit/base/runtime/text/Format.h"
#include "kit/core/services/Timer.h"

#include <algorithm>
#include <memory>

namespace TansyGame {

namespace {

constexpr int32_t kExperience = 101;

constexpr int32_t kTextPatrolTime = 1000005;
constexpr int32_t kTextPerHour = 1000007;
constexpr int32_t kTextMaxHours = 1000008;
constexpr int32_t kTextClaim = 1000010;
constexpr int32_t kTextQuickPatrol = 1000011;
constexpr int32_t kTextTimesLeft = 1000059;
constexpr int32_t kTipNoQuickPatrolLeft = 1010075;
constexpr int32_t kTipTooLittleEnergy = 1010076;

/// `amount` raised by `percent`, in single precision, cut to a whole number.
int32_t Raised(int32_t percent, int32_t amount)
{
    // 50 percent on 101 gives 1.5 * 101 = 151.5, returned as 151. A float holds each whole number
    // exactly only up to 16,777,216, so larger amounts may be rounded even at 0 percent.
    return Engine::ToInt32((static_cast<float>(percent) * 0.01F + 1) * static_cast<float>(amount));
}

// Length of one patrol period in minutes. The normal count and the patrol's cap are numbers of
// such periods, so the clock and the hourly rates depend on it too.
int32_t UnitMinutes()
{
    return DBConfig::Global::GetIntValue("AfkTimeMin");
}

// Raises and cuts the amount of a single period, then multiplies. With 50 percent on 5 and 3
// periods this gives 3 * 7 = 21, where raising the total of 15 would give 22.
void AddCollection(OrvenKit::List<Shared<Msg::Item>>& items, const DBConfig::MainMaps& stage, int32_t periods,
                   const PatrolRewards::Bonuses& bonuses)
{
    for (const TArrayView<int32_t> row : stage.AfkCollection) {
        if (row.Length() >= 2) {
            items.Add(CommonUtils::MakeItem(row[0], periods * Raised(bonuses.rankCollection, row[1])));
        }
    }
}

void AddSpecial(OrvenKit::List<Shared<Msg::Item>>& items, const DBConfig::MainMaps& stage, int32_t periods)
{
    for (const TArrayView<int32_t> row : stage.AfkSpecial) {
        if (row.Length() >= 2) {
            items.Add(CommonUtils::MakeItem(row[0], periods * row[1]));
        }
    }
}

// Adds the drop's rows as they stand, with no random draw here; `times` multiplies the amounts, so
// a row of 3 pieces at 4 times becomes one entry of 12.
void AddDrop(OrvenKit::List<Shared<Msg::Item>>& items, int32_t dropId, int32_t times)
{
    for (const TArrayView<int32_t> row : DBConfig::Drop::GetView(dropId)) {
        if (row.Length() >= 2) {
            items.Add(CommonUtils::MakeItem(row[0], row[1] * times));
        }
    }
}

} // namespace

// What the patrol yields.

PatrolRewards::Bonuses PatrolRewards::Bonuses::OfPlayer()
{
    const PlayerData& player = NetPlayer::sharedInstance().playerData();
    // The initializers must follow the order of the fields in Bonuses, or C++ rejects them. The
    // result is a snapshot: an effect gained later counts from the next call.
    return {.monthly = player.GetMonthlyEffectByType(MonthCardAddEffect::PatrolAward),
            .collectionGold = player.GetCollectionEffectByType(static_cast<int32_t>(CollectionEffectType::PatrolGold)),
            .collectionExp = player.GetCollectionEffectByType(static_cast<int32_t>(CollectionEffectType::PatrolExp)),
            .rankGold = VipEffect::GetVipEffect(VipEffectType::PatrolGold),
            .rankExp = VipEffect::GetVipEffect(VipEffectType::PatrolExp),
            .rankCollection = VipEffect::GetVipEffect(VipEffectType::PatrolCollctionCoin)};
}

OrvenKit::List<Shared<Msg::Item>> PatrolRewards::Accrued(const DBConfig::MainMaps& stage, const PatrolData& patrol,
                                                         const Bonuses& bonuses)
{
    OrvenKit::List<Shared<Msg::Item>> items;
    const int32_t periods = patrol.patrolNormalCount;
    if (periods > 0) {
        // The three percentages are added up and applied once to the total: 10, 15 and 25 make 50,
        // so 3 periods of 50 gold give 150 and then 225.
        items.Add(CommonUtils::MakeItem(
            CommonUtils::kItemGold,
            Raised(bonuses.collectionGold + bonuses.monthly + bonuses.rankGold, periods * stage.AfkGold)));
        items.Add(CommonUtils::MakeItem(
            kExperience, Raised(bonuses.collectionExp + bonuses.monthly + bonuses.rankExp, periods * stage.AfkExp)));
        AddSpecial(items, stage, periods);
    }
    AddCollection(items, stage, periods, bonuses);
    const std::pair<TArrayView<int32_t>, int32_t> drops[] = {{stage.AfkItem1, patrol.patrolDrop1Count},
                                                             {stage.AfkItem2, patrol.patrolDrop2Count},
                                                             {stage.AfkItem3, patrol.patrolDrop3Count}};
    // Drops have counts of their own and do not depend on `periods`. The first entry of a stage's
    // drop field is the id looked up in the drop table; an empty field adds nothing.
    for (const auto& [drop, rolls] : drops) {
        if (rolls > 0 && drop.Length() > 0) {
            AddDrop(items, drop[0], rolls);
        }
    }
    return items;
}

// Uses the same bonus sums as Accrued, so gold and experience agree for the same number of
// periods. Unlike there, they are listed even for 0 periods.
OrvenKit::List<Shared<Msg::Item>> PatrolRewards::Quick(const DBConfig::MainMaps& stage, int32_t periods,
                                                       const Bonuses& bonuses)
{
    OrvenKit::List<Shared<Msg::Item>> items;
    items.Add(CommonUtils::MakeItem(
        CommonUtils::kItemGold,
        Raised(bonuses.monthly + bonuses.collectionGold + bonuses.rankGold, stage.AfkGold * periods)));
    items.Add(CommonUtils::MakeItem(
        kExperience, Raised(bonuses.monthly + bonuses.collectionExp + bonuses.rankExp, stage.AfkExp * periods)));
    AddSpecial(items, stage, periods);
    // Given once per quick patrol, whatever the number of periods.
    AddDrop(items, stage.AfkAutoItem, 1);
    AddCollection(items, stage, periods, bonuses);
    return items;
}

// Only whole periods count towards the hour: 10 minutes fit 6 times, 45 minutes once. With 5 per
// period of 10 minutes and 50 percent, 30 becomes 45. The test of `unitMinutes` prevents a
// division by 0.
int32_t PatrolRewards::PerHour(int32_t perPeriod, int32_t unitMinutes, int32_t bonusPercent)
{
    const int32_t periodsInHour = unitMinutes > 0 ? GameTime::HOUR_MINUTES / unitMinutes : 0;
    return Raised(bonusPercent, perPeriod * periodsInHour);
}

// The patrol window.

ENGINE_REGISTER(PatrolWindow)
{
    ENGINE_FIELDS(m_PatrolTimeText, m_Res1Text, m_Res2Text, m_PatrolCount, m_PatrolMaxTime, m_BtnGet, m_ItemList,
                  m_BtnClose);
}

void PatrolWindow::OnAwake()
{
    UIExtension::OnClickSet(m_BtnGet, Delegate<>([] { NetStage::sharedInstance().RequestMainStagePatrolReward(); }));
    // Refresh is reached only through this signal, so the subscription has to be in place before
    // OnEnabled sends its request.
    WhileAlive(Sig().MainStage.RefreshPatrolReward.Subscribe(this, &PatrolWindow::Refresh));
    // The cap is a number of periods: 144 of 10 minutes are 1440 minutes, shown as 24 hours. The
    // division drops a part of an hour.
    m_PatrolMaxTime->SetText(
        OrvenKit::StringUtils::FormatFast(DBConfig::Language::GetString(kTextMaxHours),
                                          UnitMinutes() * DBConfig::Global::GetAfkTimeMax() / GameTime::HOUR_MINUTES));
}

void PatrolWindow::OnEnabled()
{
    // The answer's signal shows the window.
    NetStage::sharedInstance().RequestPatrolInfo();
}

void PatrolWindow::OnDisabled()
{
    // The tick writes to this window's texts and button, so it must not go on while the window is
    // disabled. The next enabling leads to a new clock through Refresh.
    StopClock();
}

void PatrolWindow::OnAfterClose()
{
    UnlockManager::sharedInstance().CheckSystemUnlock();
}

void PatrolWindow::OnDispose()
{
    if (m_BtnGet) {
        m_BtnGet->onClick.Clear();
    }
}

void PatrolWindow::Refresh()
{
    NetStage& stages = NetStage::sharedInstance();
    const Row<DBConfig::MainMaps> stage = stages.GetCurMapConfig();
    // Without a stage row nothing is redrawn, and a clock that is already running goes on.
    if (!stage) {
        return;
    }
    const PatrolData patrol = stages.patrolData();
    const PatrolRewards::Bonuses bonuses = PatrolRewards::Bonuses::OfPlayer();
    m_ItemList->SetItemListData(PatrolRewards::Accrued(*stage, patrol, bonuses));

    const std::string perHour = DBConfig::Language::GetString(kTextPerHour);
    const int32_t unit = UnitMinutes();
    const int32_t exp =
        PatrolRewards::PerHour(stage->AfkExp, unit, bonuses.monthly + bonuses.collectionExp + bonuses.rankExp);
    const int32_t gold =
        PatrolRewards::PerHour(stage->AfkGold, unit, bonuses.monthly + bonuses.collectionGold + bonuses.rankGold);
    m_Res1Text->SetText(OrvenKit::StringUtils::FormatFast(perHour, CommonUtils::ConvertNumber(exp)));
    m_Res2Text->SetText(OrvenKit::StringUtils::FormatFast(perHour, CommonUtils::ConvertNumber(gold)));

    StartClock(patrol.patrolNormalCount);

    // Both kinds of quick patrol in one figure: 2 by advert and 3 by energy, with 1 of each used,
    // leave 3. A negative result is shown as 0.
    const int32_t left = DBConfig::Global::GetIntValue("AfkAutoAdvNum") +
                         DBConfig::Global::GetAfkAutoEnergyNum(NetPlayer::readings()) - patrol.dayEnergyPatrolCount() -
                         patrol.dayAdvPatrolCount();
    m_PatrolCount->SetText(
        OrvenKit::StringUtils::FormatFast(DBConfig::Language::GetString(kTextTimesLeft), std::max(0, left)));
    RedPointBadges::Bind(m_BtnGet->transform(), CondType::PatrolAward, OrvenKit::SValue::Ctor(0));
}

// Begin time and unit are in minutes, server time in seconds. The begin time is taken as that of
// the period now running, so the finished ones are subtracted from it: with a begin at minute
// 1000, 2 periods of 10 minutes and a server time of 60300, the patrol has run 60300 - 980 * 60 =
// 1500 seconds.
void PatrolWindow::StartClock(int32_t periods)
{
    const int32_t unit = UnitMinutes();
    const PatrolData patrol = NetStage::sharedInstance().patrolData();
    // The time since the patrol began, complete periods included.
    const auto patrolled = std::make_shared<float>(static_cast<float>(
        GameTime::GetServerTime(false) - (patrol.patrolBeginTime - periods * unit) * GameTime::MINUTE_SECONDS));
    // Refresh may run again while a clock ticks; without this the old timer would go on beside the
    // new one.
    StopClock();
    ShowClaim(*patrolled);
    ShowTime(*patrolled);
    const float maxTime = static_cast<float>(DBConfig::Global::GetAfkTimeMax() * unit * GameTime::MINUTE_SECONDS);
    if (*patrolled >= maxTime) {
        ShowTime(maxTime);
        return;
    }
    // The elapsed time sits behind a shared pointer because the lambda cannot change its own
    // captures, and copies of it must share one total.
    m_TimerRef = OrvenKit::Timer::Register(1,
                                           {this,
                                            [this, patrolled, unit, maxTime](OrvenKit::Timer& timer) {
                                                *patrolled += timer.duration();
                                                ShowClaim(*patrolled);
                                                ShowTime(std::min(*patrolled, maxTime));
                                                // The server is asked until it has counted the period that the clock
                                                // has completed.
                                                if (*patrolled >= static_cast<float>(unit * GameTime::MINUTE_SECONDS) &&
                                                    NetStage::sharedInstance().patrolData().patrolNormalCount < 1) {
                                                    // The answer's signal runs Refresh, which replaces
                                                    // this clock with one set from the server's count.
                                                    NetStage::sharedInstance().RequestPatrolInfo();
                                                }
                                                if (*patrolled > maxTime) {
                                                    StopClock();
                                                }
                                            }},
                                           {}, true, false, this);
}

void PatrolWindow::StopClock()
{
    OrvenKit::Timer::Cancel(m_TimerRef);
    m_TimerRef = {};
}

void PatrolWindow::ShowTime(float seconds)
{
    // 3725 seconds are split into 1 hour, 2 minutes and 5 seconds. A server time before the begin
    // time can give a negative value, which counts as 0.
    const int64_t whole = Engine::ToInt64(std::max(0.0F, seconds));
    m_PatrolTimeText->SetText(OrvenKit::StringUtils::FormatFast(
        DBConfig::Language::GetString(kTextPatrolTime), UIValues::TwoDigits(whole / GameTime::HOUR_SECONDS),
        UIValues::TwoDigits(whole % GameTime::HOUR_SECONDS / GameTime::MINUTE_SECONDS),
        UIValues::TwoDigits(whole % GameTime::MINUTE_SECONDS)));
}

void PatrolWindow::ShowClaim(float seconds)
{
    // Seconds until the first period is complete: with a unit of 10 minutes, 240 elapsed leave
    // 360. At exactly 600 the rest is 0 and the button is still locked; it opens once the rest is
    // below 0.
    const float rest = static_cast<float>(UnitMinutes() * GameTime::MINUTE_SECONDS) - std::max(0.0F, seconds);
    const Ref<UIText> caption = m_BtnGet->GetComponentInChildren<UIText>();
    Ref<GreyEffect> grey = m_BtnGet->GetComponent<GreyEffect>();
    if (rest < 0) {
        caption->SetTextById(kTextClaim);
        m_BtnGet->SetInteractable(true);
        if (grey) {
            grey->SetEnabled(false);
        }
        return;
    }
    caption->SetText(CommonUtils::GetShortTimeStr(rest));
    m_BtnGet->SetInteractable(false);
    // The effect is added when first needed and then kept, so later calls only switch it on and
    // off.
    if (!grey) {
        grey = m_BtnGet->sceneObject()->AddComponent<GreyEffect>();
    }
    grey->SetEnabled(true);
}

// The quick patrol window.

ENGINE_REGISTER(QuickPatrolWindow)
{
    ENGINE_FIELDS(m_AwardsList, m_QuickCostText, m_EnergyCount, m_AdvCount, m_RewardTime, m_BtnCostEnergy,
                  m_BtnAdvertising);
}

void QuickPatrolWindow::OnAwake()
{
    UIExtension::OnClickSet(m_BtnCostEnergy, {this, &QuickPatrolWindow::PayWithEnergy});
    UIExtension::OnClickSet(m_BtnAdvertising, {this, &QuickPatrolWindow::PayWithAdvert});
    m_RewardTime->SetTextById(kTextQuickPatrol);
}

void QuickPatrolWindow::OnEnabled()
{
    // Before the first stage is won, a quick patrol yields at the first stage's rates, as the patrol does and as the
    // server pays it.
    if (const Row<DBConfig::MainMaps> stage = NetStage::sharedInstance().GetCurMapConfig()) {
        // Worked out on each enabling, not when the counts change; without a stage row the list is
        // left as it was.
        m_AwardsList->SetItemListData(PatrolRewards::Quick(*stage, DBConfig::Global::GetIntValue("AfkQuickNum"),
                                                           PatrolRewards::Bonuses::OfPlayer()));
    }
    m_QuickCostText->SetText("x" + std::to_string(DBConfig::Global::GetIntValue("AfkAutoEnergyCost")));
    WhileEnabled(Sig().MainStage.RefreshPatrolReward.Subscribe(this, &QuickPatrolWindow::RefreshCounts));
    // The signal only tells of later changes, so the counts are filled in once here.
    RefreshCounts();
}

void QuickPatrolWindow::RefreshCounts()
{
    const PatrolData patrol = NetStage::sharedInstance().patrolData();
    const std::string left = DBConfig::Language::GetString(kTextTimesLeft);
    m_EnergyCount->SetText(OrvenKit::StringUtils::FormatFast(
        left, DBConfig::Global::GetAfkAutoEnergyNum(NetPlayer::readings()) - patrol.dayEnergyPatrolCount()));
    m_AdvCount->SetText(OrvenKit::StringUtils::FormatFast(left, DBConfig::Global::GetIntValue("AfkAutoAdvNum") -
                                                                    patrol.dayAdvPatrolCount()));
    RedPointBadges::Bind(m_BtnAdvertising->transform(), CondType::AdvQuickPatrol, OrvenKit::SValue::Ctor(0));
    RedPointBadges::Bind(m_BtnCostEnergy->transform(), CondType::PowerPatrol, OrvenKit::SValue::Ctor(0));
}

void QuickPatrolWindow::PayWithEnergy()
{
    // The day's limit is tested before the energy, so a player with no quick patrol left is not
    // sent to buy energy.
    if (DBConfig::Global::GetAfkAutoEnergyNum(NetPlayer::readings()) -
            NetStage::sharedInstance().patrolData().dayEnergyPatrolCount() <
        1) {
        CommonUtils::ShowTips(kTipNoQuickPatrolLeft);
        return;
    }
    // Having exactly the cost is enough. Nothing is deducted here; the counts are redrawn when the
    // refresh signal arrives.
    if (NetPlayer::sharedInstance().playerData().energy >= DBConfig::Global::GetIntValue("AfkAutoEnergyCost")) {
        NetStage::sharedInstance().RequestQuickPatrol(NetStage::kPatrolWithEnergy);
        return;
    }
    // A package without the energy shop still tells the player why.
    if (WindowIDsStatic::BuyEnergyWindow()->HasTemplate()) {
        CommonUtils::GetWindowManager()->Open(WindowIDsStatic::BuyEnergyWindow());
    }
    CommonUtils::ShowTips(kTipTooLittleEnergy);
}

void QuickPatrolWindow::PayWithAdvert()
{
    // Tested before the video, so that no advert is watched for a quick patrol that is used up.
    if (DBConfig::Global::GetIntValue("AfkAutoAdvNum") - NetStage::sharedInstance().patrolData().dayAdvPatrolCount() <
        1) {
        CommonUtils::ShowTips(kTipNoQuickPatrolLeft);
        return;
    }
    // The request is sent by the callback given to PlayVideo. It captures nothing of the window,
    // so it does not need the window to be open still.
    CommonUtils::PlayVideo(Msg::AdvType::Patrol, Delegate<>([] {
                               NetStage::sharedInstance().RequestQuickPatrol(NetStage::kPatrolAfterAdvert);
                           }));
}

} // namespace TansyGame

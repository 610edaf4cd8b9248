/*
 * Drives the daily challenge widget and the list of daily stages. When the challenge is enabled it
 * subscribes to the refresh signal, then either draws from the info already held by NetDailyStage
 * or requests it, so Refresh is the one place where buttons, costs and boxes are set up. A
 * repeating timer counts down to the next day and asks for new info when the day ends. Click
 * handlers keep the values of the Refresh that bound them, and later requests go through
 * NetDailyStage. The stage window picks one tier per group from the tables and fills its list with
 * them.
 */
#include "game/ui/modes/DailyChallenge.h"

#include "game/features/player/CommonUtilsItems.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/stages/BattleArgs.h"
#include "game/features/stages/CommonUtilsBattle.h"
#include "game/features/stages/NetDailyStage.h"
#include "game/features/stages/NetStage.h"
#include "game/guides/CondType.h"
#include "game/guides/RedPointBadges.h"
#include "game/messages/ItemMessages.h"
#include "game/messages/SideStageMessages.h"
#include "game/messages/StageMessages.h"
#include "game/net/GameTime.h"
#include "game/signals/DailyStageSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/ChallengeDayMaps.h"
#include "game/tables/DailyMaps.h"
#include "game/tables/MapsEffect.h"
#include "game/tables/economy/Drop.h"
#include "game/tables/economy/Privileges.h"
#include "game/tables/economy/VipEffect.h"
#include "game/tables/system/Global.h"
#include "game/tools/CommonUtils.h"
#include "game/tools/GameSetting.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/BtnCost.h"
#include "game/ui/widgets/UIValues.h"
#include "game/ui/widgets/rewards/RewardItems.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/text/Format.h"
#include "kit/base/runtime/time/DateTime.h"
#include "kit/core/services/DeferredActionQueue.h"
#include "kit/core/services/Timer.h"

#include <algorithm>

namespace TansyGame {

namespace {

// A challenge row's id is its kind times this stride plus a stage id, so stage ids must stay below
// 10000 to keep out of the next kind's range.
constexpr int32_t kKindStride = 10000;
// The drop list and the test for more than two beaten bosses in Refresh both assume three boxes,
// so a change here has to reach them too.
constexpr int32_t kChallengeBoxes = 3;
constexpr float kRefreshTick = 60;
constexpr float kBuffNoticeDelay = 0.3F;

constexpr int32_t kTextRefreshTime = 1000270;
constexpr int32_t kTextReset = 1000405;
constexpr int32_t kTextResetsLeft = 1000240;
constexpr int32_t kTextChallenge = 1000046;
constexpr int32_t kTipBoxesUnclaimed = 1010279;
constexpr int32_t kTipNoResetLeft = 1010278;

// Counts as 0 while no player exists, so the sum of allowed resets can be built at any time.
int32_t MonthlyEffect(MonthCardAddEffect effect)
{
    return NetPlayer::valid() ? NetPlayer::sharedInstance().playerData().GetMonthlyEffectByType(effect) : 0;
}

} // namespace

ENGINE_REGISTER(DailyChallenge)
{
    ENGINE_FIELDS(m_RefreshTime, m_TxtStartBattle, m_TxtCount, m_BtnPlayerBuff, m_BtnMonsterBuff, m_BtnStart, m_BoxList,
                  m_Cost);
}

// Whole days since 1 January, plus one, so days count from 1. Any time on 1 February has 31 full
// days behind it and gives 32.
int32_t DailyChallenge::DayOfYear(int32_t serverTime)
{
    const OrvenKit::DateTime date = GameTime::GetDateTimeByTime(serverTime, false);
    const OrvenKit::DateTime newYear(date.year(), 1, 1);
    return static_cast<int32_t>((date.ticks() - newYear.ticks()) / OrvenKit::DateTime::kTicksPerDay) + 1;
}

void DailyChallenge::OnEnabled()
{
    // The subscription comes before the request below, so that a reply raised through the signal
    // finds a listener.
    WhileEnabled(Sig().DailyStage.RefreshDailyChallenge.Subscribe(this, &DailyChallenge::Refresh));
    NetDailyStage& daily = NetDailyStage::sharedInstance();
    // Info that is already held is drawn at once, without asking the server again.
    if (const Shared<Msg::G2U_StageChallengeDayInfo>& info = daily.dailyChallengeInfo()) {
        Refresh(*info);
    } else {
        daily.RequestStageChallengeDayInfo();
    }
    StartTimer();
    ShowBuffNotice();
}

void DailyChallenge::OnDisabled()
{
    // The timer's callback uses this widget, so it must not keep ticking once the widget is
    // disabled. Clearing the handle leaves nothing stale for the next StartTimer to cancel.
    OrvenKit::Timer::Cancel(m_TimerRef);
    m_TimerRef = {};
}

void DailyChallenge::StartTimer()
{
    // The remaining time lives in shared storage because the callback must carry it from one tick
    // to the next, after this method has returned.
    auto left = std::make_shared<float>(static_cast<float>(GameTime::GetNow2ZeroTimeSec()));
    ShowRefreshTime(GameTime::GetNow2ZeroTimeSec());
    // Cancelling first keeps a single countdown running even if the method is called twice.
    OrvenKit::Timer::Cancel(m_TimerRef);
    m_TimerRef = OrvenKit::Timer::Register(kRefreshTick,
                                           {this,
                                            [this, left](OrvenKit::Timer& timer) {
                                                *left -= timer.duration();
                                                // With 90 seconds left and ticks of 60, the first
                                                // tick shows 30 and the second reaches -30. That
                                                // starts a full day again and requests the new day's
                                                // challenge, whose answer arrives through the
                                                // refresh signal.
                                                if (*left <= 0) {
                                                    *left = GameTime::DAY_SECONDS;
                                                    NetDailyStage::sharedInstance().RequestStageChallengeDayInfo();
                                                }
                                                ShowRefreshTime(static_cast<int32_t>(*left));
                                            }},
                                           {}, true, true, this);
}

// A negative remainder is shown as 0.
void DailyChallenge::ShowRefreshTime(int32_t seconds)
{
    m_RefreshTime->SetText(
        DBConfig::Language::GetStringFormat(kTextRefreshTime, CommonUtils::GetShortTimeStr(std::max(seconds, 0))));
}

void DailyChallenge::ShowBuffNotice()
{
    // The setting holds the server time of the last showing, and 0 means that there was none.
    // Comparing days rather than times lets the notice come once more after midnight, even if only
    // minutes have passed.
    const int32_t shown = GameSetting::Get(GameSetting::SETTING_KEY_ShOW_DAILYCHALLENGE_TIME);
    if (shown != 0 && DayOfYear(shown) == DayOfYear(GameTime::GetServerTime(true))) {
        return;
    }
    // The window is opened through the deferred queue rather than here, so enabling the widget
    // finishes first. The delay runs on real time.
    OrvenKit::DeferredActionQueue::PostSmoothAction(
        this,
        [] {
            CommonUtils::GetWindowManager()->Open(WindowIDsStatic::BuffShowWindow());
            return true;
        },
        kBuffNoticeDelay, OrvenKit::DeferredActionQueue::kDefaultMaxDelay, OrvenKit::UpdateType::LateUpdate,
        OrvenKit::TimeType::RealTime);
}

void DailyChallenge::Refresh(const Msg::G2U_StageChallengeDayInfo& info)
{
    // An id below 1 names no row, so the message is logged and the widget keeps what it showed
    // before.
    if (info.m_rewardCfgId < 1) {
        OrvenKit::ULogFile::sharedInstance().LogError("G2U_StageChallengeDayInfo rewardCfgId:{0}", info.m_rewardCfgId);
        return;
    }
    const Row<DBConfig::ChallengeDayMaps> today = DBConfig::ChallengeDayMaps::Get(info.m_rewardCfgId);
    const int32_t kind = today ? today->Type : 0;
    // The row sent by the server only supplies today's kind; the stage and drops come from the row
    // for the player's own progress. With stage 25 finished and kind 2, the id is 25 + 2 * 10000 =
    // 20025. If today's row is missing, kind 0 leaves the plain stage id.
    const Row<DBConfig::ChallengeDayMaps> cfg =
        DBConfig::ChallengeDayMaps::Get(UIValues::FinishedStage() + kind * kKindStride);
    if (!cfg) {
        return;
    }
    NetDailyStage& daily = NetDailyStage::sharedInstance();
    bool isFinish = true;
    for (int32_t box = 0; box < kChallengeBoxes; ++box) {
        isFinish = isFinish && daily.DailyBoxIsReceived(box);
    }
    // The kill count is read from the info held by NetDailyStage, not from the message, and counts
    // as 0 while none is held.
    const int32_t bossKill = daily.dailyChallengeInfo() ? daily.dailyChallengeInfo()->m_bossKill : 0;
    const TArrayView2D<int32_t> prices = DBConfig::Global::GetIntArray2Value("ChallengeDay_resetting");
    // Each price row stands for one reset, and the monthly card and VIP level add more. Three rows
    // with bonuses of 1 and 2 allow 6 resets.
    const int32_t maxResetCount = MonthlyEffect(MonthCardAddEffect::DailyChallengeCount) +
                                  VipEffect::GetVipEffect(VipEffectType::DailyChallengeRewardBuyCount) +
                                  prices.Length();
    const int32_t resets = info.m_resetCount;

    // The button turns into the reset once all three bosses are beaten or all boxes are claimed.
    // Beaten bosses with unclaimed boxes also land here, and the click handler then holds the
    // reset back.
    if (bossKill > 2 || isFinish) {
        // Without a price list there is nothing to buy: the button only tells why.
        int32_t costItem = 0;
        int32_t costCount = 0;
        // An empty list must be kept out, since clamp needs an upper bound that is not below 0.
        // Resets beyond the last row keep its price: with three rows, the fifth reset uses index
        // 2.
        if (prices.Length() > 0) {
            const auto row = prices[std::clamp(resets, 0, prices.Length() - 1)];
            if (row.Length() >= 3) {
                costItem = row[1];
                costCount = row[2];
            }
        }
        m_Cost->SetCostInfo(costItem, costCount, 0);
        m_TxtStartBattle->SetText(DBConfig::Language::GetString(kTextReset));
        m_TxtCount->SetText(
            OrvenKit::StringUtils::FormatFast(DBConfig::Language::GetString(kTextResetsLeft), maxResetCount - resets));
        // The order of the checks decides which tip appears: unclaimed boxes first, then the reset
        // limit or a missing price, and the player's means last. A cost item of 0 stands for an
        // empty price list or a row with fewer than three columns.
        UIExtension::OnClickSet(m_BtnStart, Delegate<>([isFinish, resets, maxResetCount, costItem, costCount] {
                                    if (!isFinish) {
                                        CommonUtils::ShowTips(kTipBoxesUnclaimed);
                                    } else if (resets >= maxResetCount || costItem < 1) {
                                        CommonUtils::ShowTips(kTipNoResetLeft);
                                    } else if (CommonUtils::CheckResEnough(costItem, costCount)) {
                                        NetDailyStage::sharedInstance().RequestStageChallengeDayReset();
                                    }
                                }));
    } else {
        m_Cost->SetCostInfo(CommonUtils::kItemEnergy, DBConfig::Global::GetIntValue("ChallengeDay_costEnergy"), 0);
        m_TxtStartBattle->SetText(DBConfig::Language::GetString(kTextChallenge));
        m_TxtCount->SetText("");
        const int32_t id = cfg->id;
        // The begin request is handed to StartBattle as a callback, so it is sent only when
        // StartBattle runs it. Only the id is captured, not the row.
        UIExtension::OnClickSet(m_BtnStart, Delegate<>([id] {
                                    CommonUtils::StartBattle(
                                        BattleArgs::Type::DailyChallenge, Delegate<>([id] {
                                            NetDailyStage::sharedInstance().RequestStageChallengeDayBegin(id);
                                        }));
                                }));
    }

    // The effect is looked up when the button is bound, and an id without a row leaves a button
    // that does nothing when clicked.
    const auto bindBuff = [](const Ref<Button>& button, int32_t effectId) {
        const Row<DBConfig::MapsEffect> effect = DBConfig::MapsEffect::Get(effectId);
        Ref<Transform> anchor = button->transform();
        UIExtension::OnClickSet(button, Delegate<>([effect, anchor] {
                                    if (effect) {
                                        CommonUtils::ShowBuffInfo(anchor, effect);
                                    }
                                }));
    };
    bindBuff(m_BtnPlayerBuff, info.m_gainBuffId);
    bindBuff(m_BtnMonsterBuff, info.m_deBuffId);

    const int32_t drops[kChallengeBoxes] = {cfg->Drop1, cfg->Drop2, cfg->Drop3};
    // The drops and the kill count are captured by copy, so the cell callback does not depend on
    // this method's locals. Cells show a new claim or kill only after they are filled again.
    m_BoxList->SetListData(kChallengeBoxes, [drops, bossKill](int32_t index, Ref<Transform> cell) {
        const bool claimed = NetDailyStage::sharedInstance().DailyBoxIsReceived(index);
        if (const Ref<Transform> mask = cell->Find("mask")) {
            mask->sceneObject()->SetActive(claimed);
        }
        if (const Ref<Transform> des = cell->Find("des")) {
            des->sceneObject()->SetActive(!claimed);
        }
        const int32_t drop = drops[index];
        UIExtension::OnClickSet(cell->sceneObject()->GetComponent<Button>(),
                                Delegate<>([index, drop, bossKill, claimed, cell] {
                                    // Box i opens after i + 1 kills. With one boss beaten, box 0
                                    // can be claimed while boxes 1 and 2 still preview their
                                    // drops. A click on a claimed box does nothing.
                                    if (bossKill < index + 1) {
                                        OrvenKit::List<Shared<Msg::Item>> items;
                                        const TArrayView2D<int32_t> rows = DBConfig::Drop::GetView(drop);
                                        for (int32_t i = 0; i < rows.Length(); ++i) {
                                            // Rows without both an item id and a count are left
                                            // out of the preview.
                                            if (rows[i].Length() >= 2) {
                                                auto item = Engine::MakeShared<Msg::Item>();
                                                item->m_cfgId = rows[i][0];
                                                item->m_num = rows[i][1];
                                                items.Add(item);
                                            }
                                        }
                                        CommonUtils::ShowRewardPreview(cell, items);
                                    } else if (!claimed) {
                                        // The request numbers boxes from 1, while
                                        // DailyBoxIsReceived and the red dot take the index from
                                        // 0.
                                        NetDailyStage::sharedInstance().RequestStageChallengeDayReward(index + 1);
                                    }
                                }));
        RedPointBadges::Bind(cell, CondType::DailyChallengeBox, OrvenKit::SValue::Ctor(index));
    });
}

// -- The daily stages ------------------------------------------------------------------------------------------------

ENGINE_REGISTER(DailyStageWindow)
{
    ENGINE_FIELDS(m_StageList);
}

// The first row of a group is kept even when locked, so no group goes missing. A later row
// replaces it only if it is unlocked and has a higher MainId. With MainIds 10, 20 and 30 and stage
// 25 finished, 20 replaces 10 and 30 is passed over.
DailyStageWindow::Tiers DailyStageWindow::ShownTiers(int32_t finished)
{
    Tiers shown;
    for (const Row<DBConfig::DailyMaps>& tier : DBConfig::DailyMaps::All()) {
        const auto kept = std::ranges::find_if(
            shown, [&tier](const Row<DBConfig::DailyMaps>& row) { return row->GroupId == tier->GroupId; });
        if (kept == shown.end()) {
            shown.Add(tier);
        } else if (finished >= tier->MainId && (*kept)->MainId < tier->MainId) {
            *kept = tier;
        }
    }
    return shown;
}

void DailyStageWindow::OnEnabled()
{
    const Tiers tiers = ShownTiers(NetStage::sharedInstance().historyFinishStageId);
    // The list ends with a cell that holds no stage and shows nothing.
    m_StageList->SetListData<DailyChallengeItem>(tiers.Count() + 1, [tiers](int32_t i, DailyChallengeItem& cell) {
        cell.SetData(i < tiers.Count() ? tiers[i] : Row<DBConfig::DailyMaps>());
    });
    // The list is already filled from the tables, so the tiers show without waiting for this
    // answer.
    NetDailyStage::sharedInstance().RequestStageDailyInfo();
}

} // namespace TansyGame

/*
 * Fills four kinds of reward row: a sign-in day, a free reward, a fund level and a daily stage.
 * Each SetData takes table rows or an id, reads the player's progress from the managers or from
 * its arguments, and redraws the texts, buttons and click handlers from the two. A click sends a
 * request or opens something and leaves the row as drawn; the free reward and the daily stage
 * redraw when a signal arrives, while sign-in and fund rows wait for the next SetData. Both funds
 * share templates that FundKind points at the right table and manager.
 */
#include "game/ui/widgets/rewards/RewardItems.h"

#include "engine/core/types/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/images/Image.h"
#include "game/features/activities/NetActivityManager.h"
#include "game/features/lobby/NetShop.h"
#include "game/features/player/CommonUtilsAdverts.h"
#include "game/features/social/NetArena.h"
#include "game/features/stages/BattleArgs.h"
#include "game/features/stages/CommonUtilsBattle.h"
#include "game/features/stages/NetDailyStage.h"
#include "game/features/stages/NetStage.h"
#include "game/guides/RedPointBadges.h"
#include "game/messages/CommonMessages.h"
#include "game/messages/ItemMessages.h"
#include "game/messages/ShopMessages.h"
#include "game/messages/SideStageMessages.h"
#include "game/net/GameTime.h"
#include "game/signals/DailyStageSignals.h"
#include "game/signals/ShopSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Activity.h"
#include "game/tables/ActivityFund.h"
#include "game/tables/ActivityFundList.h"
#include "game/tables/ActivitySignin.h"
#include "game/tables/ArenaFund.h"
#include "game/tables/ArenaFundList.h"
#include "game/tables/Cond.h"
#include "game/tables/DailyMaps.h"
#include "game/tables/Equip.h"
#include "game/tables/FreeItem.h"
#include "game/tables/Item.h"
#include "game/tables/MainMaps.h"
#include "game/tools/CommonUtils.h"
#include "game/tools/UITexts.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/CommonList.h"
#include "game/ui/widgets/UILists.h"
#include "game/ui/widgets/UIText.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/services/DeferredActionQueue.h"
#include "kit/core/services/Timer.h"

#include <utility>
#include <vector>

namespace TansyGame {

namespace {

constexpr int32_t kTextDay = 1000191;
constexpr int32_t kTextTomorrow = 1000192;
constexpr int32_t kTextLater = 1000193;
constexpr int32_t kTextDifficulty = 1000058;
constexpr int32_t kTextEntriesLeft = 1000059;
constexpr int32_t kTextUnlockedBy = 1000061;
// Seconds before a used-up free reward is hidden; see FreeRewardComponent::SetData.
constexpr float kHideDelay = 0.01F;

// The countdown subtracts whole ticks and can pass below zero, so the time is held at 0 before it
// is formatted.
std::string TomorrowText(float seconds)
{
    return DBConfig::Language::GetStringFormat(kTextTomorrow, CommonUtils::GetShortTimeStr(std::max(0.0F, seconds)));
}

// -- Funds -----------------------------------------------------------------------------------------------------------

/// What the two funds read: their tables and their manager.
template <class Step>
struct FundKind;

// The general template has no body, so a fund table without a specialization fails to compile.
// Progress and Claim take the id of a level's row, while IsTaken takes the fund's id and the
// level's index within it.
template <>
struct FundKind<DBConfig::ActivityFundList> {
    using Fund = DBConfig::ActivityFund;
    static int32_t Progress(int32_t id) { return NetActivityManager::sharedInstance().GetFundProgress(id); }
    static bool IsTaken(int32_t fund, int32_t index)
    {
        return NetActivityManager::sharedInstance().CheckIsReceivedFund(fund, index);
    }
    static void Claim(int32_t id) { NetActivityManager::sharedInstance().RequestFundReward(id); }
};

template <>
struct FundKind<DBConfig::ArenaFundList> {
    using Fund = DBConfig::ArenaFund;
    static int32_t Progress(int32_t id) { return NetArena::sharedInstance().GetFundProgress(id); }
    static bool IsTaken(int32_t fund, int32_t index)
    {
        return NetArena::sharedInstance().CheckIsReceivedFund(fund, index);
    }
    static void Claim(int32_t id) { NetArena::sharedInstance().RequestFundReward(id); }
};

// Equipment is looked up first and shown in its own window as a sample of level 1, since there is
// only a table id here and no owned piece. An id found in neither table shows nothing.
void ShowItemInfo(Ref<Transform> cell, int32_t itemId)
{
    if (DBConfig::Equip::Get(itemId)) {
        auto equip = MakeShared<Msg::Equip>();
        equip->m_cfgId = itemId;
        equip->m_level = 1;
        if (const Ref<WindowsManager> manager = CommonUtils::GetWindowManager()) {
            manager->Open(WindowIDsStatic::EquipDetailWindow(), equip);
        }
        // Returns even without a window manager, so equipment is not shown through the item path
        // as well.
        return;
    }
    if (const Row<DBConfig::Item> item = DBConfig::Item::Get(itemId)) {
        CommonUtils::ShowItemInfo(item);
    }
    (void)cell;
}

// Draws one reward cell of a fund level. A level has up to two cells per track, and both claim the
// same row, so one claim settles the two of them.
template <class Step>
void SetReward(Ref<Transform> cell, Row<Step> fundCfg, int32_t itemId, int32_t itemNum, bool isComplete)
{
    using Kind = FundKind<Step>;
    if (!fundCfg) {
        return;
    }
    // Either number at 0 means that the level has no such reward. The cell is switched on again
    // here as well, because a reused cell may have been hidden by its last level.
    cell->sceneObject()->SetActive(itemNum != 0 && itemId != 0);
    if (itemNum == 0 || itemId == 0) {
        return;
    }
    const bool taken = Kind::IsTaken(fundCfg->FundId, fundCfg->Index);
    // The marks exclude each other: a taken reward shows "received" even though its condition is
    // still met, and an unmet one shows neither.
    cell->Find("canReceive")->sceneObject()->SetActive(isComplete && !taken);
    cell->Find("received")->sceneObject()->SetActive(taken);
    cell->Find("lock")->sceneObject()->SetActive(false);
    if (const Row<typename Kind::Fund> fund = Kind::Fund::Get(fundCfg->FundId)) {
        CommonUtils::SetSpriteByConfigPath(cell->Find("qual")->GetComponent<Image>(), fund->ItemBg);
    }
    CommonUtils::SetSpriteByConfigPath(cell->Find("Icon")->GetComponent<Image>(), CommonUtils::GetItemIcon(itemId));
    cell->Find("Num")->GetComponent<UIText>()->SetText(std::to_string(itemNum));
    const int32_t stepId = fundCfg->id;
    // isComplete is frozen as it was when the cell was drawn, but IsTaken is asked again on the
    // click. Once the manager knows of a claim, the next click therefore shows the item instead of
    // claiming twice, even if the cell was not redrawn.
    UIExtension::OnClickSet(cell->GetComponent<Button>(), [cell, stepId, itemId, isComplete, fundCfg] {
        if (isComplete && !Kind::IsTaken(fundCfg->FundId, fundCfg->Index)) {
            Kind::Claim(stepId);
        } else {
            ShowItemInfo(cell, itemId);
        }
    });
}

// Draws a level for either fund; Step is deduced from the rung and selects the tables and the
// manager. It is a free function, so it needs the row's fields to be public. A level whose
// condition is not found leaves the row untouched.
template <class Step>
void ShowFund(FundItemBase& row, const DBConfig::FundRung<Step>& fundData, bool isShowLine, bool isLastOne)
{
    using Kind = FundKind<Step>;
    const Row<DBConfig::Cond> cond = DBConfig::Cond::Get(fundData.Cond);
    if (!cond) {
        return;
    }
    const int32_t need = cond->Count;
    // Progress is read through the paid row and decides for both tracks, so a rung without a paid
    // row never counts as done. With a Count of 30, a progress of 29 leaves the level locked and
    // 30 opens it.
    const bool done = fundData.Pay && Kind::Progress(fundData.Pay->id) >= need;
    row.m_Locked->SetActive(!done);
    row.m_SliderBar->SetActive(done);
    // The bar sits inside the connector to the next level, so the last row hides the parent and
    // the bar along with it, whatever the bar's own state is.
    if (const Ref<Transform> connector = row.m_SliderBar->transform()->parent()) {
        connector->sceneObject()->SetActive(!isLastOne);
    }
    row.m_Liner->SetActive(isShowLine);

    // Fills one track and returns whether it has rewards. The first item decides for the whole
    // track: with Item at 0 the placeholder is shown and Item2 is not looked at.
    const auto track = [done](Row<Step> step, const Ref<SceneObject>& none, const Ref<Transform>& first,
                              const Ref<Transform>& second) {
        const bool shown = step && step->Item > 0;
        none->SetActive(!shown);
        first->sceneObject()->SetActive(shown);
        second->sceneObject()->SetActive(shown);
        if (shown) {
            SetReward(first, step, step->Item, step->ItemNum, done);
            // The second cell was switched on above, and SetReward hides it again when Item2 or
            // its number is 0.
            SetReward(second, step, step->Item2, step->ItemNum2, done);
        }
        return shown;
    };
    track(fundData.Free, row.m_FreeNull, row.m_FreeRewardItem1, row.m_FreeRewardItem2);
    // The fund's icon, its condition text and the number beside them come from the paid track, so
    // a level without paid rewards leaves these three as they were.
    if (track(fundData.Pay, row.m_PayNull, row.m_PayRewardItem1, row.m_PayRewardItem2)) {
        if (const Row<typename Kind::Fund> fund = Kind::Fund::Get(fundData.Pay->FundId)) {
            CommonUtils::SetSpriteByConfigPath(row.m_FundTypeIcon, fund->ConditionBg);
            row.m_TxtFundType->SetText(DBConfig::Language::GetString(fund->Condition));
        }
        // ShowName replaces the number of the condition when it is set: with a need of 30, a
        // ShowName of 0 prints 30 and a ShowName of 12 prints 12.
        row.m_TxtCondProgress->SetText(std::to_string(fundData.Pay->ShowName >= 1 ? fundData.Pay->ShowName : need));
    }
}

} // namespace

// -- A day of an activity's sign-in ----------------------------------------------------------------------------------

ENGINE_REGISTER(ActivitySignItem)
{
    ENGINE_FIELDS(m_BtnGet, m_BtnReceived, m_AwardItemList, m_TxtDesc, m_TxtDay);
}

// Works from the number of days signed. With signDay at 3, days 1 to 3 are Claimed, day 5 is
// Later, and day 4 is Claimable if the last sign-in fell on another server day, or else Tomorrow.
SignDayStatus ActivitySignItem::GetDayStatus(Row<DBConfig::ActivitySignin> cfg, int32_t signDay, int32_t signTime)
{
    if (signDay >= cfg->Day) {
        return SignDayStatus::Claimed;
    }
    // Days are the server's: a sign-in opens the next day at the server's midnight, as its badge counts them.
    if (cfg->Day == signDay + 1 &&
        GameTime::ServerDay(signTime) != GameTime::ServerDay(GameTime::GetServerTime(false))) {
        return SignDayStatus::Claimable;
    }
    // Without a record signDay is -1, so the next day would come out as 0 and match no row. This
    // case opens day 1, and it has to come before the last line, which would call it Later.
    if (signDay == -1 && cfg->Day == 1) {
        return SignDayStatus::Claimable;
    }
    return cfg->Day != signDay + 1 ? SignDayStatus::Later : SignDayStatus::Tomorrow;
}

// Clearing the handle matters as much as the cancel: ShowCountdown registers no timer while a
// handle is held, so the next Tomorrow would stand still.
void ActivitySignItem::OnDisabled()
{
    OrvenKit::Timer::Cancel(m_TimerRef);
    m_TimerRef = {};
}

void ActivitySignItem::SetData(Row<DBConfig::Activity> activity, Row<DBConfig::ActivitySignin> cfg, int32_t signDay,
                               int32_t signTime)
{
    RedPointBadges::BindIfBadged(m_BtnGet, CondType::ActivitySignIn, SValue::Ctor(cfg));
    const int32_t startType = activity->StartType;
    const int32_t activityId = activity->id;
    // The request carries the id of the table row, not the number of the day, which is cfg->Day.
    const int32_t day = cfg->id;
    UIExtension::OnClickSet(m_BtnGet, [startType, activityId, day] {
        NetActivityManager::sharedInstance().RequestActivitySignInGet(startType, activityId, day);
    });
    std::vector<std::pair<int32_t, int32_t>> rewards;
    // The table has four fixed slots, and unused ones are dropped here. Slots of (101, 5), (0, 0),
    // (102, 1) and (0, 0) give a list of two rewards.
    for (const auto [id, num] : {std::pair{cfg->Item1, cfg->Item1Num}, std::pair{cfg->Item2, cfg->Item2Num},
                                 std::pair{cfg->Item3, cfg->Item3Num}, std::pair{cfg->Item4, cfg->Item4Num}}) {
        if (id > 0 && num > 0) {
            rewards.emplace_back(id, num);
        }
    }
    UILists::ShowItems(m_AwardItemList, std::move(rewards));

    const SignDayStatus status = GetDayStatus(cfg, signDay, signTime);
    // Claimed and Claimable each show their own object; the other two states hide both and speak
    // through m_TxtDesc.
    m_BtnReceived->SetActive(status == SignDayStatus::Claimed);
    m_BtnGet->sceneObject()->SetActive(status == SignDayStatus::Claimable);
    if (status == SignDayStatus::Later) {
        m_TxtDesc->SetText(DBConfig::Language::GetString(kTextLater));
    } else if (status == SignDayStatus::Tomorrow) {
        ShowCountdown(static_cast<float>(GameTime::GetNow2ZeroTimeSec()));
    } else {
        m_TxtDesc->SetText("");
    }
    m_TxtDay->SetText(DBConfig::Language::GetStringFormat(kTextDay, cfg->Day));
}

// May be called again while the timer runs: the text is rewritten at once, but the timer goes on
// with the count it started from.
void ActivitySignItem::ShowCountdown(float seconds)
{
    m_TxtDesc->SetText(TomorrowText(seconds));
    if (m_TimerRef) {
        return;
    }
    // The count has to outlive this call and change from tick to tick, so it is shared with the
    // callback rather than copied into it.
    auto left = std::make_shared<float>(seconds);
    m_TimerRef = OrvenKit::Timer::Register(GameTime::kSecondTick,
                                           {this,
                                            [this, left](OrvenKit::Timer& timer) {
                                                *left -= timer.duration();
                                                m_TxtDesc->SetText(TomorrowText(*left));
                                            }},
                                           {}, true, true, this);
}

// -- A free reward ---------------------------------------------------------------------------------------------------

ENGINE_REGISTER(FreeRewardComponent)
{
    ENGINE_FIELDS(m_BtnFree, m_BtnAdv);
    ENGINE_OPTIONAL_FIELDS(m_TxtCount);
}

void FreeRewardComponent::OnEnabled()
{
    WhileEnabled(Sig().Shop.OnGetFreeReward.Subscribe(this, &FreeRewardComponent::OnGetReward));
}

// The signal is raised for any free reward, so the id picks out this one. SetData then reads the
// counts from NetShop, which must be up to date before the signal is raised.
void FreeRewardComponent::OnGetReward(int32_t id)
{
    if (id == m_Id) {
        SetData(id);
    }
}

// Free takes come first, then adverts, then nothing. With FreeNum 1 and AdNum 3, the free button
// shows 1 left; after that take the advert button shows 3 left, and after three adverts the widget
// is hidden.
void FreeRewardComponent::SetData(int32_t id)
{
    m_Id = id;
    const Row<DBConfig::FreeItem> row = DBConfig::FreeItem::Get(id);
    if (!row) {
        return;
    }
    // Undoes the hiding of an earlier call, since the counts may have changed or the widget may
    // now stand for another reward.
    sceneObject()->SetActive(true);
    const Shared<Msg::FreeReward> record = NetShop::sharedInstance().GetFreeRewardInfo(row->id);
    // No record means that nothing has been taken yet.
    const int32_t free = record ? record->m_freeCount : 0;
    const int32_t adverts = record ? record->m_adCount : 0;
    if (free < row->FreeNum) {
        m_BtnFree->sceneObject()->SetActive(true);
        m_BtnAdv->sceneObject()->SetActive(false);
        if (m_TxtCount) {
            m_TxtCount->SetText(DBConfig::Language::GetStringFormat(UITexts::kLeft, row->FreeNum - free));
        }
        // The first argument of the request tells the two ways apart: 0 here for a free take, 1
        // below for one by advert.
        UIExtension::OnClickSet(m_BtnFree, [id] { NetShop::sharedInstance().RequestFreeReward(0, id); });
        return;
    }
    if (adverts >= row->AdNum) {
        // SetData can run inside OnGetReward, and hiding the object right here would disable the
        // widget in the middle of its own signal handler. The action is posted instead, and the
        // buttons stay as they are until it runs.
        DeferredActionQueue::PostSmoothAction(
            this,
            [this] {
                sceneObject()->SetActive(false);
                return true;
            },
            kHideDelay, DeferredActionQueue::kDefaultMaxDelay, UpdateType::LateUpdate);
        return;
    }
    m_BtnFree->sceneObject()->SetActive(false);
    m_BtnAdv->sceneObject()->SetActive(true);
    if (m_TxtCount) {
        m_TxtCount->SetText(DBConfig::Language::GetStringFormat(UITexts::kLeft, row->AdNum - adverts));
    }
    // The click only starts the advert; the request is sent from the callback that is handed to
    // PlayVideo.
    UIExtension::OnClickSet(m_BtnAdv, [id] {
        CommonUtils::PlayVideo(Msg::AdvType::FreeReward,
                               Delegate<>([id] { NetShop::sharedInstance().RequestFreeReward(1, id); }), id);
    });
}

// -- Funds -----------------------------------------------------------------------------------------------------------

ENGINE_REGISTER(FundItemBase)
{
    ENGINE_FIELDS(m_TxtCondProgress, m_SliderBar, m_Locked, m_Liner, m_FreeRewardItem1, m_FreeRewardItem2,
                  m_PayRewardItem1, m_PayRewardItem2, m_FreeNull, m_PayNull, m_FundTypeIcon, m_TxtFundType);
}

// Registers no fields of its own, as the ones it fills belong to FundItemBase.
ENGINE_REGISTER(FundItem) {}

ENGINE_REGISTER(ArenaFundItem) {}

void FundItem::SetData(const DBConfig::FundRung<DBConfig::ActivityFundList>& fundData, bool isShowLine, bool isLastOne)
{
    ShowFund(*this, fundData, isShowLine, isLastOne);
}

void ArenaFundItem::SetData(const DBConfig::FundRung<DBConfig::ArenaFundList>& fundData, bool isShowLine,
                            bool isLastOne)
{
    ShowFund(*this, fundData, isShowLine, isLastOne);
}

// -- A daily stage ---------------------------------------------------------------------------------------------------

ENGINE_REGISTER(DailyChallengeItem)
{
    ENGINE_FIELDS(m_Icon, m_BottomIcon, m_TxtDiffculty, m_TxtDesc, m_TxtUpLvTips, m_TxtName, m_TxtCount, m_UnlockTips,
                  m_AwardList, m_BtnChallenge, m_ObjInfo);
}

void DailyChallengeItem::OnEnabled()
{
    WhileEnabled(Sig().DailyStage.RefreshStageInfo.Subscribe(this, &DailyChallengeItem::OnRefreshStageInfo));
}

// Only the group is taken from the message. SetData reads the count from NetDailyStage again, so
// the manager must be updated before the signal is raised. The signal can also come before the
// first SetData, when there is no row yet.
void DailyChallengeItem::OnRefreshStageInfo(const Msg::StageDailyInfo& info)
{
    if (m_DailyMapCfg && info.m_group == m_DailyMapCfg->GroupId) {
        SetData(m_DailyMapCfg);
    }
}

void DailyChallengeItem::SetData(Row<DBConfig::DailyMaps> cfg)
{
    if (!cfg) {
        m_ObjInfo->SetActive(false);
        return;
    }
    m_DailyMapCfg = cfg;
    // Entries are counted by group, so stages with the same GroupId use up one shared count.
    const Msg::StageDailyInfo* record = NetDailyStage::sharedInstance().GetDailyStageInfo(cfg->GroupId);
    const int32_t used = record ? record->m_count : 0;
    m_ObjInfo->SetActive(true);
    CommonUtils::SetSpriteByConfigPath(m_Icon, cfg->Icon);
    CommonUtils::SetSpriteByConfigPath(m_BottomIcon, cfg->Bottom);
    m_TxtDiffculty->SetText(cfg->MainLv < 1 ? std::string()
                                            : DBConfig::Language::GetStringFormat(kTextDifficulty, cfg->MainLv));
    m_TxtName->SetText(DBConfig::Language::GetString(cfg->Name));
    m_TxtDesc->SetText(DBConfig::Language::GetString(cfg->Des));
    m_TxtUpLvTips->SetText(DBConfig::Language::GetString(cfg->DesLv));

    // Stages unlock by comparing ids, which relies on main stage ids growing with progress. With a
    // MainId of 1010, a history of 1009 keeps the stage locked and 1010 opens it.
    if (NetStage::sharedInstance().historyFinishStageId < cfg->MainId) {
        m_BtnChallenge->sceneObject()->SetActive(false);
        m_TxtCount->SetText("");
        if (const Row<DBConfig::MainMaps> stage = DBConfig::MainMaps::Get(cfg->MainId)) {
            m_UnlockTips->SetText(
                DBConfig::Language::GetStringFormat(kTextUnlockedBy, DBConfig::Language::GetString(stage->Name)));
        } else {
            // A MainId without a row is a mistake in the table. It is logged and the tip stays
            // blank, but the stage remains locked.
            ULogFile::sharedInstance().LogError("日常副本的解锁关卡id配错了{0}", cfg->MainId);
            m_UnlockTips->SetText("");
        }
    } else {
        // With a Count of 3 and one entry used, 2 are left.
        m_TxtCount->SetText(DBConfig::Language::GetStringFormat(kTextEntriesLeft, cfg->Count - used));
        m_UnlockTips->SetText("");
        m_BtnChallenge->sceneObject()->SetActive(true);
        const int32_t stageId = cfg->id;
        UIExtension::OnClickSet(m_BtnChallenge, [stageId] {
            CommonUtils::StartBattle(BattleArgs::Type::Daily, Delegate<>([stageId] {
                                         NetDailyStage::sharedInstance().RequestStageDailyBegin(stageId);
                                     }));
        });
    }
    std::vector<std::pair<int32_t, int32_t>> rewards;
    for (int32_t i = 0; i < cfg->ShowItem.Length(); ++i) {
        // Each entry needs an item id and a number; shorter ones are skipped, and values after the
        // second are ignored.
        if (cfg->ShowItem[i].Length() >= 2) {
            rewards.emplace_back(cfg->ShowItem[i][0], cfg->ShowItem[i][1]);
        }
    }
    UILists::ShowItems(m_AwardList, std::move(rewards));
}

} // namespace TansyGame

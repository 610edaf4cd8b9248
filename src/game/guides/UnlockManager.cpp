#include "game/guides/UnlockManager.h"

#include "game/features/activities/NetActivityManager.h"
#include "game/features/activities/NetCompetition.h"
#include "game/features/activities/NetFireExpansion.h"
#include "game/features/activities/NetLoopActivity.h"
#include "game/features/lobby/NetPushGift.h"
#include "game/features/lobby/NetShop.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/stages/NetStage.h"
#include "game/guides/ADPushManager.h"
#include "game/guides/GuideSystem.h"
#include "game/guides/UnlockRules.h"
#include "game/messages/CompetitionMessages.h"
#include "game/messages/FireExpansionMessages.h"
#include "game/messages/LoopActivityMessages.h"
#include "game/messages/ShopMessages.h"
#include "game/messages/StageMessages.h"
#include "game/net/GameTime.h"
#include "game/net/WindowLink.h"
#include "game/net/reconnect/NetReconnector.h"
#include "game/signals/MainSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Activity.h"
#include "game/tables/ActivityFund.h"
#include "game/tables/FireExpansion.h"
#include "game/tables/LoopActivity.h"
#include "game/tables/MainMenu.h"
#include "game/tables/Shop.h"
#include "game/tools/CommonUtils.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/core/services/EngineAPIWrapper.h"
#include "kit/core/services/Timer.h"

namespace TansyGame {

using namespace OrvenKit;

namespace {

constexpr float kUnlockManagerTickSeconds = 1.0F;
constexpr int32_t kUnlockManagerSecondsInDay = 86400;

enum MainCondition : int32_t { kAlways = 0, kStage = 1, kPlayerLevel = 2, kDaysPlayed = 3 };
enum AdditionCondition : int32_t {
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

} // namespace

void UnlockManager::OnInitialize()
{
    m_StageUnlock = Engine::MakeShared<StageUnlock>();
    m_PlayerLevelUp = Engine::MakeShared<PlayerLevelUnlock>();
    m_AutoShowNotice = Engine::MakeShared<AutoShowNotice>();
    if (!m_TimerTickRef) {
        m_TimerTickRef = Timer::Register(kUnlockManagerTickSeconds,
                                         Timer::CompleteCallback([this](Timer&) { TickAll(); }), {}, true, true);
    }
}

void UnlockManager::OnUninitialize()
{
    if (m_TimerTickRef) {
        Timer::Cancel(m_TimerTickRef);
        m_TimerTickRef = {};
    }
}

void UnlockManager::TickAll()
{
    // An entry may unregister itself while it ticks.
    for (const Engine::Shared<IUnlock>& system : m_Systems.Values()) {
        system->TimeTick();
    }
}

void UnlockManager::Init()
{
    m_ServerControlList.Clear();
    m_SystemMenuHideByteType.Clear();
    GM_UnlockAll = false;
}

void UnlockManager::Clear()
{
    m_Systems.Clear();
    m_MenuStates.Clear();
}

void UnlockManager::AddUnlockSystem(int32_t menuId, Engine::Shared<IUnlock> system)
{
    if (!DBConfig::MainMenu::Get(menuId) || !system) {
        return;
    }
    m_Systems.Set(menuId, system);
    const bool isUnlock = system->IsUnlock();
    m_MenuStates.Set(menuId, isUnlock);
    system->SetLockState(isUnlock);
}

void UnlockManager::RemoveUnlockSystem(int32_t menuId)
{
    m_Systems.Remove(menuId);
}

Engine::Shared<IUnlock> UnlockManager::GetMenu(int32_t menuId) const
{
    return m_Systems.GetValueOrDefault(menuId);
}

bool UnlockManager::GetSystemUnlockState(int32_t menuId) const
{
    if (const bool* state = m_MenuStates.Find(menuId)) {
        return *state;
    }
    const Engine::Shared<IUnlock> system = GetMenu(menuId);
    return DBConfig::MainMenu::Get(menuId) && system && system->IsUnlock();
}

bool UnlockManager::MenuIsUnlock(int32_t menuId) const
{
    if (UDebug::enabled() && GM_UnlockAll) {
        return true;
    }
    const Row<DBConfig::MainMenu> menu = DBConfig::MainMenu::Get(menuId);
    if (!menu || !GetServerControlMenuState(menuId)) {
        return false;
    }
    return CheckMainCondition(menu->UnlockType, menu->UnlockValue) && CheckAdditionCond(menu);
}

bool UnlockManager::CheckMainCondition(int32_t type, int32_t value) const
{
    switch (type) {
    case kAlways:
        return true;
    case kStage:
        return CheckMainStage(value);
    case kPlayerLevel:
        return CheckPlayerLv(value);
    case kDaysPlayed:
        return CheckCreateRoleDay(value);
    default:
        return false;
    }
}

bool UnlockManager::CheckMainStage(int32_t target) const
{
    return NetStage::sharedInstance().historyFinishStageId >= target;
}

bool UnlockManager::CheckPlayerLv(int32_t target) const
{
    return NetPlayer::sharedInstance().playerData().level >= target;
}

bool UnlockManager::CheckCreateRoleDay(int32_t needDay) const
{
    const int32_t created = GameTime::GetZeroTimeStamp(NetPlayer::sharedInstance().playerData().createRoleTime);
    return (GameTime::GetServerTime(true) - created) / kUnlockManagerSecondsInDay >= needDay;
}

bool UnlockManager::CheckMainStageSurvialTime(int32_t stageId, int32_t time) const
{
    const auto& info = NetStage::sharedInstance().stageMainInfo();
    if (!info) {
        return false;
    }
    if (stageId <= info->m_nowFinishStageId) {
        return true;
    }
    return stageId == info->m_nowFinishStageId + 1 && info->m_nowChallengeStageTime >= time;
}

namespace {

/// Goods not sold out: never bought, unlimited, or bought fewer times than it is sold, free and for adverts included.
bool CheckShopGoodsLeft(int32_t goodsId)
{
    constexpr int32_t kUnlimited = -1;
    const Row<DBConfig::Shop> goods = goodsId >= 1 ? DBConfig::Shop::Get(goodsId) : nullptr;
    if (!goods) {
        return false;
    }
    const Engine::Shared<Msg::ShopGoodsInfo> bought = NetShop::sharedInstance().GetShopGoodsInfo(goodsId);
    return !bought || goods->CostNum == kUnlimited ||
           bought->m_buyCount < goods->CostNum + goods->FreeNum + goods->AdNum;
}

} // namespace

bool UnlockManager::CheckAdditionCond(Row<DBConfig::MainMenu> cfg) const
{
    if (!cfg) {
        return true;
    }
    switch (cfg->SpCond) {
    case kActivity:
        return cfg->SpValue > 0 && DBConfig::Activity::Get(cfg->SpValue) &&
               NetActivityManager::sharedInstance().CheckActivityIsActive(cfg->SpValue);
    case kShopGoods:
        return CheckShopGoodsLeft(cfg->SpValue);
    case kFundUnfinished:
        return !CheckFundIsFinish();
    case kFireExpansion:
        return CheckFireExpansion();
    case kCompetition:
        return CheckCompetition(cfg->SpValue);
    case kPushGift: {
        // The offers' menu is where those that no shortage brings up are proposed, once they are due.
        NetPushGift& offers = NetPushGift::sharedInstance();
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
    const int32_t elapsed = now - info->m_endTime;
    // Once the pause is over the next loop is due; the server tells its end when the activity is asked for again.
    if (elapsed >= loop->NextTime && info->m_endTime > 0) {
        info->m_endTime = 0;
        info->m_loop = static_cast<uint16_t>(loop->NextId);
    }
    return loop->NextTime < elapsed;
}

bool UnlockManager::CheckFundIsFinish() const
{
    for (const auto& [group, rungs] : DBConfig::ActivityFund::GetFundList()) {
        for (const DBConfig::FundData& rung : rungs) {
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

bool UnlockManager::CheckIsGuestAccount() const
{
    return NetReconnector::valid() && NetReconnector::sharedInstance()->IsGuestAccount();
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
        return std::max(cfg->Closetime + (expansion->m_time - GameTime::GetServerTime(false)), 0);
    }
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

void UnlockManager::SetServerControlMenuState(int32_t id, bool state)
{
    m_ServerControlList.Set(id, state);
    if (const Engine::Shared<IUnlock> system = GetMenu(id)) {
        system->SetLockState(state && system->IsUnlock());
    }
}

bool UnlockManager::GetServerControlMenuState(int32_t id) const
{
    if (!m_ServerControlList.GetValueOrDefault(id, true)) {
        return false;
    }
    // The menus closed on the mini-game host on iOS. This build never runs there, so the server entry's type is not
    // looked at.
    if (EngineAPIWrapper::Application::wxPlatform() != EngineAPIWrapper::WeChatPlatform::ios) {
        return true;
    }
    const Row<DBConfig::MainMenu> menu = DBConfig::MainMenu::Get(id);
    return menu && menu->WGIOSControl != 1;
}

void UnlockManager::SetMenuShowAllByType(int32_t type, bool value)
{
    m_SystemMenuHideByteType.Set(type, value);
}

bool UnlockManager::IsMenuHideByType(int32_t type) const
{
    return m_SystemMenuHideByteType.GetValueOrDefault(type, true);
}

void UnlockManager::StartUnlock(IUnlock& system)
{
    IsUnlocking = true;
    system.ShowUnlock();
}

void UnlockManager::CheckSystemUnlock()
{
    if (!UI_Init || (ADPushManager::valid() && ADPushManager::sharedInstance().isPushing)) {
        return;
    }
    ULogFile::sharedInstance().Log("start CheckSystemUnlock");
    if (!WindowLink::Get().IsTopLayerClear()) {
        return;
    }
    Sig().Main.ShowMask.emit(true);
    for (const Engine::Shared<IUnlock>& rule : {m_AutoShowNotice, m_PlayerLevelUp, m_StageUnlock}) {
        if (rule->IsUnlock()) {
            StartUnlock(*rule);
            return;
        }
    }
    // Presenting may open a window that registers or unregisters entries.
    for (const auto& [menuId, system] : Systems(m_Systems)) {
        const Row<DBConfig::MainMenu> menu = DBConfig::MainMenu::Get(menuId);
        const bool isUnlock = system->IsUnlock();
        if (m_MenuStates.GetValueOrDefault(menuId) == isUnlock) {
            continue;
        }
        m_MenuStates.Set(menuId, isUnlock);
        if (isUnlock && menu && menu->ShowTips == 1) {
            // Its unlock window sets the button's state once the animation ends.
            StartUnlock(*system);
            return;
        }
        system->SetLockState(isUnlock);
    }
    ULogFile::sharedInstance().Log("System unlock end");
    GuideSystem::sharedInstance().SetIsOn(true);
    ADPushManager::sharedInstance().IsOn = true;
    IsUnlocking = false;
    Sig().Main.ShowMask.emit(false);
}

} // namespace TansyGame

/*
 * Keeps one entry per menu id together with the lock state it was last seen in, and turns a
 * difference between that state and the entry's fresh answer into a presentation or a quiet change
 * of the button. AddUnlockSystem fills both maps; CheckSystemUnlock walks the entries and stops at
 * the first thing it presents, so it has to run again after each presentation. MenuIsUnlock works
 * from the table row, the server's switches and the player's progress, and reads neither map. A
 * timer ticks the registered entries between OnInitialize and OnUninitialize.
 */
#include "game/guides/UnlockManager.h"

#include "game/guides/ADPushManager.h"
#include "game/guides/GuideSystem.h"
#include "game/guides/UnlockRules.h"
#include "game/net/GameTime.h"
#include "game/net/WindowLink.h"
#include "game/net/reconnect/NetReconnector.h"
#include "game/signals/MainSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/MainMenu.h"
#include "game/tools/CommonUtils.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/core/services/EngineAPIWrapper.h"
#include "kit/core/services/Timer.h"

namespace TansyGame {

using namespace OrvenKit;

namespace {

enum MainCondition : int32_t { kAlways = 0, kStage = 1, kPlayerLevel = 2, kDaysPlayed = 3 };

} // namespace

void UnlockManager::OnInitialize()
{
    // These three rules belong to no menu id and stay out of m_Systems, so Clear does not drop
    // them and TickAll does not tick them.
    m_StageUnlock = Engine::MakeShared<StageUnlock>();
    m_PlayerLevelUp = Engine::MakeShared<PlayerLevelUnlock>();
    m_AutoShowNotice = Engine::MakeShared<AutoShowNotice>();
    if (!m_TimerTickRef) {
        m_TimerTickRef = Timer::Register(GameTime::kSecondTick, Timer::CompleteCallback([this](Timer&) { TickAll(); }),
                                         {}, true, true);
    }
}

void UnlockManager::OnUninitialize()
{
    // The timer's callback holds a plain pointer to this manager, so it must not outlast it.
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
    // The states go with the entries because GetSystemUnlockState trusts a recorded state before
    // it looks for an entry.
    m_MenuStates.Clear();
}

void UnlockManager::AddUnlockSystem(int32_t menuId, Engine::Shared<IUnlock> system)
{
    if (!DBConfig::MainMenu::Get(menuId) || !system) {
        return;
    }
    m_Systems.Set(menuId, system);
    // Recording the present answer is what keeps a menu that is already open from being presented:
    // the next check finds no difference.
    const bool isUnlock = system->IsUnlock();
    m_MenuStates.Set(menuId, isUnlock);
    system->SetLockState(isUnlock);
}

void UnlockManager::RemoveUnlockSystem(int32_t menuId)
{
    // The recorded state stays, so GetSystemUnlockState goes on answering with it after the entry
    // is gone.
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
    // The debug switch comes first and so overrides the server's switch and even an unknown id.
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
    // A type the enum does not list keeps its menu locked.
    default:
        return false;
    }
}

bool UnlockManager::CheckIsGuestAccount() const
{
    return NetReconnector::valid() && NetReconnector::sharedInstance()->IsGuestAccount();
}

void UnlockManager::SetServerControlMenuState(int32_t id, bool state)
{
    m_ServerControlList.Set(id, state);
    if (const Engine::Shared<IUnlock> system = GetMenu(id)) {
        // The button follows at once, but switching a menu on does not open it while its own entry
        // still says locked. m_MenuStates is left alone, so a real change is still found by the
        // next check.
        system->SetLockState(state && system->IsUnlock());
    }
}

bool UnlockManager::GetServerControlMenuState(int32_t id) const
{
    // An id the server has not mentioned counts as open.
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
    // A check that is turned away here or by the window test below is not queued; something has to
    // call again.
    if (!UI_Init || (ADPushManager::valid() && ADPushManager::sharedInstance().isPushing)) {
        return;
    }
    ULogFile::sharedInstance().Log("start CheckSystemUnlock");
    if (!WindowLink::Get().IsTopLayerClear()) {
        return;
    }
    Sig().Main.ShowMask.Raise(true);
    // The order is the priority: notice, level, stage. Returning after one leaves the mask raised
    // and the guides waiting until a later check gets through to the end.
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
        // Stored before presenting, so that the next check passes over this menu. With false
        // recorded and true answered, a row whose ShowTips is 1 is presented now; a menu that has
        // closed, or one with another ShowTips, just has its button set and the loop goes on.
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
    Sig().Main.ShowMask.Raise(false);
}

} // namespace TansyGame

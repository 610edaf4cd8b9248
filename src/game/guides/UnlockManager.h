#pragma once

#include "engine/core/Shared.h"
#include "game/guides/IUnlock.h"
#include "game/tables/runtime/Row.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/runtime/refs/HandleRef.h"
#include "kit/base/runtime/singletons/Singleton.h"

namespace DBConfig {
class MainMenu;
} // namespace DBConfig

namespace OrvenKit {
class Timer;
} // namespace OrvenKit

namespace TansyGame {

/// Which lobby features are open, and what has just become open. A feature is a `MainMenu` row; it is open when the
/// server has not closed it, its main condition (stage, level or days played) holds, and so does its further
/// condition. An unknown menu id is always locked.
///
/// The unlock check presents one thing at a time: a level-up, then a stage unlock, then each newly opened menu. Each
/// presentation ends in a window whose closing runs the check again; when nothing is left, the guides and the pushes
/// are let loose. The checks that read a feature's state are defined beside that feature. Main thread only.
class UnlockManager final : public OrvenKit::Singleton<UnlockManager> {
public:
    using Systems = OrvenKit::Dictionary<int32_t, Engine::Shared<IUnlock>>;

    /// Forgets the server's switches, the collapse states and the debug switch.
    void Init();
    /// Forgets the registered entries and the states they were last seen in.
    void Clear();

    const OrvenKit::Dictionary<int32_t, bool>& menuStates() const { return m_MenuStates; }

    /// Registering never presents: the entry is shown as it is now.
    void AddUnlockSystem(int32_t menuId, Engine::Shared<IUnlock> system);
    void RemoveUnlockSystem(int32_t menuId);
    /// Null when none is registered.
    Engine::Shared<IUnlock> GetMenu(int32_t menuId) const;
    /// The state that the last check saw, or else the entry's own answer.
    bool GetSystemUnlockState(int32_t menuId) const;

    bool MenuIsUnlock(int32_t menuId) const;
    bool CheckMainCondition(int32_t type, int32_t value) const;
    /// A null row passes.
    bool CheckAdditionCond(Row<DBConfig::MainMenu> cfg) const;
    bool CheckMainStage(int32_t target) const;
    bool CheckPlayerLv(int32_t target) const;
    bool CheckCreateRoleDay(int32_t needDay) const;
    bool CheckMainStageSurvialTime(int32_t stageId, int32_t time) const;
    /// Whether every fund step of every track has been claimed.
    bool CheckFireExpansion() const;
    bool CheckCompetition(int32_t group) const;
    /// Moves the cached loop on once its pause is over.
    bool CheckLoopActivity() const;
    bool CheckFundIsFinish() const;
    bool CheckIsGuestAccount() const;

    /// Seconds of the countdown that the menu's button shows in place of its name.
    int32_t GetLeftTime(Row<DBConfig::MainMenu> cfg) const;

    void SetServerControlMenuState(int32_t id, bool state);
    bool GetServerControlMenuState(int32_t id) const;

    void SetMenuShowAllByType(int32_t type, bool value);
    /// True, collapsed, for a bar never set.
    bool IsMenuHideByType(int32_t type) const;

    /// Presents the next thing that has become open, or lets the guides and the pushes go.
    void CheckSystemUnlock();
    void StartUnlock(IUnlock& system);

    /// Set once the lobby's stage window is ready; no check runs before.
    bool UI_Init = false;
    /// Opens every menu while debug output is on.
    bool GM_UnlockAll = false;
    /// From a presentation until a check finds nothing more to present.
    bool IsUnlocking = false;

protected:
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    void TickAll();

    Engine::Shared<IUnlock> m_StageUnlock;
    Engine::Shared<IUnlock> m_PlayerLevelUp;
    Engine::Shared<IUnlock> m_AutoShowNotice;
    OrvenKit::HandleRef<OrvenKit::Timer> m_TimerTickRef;
    OrvenKit::Dictionary<int32_t, bool> m_SystemMenuHideByteType;
    Systems m_Systems;
    OrvenKit::Dictionary<int32_t, bool> m_MenuStates;
    OrvenKit::Dictionary<int32_t, bool> m_ServerControlList;
};

} // namespace TansyGame

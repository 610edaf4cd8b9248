#pragma once

#include "engine/core/Event.h"
#include "engine/core/math/Vector.h"
#include "engine/scene/Behaviour.h"
#include "game/Game.h"
#include "game/tables/runtime/Row.h"
#include "kit/base/values/SValue.h"

#include <map>
#include <vector>

namespace DBConfig {
class MainMenu;
}

namespace Engine {
class Button;
class Image;
} // namespace Engine

namespace TansyGame::Msg {
struct G2U_CompetitionRankInfo;
}

namespace TansyGame {

class IUnlock;
class UIText;

/// The bars that show a menu; a row's `show_button` is a set of them.
enum class MenuType : int32_t {
    ActivityCentre = 1,
    Flotage = 2,
    Left = 4,
    Right = 8,
    Gacha = 16,
    Middle = 32,
    Setting = 64,
    Role = 128,
    Recharge = 256,
    MainRoot = 512,
};

/// What a `MainMenu` row's `SpCond` ties its button to.
inline constexpr int32_t kSpActivity = 2;
inline constexpr int32_t kSpFireExpansion = 6;
inline constexpr int32_t kSpCompetition = 7;
inline constexpr int32_t kSpGuild = 9;
inline constexpr int32_t kSpLoopActivity = 10;

/// One feature's button in the lobby, bound to a row of `MainMenu`: it shows itself locked, unlocked or hidden as the
/// unlock manager says, counts down or shows a competition rank where the row asks, and opens the row's window.
class MenuComponent final : public Behaviour {
    ENGINE_TYPE(MenuComponent, Behaviour);

public:
    void SetMenuId(int32_t id);
    int32_t GetMenuId() const { return m_MenuId; }
    Row<DBConfig::MainMenu> config() const { return m_MainMenuConfig; }
    bool isUnlockShown() const { return m_IsUnlock; }

    void InitMenuItem();
    void RefreshMainMenu();

    // As the unlock manager's entry for the menu.
    bool IsUnlock() const;
    void SetLockState(bool isUnlock);
    /// Presents the unlock in its window, whose icon flies here.
    void ShowUnlock();
    /// A jump to the feature: a tap when it is open, else a tip.
    void OnButtonClick();
    void Hide();
    void TimeTick();
    void SetWindowPara(OrvenKit::SValue para) { m_WindowArgs = std::move(para); }

    void OnCompetitionRank(const Msg::G2U_CompetitionRankInfo& rankInfo);
    void CompetitionTick();

    bool m_ShowName = true;
    Ref<Image> m_Icon;
    Ref<Image> m_BigIcon;
    Ref<UIText> m_MenuName;
    Ref<SceneObject> m_Lock;
    Ref<Button> m_BtnMenu;
    Ref<UIText> m_TxtRank;
    /// Where the button has one, the count-down goes here and the name stays; otherwise it takes the name's place.
    Ref<UIText> m_CountDown;

protected:
    void OnCreate() override;
    void OnEnabled() override;
    void OnTeardown() override;

private:
    void OnClick();
    void SetRankText(int32_t rank);
    /// Shows the seconds left, or that none are, in the count-down's label or else in the name's.
    void ShowCountDown();

    int32_t m_MenuId = 0;
    OrvenKit::SValue m_WindowArgs;
    Row<DBConfig::MainMenu> m_MainMenuConfig;
    bool m_IsUnlock = false;
    int32_t m_TimeCountDown = 0;
    /// What the unlock manager holds for this button; it forwards to it while it lives.
    Shared<IUnlock> m_Entry;
};

} // namespace TansyGame

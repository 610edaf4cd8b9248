#pragma once

#include "game/tables/runtime/Row.h"
#include "game/ui/framework/UIWindow.h"

#include <string>
#include <utility>
#include <vector>

namespace DBConfig {
class MainMenu;
}

namespace TansyGame {

class MenuComponent;

/// Presents one newly opened feature: its name and icon. Closing it sends the icon flying to the feature's button,
/// which then shows itself unlocked. Opened with the menu row and the button.
class UnlockWindow final : public UIWindow {
    ENGINE_TYPE(UnlockWindow, UIWindow);

public:
    /// A competition's menu shows the current competition's icon.
    static std::string GetMenuIcon(const Row<DBConfig::MainMenu>& row);
    void DoFlyAnima();

protected:
    void OnBeforeOpen() override;
    void OnAfterClose() override;

private:
    Ref<UIText> m_MenuName;
    Ref<Image> m_MenuIcon;
    Ref<Button> m_BtnClose;
    Ref<Transform> m_RootNode;
    Ref<Image> m_FlyIcon;
    Ref<MenuComponent> m_Target;
};

/// Announces a campaign stage that has just opened. Opened with the stage's id.
class StageUnlockWindow final : public UIWindow {
    ENGINE_TYPE(StageUnlockWindow, UIWindow);

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;
    void OnBeforeClose() override;

private:
    Ref<UIText> m_MapDesc;
    Ref<Image> m_StageIcon;
    Ref<Button> m_BtnClose;
};

/// The player's new level and what the levels gained give. Only its back button hands the rewards over, so a window
/// closed another way comes back at the next check.
class LevelUpWindow final : public UIWindow {
    ENGINE_TYPE(LevelUpWindow, UIWindow);

public:
    /// [item, count]: energy, then diamonds, summed over the levels after the acknowledged one.
    static std::vector<std::pair<int32_t, int32_t>> GetRewards();

protected:
    void OnEnabled() override;
    void OnBeforeOpen() override;
    void OnAfterOpen() override;
    void OnAfterClose() override;

private:
    void RefreshAwards();
    void HandOver();

    Ref<UIText> m_Level;
    Ref<UIText> m_LevelDesc;
    Ref<CommonList> m_AwardsList;
    Ref<Button> m_BtnBack;
};

} // namespace TansyGame

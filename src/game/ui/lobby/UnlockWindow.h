#pragma once

#include "game/tables/runtime/Row.h"
#include "game/ui/framework/UIWindow.h"

#include <string>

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

} // namespace TansyGame

#pragma once

#include "engine/core/Event.h"
#include "engine/core/math/Vector.h"
#include "engine/scene/Behaviour.h"
#include "game/Game.h"
#include "game/tables/runtime/Row.h"
#include "game/ui/lobby/MenuComponent.h"

#include <map>
#include <vector>

namespace DBConfig {
class MainMenu;
}

namespace Engine {
class Button;
}

namespace TansyGame {

/// A bar of menu buttons: one for each row of its type, the highest `order` first. It collapses to the rows that keep
/// their place (`if_Scale`), and lays itself out again whenever a button shows or hides.
class MenuController final : public Behaviour {
    ENGINE_TYPE(MenuController, Behaviour);

public:
    void SetMenus();
    std::vector<Row<DBConfig::MainMenu>> GetMenusByType() const;
    /// The row's button, made when missing.
    Ref<MenuComponent> LoadMenu(Row<DBConfig::MainMenu> row);
    void SetGachaMenus(const std::vector<Row<DBConfig::MainMenu>>& rows);
    void SetDropDownState(bool isHide);
    void OnClickMenuHide();
    void RelayoutMenuList();

    const std::vector<Ref<MenuComponent>>& menus() const { return m_MenuObjs; }

    Ref<Transform> m_MeunPrefab;
    MenuType m_MenuType = MenuType::Left;
    Ref<Button> m_BtnHideMenu;
    Vector3 m_Up{0, 0, 180};
    Vector3 m_Down{0, 0, 0};
    bool m_IsShowSpecial = true;
    /// Shrinks the bar, about its pivot, when it holds more buttons than its parent has room for.
    bool m_FitIntoParent = false;

protected:
    void OnCreate() override;
    void OnEnabled() override;
    void OnLateFrame() override;
    void OnTeardown() override;

private:
    std::vector<Ref<MenuComponent>> m_MenuObjs;
    std::map<int32_t, Ref<Transform>> m_PoolObjs;
};

} // namespace TansyGame

#pragma once

#include "game/ui/framework/UIWindow.h"
#include "kit/base/collections/List.h"

#include <variant>
#include <vector>

namespace Engine {
class GridLayout;
}

namespace TansyGame::Msg {
struct Equip;
struct Item;
} // namespace TansyGame::Msg

namespace TansyGame {

/// What the player has just gained, a cell at a time with an effect each. Opened with the items, the equipment and the
/// reason of the change; when it closes, the resources fly to the bar at the top.
class GetItemWindow final : public UIWindow {
    ENGINE_TYPE(GetItemWindow, UIWindow);

public:
    /// Items first, each part by ascending id.
    using Gained = std::variant<Shared<Msg::Item>, Shared<Msg::Equip>>;
    static std::vector<Gained> Order(const List<Shared<Msg::Item>>& items, const List<Shared<Msg::Equip>>& equips);

    /// The height of `rows` rows of the grid, held to the screen's share that the list may take.
    static float ViewHeight(int32_t count, int32_t columns, float cellHeight, float spacing, float screenHeight);

protected:
    void OnAwake() override;
    void OnAfterOpen() override;
    void OnAfterClose() override;
    void OnDisabled() override;

private:
    /// Over the whole window, for the reasons that have one.
    void PlayReasonEffect();
    void Back();

    Ref<CommonList> m_ItemList;
    Ref<RectTransform> m_ScrollViewRect;
    Ref<GridLayout> m_GridLayout;
    std::vector<Gained> m_Items;
    Ref<Button> m_Back;
};

} // namespace TansyGame

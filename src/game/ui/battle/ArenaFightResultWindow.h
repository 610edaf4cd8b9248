#pragma once

#include "game/ui/framework/UIWindow.h"

#include <utility>
#include <vector>

namespace TansyGame {

class CommonList;
class UIText;

/// The server's judgement of an arena fight: won or lost, the new place when it changed, and the season's items for
/// the outcome. Opened by the arena service with whether the place changed and the result, 1 being a win. Leaving it
/// always goes back to the lobby.
class ArenaFightResultWindow final : public UIWindow {
    ENGINE_TYPE(ArenaFightResultWindow, UIWindow);

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;

private:
    Ref<Button> m_close_btn;
    Ref<Button> m_comfirm_btn;
    Ref<Button> m_rank_btn;
    Ref<SceneObject> m_winNode;
    Ref<SceneObject> m_loseNode;
    Ref<SceneObject> m_not_rank;
    Ref<SceneObject> m_rank_node;
    Ref<UIText> m_rank_num;
    Ref<CommonList> m_itemList;
    /// Item and count.
    std::vector<std::pair<int32_t, int32_t>> m_list;
};

} // namespace TansyGame

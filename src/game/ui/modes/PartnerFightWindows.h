#pragma once

#include "game/ui/framework/UIWindow.h"

#include <utility>
#include <vector>

namespace TansyGame {

class CommonList;
class PartnerData;
class PartnerFightComponent;
class UIText;

/// A partner's ladder of challenge battles: the block of four levels that holds the next one, with the partner's
/// model standing on it, and the button that fights it. Opened with the partner's id.
class PartnerFightWindow final : public UIWindow {
    ENGINE_TYPE(PartnerFightWindow, UIWindow);

public:
    static constexpr int32_t MAX_SHOW_NUM = 4;

    /// The partner shown, or null.
    const Engine::Shared<PartnerData>& data() const { return m_data; }
    Ref<SceneObject> roleModel() const { return m_roleModel; }

protected:
    void OnAwake() override;
    void OnAfterOpen() override;
    void OnBeforeClose() override;
    void OnDispose() override;

private:
    void RefreshUI(int32_t partnerId);
    void Fight();
    void UnloadModel();
    Ref<PartnerFightComponent> Panel(int32_t index) const;

    Ref<Button> m_fight_Btn;
    Ref<PartnerFightComponent> m_node_1;
    Ref<PartnerFightComponent> m_node_2;
    Ref<PartnerFightComponent> m_node_3;
    Ref<PartnerFightComponent> m_node_4;

    Engine::Shared<PartnerData> m_data;
    int32_t m_curLv = 0;
    Ref<SceneObject> m_roleModel;
};

/// The end of a partner's challenge battle, over the paused battle: won or lost, the score, the time and the kills,
/// and for a win the level's reward, an item or the skill that the partner learns. Opened with {result, partner id},
/// 1 being a win; both of its buttons go back to the lobby.
class PartnerFightResultWindow final : public UIWindow {
    ENGINE_TYPE(PartnerFightResultWindow, UIWindow);

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;
    void OnAfterOpen() override;

private:
    void ShowReward(int32_t partnerId);
    void ShowStatistics();

    Ref<Button> m_close_btn;
    Ref<Button> m_comfirm_btn;
    Ref<Button> m_rank_btn;
    Ref<SceneObject> m_win;
    Ref<SceneObject> m_lose;
    Ref<UIText> m_gameScore;
    Ref<UIText> m_gameTime;
    Ref<UIText> m_killCount;
    Ref<SceneObject> m_itemNode;
    Ref<CommonList> m_itemList;
    Ref<SceneObject> m_skillNode;
    Ref<Image> m_killIcon;
    Ref<UIText> m_skillName;
    Ref<UIText> m_skillDesc;
    /// Item and count.
    std::vector<std::pair<int32_t, int32_t>> m_list;
};

} // namespace TansyGame

#pragma once

#include "engine/core/Event.h"
#include "game/ui/framework/UIWindow.h"

#include <vector>

namespace TansyGame {

/// One skill of a leader at its level and the next: what the step costs, the leader level it needs, and the way to
/// the reset. Opened with [leader, position].
class MasterSkillLevelUpWindow final : public UIWindow {
    ENGINE_TYPE(MasterSkillLevelUpWindow, UIWindow);

protected:
    void OnAwake() override;
    void OnAfterOpen() override;
    void OnBeforeClose() override;

private:
    void ShowSkill(int32_t masterId, int32_t pos);
    void LevelUp();

    Ref<UIText> m_old_skill_lv;
    Ref<UIText> m_old_skill_name;
    Ref<UIText> m_old_skill_desc;
    Ref<SceneObject> m_normal_node;
    Ref<UIText> m_new_skill_lv;
    Ref<UIText> m_new_skill_name;
    Ref<UIText> m_new_skill_desc;
    Ref<SceneObject> m_max_node;
    Ref<UIText> m_max_skill_lv;
    Ref<UIText> m_max_skill_name;
    Ref<UIText> m_max_skill_desc;
    Ref<Image> m_cost_icon;
    Ref<UIText> m_cost_value;
    Ref<SceneObject> m_unlock_node;
    Ref<SceneObject> m_lock_node;
    Ref<SceneObject> m_lock_node_0;
    Ref<UIText> m_lock_info;
    Ref<UIText> m_lock_info_0;
    Ref<Button> m_level_up_btn;
    Ref<Button> m_reset_btn;
    Ref<Button> m_close_btn;
    Ref<Transform> m_vfx_node;

    int32_t m_masterId = 0;
    int32_t m_skillPos = 0;
    uint16_t m_skilllv = 0;
    bool m_itemHasEnough = false;
    int32_t m_costItemId_1 = 0;
    int32_t m_costNeed_1 = 0;
};

/// What resetting a skill gives back and what it costs. Opened with [leader, position].
class MasterSkillResetWindow final : public UIWindow {
    ENGINE_TYPE(MasterSkillResetWindow, UIWindow);

protected:
    void OnAwake() override;
    void OnAfterOpen() override;
    void OnBeforeClose() override;

private:
    struct Refund {
        int32_t id = 0;
        int32_t value = 0;
    };

    Ref<CommonList> m_itemList;
    Ref<Image> m_cost_icon;
    Ref<UIText> m_cost_value;
    Ref<Button> m_reset_btn;
    int32_t m_masterId = 0;
    int32_t m_pos = 0;
    std::vector<Refund> m_items;
    bool m_itemHasEnough = false;
};

/// The skill that a position will hold, for a leader that the player does not have. Opened with [leader, position].
class MasterSkillPreviewWindow final : public UIWindow {
    ENGINE_TYPE(MasterSkillPreviewWindow, UIWindow);

protected:
    void OnAfterOpen() override;

private:
    Ref<UIText> m_skill_name;
    Ref<UIText> m_skill_desc;
    Ref<SceneObject> m_lock_node;
    Ref<Button> m_close_btn;
};

} // namespace TansyGame

#pragma once

#include "engine/core/Event.h"
#include "engine/core/Shared.h"
#include "game/ui/framework/UIWindow.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/collections/List.h"

#include <string>

namespace TansyGame {

class MasterData;

/// The leaders: every one of the table with its picture, model and weapon, its skills, and the level that they all
/// share. The player chooses the leader that fights, follows leaders to keep them first, raises the level, and opens
/// the bonds and the evolution. Opened from its button in the lobby.
class MasterWindow final : public UIWindow {
    ENGINE_TYPE(MasterWindow, UIWindow);

public:
    struct PropData {
        int32_t id = 0;
        int32_t value = 0;
    };

    /// Available first, then the latest followed; the fighting leader swapped into the first place.
    static OrvenKit::List<Shared<MasterData>> OrderedMasters();

    const Shared<MasterData>& curMaster() const { return m_curMaster; }

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;
    void OnAfterClose() override;
    void OnDispose() override;

private:
    void InitMasterList();
    void OnSelect(const Shared<MasterData>& master);
    void ShowMaster();
    void ShowSkills();
    void ShowProperties();
    void FillPropList();
    void LevelUp();
    void OnFollowChanged(bool isOn);
    void ShowModel(std::string_view path);
    void AttachWeapon(Ref<SceneObject> model);
    void PlayEffect(Ref<Transform> anchor, std::string_view path);
    void OnLevelUp();
    void OnFightMasterSet(int32_t masterId);
    void Release();

    Ref<CommonList> m_roles;
    Ref<Image> m_masterBody;
    Ref<Transform> m_role_show_root;
    Ref<UIText> m_master_name;
    Ref<UIText> m_master_lv;
    Ref<UIText> m_master_desc;
    Ref<Toggle> m_follow_toggle;
    Ref<Button> m_fight_Btn;
    Ref<SceneObject> m_fight_tag_node;
    Ref<SceneObject> m_lock_node;
    Ref<SceneObject> m_unlock_node;
    Ref<UIText> m_lock_info;
    Ref<Button> m_jump_Btn;
    Ref<Button> m_level_up_Btn;
    Ref<Button> m_break_up_Btn;
    Ref<SceneObject> m_cost_node;
    Ref<SceneObject> m_cost_1_node;
    Ref<Image> m_cost_1_icon;
    Ref<UIText> m_cost_1_value;
    Ref<SceneObject> m_cost_2_node;
    Ref<Image> m_cost_2_icon;
    Ref<UIText> m_cost_2_value;
    Ref<SceneObject> m_max_lv_node;
    Ref<CommonList> m_propList;
    Ref<CommonList> m_skills;
    Ref<Transform> m_lv_vfx_node;
    Ref<Transform> m_break_vfx_node;
    Ref<Button> m_trammal_Btn;
    Ref<Button> m_evolution_Btn;

    OrvenKit::Dictionary<std::string, Ref<SceneObject>> m_roleCache;
    Ref<SceneObject> m_curShow;
    Ref<SceneObject> m_weaponObj;
    OrvenKit::List<Shared<MasterData>> m_masters;
    Shared<MasterData> m_curMaster;
    Ref<Toggle> m_defaultMaster;
    OrvenKit::List<PropData> m_propDatas;
    bool m_levelUpCostEnough = false;
    int32_t m_costItemId_1 = 0;
    int32_t m_costNeed_1 = 0;
    int32_t m_costItemId_2 = 0;
    int32_t m_costNeed_2 = 0;
    bool m_showBreakVfx = false;
    /// The level or break effect that plays.
    int32_t m_levelEffectId = 0;
};

/// Feeds the leaders every evolution item that the caps of the player's level allow, with one button.
class MasterEvolveWindow final : public UIWindow {
    ENGINE_TYPE(MasterEvolveWindow, UIWindow);

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;

private:
    Ref<CommonList> m_ListItem;
    Ref<Button> m_BtnUse;
};

/// The bonds between leaders, activated once every member is owned.
class MasterTrammalWindow final : public UIWindow {
    ENGINE_TYPE(MasterTrammalWindow, UIWindow);

protected:
    void OnAfterOpen() override;

private:
    void ShowList();

    Ref<CommonList> m_list;
    OrvenKit::List<int32_t> m_trammals;
};

} // namespace TansyGame

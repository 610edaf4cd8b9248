#pragma once

#include "engine/core/Event.h"
#include "engine/core/Shared.h"
#include "game/ui/framework/UIWindow.h"

#include <string_view>
#include <vector>

namespace TansyGame {

class CommonList;
class FightPetComponent;
class PetData;
class PetFactoryComponent;
class PetSlotData;
class UIText;

/// One property row of a pet's lists: the child "icon" gets the property's sprite, the child "value" reads
/// "+ 1.5%" for a per-cent value of 150 and "+ 150" otherwise.
void ShowPetProp(Ref<Transform> row, int32_t propId, int32_t value, bool isPercent);

/// The lobby's screen of every pet, owned or not, with the three fight places above the list. A card of an owned pet
/// opens its strengthening; one that can be activated activates at once, and any other opens the preview.
class PetWindow final : public UIWindow {
    ENGINE_TYPE(PetWindow, UIWindow);

public:
    void ShowUI();
    void ShowFights();
    /// The pets in the order of the list.
    const std::vector<Shared<PetData>>& pets() const { return m_pets; }

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;

private:
    void RefreshCards();

    Ref<Button> m_factory_Btn;
    Ref<CommonList> m_petList;
    Ref<FightPetComponent> m_fight_1;
    Ref<FightPetComponent> m_fight_2;
    Ref<FightPetComponent> m_fight_3;
    std::vector<Shared<PetData>> m_pets;
};

/// What a pet not yet owned offers at its top level: its properties, its skill and where it is found. Opened with the
/// pet's id.
class PetPreviewWindow final : public UIWindow {
    ENGINE_TYPE(PetPreviewWindow, UIWindow);

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;
    void OnAfterClose() override;
    void OnDispose() override;

private:
    struct PropData {
        int32_t id = 0;
        int32_t value = 0;
    };

    void ShowUI();
    void ShowProps();
    void ShowSkill();
    void OnPetActive(int32_t petId);
    void ShowVfx();
    void RemoveVfx();

    Ref<Button> m_active_Btn;
    Ref<Image> m_icon;
    Ref<UIText> m_name;
    Ref<UIText> m_lv;
    Ref<CommonList> m_active_prop_list;
    Ref<CommonList> m_fight_prop_list;
    Ref<Image> m_skill_icon;
    Ref<UIText> m_skill_name;
    Ref<UIText> m_skill_desc;
    Ref<UIText> m_from;
    Ref<Image> m_bg;
    Ref<Image> m_tag_icon;
    Ref<UIText> m_tag_name;

    Shared<PetData> m_petData;
    int32_t m_effectId = 0;
    std::vector<PropData> m_activeProps;
    std::vector<PropData> m_fightProps;
    /// Never set here: activation belongs to the pet's card, so the button only tells what is missing.
    bool m_costItemEnough = false;
};

/// One owned pet: its level and break-through on the level tab, and its effect slots on the re-roll and strengthening
/// tabs; it also puts the pet into the line-up or takes it out. Opened with the pet's id.
class PetStrengthenWindow final : public UIWindow {
    ENGINE_TYPE(PetStrengthenWindow, UIWindow);

public:
    enum class levelUpType : int32_t { None = 0, LevelUp = 1, BreakUp = 2, CostItemNotEnough = 3 };

    /// The colour of a pet's quality, opaque.
    static Color GetPetColor(int32_t quality);

    levelUpType levelUpState() const { return m_levelUpType; }

    void ShowUI();
    void ShowLevelUp();
    void ShowSkill();
    void ShowProps();
    void ShowSlots();
    void ShowTitleSlots();
    void ShowLevelUpPage();
    void ShowFixPage();
    void ShowStrengthPage();

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;
    void OnAfterClose() override;
    void OnDispose() override;

private:
    /// Draws one cost of a row; an absent one counts as held.
    bool ShowCost(int32_t index, int32_t item, int32_t count);
    /// Offers the way to the first missing cost.
    void CheckCosts() const;
    void LevelUpClick();
    void BreakClick();
    void FightClick();
    void ShowMaxState();
    void RefreshSlotLists();
    void ShowVfx(std::string_view path, Ref<Transform> parent);
    void RemoveVfx();

    Ref<UIText> m_name;
    Ref<UIText> m_lv;
    Ref<Image> m_body;
    Ref<SceneObject> m_fight_Tag;
    Ref<CommonList> m_active_prop_list;
    Ref<CommonList> m_fight_prop_list;
    Ref<Toggle> m_menu_level_up;
    Ref<Toggle> m_menu_fix;
    Ref<Toggle> m_strength_fix;
    Ref<SceneObject> m_level_page;
    Ref<SceneObject> m_fix_page;
    Ref<SceneObject> m_strength_page;
    Ref<Image> m_skill_icon;
    Ref<UIText> m_skill_name;
    Ref<UIText> m_skill_desc;
    Ref<Image> m_level_up_cost_icon_1;
    Ref<UIText> m_level_up_cost_value_1;
    Ref<Image> m_level_up_cost_icon_2;
    Ref<UIText> m_level_up_cost_value_2;
    Ref<SceneObject> m_level_up_cost_node;
    Ref<Button> m_level_up_btn;
    Ref<Button> m_break_up_btn;
    Ref<CommonList> m_fix_slots;
    Ref<CommonList> m_strength_slots;
    Ref<SceneObject> m_strength_empty;
    Ref<SceneObject> m_strength_cost_node;
    Ref<Button> m_strength_btn;
    Ref<Button> m_fight_up_Btn;
    Ref<Button> m_fight_down_Btn;
    Ref<CommonList> m_petShowSlots;
    Ref<Image> m_petBg;
    Ref<Transform> m_lv_vfx_node;
    Ref<Transform> m_break_vfx_node;
    Ref<Image> m_tag_icon;
    Ref<UIText> m_tag_name;

    Shared<PetData> m_petData;
    int32_t m_effectId = 0;
    int32_t showSlotVfxId = -1;
    levelUpType m_levelUpType = levelUpType::None;
    int32_t m_costItemId_1 = 0;
    int32_t m_costNeed_1 = 0;
    int32_t m_costItemId_2 = 0;
    int32_t m_costNeed_2 = 0;
};

/// The three pet factories, each run by its own component; the top bar shows the factory's currencies meanwhile.
class PetFactoryWindow final : public UIWindow {
    ENGINE_TYPE(PetFactoryWindow, UIWindow);

public:
    void ShowUI();

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;
    void OnAfterClose() override;
    void OnDispose() override;

private:
    void OnPetGachaBegin(int32_t id);
    void OnPetGachaRewards(int32_t id, int32_t groupId);
    void RemoveVfx();

    Ref<Button> m_home_Btn;
    Ref<PetFactoryComponent> m_factory_1;
    Ref<PetFactoryComponent> m_factory_2;
    Ref<PetFactoryComponent> m_factory_3;
};

/// The active pets to choose from for the line-up, best quality first, with the button that puts the chosen one in or
/// takes it out. Opened with a pet to choose, or 0 for the one chosen last time.
class PetSetFightWindow final : public UIWindow {
    ENGINE_TYPE(PetSetFightWindow, UIWindow);

public:
    int32_t curId() const { return m_curId; }

protected:
    void OnAwake() override;
    void OnAfterOpen() override;

private:
    void ShowUI();
    void OnPetSelected(int32_t id);

    Ref<Button> m_fight_up_Btn;
    Ref<Button> m_fight_down_Btn;
    Ref<SceneObject> m_fight_limit;
    Ref<CommonList> m_active_pets;
    std::vector<Shared<PetData>> m_pets;
    int32_t m_curId = 0;
    Ref<Toggle> toggle;
};

/// Activates an empty effect slot of a pet, which rolls its first effect. Opened with [pet id, slot position]; it
/// closes once the roll comes.
class PetSlotActiveWindow final : public UIWindow {
    ENGINE_TYPE(PetSlotActiveWindow, UIWindow);

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;

private:
    void Draw();
    void Activate();

    Ref<Button> m_active_Btn;
    Ref<UIText> m_cost_value;
    Ref<Image> m_cost_icon;
    bool isCostItemEnough = false;
    int32_t m_costItemId_1 = 0;
    int32_t m_costNeed_1 = 0;
    int32_t m_petID = 0;
    int32_t m_slotPos = 0;
};

/// Re-rolls a slot's effect: the new one is shown beside the present one until the player keeps it or throws it away,
/// and leaving with an unsaved roll asks first. Opened with [pet id, slot position].
class PetSlotFixWindow final : public UIWindow {
    ENGINE_TYPE(PetSlotFixWindow, UIWindow);

public:
    void CloseWindow();
    void DontSave();
    /// The roll waiting for a decision, or 0.
    int32_t newEffectGroup() const { return m_newEffectGroup; }

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;

private:
    void Draw();
    void Fix();
    void OnSetEffect(int32_t petId, int32_t pos, int32_t group);
    void KeepDeciding();

    Ref<Button> m_back_Btn;
    Ref<Button> m_fix_Btn;
    Ref<Button> m_cancel_Btn;
    Ref<Button> m_save_Btn;
    Ref<Button> m_tips_cancel_Btn;
    Ref<Button> m_tips_sure_Btn;
    Ref<UIText> m_cost_value;
    Ref<Image> m_cost_icon;
    Ref<Image> m_effect_icon_1;
    Ref<Image> m_effect_quality_1;
    Ref<UIText> m_effect_name_1;
    Ref<UIText> m_effect_desc_1;
    Ref<Image> m_effect_icon_2;
    Ref<Image> m_effect_quality_2;
    Ref<UIText> m_effect_name_2;
    Ref<UIText> m_effect_desc_2;
    Ref<SceneObject> m_cancel_tips_node;
    Ref<SceneObject> m_save_node;
    Ref<SceneObject> m_fix_node;
    Ref<SceneObject> m_effect_2_active_node;
    Ref<SceneObject> m_effect_2_unkown_node;
    bool isCostItemEnough = false;
    int32_t m_costItemId_1 = 0;
    int32_t m_costNeed_1 = 0;
    int32_t m_petId = 0;
    int32_t m_slotPos = 0;
    int32_t m_oldEffectGroup = 0;
    int32_t m_newEffectGroup = 0;
};

/// Strengthens a slot's effect by one level: the present level beside the next and what it costs, or the top level.
/// Opened with [pet id, slot position]; one request waits at a time.
class PetSlotStrengthWindow final : public UIWindow {
    ENGINE_TYPE(PetSlotStrengthWindow, UIWindow);

protected:
    void OnAwake() override;
    void OnAfterOpen() override;
    void OnAfterClose() override;
    void OnDispose() override;

private:
    void Draw();
    void Strengthen();
    void OnLevelUp(int32_t petId, int32_t pos);
    void RemoveVfx();

    Ref<Button> m_strength_Btn;
    Ref<Image> m_effect_icon_1;
    Ref<Image> m_effect_quality_1;
    Ref<UIText> m_effect_name_1;
    Ref<UIText> m_effect_lv_1;
    Ref<UIText> m_effect_desc_1;
    Ref<Image> m_effect_icon_2;
    Ref<Image> m_effect_quality_2;
    Ref<UIText> m_effect_name_2;
    Ref<UIText> m_effect_lv_2;
    Ref<UIText> m_effect_desc_2;
    Ref<SceneObject> m_cost_node_1;
    Ref<UIText> m_cost_value_1;
    Ref<Image> m_cost_icon_1;
    Ref<SceneObject> m_cost_node_2;
    Ref<UIText> m_cost_value_2;
    Ref<Image> m_cost_icon_2;
    Ref<SceneObject> m_max_node;
    Ref<SceneObject> m_normal_node;
    Ref<Transform> m_vfx_node;
    int32_t m_effectId = 0;
    int32_t m_petId = 0;
    int32_t m_slotPos = 0;
    bool isCostItemEnough = false;
    int32_t m_costItemId_1 = 0;
    int32_t m_costNeed_1 = 0;
    int32_t m_costItemId_2 = 0;
    int32_t m_costNeed_2 = 0;
    bool isMasageDone = true;
};

} // namespace TansyGame

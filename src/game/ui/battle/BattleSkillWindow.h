#pragma once

#include "engine/ui/Widget.h"
#include "game/ui/framework/UIWindow.h"
#include "game/units/skills/SkillHelper.h"
#include "kit/base/collections/List.h"

#include <string>

namespace Engine {
class Sequencer;
}

namespace TansyGame {

/// One card of a level-up's offer: what choosing the skill group gives, its stars, its kind and the related skills
/// that the hero holds.
class SkillItem final : public Widget {
    ENGINE_TYPE(SkillItem, Widget);

public:
    void SetSkillData(int32_t skillGroup);
    /// `owned`: the hero holds the group at `lv`, and the card offers the level after it.
    void Show(int32_t skillGroup, SkillUseType kind, int32_t lv, bool owned);
    /// The groups linked to a skill row that the hero owns.
    static List<int32_t> GetCompositeSkills(int32_t skillId, bool isActive);
    /// Whether the battle's stage recommends the group.
    static bool IsCommendSkill(int32_t skillGroup);
    /// The role picture of the fighting leader; empty without one.
    static std::string GetMasterIcon();

private:
    void ShowStars(int32_t stars, bool evolved);
    void ShowComposite();

    Ref<Image> m_Icon;
    Ref<UIText> m_SkillName;
    Ref<UIText> m_SkillDesc;
    Ref<Image> m_SkillType;
    Ref<Image> m_SkillBg;
    Ref<Image> m_SkillState;
    Ref<SceneObject> m_SkillNew;
    Ref<Transform> m_StarList;
    Ref<CommonList> m_CompositeSkill;
    Ref<Image> m_RoleLight;
    Ref<Image> m_SkillRole;
    Ref<SceneObject> m_CommendNode;
    Ref<SceneObject> m_SkillActiveTag;
    Ref<SceneObject> m_SkillPassiveTag;
    Ref<Image> m_SkillTag;
    /// The linked groups that the hero holds, as shown.
    List<int32_t> m_composite;
};

/// The level-up's choice: a few skill groups drawn from the battle's pool beside the skills the hero holds, with a
/// reroll for a rewarded video as often as the map allows. The battle stays paused while it is shown; when it goes,
/// the skill pool gets control back a moment later, so that chained level-ups and boxes follow one another.
class BattleSkillWindow final : public UIWindow {
    ENGINE_TYPE(BattleSkillWindow, UIWindow);

public:
    static constexpr std::string_view activceSkillBg = "battle_47";
    static constexpr std::string_view passiveSkillBg = "battle_50";
    static constexpr std::string_view superSkillBg = "battle_46";

    void RefreshRandomSkill(const List<int32_t>& skills);
    void RefreshOwnerSkill();
    void GetSkillByType();
    void SetAdvButtonState();
    static void CheckLevelUp();
    /// For a battle's result as it opens: a choice that opened as the battle ended has no battle left to choose for,
    /// and would stay under the result.
    static void CloseForTheResult(Ref<WindowsManager> manager);

protected:
    void OnPrepare() override;
    void OnBeforeOpen() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void ShowEveryOfferAhead();
    void SetHandlers();
    void Choose(int32_t group);
    void Reroll();
    void ShowActiveSlots();
    void ShowPassiveSlots();
    void ShowPetSlots();

    Ref<CommonList> m_SkillPool;
    Ref<CommonList> m_ActiveSkillList;
    Ref<CommonList> m_PassivitykillList;
    Ref<CommonList> m_PetSkillList;
    Ref<Button> m_BtnRefresh;
    Ref<Engine::Sequencer> m_Anima;
    Ref<SceneObject> m_ObjGm;
    Ref<Button> m_GmSkipBtn;
    Ref<Toggle> m_Toggle;

    SkillHelper::OwnedSkills m_ActiveSkill;
    SkillHelper::OwnedSkills m_PassivitySkill;
    SkillHelper::OwnedSkills m_PetSkill;
    List<int32_t> m_Offer;
    // What the slots show, kept with their room from one opening to the next.
    List<Shared<ISkill>> m_activeShown;
    List<Shared<ISkill>> m_passiveShown;
    List<Shared<ISkill>> m_petShown;
    bool m_handlersSet = false;
};

} // namespace TansyGame

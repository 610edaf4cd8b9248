#pragma once

#include "game/tables/runtime/Row.h"
#include "game/ui/framework/UIWindow.h"
#include "kit/base/collections/List.h"

namespace DBConfig {
class SkillRogueGroup;
} // namespace DBConfig

namespace Engine {
class InputField;
} // namespace Engine

namespace TansyGame {

class CommonList;

/// A tester's tools inside a battle, for accounts with a GM level: end the battle at once, move the monsters'
/// time-line, cap and spawn monsters, make the hero take no damage, open a skill box, hide the interface, and give or
/// take any skill of the battle's pool. The battle is paused while it is open.
class BattleGMWindow final : public UIWindow {
    ENGINE_TYPE(BattleGMWindow, UIWindow);

public:
    enum class PageType : int32_t { Skill = 0, Normal = 1, Monster = 2 };

    static constexpr int32_t kTimeLineStep = 30000;
    static constexpr int32_t kMaxMonsterLimit = 1200;

    /// The field's number, or its placeholder's when it is empty; 0 when neither is a decimal integer.
    static int32_t GetNumber(const Engine::InputField& input);

    void ShowPage(PageType type);

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void Win();
    void MoveTimeLine(int32_t ms);
    void SetMonsterLimit();
    void GenMonster();
    void GetSkillBox();
    void HideAllUI();
    void AddSkillGroup();
    void DelSkillGroup();
    void SetAllSkill();
    void ShowSkills();

    Ref<Toggle> m_menu_normal;
    Ref<Toggle> m_menu_monster;
    Ref<Toggle> m_menu_skill;
    Ref<SceneObject> m_normal_page;
    Ref<SceneObject> m_monster_page;
    Ref<SceneObject> m_skill_page;
    Ref<Button> m_quit_tbn;
    Ref<Button> m_win_btn;
    Ref<Button> m_lose_btn;
    Ref<Button> m_get_skill_box;
    Ref<Button> m_hide_all_ui;
    Ref<Button> m_time_line_add;
    Ref<Button> m_time_line_del;
    Ref<Toggle> m_god_state;
    Ref<Engine::InputField> m_monster_limit;
    Ref<Button> m_set_monster_limit;
    Ref<Engine::InputField> m_monster_id;
    Ref<Engine::InputField> m_monster_hp;
    Ref<Engine::InputField> m_monster_count;
    Ref<Engine::InputField> m_monster_range;
    Ref<Engine::InputField> m_monster_speed;
    Ref<Engine::InputField> m_monster_pos_id;
    Ref<Button> m_gen_monster;
    Ref<Engine::InputField> m_skill_group;
    Ref<Button> m_add_skill;
    Ref<Button> m_del_skill;
    Ref<CommonList> m_SkillList;

    /// The battle's pool as the skill page last rebuilt it.
    OrvenKit::List<Row<DBConfig::SkillRogueGroup>> m_poolRows;
};

} // namespace TansyGame

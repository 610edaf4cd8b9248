/*
 * Wires a panel of test controls to the running battle. Opening the panel pauses the battle and
 * rebuilds the skill list from the map's pool; disabling it resumes the battle. The buttons look
 * the scene and hero up again at the click, because either may be absent by then, and typed values
 * go through one number parser that falls back to a field's placeholder. In the skill list, a
 * button changes the hero's skills and then refills the whole list, so marks and levels are read
 * afresh from the hero.
 */
#include "game/ui/battle/BattleGMWindow.h"

#include "engine/core/Text.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/canvas/CanvasModifiers.h"
#include "engine/ui/controls/InputField.h"
#include "game/battle/physics/PhysicsEventManager.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/timeline/MapTimeLineController.h"
#include "game/features/stages/BattleArgs.h"
#include "game/tables/Maps.h"
#include "game/tables/combat/Skill.h"
#include "game/tables/combat/SkillPassive.h"
#include "game/tables/system/Global.h"
#include "game/ui/UI.h"
#include "game/ui/battle/BattleCells.h"
#include "game/units/PlayerUnit.h"
#include "game/units/UnitCampType.h"
#include "game/units/skills/SkillHelper.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"

#include <algorithm>

namespace TansyGame {

namespace {

// The box type goes to the skill draw, and the three monster defaults replace a field that reads
// as 0 when monsters are spawned.
constexpr int32_t kSkillBoxType = 301;
constexpr int32_t kDefaultMonster = 400101;
constexpr int32_t kDefaultSpawnPoint = 1001;
constexpr int32_t kDefaultMonsterHp = 100;
constexpr int32_t kTipAllSkillsAtTop = 3502025;

Ref<BattleScene> Scene()
{
    return BattleScene::TryGet();
}

/// The running battle's map row, or null.
Row<DBConfig::Maps> BattleMap()
{
    const Ref<BattleScene> scene = Scene();
    return scene && scene->battleArgs() ? DBConfig::Maps::Get(scene->battleArgs()->mapId) : nullptr;
}

PlayerUnit* Hero()
{
    const Ref<BattleScene> scene = Scene();
    return scene ? scene->player() : nullptr;
}

// Decides which table describes a pool row: these four kinds are looked up in SkillPassive, the
// others in Skill.
bool BattleGMIsPassiveKind(int32_t kind)
{
    const auto use = static_cast<SkillUseType>(kind);
    return use == SkillUseType::Passive || use == SkillUseType::MasterPassive || use == SkillUseType::PartnerPassive ||
           use == SkillUseType::PetPassive;
}

/// The hero's first skill of the group, or null.
Shared<ISkill> OwnedSkill(int32_t group)
{
    const PlayerUnit* hero = Hero();
    if (hero == nullptr) {
        return nullptr;
    }
    // The hero fills a list made for this call, and the scan stops at the first match. Null
    // entries are stepped over.
    List<Shared<ISkill>> skills;
    hero->GetSkillList(skills);
    for (const Shared<ISkill>& skill : skills) {
        if (skill && skill->group() == group) {
            return skill;
        }
    }
    return nullptr;
}

} // namespace

ENGINE_REGISTER(BattleGMWindow)
{
    ENGINE_FIELDS(m_menu_normal, m_menu_monster, m_menu_skill, m_normal_page, m_monster_page, m_skill_page, m_quit_tbn,
                  m_win_btn, m_lose_btn, m_get_skill_box, m_hide_all_ui, m_time_line_add, m_time_line_del, m_god_state,
                  m_monster_limit, m_set_monster_limit, m_monster_id, m_monster_hp, m_monster_count, m_monster_range,
                  m_monster_speed, m_monster_pos_id, m_gen_monster, m_skill_group, m_add_skill, m_del_skill,
                  m_SkillList);
}

// The placeholder is consulted only when the field is empty. With a placeholder of 100, an empty
// field gives 100, while a field holding "abc" gives 0, not 100. Callers therefore cannot tell a
// typed 0 from unreadable text.
int32_t BattleGMWindow::GetNumber(const Engine::InputField& input)
{
    const std::string text = input.text().empty() ? input.placeholderText() : input.text();
    return Engine::Text::ParseInt32(text).value_or(0);
}

// One page is active at a time. A value outside the three known pages returns early, since going
// on would switch all of them off.
void BattleGMWindow::ShowPage(PageType type)
{
    if (type != PageType::Skill && type != PageType::Normal && type != PageType::Monster) {
        return;
    }
    m_skill_page->SetActive(type == PageType::Skill);
    m_normal_page->SetActive(type == PageType::Normal);
    m_monster_page->SetActive(type == PageType::Monster);
}

void BattleGMWindow::OnAwake()
{
    UIWindow::OnAwake();
    const auto onTab = [this](Ref<Toggle> tab, PageType page) {
        // Handlers are registered under the tab itself, so removing the tab's own first keeps a
        // second setup from showing the page twice.
        tab->onValueChanged.RemoveAll(tab);
        tab->onValueChanged.Add(tab, [this, page](bool on) {
            // The tab being left reports a change too, with false. Reacting to true alone lets the
            // newly chosen tab decide the page.
            if (on) {
                ShowPage(page);
            }
        });
    };
    onTab(m_menu_normal, PageType::Normal);
    onTab(m_menu_monster, PageType::Monster);
    onTab(m_menu_skill, PageType::Skill);
    // Turning the tab off silently first makes the next call a real change, so its handler runs
    // and the normal page is shown even if the tab was already on.
    m_menu_normal->SetOnSilently(false);
    m_menu_normal->SetOn(true);

    UIExtension::OnClickSet(m_quit_tbn, [this] {
        // The window closes whether or not a battle was found, here and in the lose handler below.
        if (const Ref<BattleScene> scene = Scene()) {
            scene->QuitBattle();
        }
        Close();
    });
    UIExtension::OnClickSet(m_win_btn, {this, &BattleGMWindow::Win});
    UIExtension::OnClickSet(m_lose_btn, [this] {
        if (const Ref<BattleScene> scene = Scene()) {
            scene->BattleLose();
        }
        Close();
    });
    UIExtension::OnClickSet(m_time_line_add, [this] { MoveTimeLine(kTimeLineStep); });
    UIExtension::OnClickSet(m_time_line_del, [this] { MoveTimeLine(-kTimeLineStep); });
    UIExtension::OnClickSet(m_set_monster_limit, {this, &BattleGMWindow::SetMonsterLimit});
    UIExtension::OnClickSet(m_gen_monster, {this, &BattleGMWindow::GenMonster});
    UIExtension::OnClickSet(m_get_skill_box, {this, &BattleGMWindow::GetSkillBox});
    UIExtension::OnClickSet(m_hide_all_ui, {this, &BattleGMWindow::HideAllUI});
    UIExtension::OnClickSet(m_add_skill, {this, &BattleGMWindow::AddSkillGroup});
    UIExtension::OnClickSet(m_del_skill, {this, &BattleGMWindow::DelSkillGroup});
    // The flag is static and outlives this window, so the toggle takes its state from the flag.
    // Doing so silently keeps the display from writing the flag back.
    m_god_state->SetOnSilently(PhysicsEventManager::ignorPlayerHurt);
    m_god_state->onValueChanged.RemoveAll(m_god_state);
    m_god_state->onValueChanged.Add(m_god_state, [](bool on) { PhysicsEventManager::ignorPlayerHurt = on; });
}

void BattleGMWindow::OnBeforeOpen()
{
    UIWindow::OnBeforeOpen();
    // OnAwake has set these up once; reading the flag and the limit again at opening shows changes
    // made while the window was closed.
    m_god_state->SetOnSilently(PhysicsEventManager::ignorPlayerHurt);
    m_monster_limit->SetText(std::to_string(DBConfig::Global::gmMonsterLimit()));
}

void BattleGMWindow::OnEnabled()
{
    UIWindow::OnEnabled();
    if (const Ref<BattleScene> scene = Scene()) {
        scene->Pause();
        // Without a map row there is no pool group to read, so the list is left as it was. The
        // battle is paused either way.
        if (BattleMap()) {
            SetAllSkill();
        }
    }
}

void BattleGMWindow::OnDisabled()
{
    UIWindow::OnDisabled();
    if (const Ref<BattleScene> scene = Scene()) {
        scene->Resume();
    }
}

void BattleGMWindow::Win()
{
    // The scene is held in a local for the whole method, and the map's bosses are dealt with
    // before the win is declared. A missing map row or time-line skips the boss step but not the
    // win.
    const Ref<BattleScene> scene = Scene();
    if (const Row<DBConfig::Maps> map = BattleMap(); map && scene && scene->mapCtr()) {
        scene->mapCtr()->GMKillBoss(map->BossNum);
    }
    if (scene) {
        scene->BattleWin();
    }
    Close();
}

void BattleGMWindow::MoveTimeLine(int32_t ms)
{
    const Ref<BattleScene> scene = Scene();
    if (!scene || !scene->mapCtr()) {
        return;
    }
    const Ref<MapTimeLineController>& timeLine = scene->mapCtr();
    // Stepping back stops at the start: from 12000, a step of -30000 gives -18000, which becomes
    // 0. No upper bound is applied here.
    timeLine->SetCurrentTime(std::max(timeLine->currentTime() + ms, 0));
}

void BattleGMWindow::SetMonsterLimit()
{
    // The limit is kept within 0 to 1200, so 5000 is stored as 1200 and -5 as 0. Unreadable text
    // also gives 0. The log reports the clamped value.
    const int32_t limit = std::clamp(GetNumber(*m_monster_limit), 0, kMaxMonsterLimit);
    DBConfig::Global::SetGmMonsterLimit(limit);
    ULogFile::sharedInstance().Log("怪物上限设置为{0}", limit);
}

void BattleGMWindow::GenMonster()
{
    const int32_t id = GetNumber(*m_monster_id);
    const int32_t point = GetNumber(*m_monster_pos_id);
    const int32_t hp = GetNumber(*m_monster_hp);
    // A 0 in the id, point or health field selects the default, so an unreadable id spawns 400101.
    // Count and range are raised to at least 1, while speed is passed on as read, 0 included.
    MapTimeLineController::TestGenMonster(
        id != 0 ? id : kDefaultMonster, UnitCampType::enemy, std::max(GetNumber(*m_monster_count), 1), 0,
        point != 0 ? point : kDefaultSpawnPoint, {0, 0}, static_cast<float>(hp != 0 ? hp : kDefaultMonsterHp), 0,
        static_cast<float>(GetNumber(*m_monster_speed)), static_cast<float>(std::max(GetNumber(*m_monster_range), 1)),
        0, -1);
}

void BattleGMWindow::GetSkillBox()
{
    // The window closes before the draw, so it is gone whether a box opens or the tip appears.
    Close();
    SkillHelper& skills = SkillHelper::sharedInstance();
    SkillHelper::PoolRows pool;
    List<int32_t> winning;
    const Shared<List<int32_t>> prize = skills.GetBattleBoxSkill(pool, winning, kSkillBoxType);
    // A null or empty prize list means that the draw gave nothing, and a box without prizes is not
    // opened.
    if (!prize || prize->Count() == 0) {
        CommonUtils::ShowTips(kTipAllSkillsAtTop);
        return;
    }
    // The box takes its arguments by position: pool, winning indices, prizes. The prizes are
    // copied out of the shared list, so the box gets a list of its own.
    windowsManager()->Open(WindowIDsStatic::BattleBoxWindow(), SkillHelper::PoolRows(pool), List<int32_t>(winning),
                           List<int32_t>(*prize));
}

void BattleGMWindow::HideAllUI()
{
    Close();
    if (const Ref<BattleScene> scene = Scene()) {
        scene->Resume();
    }
    // The alpha belongs to the windows manager's group, so the windows under it turn transparent
    // together while their objects stay active.
    if (const Ref<CanvasGroup> group = windowsManager()->GetComponent<CanvasGroup>()) {
        group->SetAlpha(0);
    }
}

void BattleGMWindow::AddSkillGroup()
{
    PlayerUnit* hero = Hero();
    const int32_t group = GetNumber(*m_skill_group);
    // A group that the skill tables do not know has the use type Unknown and is refused, as are 0
    // and negative numbers, which include unreadable input.
    if (hero == nullptr || group <= 0 || SkillHelper::sharedInstance().GetUseType(group) == SkillUseType::Unknown) {
        return;
    }
    hero->AddSkill(group, SkillUseType::Active, 1, true);
}

void BattleGMWindow::DelSkillGroup()
{
    PlayerUnit* hero = Hero();
    const int32_t group = GetNumber(*m_skill_group);
    if (hero != nullptr && group > 0) {
        hero->DelSkill(group, true);
    }
}

void BattleGMWindow::SetAllSkill()
{
    // Clearing first means that a battle without a map row shows an empty list, not the rows of an
    // earlier one.
    m_poolRows.Clear();
    if (const Row<DBConfig::Maps> map = BattleMap()) {
        // Rebuilding the pool from the map's group puts back any group that the battle had replaced.
        for (const auto& [group, row] : SkillHelper::sharedInstance().GetValidRogueSkills(map->RogueGroup)) {
            m_poolRows.Add(row);
        }
    }
    ShowSkills();
}

void BattleGMWindow::ShowSkills()
{
    // The cell callback can run after this method has returned, so it captures its own rows, the
    // main group and a reference to the window, and no locals by reference.
    const List<Row<DBConfig::SkillRogueGroup>> rows = m_poolRows;
    PlayerUnit* hero = Hero();
    const int32_t mainGroup = hero != nullptr ? hero->GetMainSkillGroupID() : 0;
    const Ref<BattleGMWindow> self = this;
    m_SkillList->SetListData(rows.Count(), [rows, mainGroup, self](int32_t i, Ref<Transform> cell) {
        const Row<DBConfig::SkillRogueGroup> row = rows[i];
        const bool passive = BattleGMIsPassiveKind(row->SkillType);
        int32_t group = 0;
        int32_t name = 0;
        std::string_view icon;
        if (passive) {
            // The level 1 row supplies the group, name and icon, whatever level the hero has
            // reached. A missing passive row leaves the cell unfilled without a report; a missing
            // active one is reported by the check below.
            const Row<DBConfig::SkillPassive> cfg = DBConfig::SkillPassive::GetSkillByGroupAndLevel(row->SkillId, 1);
            if (!cfg) {
                return;
            }
            group = cfg->GroupId;
            name = cfg->Name;
            icon = cfg->Icon;
        } else {
            const Row<DBConfig::Skill> cfg = DBConfig::Skill::GetSkillByGroupAndLevel(row->SkillId, 1);
            if (!UDebug::Ensure(static_cast<bool>(cfg), "SetAllSkill")) {
                return;
            }
            group = cfg->GroupId;
            name = cfg->Name;
            icon = cfg->Icon;
        }
        // Ownership is looked up as the cell is filled, so a refill after adding or removing shows
        // the new state. A skill the hero lacks shows level 0.
        const Shared<ISkill> owned = OwnedSkill(group);
        UIExtension::ShowChild(cell, "select", owned != nullptr);
        BattleCells::SetText(cell, "Icon/lv", std::to_string(owned ? owned->level() : 0));
        BattleCells::SetText(cell, "Icon/name", DBConfig::Language::GetString(name));
        if (const Ref<Transform> image = cell->Find("Icon")) {
            CommonUtils::SetSpriteByConfigPath(image->GetComponent<Image>(), icon);
        }
        if (const Ref<Transform> add = cell->Find("add")) {
            UIExtension::OnClickSet(add->GetComponent<Button>(), [self, group] {
                SkillHelper::sharedInstance().AddSkill(group);
                // The window may have gone by the time of the click. The skill change does not
                // depend on it, so only the refill is guarded.
                if (self) {
                    self->ShowSkills();
                }
            });
        }
        if (const Ref<Transform> sub = cell->Find("sub")) {
            // The hero's main skill gets no removal button. The state is set both ways, so an
            // active skill shown later in the same cell gets the button back. Without a hero the
            // main group is 0.
            if (!passive) {
                sub->sceneObject()->SetActive(group != mainGroup);
            }
            UIExtension::OnClickSet(sub->GetComponent<Button>(), [self, group] {
                if (PlayerUnit* unit = Hero()) {
                    unit->DelSkill(group, true);
                }
                if (self) {
                    self->ShowSkills();
                }
            });
        }
    });
}

} // namespace TansyGame

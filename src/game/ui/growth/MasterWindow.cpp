/*
 * Shows the player's leaders as a list and the chosen one in full: texts, picture, model with
 * weapon, skills, properties and the cost of the next level. InitMasterList orders and fills the
 * list and switches on the first cell's toggle; a choice reaches OnSelect, which stores the leader
 * here and in NetRole and calls ShowMaster to redraw. Requests go out through NetRole, and the
 * master signals bring the window up to date. Models are cached by path until the window closes.
 * Two smaller windows, for evolution and for bonds, follow at the end.
 */
#include "game/ui/growth/MasterWindow.h"

#include "game/features/growth/MasterData.h"
#include "game/features/growth/NetRole.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/features/player/NetPlayer.h"
#include "game/guides/CondType.h"
#include "game/guides/RedPointBadges.h"
#include "game/messages/RoleMessages.h"
#include "game/signals/MasterSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/BattleProp.h"
#include "game/tables/Equip.h"
#include "game/tables/LeaderEvolution.h"
#include "game/tables/LeaderMain.h"
#include "game/tables/Role.h"
#include "game/tables/growth/LeaderLevel.h"
#include "game/tables/growth/LeaderSkill.h"
#include "game/tables/growth/LeaderTrammels.h"
#include "game/tables/growth/LevelledProperties.h"
#include "game/tables/system/Global.h"
#include "game/tools/UITexts.h"
#include "game/ui/UI.h"
#include "game/ui/framework/UIEffects.h"
#include "game/ui/widgets/HeroWeapon.h"
#include "game/ui/widgets/PresentationComponents.h"
#include "game/ui/widgets/growth/MasterWidgets.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/presentation/PrefabLoader.h"

#include <algorithm>

namespace TansyGame {

namespace {

constexpr int32_t kTextFollowed = 1010209;
constexpr int32_t kTextUnfollowed = 1010210;
constexpr int32_t kTextFighting = 1010211;
// Picture offsets are stored in hundredths: 1250 in the table becomes 12.5.
constexpr float kHundredths = 100.0f;

using UIExtension::Show;

} // namespace

ENGINE_REGISTER(MasterWindow)
{
    ENGINE_FIELDS(m_roles, m_masterBody, m_role_show_root, m_master_name, m_master_lv, m_master_desc, m_follow_toggle,
                  m_fight_Btn, m_fight_tag_node, m_lock_node, m_unlock_node, m_lock_info, m_jump_Btn, m_level_up_Btn,
                  m_break_up_Btn, m_cost_node, m_cost_1_node, m_cost_1_icon, m_cost_1_value, m_cost_2_node,
                  m_cost_2_icon, m_cost_2_value, m_max_lv_node, m_propList, m_skills, m_lv_vfx_node, m_break_vfx_node,
                  m_trammal_Btn, m_evolution_Btn);
}

OrvenKit::List<Shared<MasterData>> MasterWindow::OrderedMasters()
{
    NetRole& roles = NetRole::sharedInstance();
    std::vector<Shared<MasterData>> masters;
    for (const int32_t key : DBConfig::LeaderMain::GetKeys()) {
        if (Shared<MasterData> master = roles.GetMaster(key)) {
            masters.push_back(std::move(master));
        }
    }
    // The sorts are stable and the later one weighs more: sortId first, highest on top, then
    // unlocked before locked, then key order. With A (sortId 1, unlocked), B (2, locked) and C (2,
    // unlocked) the result is C, B, A.
    std::ranges::stable_sort(masters, std::ranges::greater{},
                             [](const Shared<MasterData>& master) { return master->IsUnlock(); });
    std::ranges::stable_sort(masters, std::ranges::greater{},
                             [](const Shared<MasterData>& master) { return master->sortId(); });
    const Shared<MasterData> fighting = roles.GetFightMaster();
    const auto found = std::ranges::find(masters, fighting);
    // The fighting leader trades places with the first one instead of pushing the rest down. If A
    // fights in C, B, A, the list becomes A, B, C.
    if (fighting && found != masters.end() && found != masters.begin()) {
        std::iter_swap(masters.begin(), found);
    }
    OrvenKit::List<Shared<MasterData>> ordered;
    for (Shared<MasterData>& master : masters) {
        ordered.Add(std::move(master));
    }
    return ordered;
}

void MasterWindow::OnAwake()
{
    UIExtension::OnClickSet(m_fight_Btn, [this] {
        if (m_curMaster) {
            NetRole::sharedInstance().MasterFight(m_curMaster->id());
        }
    });
    UIExtension::OnClickSet(m_level_up_Btn, [this] {
        // The level-up signal does not say which button was pressed, so the choice is noted before
        // the request for OnLevelUp to pick its effect.
        m_showBreakVfx = false;
        LevelUp();
    });
    UIExtension::OnClickSet(m_break_up_Btn, [this] {
        m_showBreakVfx = true;
        LevelUp();
    });
    UIExtension::OnClickSet(m_trammal_Btn,
                            [] { CommonUtils::GetWindowManager()->Open(WindowIDsStatic::MasterTrammalWindow()); });
    UIExtension::OnClickSet(m_evolution_Btn,
                            [] { CommonUtils::GetWindowManager()->Open(WindowIDsStatic::MasterEvolveWindow()); });
}

void MasterWindow::OnBeforeOpen()
{
    SigHub& sig = Sig();
    WhileOpen(sig.Master.MasterSkillLevelUp.Subscribe(this, [this](int32_t, int32_t) { ShowMaster(); }));
    WhileOpen(sig.Master.MasterLevelUp.Subscribe(this, &MasterWindow::OnLevelUp));
    WhileOpen(sig.Master.MasterSkillReset.Subscribe(this, [this](int32_t) { ShowMaster(); }));
    WhileOpen(sig.Master.FightMasterSet.Subscribe(this, &MasterWindow::OnFightMasterSet));
    // An unlock can change the order, so the whole list is built again; the skill signals need
    // only a redraw of the chosen leader.
    WhileOpen(sig.Master.MasterUnlock.Subscribe(this, [this](int32_t) { InitMasterList(); }));
    InitMasterList();
}

void MasterWindow::OnAfterClose()
{
    Release();
}

void MasterWindow::OnDispose()
{
    Release();
}

// Runs on closing and again on disposal. Clearing the cache and m_curShow keeps a later ShowMaster
// from touching models that were unloaded here.
void MasterWindow::Release()
{
    StopUIEffect(vfxPlayer(), m_levelEffectId);
    if (m_weaponObj) {
        OrvenKit::PrefabLoader::Unload(m_weaponObj);
    }
    for (auto& [path, model] : m_roleCache) {
        if (model) {
            OrvenKit::PrefabLoader::Unload(model);
        }
    }
    m_roleCache.Clear();
    m_curShow = nullptr;
    // The player's data may already be gone when the window is disposed of, so it is tested before
    // the shared choice is cleared.
    if (NetRole::valid()) {
        NetRole::sharedInstance().curSelectMasterData = nullptr;
    }
}

void MasterWindow::InitMasterList()
{
    // Replaced before the list is filled, because the callback reads m_masters by index and the
    // count must agree with it.
    m_masters = OrderedMasters();
    m_defaultMaster = nullptr;
    m_roles->SetListData(m_masters.Count(), [this](int32_t i, Ref<Transform> cell) {
        const Ref<MasterInfo> info = cell->GetComponent<MasterInfo>();
        info->SetInfo(m_masters[i], [this](const Shared<MasterData>& master) { OnSelect(master); });
        // The first cell's toggle is picked up during the fill, so the code after SetListData
        // counts on cell 0 having been filled by then.
        if (i == 0) {
            m_defaultMaster = info->toggle();
        }
        RedPointBadges::BindIfBadged(info, CondType::MasterHeadRed, SValue::Ctor(m_masters[i]));
    });
    if (m_defaultMaster) {
        // Switching off first makes the switch to on a real change, even when a reused cell was on
        // already. An empty list leaves m_defaultMaster null and the current choice alone.
        m_defaultMaster->SetOn(false);
        m_defaultMaster->SetOn(true);
    }
}

void MasterWindow::OnSelect(const Shared<MasterData>& master)
{
    m_curMaster = master;
    NetRole::sharedInstance().curSelectMasterData = master;
    ShowMaster();
}

void MasterWindow::ShowMaster()
{
    if (!m_curMaster) {
        return;
    }
    // Setting the toggle below is no follow of the player's.
    m_follow_toggle->onValueChanged.Clear();
    const Row<DBConfig::LeaderMain> leader = m_curMaster->leaderCfg();
    const Row<DBConfig::Role> role = m_curMaster->roleCfg();
    if (!leader) {
        return;
    }
    // MenuId holds the menu and its argument, so two entries are needed before the jump is
    // offered. Both are copied into the handler, which then does not depend on the row or on a
    // later choice.
    const bool hasJump = leader->MenuId.Length() > 1;
    Show(m_jump_Btn, hasJump);
    if (hasJump) {
        const int32_t menu = leader->MenuId[0];
        const int32_t argument = leader->MenuId[1];
        UIExtension::OnClickSet(
            m_jump_Btn, [menu, argument] { CommonUtils::JumpToSystem(menu, true, false, SValue::Ctor(argument)); });
    }
    m_master_desc->SetTextById(leader->LeaderDec);
    m_master_lv->SetText(std::to_string(MasterData::curLv()));
    if (role) {
        m_master_name->SetTextById(role->Name);
        // The picture is hidden for a role without a texture, so that the former leader's picture
        // does not stay on show.
        m_masterBody->sceneObject()->SetActive(!role->FullroleTexture.empty());
        if (!role->FullroleTexture.empty()) {
            UISprites::SetTexture(m_masterBody, role->FullroleTexture);
        }
        const Ref<RectTransform> body = m_masterBody->transform()->As<RectTransform>();
        if (body && leader->OffsetXy.Length() == 2) {
            body->SetAnchoredPosition({leader->OffsetXy[0] / kHundredths, leader->OffsetXy[1] / kHundredths});
        } else if (body) {
            // All leaders share this one picture, so a leader without an offset pair has to undo
            // the offset of the one before.
            body->SetAnchoredPosition({0, 0});
        }
    }
    NetRole& roles = NetRole::sharedInstance();
    const bool isAvailable = m_curMaster->IsUnlock();
    const bool isFighting = roles.GetFightMaster() == m_curMaster;
    Show(m_unlock_node, isAvailable);
    Show(m_lock_node, !isAvailable);
    Show(m_fight_Btn, isAvailable && !isFighting);
    Show(m_fight_tag_node, isAvailable && isFighting);
    Show(m_follow_toggle, isAvailable);
    if (isAvailable) {
        // The state is set silently and the listener added after it, so that OnFollowChanged runs
        // for later changes only. A locked leader gets no listener, as its toggle is hidden.
        m_follow_toggle->SetOnSilently(m_curMaster->isFollowed());
        m_follow_toggle->onValueChanged.Add(this, [this](bool isOn) { OnFollowChanged(isOn); });
    }
    m_lock_info->SetTextById(leader->Dec);
    ShowSkills();
    ShowProperties();
    // Hidden before ShowModel, which returns early on an empty path or a failed load; the former
    // leader's model would otherwise stay on show.
    if (m_curShow) {
        m_curShow->SetActive(false);
    }
    ShowModel(role ? std::string_view(role->RoleShowRes) : std::string_view());
}

void MasterWindow::ShowSkills()
{
    // The callback holds its own reference, so a cell filled later still belongs to the leader
    // that this list was built for.
    const Shared<MasterData> master = m_curMaster;
    m_skills->SetListData(master->skills().Count(), [master](int32_t i, Ref<Transform> cell) {
        const int32_t pos = master->skills()[i];
        const MasterData::Skill skill = master->GetSkillData(pos);
        const Ref<MasterSkillComponent> entry = cell->GetComponent<MasterSkillComponent>();
        entry->SetData(skill, master->id());
        // A position without skill data counts as level 0, so its next level is 1. At the highest
        // level there is no next row and no badge is bound.
        const int32_t lv = skill ? int32_t{skill->m_skillLv} : 0;
        if (const Row<DBConfig::LeaderSkill> next =
                DBConfig::LeaderSkill::GetSkillByLvAndPos(master->id(), pos, lv + 1)) {
            RedPointBadges::BindIfBadged(entry, CondType::MasterSkillUp, SValue::Ctor(next));
        }
    });
}

void MasterWindow::ShowProperties()
{
    const int32_t lv = MasterData::curLv();
    // The level is one value for all leaders. It is the highest when the table has no row for the
    // level after it: at level 50 with no row for 51, the costs and both buttons are hidden.
    const bool isHighest = !DBConfig::LeaderLevel::GetCfgByLv(lv + 1);
    Show(m_cost_node, !isHighest);
    Show(m_level_up_Btn, !isHighest);
    Show(m_break_up_Btn, !isHighest);
    Show(m_max_lv_node, isHighest);
    // Without a next level both buttons stay hidden, so that none asks for a level that has no row.
    if (const Row<DBConfig::LeaderLevel> row = DBConfig::LeaderLevel::GetCfgByLv(lv); row && !isHighest) {
        Show(m_break_up_Btn, row->IfBreak == DBConfig::kNextIsBreakthrough);
        Show(m_level_up_Btn, row->IfBreak != DBConfig::kNextIsBreakthrough);
    }
    if (const Row<DBConfig::LeaderLevel> row = DBConfig::LeaderLevel::GetCfgByLv(lv)) {
        // A cost that the row leaves out counts as covered. With CostItem2 at 0 its node is
        // hidden, isCovered2 stays true and the first cost alone decides.
        bool isCovered1 = true;
        bool isCovered2 = true;
        // The price of going from level 12 to 13 stands in the row of level 12. Item and count are
        // also kept so that LevelUp can tell what is lacking.
        m_costItemId_1 = row->CostItem;
        m_costNeed_1 = row->CostItemNum;
        if (row->CostItem < 1 || row->CostItemNum < 1) {
            Show(m_cost_1_node, false);
        } else {
            Show(m_cost_1_node, true);
            isCovered1 = CommonUtils::ShowCostItemNode(m_cost_1_icon, m_cost_1_value, row->CostItem, row->CostItemNum);
        }
        m_costItemId_2 = row->CostItem2;
        m_costNeed_2 = row->CostItemNum2;
        if (row->CostItem2 < 1 || row->CostItemNum2 < 1) {
            Show(m_cost_2_node, false);
        } else {
            Show(m_cost_2_node, true);
            isCovered2 =
                CommonUtils::ShowCostItemNode(m_cost_2_icon, m_cost_2_value, row->CostItem2, row->CostItemNum2);
        }
        m_levelUpCostEnough = isCovered1 && isCovered2;
        FillPropList();
    }
    RedPointBadges::BindIfBadged(m_level_up_Btn, CondType::MasterUp, SValue::Ctor(0));
    RedPointBadges::BindIfBadged(m_break_up_Btn, CondType::MasterUp, SValue::Ctor(0));
}

void MasterWindow::FillPropList()
{
    m_propDatas.Clear();
    if (const Row<DBConfig::LeaderLevel> row = DBConfig::LeaderLevel::GetCfgByLv(MasterData::curLv())) {
        for (const TArrayView<int32_t> entry : row->BaseProp) {
            // An entry is a property id and its value; one of another length is skipped.
            if (entry.Length() == 2) {
                m_propDatas.Add({.id = entry[0], .value = entry[1]});
            }
        }
    }
    m_propList->SetListData(m_propDatas.Count(), [this](int32_t i, Ref<Transform> cell) {
        const PropData& data = m_propDatas[i];
        // A property without a row still shows its value, and the cell's icon is left as it is.
        if (const Row<DBConfig::BattleProp> prop = DBConfig::BattleProp::Get(data.id)) {
            CommonUtils::SetSpriteByConfigPath(cell->Find("icon")->GetComponent<Image>(), prop->PropRes);
        }
        cell->Find("value")->GetComponent<UIText>()->SetText(std::to_string(data.value));
    });
}

void MasterWindow::LevelUp()
{
    if (!m_curMaster) {
        return;
    }
    // The request carries the level to reach and no leader, since the level is shared: at 12 it
    // asks for 13. ShowProperties must have set the flag for the current level before this.
    if (m_levelUpCostEnough) {
        NetRole::sharedInstance().MasterLevelUp(MasterData::curLv() + 1);
        return;
    }
    const std::string tip = DBConfig::Language::GetString(UITexts::kNotEnoughMaterials);
    // The costs are checked in turn and the first shortage ends the method, so the player is told
    // of one item at a time. A cost that is left out is passed over.
    if (m_costItemId_1 > 0 && m_costNeed_1 > 0 &&
        !CommonUtils::CheckResEnough(m_costItemId_1, m_costNeed_1, true, tip)) {
        return;
    }
    if (m_costItemId_2 >= 1 && m_costNeed_2 > 0) {
        CommonUtils::CheckResEnough(m_costItemId_2, m_costNeed_2, true, tip);
    }
}

void MasterWindow::OnFollowChanged(bool isOn)
{
    if (!m_curMaster) {
        return;
    }
    NetRole::sharedInstance().FollowMaster(m_curMaster->id(), isOn);
    InitMasterList();
    CommonUtils::ShowTips(isOn ? kTextFollowed : kTextUnfollowed);
}

void MasterWindow::ShowModel(std::string_view path)
{
    if (path.empty()) {
        return;
    }
    Ref<SceneObject> model;
    // Leaders with the same path share one model. An empty reference in the cache counts as
    // absent, and the model is loaded again.
    if (const Ref<SceneObject>* cached = m_roleCache.Find(std::string(path)); cached && *cached) {
        model = *cached;
    } else {
        const OrvenKit::ResHolder loaded = OrvenKit::PrefabLoader::LoadModelFromFile(
            path, AssetLoadOption::InstantiatePrefab, AssetLoadFlag::StrongReferences, 0);
        // A failed load is not cached, so the next time this leader is shown the load is tried
        // again.
        if (!loaded) {
            return;
        }
        model = loaded.go;
        const Ref<Transform> placed = model->transform();
        // The model takes the root's space, and its own position, rotation and scale are then
        // reset, so that nothing saved in the prefab shifts it.
        placed->SetParent(m_role_show_root, Engine::KeepWorld::No);
        placed->SetLocalPosition({0, 0, 0});
        placed->SetLocalRotation(Engine::Quaternion::Identity());
        placed->SetLocalScale({1, 1, 1});
        // Kept inactive until the weapon is attached, so that it does not appear without one.
        model->SetActive(false);
        m_roleCache.Set(std::string(path), model);
    }
    // Done for cached models too, because the single m_weaponObj serves whichever model is on show
    // and the player's weapon may have changed.
    AttachWeapon(model);
    model->SetActive(true);
    m_curShow = model;
}

void MasterWindow::AttachWeapon(Ref<SceneObject> model)
{
    // Works from the chosen leader, not from the model, so m_curMaster must already be the leader
    // whose model is passed in.
    const Row<DBConfig::Role> role = m_curMaster ? m_curMaster->roleCfg() : nullptr;
    if (!role) {
        return;
    }
    int32_t weaponId = NetPlayer::sharedInstance().GetWeaponId();
    // A player with no weapon, given as 0, has the leader hold the default one.
    if (weaponId == 0) {
        weaponId = DBConfig::Global::GetDefaultWeaponId();
    }
    const Row<DBConfig::Equip> equip = DBConfig::Equip::Get(weaponId);
    if (!equip) {
        return;
    }
    HoldWeapon(m_weaponObj, model->transform(), *equip, role->id, role->RoleShowHand);
}

void MasterWindow::PlayEffect(Ref<Transform> anchor, std::string_view path)
{
    // One id tracks both kinds of effect, so a new one ends the one before, and Release can stop
    // whichever ran last.
    StopUIEffect(vfxPlayer(), m_levelEffectId);
    m_levelEffectId = PlayUIEffect(vfxPlayer(), path, anchor);
}

void MasterWindow::OnLevelUp()
{
    if (m_showBreakVfx) {
        PlayEffect(m_break_vfx_node, "UI/up1_leader_break");
    } else {
        PlayEffect(m_lv_vfx_node, "UI/up5_leader_lvup");
    }
    // The new level may call for the other button and has its own costs, so the leader is drawn
    // again.
    ShowMaster();
}

void MasterWindow::OnFightMasterSet(int32_t masterId)
{
    if (const Shared<MasterData> master = NetRole::sharedInstance().GetMaster(masterId); master && master->roleCfg()) {
        CommonUtils::ShowTips(kTextFighting, DBConfig::Language::GetString(master->roleCfg()->Name));
    }
    // The rebuilt list puts the new fighting leader first. The redraw after it updates the fight
    // button and tag even when the rebuild chooses no leader.
    InitMasterList();
    ShowMaster();
}

} // namespace TansyGame

namespace TansyGame {

// Evolution.

ENGINE_REGISTER(MasterEvolveWindow)
{
    ENGINE_FIELDS(m_ListItem, m_BtnUse);
}

void MasterEvolveWindow::OnAwake()
{
    UIExtension::OnClickSet(m_BtnUse, [] { NetRole::sharedInstance().RequestMasterEvolution(); });
}

void MasterEvolveWindow::OnBeforeOpen()
{
    const auto keys = DBConfig::LeaderEvolution::GetKeys();
    // The keys are captured by value, because the callback may fill cells after this method has
    // returned.
    m_ListItem->SetListData(keys.Count(), [keys](int32_t i, Ref<Transform> cell) {
        cell->GetComponent<MasterEvolveItemComponent>()->SetItemData(DBConfig::LeaderEvolution::Get(keys[i]));
    });
    // The level-up signal closes the window, whichever request brought it about.
    WhileOpen(Sig().Master.MasterLevelUp.Subscribe(this, [this] { Close(); }));
}

// Bonds.

ENGINE_REGISTER(MasterTrammalWindow)
{
    ENGINE_FIELDS(m_list);
}

void MasterTrammalWindow::OnAfterOpen()
{
    // The signal's id is ignored and the whole list is filled again.
    WhileOpen(Sig().Master.MasterTrammalLevelUp.Subscribe(this, [this](int32_t) { ShowList(); }));
    ShowList();
}

void MasterTrammalWindow::ShowList()
{
    // The keys are kept in a member, emptied first so that a refresh does not add them twice; the
    // callback reads them by cell index.
    m_trammals.Clear();
    for (const int32_t key : DBConfig::LeaderTrammels::GetKeys()) {
        m_trammals.Add(key);
    }
    m_list->SetListData(m_trammals.Count(), [this](int32_t i, Ref<Transform> cell) {
        cell->GetComponent<MasterTrammalGroupComponent>()->ShowUI(m_trammals[i], vfxPlayer());
    });
}

} // namespace TansyGame

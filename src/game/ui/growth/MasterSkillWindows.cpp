/*
 * Drives three windows about one skill of a leader: raising its level, resetting it and previewing
 * it. Each is opened with a leader and a position, which SkillOf unpacks, and draws itself from
 * the leader's data and the skill table. The level-up window opens the reset window for the skill
 * it shows, and redraws when the level-up or reset signal arrives. In both windows that spend
 * items, a flag set while the cost is drawn decides whether a press sends the request or tells of
 * the shortage, so the cost must be drawn first.
 */
#include "game/ui/growth/MasterSkillWindows.h"

#include "game/features/growth/MasterData.h"
#include "game/features/growth/NetRole.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/guides/CondType.h"
#include "game/guides/RedPointBadges.h"
#include "game/messages/RoleMessages.h"
#include "game/signals/MasterSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Item.h"
#include "game/tables/LeaderMain.h"
#include "game/tables/growth/LeaderSkill.h"
#include "game/tables/system/Global.h"
#include "game/tools/UITexts.h"
#include "game/ui/UI.h"
#include "game/ui/framework/UIEffects.h"

namespace TansyGame {

namespace {

constexpr int32_t kTextNotLearnt = 1000573;
constexpr int32_t kTextNeedsLevel = 1000574;
constexpr int32_t kPositions = 3;

using UIExtension::Show;

/// [leader, position].
std::pair<int32_t, int32_t> SkillOf(const Window& window)
{
    // A missing or short argument gives leader 0 and position 0, so that the callers never index
    // past the list.
    const auto argument = window.GetArg<OrvenKit::List<int32_t>>(0);
    if (argument.Count() < 2) {
        return {0, 0};
    }
    return {argument[0], argument[1]};
}

void ShowTexts(const Row<DBConfig::LeaderSkill>& row, const Ref<UIText>& name, const Ref<UIText>& desc)
{
    // Without a row both texts keep what they showed before.
    if (row) {
        name->SetTextById(row->Name);
        desc->SetTextById(row->Des);
    }
}

} // namespace

// Level-up.

ENGINE_REGISTER(MasterSkillLevelUpWindow)
{
    ENGINE_FIELDS(m_old_skill_lv, m_old_skill_name, m_old_skill_desc, m_normal_node, m_new_skill_lv, m_new_skill_name,
                  m_new_skill_desc, m_max_node, m_max_skill_lv, m_max_skill_name, m_max_skill_desc, m_cost_icon,
                  m_cost_value, m_unlock_node, m_lock_node, m_lock_node_0, m_lock_info, m_lock_info_0, m_level_up_btn,
                  m_reset_btn, m_close_btn, m_vfx_node);
}

void MasterSkillLevelUpWindow::OnAwake()
{
    UIExtension::OnClickSet(m_level_up_btn, {this, &MasterSkillLevelUpWindow::LevelUp});
    // The leader and position are read when the button is pressed, so the reset window gets the
    // skill on show at that time.
    UIExtension::OnClickSet(m_reset_btn, [this] {
        WindowIDsStaticCache::TryGetOrOpenWindow(WindowIDsStatic::MasterSkillResetWindow(),
                                                 {SValue::Ctor(OrvenKit::List<int32_t>{m_masterId, m_skillPos})});
    });
}

void MasterSkillLevelUpWindow::OnAfterOpen()
{
    WhileOpen(Sig().Master.MasterSkillLevelUp.Subscribe(this, [this](int32_t masterId, int32_t pos) {
        PlayUIEffect(vfxPlayer(), "UI/up8_leader_skillup", m_vfx_node);
        ShowSkill(masterId, pos);
    }));
    // The reset signal carries only the leader, so the position on show is kept.
    WhileOpen(Sig().Master.MasterSkillReset.Subscribe(this, [this](int32_t masterId) {
        PlayUIEffect(vfxPlayer(), "UI/up8_leader_skillup", m_vfx_node);
        ShowSkill(masterId, m_skillPos);
    }));
    const auto [masterId, pos] = SkillOf(*this);
    ShowSkill(masterId, pos);
}

void MasterSkillLevelUpWindow::OnBeforeClose()
{
    m_itemHasEnough = false;
}

void MasterSkillLevelUpWindow::ShowSkill(int32_t masterId, int32_t pos)
{
    m_masterId = masterId;
    m_skillPos = pos;
    // Cleared before the lookups, so that leaving early cannot keep an earlier skill's permission
    // to spend.
    m_itemHasEnough = false;
    const Shared<MasterData> master = NetRole::sharedInstance().GetMaster(masterId);
    const MasterData::Skill skill = master ? master->GetSkillData(pos) : nullptr;
    if (!skill) {
        return;
    }
    m_skilllv = skill->m_skillLv;
    const int32_t lv = m_skilllv;
    const Row<DBConfig::LeaderSkill> cur = DBConfig::LeaderSkill::GetSkillByLvAndPos(masterId, pos, lv);
    if (lv == 0) {
        m_old_skill_lv->SetTextById(kTextNotLearnt);
    } else {
        m_old_skill_lv->SetText(fmt::format("Lv.{}", lv));
    }
    ShowTexts(cur, m_old_skill_name, m_old_skill_desc);
    // The step draws on two rows: from level 3 to 4, the cost is in the row of level 3 and the
    // leader level needed is in the row of level 4. No row for the next level means that the skill
    // is at its highest.
    const Row<DBConfig::LeaderSkill> next = DBConfig::LeaderSkill::GetSkillByLvAndPos(masterId, pos, lv + 1);
    if (next) {
        Show(m_max_node, false);
        Show(m_normal_node, true);
        m_new_skill_lv->SetText(fmt::format("Lv.{}", lv + 1));
        ShowTexts(next, m_new_skill_name, m_new_skill_desc);
        if (cur) {
            m_costItemId_1 = cur->CostItem;
            m_costNeed_1 = cur->CostItemNum;
            m_itemHasEnough = CommonUtils::ShowCostItemNode(m_cost_icon, m_cost_value, cur->CostItem, cur->CostItemNum);
        }
        const std::string needs = DBConfig::Language::GetStringFormat(kTextNeedsLevel, next->Unlocklv);
        m_lock_info->SetText(needs);
        m_lock_info_0->SetText(needs);
        // The next level needs a higher leader level, so the level-up button goes. A skill at
        // level 3 still shows its reset button and m_lock_node; one at level 0 has nothing to
        // reset and shows m_lock_node_0 instead. Returning here keeps the lines below from showing
        // the button again.
        if (MasterData::curLv() < next->Unlocklv) {
            Show(m_level_up_btn, false);
            Show(m_unlock_node, lv > 0);
            Show(m_reset_btn, lv > 0);
            Show(m_lock_node, lv > 0);
            Show(m_lock_node_0, lv == 0);
            return;
        }
    } else {
        Show(m_normal_node, false);
        Show(m_max_node, true);
        m_max_skill_lv->SetText("MAX");
        ShowTexts(cur, m_max_skill_name, m_max_skill_desc);
    }
    Show(m_lock_node, false);
    Show(m_lock_node_0, false);
    Show(m_level_up_btn, static_cast<bool>(next));
    Show(m_reset_btn, lv > 0);
    Show(m_unlock_node, true);
    if (next) {
        RedPointBadges::BindIfBadged(m_level_up_btn, CondType::MasterSkillUp, SValue::Ctor(next));
    }
}

void MasterSkillLevelUpWindow::LevelUp()
{
    // The request names the level to reach, so a skill at level 3 asks for 4. When the items fall
    // short, the stored cost is checked again, this time with the shortage text.
    if (m_itemHasEnough) {
        NetRole::sharedInstance().MasterSkillLevelUp(m_masterId, static_cast<int8_t>(m_skillPos),
                                                     static_cast<uint16_t>(m_skilllv + 1));
        return;
    }
    CommonUtils::CheckResEnough(m_costItemId_1, m_costNeed_1, true,
                                DBConfig::Language::GetString(UITexts::kNotEnoughMaterials));
}

// Reset.

ENGINE_REGISTER(MasterSkillResetWindow)
{
    ENGINE_FIELDS(m_itemList, m_cost_icon, m_cost_value, m_reset_btn);
}

void MasterSkillResetWindow::OnAwake()
{
    UIExtension::OnClickSet(m_reset_btn, [this] {
        if (!m_itemHasEnough) {
            CommonUtils::ShowTips(UITexts::kNotEnoughMaterials);
            return;
        }
        NetRole::sharedInstance().MasterResetAllSkill(m_masterId, m_pos);
    });
}

void MasterSkillResetWindow::OnAfterOpen()
{
    // Stays false when the leader is missing or the cost is not a pair, and the button then shows
    // only the shortage tip.
    m_itemHasEnough = false;
    std::tie(m_masterId, m_pos) = SkillOf(*this);
    const Shared<MasterData> master = NetRole::sharedInstance().GetMaster(m_masterId);
    if (!master) {
        return;
    }
    // The refunds are copied into a member because the list's callback reads them by index
    // whenever it fills a cell.
    m_items.clear();
    for (const MasterData::MasterSkillReturnItem& item : master->GetReturnItems(m_pos)) {
        m_items.push_back({item.id, item.value});
    }
    m_itemList->SetListData(static_cast<int32_t>(m_items.size()), [this](int32_t i, Ref<Transform> cell) {
        const Refund& refund = m_items.at(i);
        const Row<DBConfig::Item> row = DBConfig::Item::Get(refund.id);
        if (!row) {
            return;
        }
        CommonUtils::SetSpriteByConfigPath(cell->Find("icon")->GetComponent<Image>(), row->Icon);
        cell->Find("value")->GetComponent<UIText>()->SetText(fmt::format("×{}", refund.value));
    });
    const TArrayView<int32_t> cost = DBConfig::Global::GetIntArrayValue("Leader_skillReturn");
    // The setting is read as an item id followed by a count; another length draws no cost.
    if (cost.Length() == 2) {
        m_itemHasEnough = CommonUtils::ShowCostItemNode(m_cost_icon, m_cost_value, cost[0], cost[1]);
    }
}

void MasterSkillResetWindow::OnBeforeClose()
{
    m_itemHasEnough = false;
}

// Preview.

ENGINE_REGISTER(MasterSkillPreviewWindow)
{
    ENGINE_FIELDS(m_skill_name, m_skill_desc, m_lock_node, m_close_btn);
}

void MasterSkillPreviewWindow::OnAfterOpen()
{
    const auto [masterId, pos] = SkillOf(*this);
    const Shared<MasterData> master = NetRole::sharedInstance().GetMaster(masterId);
    if (!master) {
        return;
    }
    Show(m_lock_node, !master->IsUnlock());
    const Row<DBConfig::LeaderMain> leader = master->leaderCfg();
    // Positions count from 1 and the array from 0, so position 2 reads ShowSkill2. The range test
    // guards that index, and kPositions has to match the array's length.
    if (!master->GetSkillData(pos) || !leader || pos < 1 || pos > kPositions) {
        return;
    }
    const int32_t shown[] = {leader->ShowSkill1, leader->ShowSkill2, leader->ShowSkill3};
    // The leader's row names the skill row by its key, so no skill level takes part in the lookup.
    ShowTexts(DBConfig::LeaderSkill::Get(shown[pos - 1]), m_skill_name, m_skill_desc);
}

} // namespace TansyGame

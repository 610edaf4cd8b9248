/*
 * Fills the widgets for leaders: evolution items, skills, leader sets and medal levels, from
 * config rows and NetRole's state. The setters write texts, icons and visibility at once, while
 * the click handlers read the ids and data kept in fields, so a press acts on what was set last.
 * Both skill widgets go through ShowLeaderSkill and open their windows through OpenSkillWindow.
 * The set widget filters its members before it counts them or builds their cells, and plays its
 * effect through a player handed in by the owner.
 */
#include "game/ui/widgets/growth/MasterWidgets.h"

#include "engine/core/types/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/images/Image.h"
#include "game/features/growth/MasterData.h"
#include "game/features/growth/NetRole.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/guides/RedPointBadges.h"
#include "game/messages/RoleMessages.h"
#include "game/tables/BattleProp.h"
#include "game/tables/LeaderEvolution.h"
#include "game/tables/LeaderSkill.h"
#include "game/tables/LeaderTrammels.h"
#include "game/tables/Medal.h"
#include "game/tools/CommonUtils.h"
#include "game/tools/UISprites.h"
#include "game/tools/UITexts.h"
#include "game/ui/UI.h"
#include "game/ui/framework/UIEffects.h"
#include "game/ui/framework/WindowIDsStaticCache.h"
#include "game/ui/widgets/CommonList.h"
#include "game/ui/widgets/EquipItem.h"
#include "game/ui/widgets/UILists.h"
#include "game/ui/widgets/UIText.h"
#include "game/ui/widgets/growth/CollectionWidgets.h"

namespace TansyGame {

namespace {

// The same text id as kTextPartnerInactive in CollectionWidgets.cpp, so a change to that text
// shows for partner sets too.
constexpr int32_t kTextOwnEveryMember = 1000616;
constexpr int32_t kTextEvolutionLimit = 1000759;
constexpr int32_t kTextOwned = 1000760;
constexpr int32_t kTextLimitRises = 1000761;
constexpr int32_t kTextBeforeTheMedal = 1521000;
constexpr int32_t kTextOpensAtLeaderLevel = 3620030;
constexpr std::string_view kSkillAtlas = "@Partner";

void OpenSkillWindow(Ref<WindowID> id, int32_t leaderId, int32_t pos)
{
    // Leader id and position travel as one list argument, in this order, for both skill windows.
    WindowIDsStaticCache::TryGetOrOpenWindow(id, {SValue::Ctor(OrvenKit::List<int32_t>{leaderId, pos})});
}

/// The leader's skill at its level, whose level and name go on the two texts; none, and the texts untouched, when the
/// table has no such row.
Row<DBConfig::LeaderSkill> ShowLeaderSkill(const Msg::RoleLeaderSkill& data, int32_t leaderId, UIText& level,
                                           UIText& name)
{
    // The row is keyed by leader, position and level together, so each level of a skill has its
    // own name, icon and description.
    Row<DBConfig::LeaderSkill> skill =
        DBConfig::LeaderSkill::GetSkillByLvAndPos(leaderId, data.m_skillPos, data.m_skillLv);
    if (skill) {
        level.SetText(fmt::format("Lv.{}", data.m_skillLv));
        name.SetText(DBConfig::Language::GetString(skill->Name));
    }
    return skill;
}

} // namespace

// -- Evolution -------------------------------------------------------------------------------------------------------

ENGINE_REGISTER(MasterEvolveItemComponent)
{
    ENGINE_FIELDS(m_item, m_name, m_owned, m_limit, m_limitNote, m_propList);
}

void MasterEvolveItemComponent::SetItemData(Row<DBConfig::LeaderEvolution> cfg)
{
    const NetRole& roles = NetRole::sharedInstance();
    m_item->SetData(cfg->CostItem, cfg->CostItemNum, true);
    // Used count over limit, such as "3/10", built first because the text takes it as a single
    // argument.
    const std::string used = fmt::format("{}/{}", roles.GetUsedLeaderEvolutionNum(cfg->id),
                                         NetRole::GetLeaderEvolutionMaxNum(cfg->MaxNumType));
    m_limit->SetText(DBConfig::Language::GetStringFormat(kTextEvolutionLimit, used));
    m_name->SetText(CommonUtils::GetItemName(cfg->CostItem));
    m_owned->SetText(DBConfig::Language::GetStringFormat(kTextOwned, CommonUtils::GetItemNum(cfg->CostItem)));
    std::vector<std::string> lines;
    for (int32_t i = 0; i < cfg->BaseProp.Length(); ++i) {
        lines.push_back(CommonUtils::GetPropertyString(cfg->BaseProp[i]));
    }
    UILists::ShowLines(m_propList, std::move(lines));
    const int32_t nextLevel = NetRole::GetLeaderEvolutionNextLevel(cfg->MaxNumType);
    // A next level of zero or less means there is no further rise to announce, and the note is
    // emptied so that no older one stays.
    m_limitNote->SetText(nextLevel > 0 ? DBConfig::Language::GetStringFormat(kTextLimitRises, nextLevel) : "");
}

// -- Skills ----------------------------------------------------------------------------------------------------------

ENGINE_REGISTER(MasterSkillComponent)
{
    ENGINE_FIELDS(m_btn, m_bg, m_icon, m_level, m_name);
}

void MasterSkillComponent::SetData(const Shared<Msg::RoleLeaderSkill>& data, int32_t leaderId)
{
    // Stored before anything else, as the click handler reads both fields at the press. `data`
    // must not be null; it is dereferenced next.
    m_data = data;
    m_leaderId = leaderId;
    const Row<DBConfig::LeaderSkill> skill = ShowLeaderSkill(*data, leaderId, *m_level, *m_name);
    if (!skill) {
        return;
    }
    UISprites::SetSprite(m_bg, kSkillAtlas, skill->SkillActive < 1 ? "masterskill2_bg" : "masterskill1_bg");
    CommonUtils::SetSpriteByConfigPath(m_icon, skill->Icon);
    // ShowLeaderSkill has already written "Lv.0" for a skill at level 0; hiding the text keeps
    // that from showing.
    UIExtension::Show(m_level, data->m_skillLv != 0);
    UIExtension::OnClickSet(m_btn, [this] {
        // Ownership is checked at the press, so a leader unlocked since SetData opens the level-up
        // window. A leader that is unknown or still locked opens the preview.
        const Shared<MasterData> leader = NetRole::sharedInstance().GetMaster(m_leaderId);
        const bool owned = leader && leader->IsUnlock();
        OpenSkillWindow(owned ? WindowIDsStatic::MasterSkillLevelUpWindow()
                              : WindowIDsStatic::MasterSkillPreviewWindow(),
                        m_leaderId, m_data->m_skillPos);
    });
}

ENGINE_REGISTER(MasterSkillInfo)
{
    ENGINE_FIELDS(m_level, m_name, m_des, m_lockNode, m_lockText, m_maxNode, m_levelUpBtn);
}

void MasterSkillInfo::SetData(const Shared<Msg::RoleLeaderSkill>& data, int32_t leaderId)
{
    m_data = data;
    m_leaderId = leaderId;
    const Row<DBConfig::LeaderSkill> skill = ShowLeaderSkill(*data, leaderId, *m_level, *m_name);
    if (!skill) {
        return;
    }
    m_des->SetText(DBConfig::Language::GetString(skill->Des));
    // The row one level up decides the state: none means the skill is at its top. Of the lock, the
    // button and the top-level mark, exactly one is shown.
    const Row<DBConfig::LeaderSkill> next =
        DBConfig::LeaderSkill::GetSkillByLvAndPos(leaderId, data->m_skillPos, data->m_skillLv + 1);
    if (next) {
        // Reaching the level is enough: with Unlocklv 30, level 29 is locked and level 30 shows
        // the button.
        const bool locked = MasterData::curLv() < next->Unlocklv;
        m_lockNode->SetActive(locked);
        UIExtension::Show(m_levelUpBtn, !locked);
        if (locked) {
            m_lockText->SetText(DBConfig::Language::GetStringFormat(kTextOpensAtLeaderLevel, next->Unlocklv));
        }
        m_maxNode->SetActive(false);
    } else {
        m_lockNode->SetActive(false);
        UIExtension::Show(m_levelUpBtn, false);
        m_maxNode->SetActive(true);
    }
    // Bound in all three states, which does no harm to the locked and top ones, as the button is
    // hidden there.
    UIExtension::OnClickSet(m_levelUpBtn, [this] {
        OpenSkillWindow(WindowIDsStatic::MasterSkillLevelUpWindow(), m_leaderId, m_data->m_skillPos);
    });
}

// -- Bonds -----------------------------------------------------------------------------------------------------------

ENGINE_REGISTER(MasterTrammalGroupComponent)
{
    ENGINE_FIELDS(m_title, m_prop, m_desc, m_activated, m_activeBtn, m_members, m_vfx_node);
}

std::string MasterTrammalGroupComponent::GetCountStr(int32_t has, int32_t need)
{
    // The namespace must be spelled out: a bare GetCountStr would find this member and call itself
    // without end.
    return TansyGame::GetCountStr(has, need);
}

std::pair<int32_t, int32_t> MasterTrammalGroupComponent::GetActiveProgress() const
{
    NetRole& roles = NetRole::sharedInstance();
    int32_t owned = 0;
    // Counts over m_memberIds, so ShowUI must fill that first. If the table names 4 leaders,
    // NetRole knows 3 and 2 are unlocked, the result is 2 of 3.
    for (const int32_t id : m_memberIds) {
        if (const Shared<MasterData> leader = roles.GetMaster(id); leader && leader->IsUnlock()) {
            ++owned;
        }
    }
    return {owned, m_memberIds.Count()};
}

void MasterTrammalGroupComponent::OnTeardown()
{
    RemoveVfx();
}

void MasterTrammalGroupComponent::ShowUI(int32_t id, Ref<GOUtility::GOU_VFXPlayer> vfxPlayer)
{
    // The player is kept even when the row is missing, while m_id changes only for a row that
    // exists.
    m_vfxPlayer = vfxPlayer;
    const Row<DBConfig::LeaderTrammels> row = DBConfig::LeaderTrammels::Get(id);
    if (!row) {
        return;
    }
    m_id = id;
    NetRole& roles = NetRole::sharedInstance();
    m_memberIds.Clear();
    for (const int32_t leader : DBConfig::LeaderTrammels::GetMasterList(id)) {
        // Leaders NetRole does not know are left out here. The member cells dereference
        // GetMaster's result and rely on this filter.
        if (roles.GetMaster(leader)) {
            m_memberIds.Add(leader);
        }
    }

    // Cleared first, so a set without a usable property does not show the one from before. The
    // pair must have exactly two entries, both above zero; a percentage of 250 reads as 2.5%.
    m_prop->SetText("");
    if (row->BaseProp.Length() > 0 && row->BaseProp[0].Length() == 2 && row->BaseProp[0][0] > 0 &&
        row->BaseProp[0][1] > 0) {
        if (const Row<DBConfig::BattleProp> property = DBConfig::BattleProp::Get(row->BaseProp[0][0])) {
            const std::string name = DBConfig::Language::GetString(property->Name);
            const int32_t value = row->BaseProp[0][1];
            m_prop->SetText(property->ShowType == CommonUtils::kShownAsPercentage
                                ? fmt::format("{}+{}%", name, static_cast<float>(value) / 100)
                                : fmt::format("{}+{}", name, value));
        }
    }
    m_members->SetListData<TrammalMasterComponent>(
        m_memberIds.Count(), [this](int32_t i, TrammalMasterComponent& cell) {
            cell.ShowUI(*NetRole::sharedInstance().GetMaster(m_memberIds[i]));
        });

    const std::string name = DBConfig::Language::GetString(row->Name);
    // An active set has nothing left to press or count, so it returns before the button is bound
    // or badged.
    if (roles.CheckMasterTrammalIsActive(id)) {
        UIExtension::Show(m_activeBtn, false);
        m_title->SetText(name);
        m_desc->SetText("");
        UIExtension::Show(m_activated, true);
        m_activated->SetText(DBConfig::Language::GetString(UITexts::kActivated));
        return;
    }
    // The count is only for display; whether the button appears is decided by
    // CheckMasterTrammalCanBeActive.
    const auto [owned, members] = GetActiveProgress();
    m_title->SetText(fmt::format("{} {}", name, GetCountStr(owned, members)));
    m_desc->SetText(DBConfig::Language::GetString(kTextOwnEveryMember));
    m_activated->SetText("");
    UIExtension::Show(m_activated, false);
    UIExtension::Show(m_activeBtn, roles.CheckMasterTrammalCanBeActive(id));
    // Reads m_id at the press, so it activates the set shown last. The effect starts right after
    // the call, without a result to wait for.
    UIExtension::OnClickSet(m_activeBtn, [this] {
        NetRole::sharedInstance().ActiveMasterTrammal(m_id);
        ShowVfx();
    });
    RedPointBadges::BindIfBadged(m_activeBtn, CondType::LeaderTrammal, SValue::Ctor(row));
}

void MasterTrammalGroupComponent::ShowVfx()
{
    // Stops the previous effect before its id is replaced, and does so even when there is no
    // player to start a new one.
    RemoveVfx();
    if (!m_vfxPlayer) {
        return;
    }
    m_effectId = PlayUIEffect(m_vfxPlayer, "UI/up9_role_group", m_vfx_node);
}

void MasterTrammalGroupComponent::RemoveVfx()
{
    StopUIEffect(m_vfxPlayer, m_effectId);
}

// -- Medal levels ----------------------------------------------------------------------------------------------------

ENGINE_REGISTER(MedalInfoItem)
{
    ENGINE_FIELDS(m_icon, m_name, m_level, m_propList, m_starList);
}

std::string MedalInfoItem::GetPrecentPropertyString(TArrayView<int32_t> row, bool isZeroLv)
{
    // A row is property id and value. Despite the name no percent sign is added: a value of 120
    // reads "+120", or "+0" at level zero.
    if (row.Length() < 2) {
        return {};
    }
    return fmt::format("{}+{}", CommonUtils::GetPropName(row[0]), isZeroLv ? 0 : row[1]);
}

std::string MedalInfoItem::GetPropertyString(TArrayView<int32_t> row, bool isZeroLv)
{
    if (row.Length() < 3) {
        return {};
    }
    // A row is property id, flat value and hundredths of a percent. A flat value above zero wins
    // and the percentage is then ignored; with flat 0 and 250 the line ends in "+2.5%". At level
    // zero both are 0, so the percent form is used.
    const int32_t flat = isZeroLv ? 0 : row[1];
    const int32_t percent = isZeroLv ? 0 : row[2];
    if (flat > 0) {
        return fmt::format("{}+{}", CommonUtils::GetPropName(row[0]), flat);
    }
    return fmt::format("{}+{}%", CommonUtils::GetPropName(row[0]), static_cast<float>(percent) / 100);
}

void MedalInfoItem::SetData(Row<DBConfig::Medal> cfg, bool isZeroLv)
{
    if (!cfg) {
        return;
    }
    CommonUtils::SetSpriteByConfigPath(m_icon, cfg->Bg);
    // Level zero borrows a real row for its icon and property names, but shows its own title,
    // level 0, zero values and no stars.
    m_name->SetText(DBConfig::Language::GetString(isZeroLv ? kTextBeforeTheMedal : cfg->Name));
    m_level->SetText(fmt::format("{}", isZeroLv ? 0 : cfg->Level));
    std::vector<std::string> lines;
    for (int32_t i = 0; i < cfg->BaseProp.Length(); ++i) {
        lines.push_back(GetPrecentPropertyString(cfg->BaseProp[i], isZeroLv));
    }
    // The ChangeProp lines follow the BaseProp ones. A row too short to read still adds an empty
    // string to the lines.
    for (int32_t i = 0; i < cfg->ChangeProp.Length(); ++i) {
        lines.push_back(GetPropertyString(cfg->ChangeProp[i], isZeroLv));
    }
    UILists::ShowLines(m_propList, std::move(lines));
    // The number of cells is the whole message, so the callback has nothing to paint.
    m_starList->SetListData(isZeroLv ? 0 : cfg->Stars, [](int32_t, Ref<Transform>) {});
}

} // namespace TansyGame

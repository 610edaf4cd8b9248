/*
 * Shows a partner's ladder of challenge levels, starts the fight for the next one and presents the
 * result. Opening the ladder with a partner id loads the partner's model, fills four panels and
 * lets them decide whether the fight button appears. The window owns that model and releases it on
 * refresh, close and dispose. The result window takes a list holding the outcome and the partner
 * id, pauses the battle scene, and shows either an item or a taught skill along with the battle's
 * figures.
 */
#include "game/ui/modes/PartnerFightWindows.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/battle/session/BattleScene.h"
#include "game/features/growth/NetRole.h"
#include "game/features/growth/PartnerData.h"
#include "game/features/stages/CommonUtilsBattle.h"
#include "game/guides/CondType.h"
#include "game/guides/RedPointSystem.h"
#include "game/net/GameTime.h"
#include "game/tables/PartnerChange.h"
#include "game/tables/Role.h"
#include "game/tables/combat/Skill.h"
#include "game/tools/UITexts.h"
#include "game/ui/UI.h"
#include "game/ui/battle/FightResultWayOut.h"
#include "game/ui/widgets/UILists.h"
#include "game/ui/widgets/growth/PartnerWidgets.h"
#include "kit/core/presentation/PrefabLoader.h"

namespace TansyGame {

namespace {

constexpr int32_t kTipCannotFight = 1000193;
constexpr int32_t kWon = 1;

/// The skill group that a level teaches in place of its item, or 0.
int32_t TaughtGroup(const DBConfig::PartnerChange& row)
{
    // Only a pair counts, and its first number is the group. Any other length gives 0, which
    // ShowReward takes as a sign to show the item.
    return row.Showskill.Length() == 2 ? row.Showskill[0] : 0;
}

} // namespace

// -- The ladder ------------------------------------------------------------------------------------------------------

ENGINE_REGISTER(PartnerFightWindow)
{
    ENGINE_FIELDS(m_fight_Btn, m_node_1, m_node_2, m_node_3, m_node_4);
}

void PartnerFightWindow::OnAwake()
{
    UIWindow::OnAwake();
    UIExtension::OnClickSet(m_fight_Btn, {this, &PartnerFightWindow::Fight});
    // On the first creation no partner is shown yet, and the dot then looks at every partner.
    RedPointSystem::sharedInstance().BindRedPointPara(m_fight_Btn->transform(), CondType::PartnerChallenge,
                                                      SValue::Ctor(m_data));
}

void PartnerFightWindow::OnAfterOpen()
{
    UIWindow::OnAfterOpen();
    RefreshUI(GetArg<int32_t>(0));
}

void PartnerFightWindow::OnBeforeClose()
{
    UIWindow::OnBeforeClose();
    // Closing and disposing both unload. The second call finds no model and does nothing.
    UnloadModel();
}

void PartnerFightWindow::OnDispose()
{
    UIWindow::OnDispose();
    UnloadModel();
}

// The index must lie between 0 and 3; it is not checked here.
Ref<PartnerFightComponent> PartnerFightWindow::Panel(int32_t index) const
{
    const Ref<PartnerFightComponent> panels[] = {m_node_1, m_node_2, m_node_3, m_node_4};
    return panels[index];
}

void PartnerFightWindow::RefreshUI(int32_t partnerId)
{
    // An unknown partner leaves the window as it was, with its earlier data and model.
    const Shared<PartnerData> data = NetRole::sharedInstance().GetPartnerData(partnerId);
    if (!data) {
        return;
    }
    // The previous model is released before m_roleModel can be overwritten, as that field is the
    // only handle the window keeps for unloading it.
    UnloadModel();
    if (const Row<DBConfig::Role> role = data->roleCfg(); role && !role->RoleShowRes.empty()) {
        const OrvenKit::ResHolder model = OrvenKit::PrefabLoader::LoadModelFromFile(
            role->RoleShowRes, AssetLoadOption::InstantiatePrefab, AssetLoadFlag::StrongReferences, 0);
        if (model) {
            // The model stays hidden until a panel takes it.
            model.go->SetActive(false);
            m_roleModel = model.go;
        }
    }
    m_data = data;
    m_curLv = data->challengeLv();

    // With no level left to fight, the panels show the last four and get no model. At level 12
    // they show 12 - 3 + i, which is 9 to 12.
    if (data->isMaxChalengeLv()) {
        m_fight_Btn->sceneObject()->SetActive(false);
        for (int32_t i = 0; i < MAX_SHOW_NUM; ++i) {
            Panel(i)->Show(data, m_curLv - (MAX_SHOW_NUM - 1) + i, nullptr);
        }
        return;
    }
    // The block of four that holds the next level; its panel places the model and says whether it can be fought.
    const int32_t first = m_curLv / MAX_SHOW_NUM * MAX_SHOW_NUM;
    // At level 5 the integer division gives first = 4, so the panels show levels 5 to 8 and the
    // next level, 6, is in the second one. At level 4 the block has already moved on to 5 to 8.
    for (int32_t i = 0; i < MAX_SHOW_NUM; ++i) {
        Panel(i)->Show(data, first + 1 + i, m_roleModel);
    }
    // The flag is shared by the panels, so it is read only after all of them have been shown.
    m_fight_Btn->sceneObject()->SetActive(PartnerFightComponent::isShowFightBtn);
}

void PartnerFightWindow::Fight()
{
    if (!m_data) {
        return;
    }
    const int32_t partnerId = m_data->id();
    const Row<DBConfig::PartnerChange> next =
        DBConfig::PartnerChange::GetByChallengeLevel(partnerId, m_data->challengeLv() + 1);
    // The level is checked again on the click, whatever the button's visibility. A missing row
    // means that there is no next level, and it gets the same tip as a partner whose level is too
    // low.
    if (!next || m_data->level() < next->Unlocklv) {
        CommonUtils::ShowTips(kTipCannotFight);
        return;
    }
    // Only the partner id goes into the callback, so it does not depend on m_data, which may show
    // another partner by then.
    CommonUtils::StartBattle(BattleArgs::Type::Partner,
                             Delegate<>([partnerId] { NetRole::sharedInstance().PartnerStarChallenge(partnerId); }));
}

void PartnerFightWindow::UnloadModel()
{
    if (m_roleModel) {
        OrvenKit::PrefabLoader::Unload(m_roleModel);
    }
    // Clearing the handle is what makes repeated calls harmless.
    m_roleModel = nullptr;
}

// -- The result ------------------------------------------------------------------------------------------------------

ENGINE_REGISTER(PartnerFightResultWindow)
{
    ENGINE_FIELDS(m_close_btn, m_comfirm_btn, m_rank_btn, m_win, m_lose, m_gameScore, m_gameTime, m_killCount,
                  m_itemNode, m_itemList, m_skillNode, m_killIcon, m_skillName, m_skillDesc);
}

void PartnerFightResultWindow::OnAwake()
{
    FightResultWayOut::Wire(*this, m_close_btn, m_comfirm_btn, m_rank_btn);
}

void PartnerFightResultWindow::OnBeforeOpen()
{
    FightResultWayOut::MakeWay(*this);
}

void PartnerFightResultWindow::OnAfterOpen()
{
    UIWindow::OnAfterOpen();
    if (const Ref<BattleScene> scene = BattleScene::TryGet()) {
        scene->Pause();
    }
    // The list is a member that ShowReward appends to, so an earlier result's item would otherwise
    // be listed again.
    m_list.clear();
    const auto args = GetArg<OrvenKit::List<int32_t>>(0);
    // The first argument is the outcome, 1 for a win, and the second is the partner's id. An empty
    // list counts as a loss.
    const bool won = args.Count() >= 1 && args[0] == kWon;
    m_win->SetActive(won);
    m_lose->SetActive(!won);
    // A loss wins nothing; hiding both parts keeps an earlier win's reward from showing through.
    m_itemNode->SetActive(false);
    m_skillNode->SetActive(false);
    if (won && args.Count() >= 2) {
        ShowReward(args[1]);
    }
    ShowStatistics();
}

void PartnerFightResultWindow::ShowReward(int32_t partnerId)
{
    const Shared<PartnerData> data = NetRole::sharedInstance().GetPartnerData(partnerId);
    // The manager has already counted the win, so the partner's challenge row is the level just won.
    const Row<DBConfig::PartnerChange> row = data ? data->partnerChallenge() : Row<DBConfig::PartnerChange>{};
    int32_t group = 0;
    if (row) {
        group = TaughtGroup(*row);
        // The item is added even when the level teaches a skill, but the list is displayed only
        // when there is no skill group.
        m_list.emplace_back(row->Item1, row->Item1Num);
    }
    m_skillNode->SetActive(group >= 1);
    m_itemNode->SetActive(group < 1);
    if (group < 1) {
        UILists::ShowItems(m_itemList, m_list);
        return;
    }
    // A newly taught skill is presented by its level 1 row.
    if (const Row<DBConfig::Skill> skill = DBConfig::Skill::GetSkillByGroupAndLevel(group, 1)) {
        CommonUtils::SetSpriteByConfigPath(m_killIcon, skill->Icon);
        m_skillName->SetText(DBConfig::Language::GetString(skill->Name));
        m_skillDesc->SetText(DBConfig::Language::GetString(skill->Des));
    }
}

void PartnerFightResultWindow::ShowStatistics()
{
    const Ref<BattleScene> scene = BattleScene::TryGet();
    // Without a battle scene there are no figures to read, and the texts stay unchanged.
    if (!scene) {
        return;
    }
    m_gameScore->SetText(std::to_string(scene->gameScore()));
    // The last two parts of the split time fill the minutes and seconds, each padded to two
    // digits: 3 and 7 become 03 and 07.
    const Vector4Int parts = GameTime::SplitTime(scene->gameTime());
    m_gameTime->SetText(DBConfig::Language::GetStringFormat(
        UITexts::kMinutesSeconds, StringUtils::Format("{0:D2}", parts.z), StringUtils::Format("{0:D2}", parts.w)));
    m_killCount->SetText(std::to_string(scene->monsterKilledCount()));
}

} // namespace TansyGame

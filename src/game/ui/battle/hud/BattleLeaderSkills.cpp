/*
 * Shows a button for each active skill of the battle's leader and runs the cool-down over it.
 * ShowMasterSkills gathers the skill ids, and the list hands each one to a button's SetData, which
 * takes the skill itself from the hero. A tap runs Use, which starts the cool-down; CoolDown then
 * refreshes the label by a timer until ShowCdTime finds no time left. Until then m_isCoolDown
 * turns further taps away.
 */
#include "game/ui/battle/hud/BattleLeaderSkills.h"

#include "game/battle/session/BattleScene.h"
#include "game/features/growth/MasterData.h"
#include "game/features/growth/NetRole.h"
#include "game/tables/combat/Skill.h"
#include "game/ui/UI.h"
#include "game/ui/battle/BattleCells.h"
#include "game/units/PlayerUnit.h"
#include "game/units/skills/SkillAdapter.h"
#include "kit/core/services/Timer.h"

namespace TansyGame {

using namespace BattleCells;

ENGINE_REGISTER(BattleMasterSkillComponent)
{
    ENGINE_FIELDS(m_cdNode, m_cdTxt, m_icon, m_btn);
}

void BattleMasterSkillComponent::SetData(int32_t skillId)
{
    m_skillId = skillId;
    if (const Row<DBConfig::Skill> row = DBConfig::Skill::Get(skillId)) {
        SetConfigSprite(m_icon, row->Icon);
    }
    // Hidden ahead of the early returns, so that a button filled again without a battle shows no
    // old cool-down.
    m_cdNode->SetActive(false);
    const Ref<BattleScene> scene = BattleScene::TryGet();
    if (!scene || !scene->player()) {
        return;
    }
    m_skill = scene->player()->GetOrAddSkillWithNoTick(skillId);
    if (!m_skill) {
        // The hero gave no skill for this id, so the whole button goes instead of standing there
        // dead.
        sceneObject()->SetActive(false);
        return;
    }
    UIExtension::OnClickSet(m_btn, {this, &BattleMasterSkillComponent::Use});
}

void BattleMasterSkillComponent::Use()
{
    if (m_isCoolDown || !m_skill) {
        return;
    }
    m_isCoolDown = true;
    m_skill->Use(m_skillId);
    // Has to come before CoolDown, which reads the remaining time at once and would free the
    // button if it found none.
    m_skill->StartCoolDown();
    CoolDown();
}

void BattleMasterSkillComponent::CoolDown()
{
    // At most one timer runs for a button.
    CancelTimer();
    // A skill without a cool-down frees the button here, and no timer is started.
    if (!ShowCdTime()) {
        m_isCoolDown = false;
        return;
    }
    // The label and the button change at a tick, so the button may come free slightly after the
    // cool-down's real end.
    m_TimerRef = OrvenKit::Timer::Register(1,
                                           {this,
                                            [this](OrvenKit::Timer&) {
                                                if (!ShowCdTime()) {
                                                    CancelTimer();
                                                }
                                            }},
                                           {}, true, true, this);
}

bool BattleMasterSkillComponent::ShowCdTime()
{
    // A missing skill counts as cooled. This is also where the button is freed as the time runs
    // out.
    if (!m_skill || m_skill->coolTime() <= 0) {
        m_isCoolDown = false;
        m_cdNode->SetActive(false);
        return false;
    }
    if (!m_cdNode->activeSelf()) {
        m_cdNode->SetActive(true);
    }
    // Whole seconds with the fraction dropped: 3.8 shows "3", and the last part of a second shows
    // "0".
    m_cdTxt->SetText(std::to_string(static_cast<int32_t>(m_skill->coolTime())));
    return true;
}

void BattleMasterSkillComponent::CancelTimer()
{
    if (m_TimerRef) {
        OrvenKit::Timer::Cancel(m_TimerRef);
        // The handle is emptied, so that cancelling again does nothing.
        m_TimerRef = {};
    }
}

void BattleMasterSkillComponent::OnTeardown()
{
    m_isCoolDown = false;
    // The timer's callback uses this widget, so it is stopped before the base class tears down.
    CancelTimer();
    Widget::OnTeardown();
}

ENGINE_REGISTER(BattleLeaderSkills)
{
    ENGINE_FIELDS(m_master_skill_list);
}

void BattleLeaderSkills::ShowMasterSkills()
{
    // Emptied first: without a battle, its arguments or the role data, the list below is set to no
    // buttons.
    m_masterSkills.Clear();
    const Ref<BattleScene> scene = BattleScene::TryGet();
    if (scene && scene->battleArgs() && NetRole::valid()) {
        const int32_t leaderId = scene->battleArgs()->leaderId;
        Shared<MasterData> leader = NetRole::sharedInstance().GetMaster(leaderId);
        if (!leader) {
            // A leader that the player's roles do not hold still needs its skills read, so its
            // data is created for that.
            leader = NetRole::CreateMaster(leaderId, false);
        }
        if (leader) {
            m_masterSkills = leader->GetActiveSkills();
        }
    }
    // Set even when empty, to clear earlier buttons. The callback reads the ids from the member,
    // which outlives this call.
    m_master_skill_list->SetListData<BattleMasterSkillComponent>(
        m_masterSkills.Count(),
        [this](int32_t i, BattleMasterSkillComponent& button) { button.SetData(m_masterSkills[i]); });
}

} // namespace TansyGame

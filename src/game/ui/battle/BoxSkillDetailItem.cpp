/*
 * Shows one skill group as a picture with its name, description and background, where SetData
 * takes the level from the hero and Show is given it, and both end in ShowTexts.
 */
#include "game/ui/battle/BoxSkillDetailItem.h"

#include "game/tables/combat/Skill.h"
#include "game/tables/combat/SkillPassive.h"
#include "game/ui/UI.h"
#include "game/ui/battle/BattleCells.h"
#include "game/ui/battle/BattlePauseWindow.h"
#include "game/units/skills/SkillHelper.h"

namespace TansyGame {

using namespace BattleCells;
using DBConfig::Skill;
using DBConfig::SkillPassive;

namespace {

constexpr std::string_view kBgActive = "battle_40";
constexpr std::string_view kBgPassive = "battle_73";

} // namespace

ENGINE_REGISTER(BoxSkillDetailItem)
{
    ENGINE_FIELDS(m_skillInfo, m_txtSkillName, m_txtSkillDesc, m_SkillBg);
}

Ref<Transform> BoxSkillDetailItem::effectAnchor() const
{
    return m_skillInfo ? m_skillInfo->transform() : transform();
}

void BoxSkillDetailItem::KeepPictures(Ref<Engine::Object> owner)
{
    KeepBattleSprites(owner, {kBgActive, kBgPassive});
}

// A skill that the hero holds is shown at its present level, any other at level 1, and the texts
// use the same level as the picture.
void BoxSkillDetailItem::SetData(int32_t skillGroup)
{
    int32_t lv = 1;
    if (const Shared<ISkill> owned = SkillHelper::sharedInstance().GetOwnerSkilEntityByGroup(skillGroup)) {
        m_skillInfo->SetSkillData(owned.get());
        lv = owned->level();
    } else {
        m_skillInfo->SetSkillData(skillGroup, 1);
    }
    ShowTexts(skillGroup, lv);
}

void BoxSkillDetailItem::Show(int32_t skillGroup, int32_t level)
{
    m_skillInfo->SetSkillData(skillGroup, level);
    ShowTexts(skillGroup, level);
}

void BoxSkillDetailItem::ShowTexts(int32_t skillGroup, int32_t level)
{
    if (const Row<Skill> row = Skill::GetSkillByGroupAndLevel(skillGroup, level)) {
        m_txtSkillName->SetTextById(row->Name);
        m_txtSkillDesc->SetTextById(row->Des);
        SetBattleSprite(m_SkillBg, kBgActive);
    } else if (const Row<SkillPassive> passive = SkillPassive::GetSkillByGroupAndLevel(skillGroup, level)) {
        m_txtSkillName->SetTextById(passive->Name);
        m_txtSkillDesc->SetTextById(passive->Des);
        SetBattleSprite(m_SkillBg, kBgPassive);
    }
}

} // namespace TansyGame

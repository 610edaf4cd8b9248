/*
 * Fills a picture, a name and two skill boxes from the first three entries of the stage row's
 * NewShow: role, skill group, super group. The closing action is stored before the row is checked,
 * so OnBeforeClose has it even when the window gives up at once.
 */
#include "game/ui/battle/BattleSkillDetailWindow.h"

#include "game/tables/MainMaps.h"
#include "game/tables/Role.h"
#include "game/tables/combat/Skill.h"
#include "game/ui/UI.h"
#include "game/ui/battle/BattleCells.h"
#include "game/ui/battle/BoxSkillDetailItem.h"

namespace TansyGame {

using namespace BattleCells;

ENGINE_REGISTER(BattleSkillDetailWindow)
{
    ENGINE_FIELDS(m_SkillRole, m_SkillName, m_Skill1, m_SkillSuper);
}

void BattleSkillDetailWindow::OnBeforeOpen()
{
    m_closeAction = GetArg<Delegate<>>(1);
    const auto stage = GetArg<Row<DBConfig::MainMaps>>(0);
    // Index 2 is read below, so two entries are not enough.
    if (!stage || stage->NewShow.Length() <= 2) {
        Close();
        return;
    }
    const int32_t role = stage->NewShow[0];
    const int32_t group = stage->NewShow[1];
    const int32_t super = stage->NewShow[2];
    if (const Row<DBConfig::Role> row = DBConfig::Role::Get(role)) {
        SetConfigSprite(m_SkillRole, row->RoleTexture);
    }
    if (const Row<DBConfig::Skill> skill = DBConfig::Skill::GetSkillByGroupAndLevel(group, 1)) {
        m_SkillName->SetTextById(skill->Name);
    }
    m_Skill1->SetData(group);
    m_SkillSuper->SetData(super);
}

void BattleSkillDetailWindow::OnBeforeClose()
{
    // Emptied before the call, so closing again, even from within the action, cannot run it twice.
    if (const Delegate<> action = std::exchange(m_closeAction, {})) {
        action();
    }
}

} // namespace TansyGame

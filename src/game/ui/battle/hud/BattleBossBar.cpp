/*
 * Drives an image whose fill is the boss's health, and a second image under it that holds the
 * following colour. The colour index is their shared state: Reset sets it to 1, and TakeNextColour
 * moves it on and changes both sprites together.
 */
#include "game/ui/battle/hud/BattleBossBar.h"

#include "game/ui/UI.h"
#include "game/ui/battle/BattleCells.h"

namespace TansyGame {

using namespace BattleCells;

ENGINE_REGISTER(BattleBossBar)
{
    ENGINE_FIELDS(m_bossHpBack, m_bossHpValue);
    // A layout may leave these out.
    ENGINE_OPTIONAL_FIELDS(m_bossNode, m_bossHp);
}

std::string BattleBossBar::BossBar(int32_t index)
{
    return "battle_boss_" + std::to_string(index);
}

int32_t BattleBossBar::NextColour(int32_t index)
{
    return index >= kColours ? 1 : index + 1;
}

void BattleBossBar::Reset()
{
    m_bossHpValue->sceneObject()->SetActive(false);
    SetShown(false);
    m_bossHpBgIndex = 1;
    m_bossHpBack->sceneObject()->SetActive(false);
    SetBattleSprite(m_bossHp, BossBar(m_bossHpBgIndex));
}

void BattleBossBar::SetShown(bool shown)
{
    if (m_bossNode) {
        m_bossNode->SetActive(shown);
    }
}

bool BattleBossBar::isShown() const
{
    return m_bossNode && m_bossNode->activeSelf();
}

void BattleBossBar::ShowBack()
{
    m_bossHpBack->sceneObject()->SetActive(true);
}

void BattleBossBar::TakeNextColour()
{
    // The index moves first, as both sprites derive from it: from 4, the bar takes colour 5 and
    // the back wraps to 1.
    m_bossHpBgIndex = NextColour(m_bossHpBgIndex);
    SetBattleSprite(m_bossHp, BossBar(m_bossHpBgIndex));
    SetBattleSprite(m_bossHpBack, BossBar(NextColour(m_bossHpBgIndex)));
}

void BattleBossBar::UpdateBossHp(float hp, float maxHp)
{
    if (m_bossHp) {
        // A maximum of zero empties the bar instead of dividing by it.
        m_bossHp->SetFillAmount(maxHp != 0 ? hp / maxHp : 0);
    }
}

} // namespace TansyGame

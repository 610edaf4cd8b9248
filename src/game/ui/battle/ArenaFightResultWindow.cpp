/*
 * Turns two opening arguments, whether the rank changed and the outcome number, into the win or
 * lose view, the rank display, a sound and a reward list. The buttons are wired once on waking,
 * while everything that depends on the fight is set on each opening.
 */
#include "game/ui/battle/ArenaFightResultWindow.h"

#include "game/features/social/NetArena.h"
#include "game/messages/StageMessages.h"
#include "game/tools/SFX.h"
#include "game/ui/UI.h"
#include "game/ui/battle/FightResultWayOut.h"
#include "game/ui/widgets/UILists.h"

namespace TansyGame {

ENGINE_REGISTER(ArenaFightResultWindow)
{
    ENGINE_FIELDS(m_close_btn, m_comfirm_btn, m_rank_btn, m_winNode, m_loseNode, m_not_rank, m_rank_node, m_rank_num,
                  m_itemList);
}

void ArenaFightResultWindow::OnAwake()
{
    FightResultWayOut::Wire(*this, m_close_btn, m_comfirm_btn, m_rank_btn);
}

void ArenaFightResultWindow::OnBeforeOpen()
{
    FightResultWayOut::MakeWay(*this);
    const bool rankChanged = GetArg<bool>(0);
    // An outcome other than Win is shown as a loss.
    const bool won = static_cast<Msg::BattleOutcome>(GetArg<int32_t>(1)) == Msg::BattleOutcome::Win;
    m_winNode->SetActive(won);
    m_loseNode->SetActive(!won);
    // A rank changed by a lost fight still shows m_not_rank; the number needs both a win and a
    // change.
    const bool showRank = won && rankChanged;
    m_not_rank->SetActive(!showRank);
    m_rank_node->SetActive(showRank);
    if (showRank) {
        m_rank_num->SetText(StringUtils::Format("{0}", NetArena::sharedInstance().ownTop()));
    }
    SFX::PostUI(won ? "battle_win" : "battle_lose");

    // Held in a member, so the pairs outlast this call.
    m_list = NetArena::sharedInstance().SeasonRewards(won);
    UILists::ShowItems(m_itemList, m_list);
}

} // namespace TansyGame

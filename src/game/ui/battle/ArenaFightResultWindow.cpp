#include "game/ui/battle/ArenaFightResultWindow.h"

#include "game/features/social/NetArena.h"
#include "game/messages/StageMessages.h"
#include "game/tables/Arena.h"
#include "game/tools/SFX.h"
#include "game/ui/UI.h"
#include "game/ui/battle/FightResultWayOut.h"
#include "game/ui/widgets/EquipItem.h"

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
    const bool won = static_cast<Msg::BattleOutcome>(GetArg<int32_t>(1)) == Msg::BattleOutcome::Win;
    m_winNode->SetActive(won);
    m_loseNode->SetActive(!won);
    const bool showRank = won && rankChanged;
    m_not_rank->SetActive(!showRank);
    m_rank_node->SetActive(showRank);
    if (showRank) {
        m_rank_num->SetText(StringUtils::Format("{0}", NetArena::sharedInstance().ownTop()));
    }
    SFX::PostUI(won ? "battle_win" : "battle_lose");

    m_list.clear();
    if (const Row<DBConfig::Arena> season = DBConfig::Arena::Get(NetArena::sharedInstance().currentSeason())) {
        const std::pair<int32_t, int32_t> pairs[] = {
            won ? std::pair{season->WinItem1, season->WinItem1Num} : std::pair{season->LoseItem1, season->LoseItem1Num},
            won ? std::pair{season->WinItem2, season->WinItem2Num} : std::pair{season->LoseItem2, season->LoseItem2Num},
            won ? std::pair{season->WinItem3, season->WinItem3Num} : std::pair{season->LoseItem3, season->LoseItem3Num},
        };
        for (const auto& [id, num] : pairs) {
            if (id >= 1 && num >= 1) {
                m_list.emplace_back(id, num);
            }
        }
    }
    const std::vector<std::pair<int32_t, int32_t>> items = m_list;
    m_itemList->SetListData<EquipItem>(static_cast<int32_t>(items.size()), [items](int32_t i, EquipItem& cell) {
        cell.SetData(items[i].first, items[i].second, true);
    });
}

} // namespace TansyGame

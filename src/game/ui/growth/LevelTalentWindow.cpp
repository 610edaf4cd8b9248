/*
 * Turns the talent table into a ladder of rungs and shows it in a recycled list, the highest rung
 * in the first cell. The rungs are built once on awake; each opening and each talent refresh then
 * finds where the player's current left and right talents stand, because the cells are filled with
 * those two indexes. Rungs are counted from the lowest and cells from the highest, so the two
 * counts run in opposite directions. Requests to close the talent card or to scroll come and go
 * through the role talent signals.
 */
#include "game/ui/growth/LevelTalentWindow.h"

#include "engine/ui/scrolling/RecyclingScrollView.h"
#include "game/features/growth/NetTalent.h"
#include "game/features/player/NetPlayer.h"
#include "game/signals/PlayerSignals.h"
#include "game/signals/RoleTalentSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/growth/RoleTalent.h"
#include "game/ui/UI.h"
#include "game/ui/lobby/TopResWindow.h"
#include "game/ui/widgets/LoopList.h"
#include "game/ui/widgets/UILists.h"

#include <algorithm>
#include <array>
#include <map>

namespace TansyGame {

namespace {

constexpr int32_t kPropertyLine = 1;
constexpr int32_t kSkillLine = 2;
constexpr std::array<int32_t, 3> kLevelTalentTopRes{200002, 202, 201};
constexpr float kScrollSpeed = 2000;
constexpr int32_t kRungsAhead = 2;

} // namespace

ENGINE_REGISTER(LevelTalentWindow)
{
    ENGINE_FIELDS(m_LoopList, m_BtnClose, m_BtnCloseTips);
}

std::vector<LevelTalentData> LevelTalentWindow::BuildRungs()
{
    // Holds the first skill row of each level in key order: try_emplace leaves the entry alone
    // when a later row has the same UnlockLv.
    std::map<int32_t, Row<DBConfig::RoleTalent>> high;
    for (const int32_t key : DBConfig::RoleTalent::GetKeys()) {
        const Row<DBConfig::RoleTalent> row = DBConfig::RoleTalent::Get(key);
        if (row && row->Group == kSkillLine) {
            high.try_emplace(row->UnlockLv, row);
        }
    }
    std::vector<LevelTalentData> rungs;
    // A skill goes only to a rung whose level is above all levels before it. With property rows at
    // levels 1, 1 and 2 and skills at 1 and 2, the first and third rungs get a skill and the
    // second gets none.
    int32_t highestSeen = -1;
    for (const int32_t key : DBConfig::RoleTalent::GetKeys()) {
        const Row<DBConfig::RoleTalent> row = DBConfig::RoleTalent::Get(key);
        if (!row || row->Group == kSkillLine) {
            continue;
        }
        LevelTalentData rung;
        if (row->Group == kPropertyLine) {
            rung.Skill1 = row;
            rung.Level = row->UnlockLv;
        }
        if (row->UnlockLv > highestSeen) {
            highestSeen = row->UnlockLv;
            if (const auto found = high.find(row->UnlockLv); found != high.end()) {
                rung.Skill2 = found->second;
            }
        }
        rungs.push_back(rung);
    }
    return rungs;
}

void LevelTalentWindow::OnAwake()
{
    m_LevelTalentDatas = BuildRungs();
    const auto closeTips = [] { Sig().RoleTalent.TalentTipsClose.Raise(); };
    m_LoopList->view()->onBeginDrag.Add(this, closeTips);
    UIExtension::OnClickSet(m_BtnCloseTips, closeTips);
    // The campaign's page takes this page's place in the bottom layer.
    UIExtension::OnClickSet(m_BtnClose,
                            [] { CommonUtils::GetWindowManager()->Open(WindowIDsStatic::StageSelectWindow()); });
}

void LevelTalentWindow::OnBeforeOpen()
{
    WhileOpen(Sig().RoleTalent.TalentRefresh.Subscribe(this, &LevelTalentWindow::Refresh));
    WhileOpen(Sig().RoleTalent.TalentTipsOutOfBounds.Subscribe(this, &LevelTalentWindow::ScrollToRung));
    // Has to run before the list is filled, since FillCell hands both indexes to the cells.
    FindUnlocked();
    const int32_t count = static_cast<int32_t>(m_LevelTalentDatas.size());
    m_LoopList->SetListData(count, [this](int32_t i, Ref<Transform> cell) { FillCell(i, cell); }, 0);
    Sig().RoleTalent.TalentTipsClose.Raise();
}

void LevelTalentWindow::OnEnabled()
{
    Sig().Player.SetTopRes.Raise(TArrayView<int32_t>(kLevelTalentTopRes));
}

void LevelTalentWindow::OnDisabled()
{
    // The top bar is gone with the player's record when the game ends.
    if (NetPlayer::valid()) {
        Sig().Player.SetTopRes.Raise(TArrayView<int32_t>(ResCoin::kLobbyCoins));
        Sig().RoleTalent.TalentTipsClose.Raise();
    }
}

void LevelTalentWindow::FindUnlocked()
{
    const NetTalent& talents = NetTalent::sharedInstance();
    // An index stays -1 when no rung holds the current talent; the tests below zero keep the first
    // match.
    m_leftUnlockIndex = -1;
    m_rightUnlockIndex = -1;
    for (int32_t i = 0; i < static_cast<int32_t>(m_LevelTalentDatas.size()); ++i) {
        const LevelTalentData& rung = m_LevelTalentDatas[i];
        if (m_rightUnlockIndex < 0 && rung.Skill2 && rung.Skill2->id == talents.CurRighTalentId()) {
            m_rightUnlockIndex = i;
        }
        if (m_leftUnlockIndex < 0 && rung.Skill1 && rung.Skill1->id == talents.CurLeftTalentId()) {
            m_leftUnlockIndex = i;
        }
    }
}

void LevelTalentWindow::FillCell(int32_t index, Ref<Transform> cell)
{
    // The highest rung comes first.
    const int32_t rung = static_cast<int32_t>(m_LevelTalentDatas.size()) - 1 - index;
    // Of ten rungs, cell 0 shows rung 9 and cell 9 shows rung 0. A cell index past the end gives a
    // negative rung, and the cell is left as it is.
    if (rung < 0) {
        return;
    }
    cell->GetComponent<TalentItem>()->SetItemData(m_LevelTalentDatas, rung, m_leftUnlockIndex, m_rightUnlockIndex);
}

void LevelTalentWindow::Refresh()
{
    FindUnlocked();
    // Starts from the cell that ScrollToCell last worked out, which is 0 until then.
    m_LoopList->view()->Refill(listToIndex);
    Sig().RoleTalent.TalentTipsClose.Raise();
}

void LevelTalentWindow::ScrollToRung(int32_t index)
{
    const int32_t count = static_cast<int32_t>(m_LevelTalentDatas.size());
    // The upper bound is held at 0 for an empty ladder, because std::clamp needs its low bound to
    // be no greater than its high one.
    m_LoopList->view()->ScrollToCell(std::clamp(count - index, 0, std::max(count - 1, 0)), kScrollSpeed);
}

void LevelTalentWindow::ScrollToCell()
{
    FindUnlocked();
    const int32_t count = static_cast<int32_t>(m_LevelTalentDatas.size());
    if (count == 0) {
        return;
    }
    const NetTalent& talents = NetTalent::sharedInstance();
    int32_t next = 0;
    if (talents.CurLeftTalentId() != 0) {
        for (int32_t i = 0; i < count; ++i) {
            const LevelTalentData& rung = m_LevelTalentDatas[i];
            // Relies on ids that rise along each line: the first rung with an id above the
            // player's current one, on either side, is the next.
            if ((rung.Skill1 && rung.Skill1->id > talents.CurLeftTalentId()) ||
                (rung.Skill2 && rung.Skill2->id > talents.CurRighTalentId())) {
                next = i;
                break;
            }
        }
    }
    // With ten rungs and next at 6 this gives cell 6, while rung 6 itself sits in cell 3. With
    // next at 0 it gives 12, held at 9, the last cell.
    listToIndex = std::clamp(count + kRungsAhead - next, 0, count - 1);
    m_LoopList->view()->ScrollToCellWithinTime(listToIndex, UILists::kScrollToCellSeconds);
}

} // namespace TansyGame

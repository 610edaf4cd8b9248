/*
 * Drives the tower: the floor to climb next, sweeps of the floor already cleared, and the ranking.
 * The windows take their figures from the NetTower singleton and redraw when its signals come. A
 * SweepResult refreshes the tower window, and makes the sweep window refresh or close once the
 * sweeps are used up. A TowerStageRank refills the ranking, whose rows near the end ask for the
 * next page as they are filled, so the list grows while the player scrolls.
 */
#include "game/ui/modes/TowerWindows.h"

#include "game/features/player/CommonUtilsItems.h"
#include "game/features/stages/BattleArgs.h"
#include "game/features/stages/CommonUtilsBattle.h"
#include "game/features/stages/NetTower.h"
#include "game/guides/CondType.h"
#include "game/guides/RedPointSystem.h"
#include "game/messages/ItemMessages.h"
#include "game/messages/TowerMessages.h"
#include "game/signals/Sig.h"
#include "game/signals/TowerSignals.h"
#include "game/tables/TowerMaps.h"
#include "game/tables/economy/Drop.h"
#include "game/tables/system/Global.h"
#include "game/tools/UITexts.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/BtnCost.h"
#include "game/ui/widgets/ItemRows.h"
#include "game/ui/widgets/LoopList.h"
#include "game/ui/widgets/modes/RankItems.h"
#include "kit/base/logging/LogFile.h"

namespace TansyGame {

namespace {

// Ids of language texts. Those named kText label the windows, and those named kTip tell why a
// press was refused.
constexpr int32_t kTextFloor = 1000560;
constexpr int32_t kTextSweepFloor = 1000548;
// Takes two numbers, those left and those in all, as does the text for climbs below.
constexpr int32_t kTextTowerSweeps = 1000549;
constexpr int32_t kTextClimbs = 1000550;
constexpr int32_t kTipNothingCleared = 1010226;
constexpr int32_t kTipNoClimbsLeft = 1010225;
constexpr int32_t kTipNoSweepsLeft = 3951016;
constexpr int32_t kTextClimb = 3951002;
constexpr int32_t kTextAllCleared = 3951012;
constexpr int32_t kTipAllCleared = 3951013;
/// The rows before the end of those held that ask for the next page when they come into view.
constexpr int32_t kRowsBeforeEnd = 5;

NetTower& Tower()
{
    return NetTower::sharedInstance();
}

/// The price of the next bought sweep.
int32_t SweepPrice(int32_t swept)
{
    // Passes how many sweeps have been bought so far: with 2 free and 3 done, 1. Callers ask only
    // once the free ones are used up, or the number would be negative.
    return DBConfig::Global::GetTowerQucikCost(swept - DBConfig::Global::GetTowerQuickFreeNum());
}

} // namespace

// -- The tower -------------------------------------------------------------------------------------------------------

ENGINE_REGISTER(TowerWindow)
{
    ENGINE_FIELDS(m_TxtLayer, m_TowerIcon, m_ChallengeAwards, m_SweepAwards, m_ChallengeCount, m_SweepCount,
                  m_BtnChallenge, m_BtnSweep, m_BtnRank, m_BtnCost);
}

void TowerWindow::OnBeforeOpen()
{
    RefreshTower();
    WhileOpen(Sig().Tower.SweepResult.Subscribe(this, &TowerWindow::RefreshTower));
}

void TowerWindow::RefreshTower()
{
    NetTower& tower = Tower();
    const int32_t floor = tower.GetTowerChallengeId();
    const Row<DBConfig::TowerMaps> row = DBConfig::TowerMaps::Get(floor);
    // A floor the table lacks leaves nothing to show, so the window closes itself.
    if (!row) {
        Close();
        return;
    }
    CommonUtils::SetSpriteByConfigPath(m_TowerIcon, row->Icon);
    m_TxtLayer->SetText(DBConfig::Language::GetStringFormat(kTextFloor, row->id));
    // Once the last floor is cleared, none is left to climb, nor a first clear to pay.
    const bool allCleared = tower.IsEveryFloorCleared();
    // The list's parent is hidden, so whatever else the layout groups with the rewards goes too.
    m_ChallengeAwards->transform()->parent()->sceneObject()->SetActive(!allCleared);
    m_ChallengeAwards->SetItemListData(allCleared ? List<Shared<Msg::Item>>{} : NetTower::GetTowerReward(floor));
    m_BtnChallenge->GetComponentInChildren<UIText>()->SetTextById(allCleared ? kTextAllCleared : kTextClimb);
    // What sweeping the floor on offer will pay once it is cleared; the sweep window shows what a sweep pays now.
    m_SweepAwards->SetItemListData(DBConfig::Drop::GetDropItems(row->QuickDrop));
    UIExtension::OnClickSet(m_BtnSweep, [this] {
        // An id of 0 means that no floor is cleared yet. It is read at the press, and the refusal
        // here spares opening a sweep window that would close itself at once.
        if (Tower().GetTowerInfo().m_id == 0) {
            CommonUtils::ShowTips(kTipNothingCleared);
            return;
        }
        windowsManager()->Open(WindowIDsStatic::TowerSweepRewardWindow());
    });
    UIExtension::OnClickSet(m_BtnRank, [this] {
        windowsManager()->Open(WindowIDsStatic::TowerRankWindow());
        // The ranking window asks only for later pages, so whoever opens it must ask for the first
        // one.
        Tower().RequestTowerStageRank(1);
    });

    const int32_t sweeps = NetTower::GetTowerSweepCount();
    const int32_t swept = tower.GetTowerInfo().m_sweepCount;
    m_SweepCount->SetText(DBConfig::Language::GetStringFormat(kTextTowerSweeps, sweeps - swept, sweeps));
    // With 2 free sweeps of 5 in all, a price shows after 2, 3 or 4 are done. Before that the next
    // one is free, and after 5 none is left.
    const bool priced = swept >= DBConfig::Global::GetTowerQuickFreeNum() && swept < sweeps;
    m_BtnCost->sceneObject()->SetActive(priced);
    if (priced) {
        m_BtnCost->SetCostInfo(CommonUtils::kItemDiamonds, SweepPrice(swept), 0);
    }
    const int32_t climbs = NetTower::GetTowerChallengeCount();
    const int32_t climbed = tower.GetTowerInfo().m_challengeCount;
    m_ChallengeCount->SetText(DBConfig::Language::GetStringFormat(kTextClimbs, climbs - climbed, climbs));

    RedPointSystem& dots = RedPointSystem::sharedInstance();
    dots.BindRedPointPara(m_BtnChallenge->transform(), CondType::TowerChallenge, SValue::Ctor(0));
    dots.BindRedPointPara(m_BtnSweep->transform(), CondType::TowerSweep, SValue::Ctor(0));
    // The handler keeps the figures of this refresh, so the floor that is climbed is the one on
    // show, and each refresh has to set it again.
    UIExtension::OnClickSet(m_BtnChallenge, [floor, climbed, climbs, allCleared] {
        // Comes before the count, so a player who has cleared everything is told so even with no
        // climbs left.
        if (allCleared) {
            CommonUtils::ShowTips(kTipAllCleared);
            return;
        }
        if (climbed >= climbs) {
            CommonUtils::ShowTips(kTipNoClimbsLeft);
            return;
        }
        CommonUtils::StartBattle(BattleArgs::Type::Tower,
                                 Delegate<>([floor] { NetTower::sharedInstance().RequestTowerStageBegin(floor); }));
    });
}

// -- A sweep ---------------------------------------------------------------------------------------------------------

ENGINE_REGISTER(TowerSweepRewardWindow)
{
    ENGINE_FIELDS(m_TxtLayer, m_TxtSweepCount, m_Rewards, m_BtnSweep, m_BtnBack, m_BtnCost, m_TxtGetObj);
}

void TowerSweepRewardWindow::OnBeforeOpen()
{
    RefreshUI();
    WhileOpen(Sig().Tower.SweepResult.Subscribe(this, &TowerSweepRewardWindow::OnSweepResult));
}

void TowerSweepRewardWindow::RefreshUI()
{
    const Msg::G2U_TowerInfo& info = Tower().GetTowerInfo();
    const Row<DBConfig::TowerMaps> cleared = DBConfig::TowerMaps::Get(info.m_id);
    // A floor cleared that the tables do not have is as good as none.
    if (info.m_id == 0 || !cleared) {
        Close();
        return;
    }
    // These are the drops of the floor already cleared, while the tower window lists those of the
    // floor on offer.
    m_Rewards->SetItemListData(DBConfig::Drop::GetDropItems(cleared->QuickDrop));
    const int32_t sweeps = NetTower::GetTowerSweepCount();
    const int32_t swept = info.m_sweepCount;
    // With 5 sweeps in all and 2 done, the text gets 3 and 5.
    m_TxtSweepCount->SetText(DBConfig::Language::GetStringFormat(kTextTowerSweeps, sweeps - swept, sweeps));
    m_TxtLayer->SetText(DBConfig::Language::GetStringFormat(kTextSweepFloor, info.m_id));
    RedPointSystem::sharedInstance().BindRedPointPara(m_BtnSweep->transform(), CondType::TowerSweep, SValue::Ctor(0));
    const bool free = swept < DBConfig::Global::GetTowerQuickFreeNum();
    // With no sweep left today there is no price to show, and the sweep is refused before it is asked for.
    const bool priced = !free && swept < sweeps;
    // A price of 0 stands for a free sweep as well as for none left; the handler below tells them
    // apart by the number left.
    const int32_t price = priced ? SweepPrice(swept) : 0;
    m_TxtGetObj->SetActive(free);
    m_BtnCost->sceneObject()->SetActive(priced);
    if (priced) {
        m_BtnCost->SetCostInfo(CommonUtils::kItemDiamonds, price, 0);
    }
    // Both numbers are fixed at this refresh. The next SweepResult leads back here, so the handler
    // then gets the new count and price.
    UIExtension::OnClickSet(m_BtnSweep, [left = sweeps - swept, price] {
        if (left <= 0) {
            CommonUtils::ShowTips(kTipNoSweepsLeft);
            return;
        }
        // A free sweep skips the check of the diamonds. When they fall short, no sweep is asked
        // for and the window stays open.
        if (price > 0 && !CommonUtils::CheckResEnough(CommonUtils::kItemDiamonds, price, true)) {
            return;
        }
        NetTower::sharedInstance().RequestTowerSweep();
    });
}

void TowerSweepRewardWindow::OnSweepResult()
{
    // The manager has counted the sweep already.
    if (Tower().GetTowerInfo().m_sweepCount < NetTower::GetTowerSweepCount()) {
        RefreshUI();
    } else {
        Close();
    }
}

// -- The ranking -----------------------------------------------------------------------------------------------------

ENGINE_REGISTER(TowerRankWindow)
{
    ENGINE_FIELDS(m_RankList, m_BtnClose, m_TxtMyRank, m_NullRank, m_waiting);
}

void TowerRankWindow::OnBeforeOpen()
{
    // No row shows until the first page comes; the opener has asked for it. Until then the list says it is coming.
    m_RankList->SetListData(0, LoopList::Fill{});
    // An empty ranking is not known until a page has come, so the sign for it stays hidden while
    // the list waits.
    m_NullRank->SetActive(false);
    if (m_waiting) {
        m_waiting->SetActive(true);
    }
    WhileOpen(Sig().Tower.TowerStageRank.Subscribe(this, &TowerRankWindow::OnRefresRankData));
}

void TowerRankWindow::OnBeforeClose()
{
    // Each opening starts again from the first page.
    Tower().ClearRank();
}

// Runs for each page that arrives and sets the whole list again with all the rows held so far, not
// just the new ones.
void TowerRankWindow::OnRefresRankData()
{
    const NetTower::Ranks ranks = Tower().GetTowerRank();
    // Taken once along with the ranks, so that the paging test in the callback uses the same count
    // the list was set with.
    const int32_t count = ranks.Count();
    if (m_waiting) {
        m_waiting->SetActive(false);
    }
    m_RankList->SetListData(count, [ranks, count](int32_t i, Ref<Transform> row) {
        if (const Ref<TowerRankItem> item = row->GetComponent<TowerRankItem>()) {
            // Ranks count from 1 and rows from 0, so row 0 is rank 1. ItemData below gets the rank
            // as well, not the row.
            item->SetRankData(*ranks[i], i + 1);
        }
        if (const Ref<ItemData> data = row->GetComponent<ItemData>()) {
            data->SetIndex(i + 1);
        }
        // With 40 rows held, filling ranks 35 to 40 asks for more. With six or fewer held, any row
        // does.
        if (i + 1 >= count - kRowsBeforeEnd) {
            // Whole division gives the full pages held: at 20 a page, 40 rows are 2 pages, so page
            // 3 is asked for.
            const int32_t page = count / DBConfig::Global::GetIntValue("TowerRankPageNum") + 1;
            ULogFile::sharedInstance().Log("滑动中请求排行数据：page = {0}", page);
            NetTower::sharedInstance().RequestTowerStageRank(page);
        }
    });
    // Only now can an empty list mean that nobody is ranked, since an answer has come.
    m_NullRank->SetActive(count < 1);
    // Renewed with each page, so the player's own place keeps up with the rows.
    SetSelfRank();
}

void TowerRankWindow::SetSelfRank()
{
    const int32_t own = Tower().GetOwnRank();
    // A rank below 1 means the player has no place yet, and a text stands in for the number.
    m_TxtMyRank->SetText(own < 1 ? DBConfig::Language::GetString(UITexts::kUnranked) : std::to_string(own));
}

} // namespace TansyGame

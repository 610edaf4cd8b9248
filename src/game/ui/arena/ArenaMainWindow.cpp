/*
 * Draws the arena hub from NetArena's data and the server clock. Show is the common redraw: it
 * runs on opening and again on the signals for the ranking, the base info and the next day, and it
 * chooses between the normal state and the settlement just after midnight. The ranking is loaded
 * page by page: drawing the last loaded row asks for the next page, and the ranking signal redraws
 * the list. During the settlement NetArena holds callbacks into this window for the count-down, so
 * Leave has to take them back.
 */
#include "game/ui/arena/ArenaMainWindow.h"
#include "game/tools/CommonUtils.h"

#include "engine/animation/Sequencer.h"
#include "game/features/social/NetArena.h"
#include "game/guides/CondType.h"
#include "game/guides/RedPointSystem.h"
#include "game/messages/ArenaMessages.h"
#include "game/net/GameTime.h"
#include "game/signals/ArenaSignals.h"
#include "game/signals/MainSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Arena.h"
#include "game/tables/ArenaGroup.h"
#include "game/tables/system/Global.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/LoopList.h"
#include "game/ui/widgets/arena/ArenaWidgets.h"

namespace TansyGame {

namespace {

constexpr int32_t kTextFight = 1000477;
constexpr int32_t kTextSettling = 1000847;
/// A redraw after a page has come scrolls to a few rows before it.
constexpr int32_t kRowsBeforeNewPage = 4;

} // namespace

ENGINE_REGISTER(ArenaMainWindow)
{
    ENGINE_FIELDS(m_fight_Btn, m_setting_Btn, m_reward_Btn, m_records_Btn, m_fund_Btn, m_rankList, m_rank1, m_rank2,
                  m_rank3, m_owne_rank_num, m_time, m_fight_btn_name, m_fight_effect, m_empty);
}

void ArenaMainWindow::OnAwake()
{
    UIExtension::OnClickSet(m_fight_Btn, [this] { windowsManager()->Open(WindowIDsStatic::ArenaFightWindow()); });
    UIExtension::OnClickSet(m_setting_Btn,
                            [this] { windowsManager()->Open(WindowIDsStatic::ArenaDefendSettingWindow()); });
    UIExtension::OnClickSet(m_reward_Btn,
                            [this] { windowsManager()->Open(WindowIDsStatic::ArenaSeasonRewardWindow()); });
    // This only asks for the history; its window is opened by the ArenaRecords subscription, which
    // lasts only while the hub is open.
    UIExtension::OnClickSet(m_records_Btn, [] { NetArena::sharedInstance().ReqArenaChallengeHistory(); });
    UIExtension::OnClickSet(m_fund_Btn, [this] { windowsManager()->Open(WindowIDsStatic::ArenaFundWindow()); });
}

void ArenaMainWindow::OnBeforeOpen()
{
    WhileOpen(Sig().Arena.ArenaRankInfo.Subscribe(this, &ArenaMainWindow::Show));
    WhileOpen(Sig().Arena.ArenaBaseInfo.Subscribe(this, &ArenaMainWindow::Show));
    WhileOpen(Sig().Arena.ArenaRecords.Subscribe(
        this, [this] { windowsManager()->Open(WindowIDsStatic::ArenaRecordsWindow()); }));
    // The settlement starts with the new day, so a hub left open over midnight has to be redrawn
    // then.
    WhileOpen(Sig().Main.TheNextDay.Subscribe(this, &ArenaMainWindow::Show));
    // The defence is asked for now, so that it is here when the player opens its window.
    NetArena::sharedInstance().ReqArenaDefendInfo();
    Show();
    RedPointSystem& dots = RedPointSystem::sharedInstance();
    dots.BindRedPointPara(m_fund_Btn->transform(), CondType::ArenaFund, SValue::Ctor(0));
    dots.BindRedPointPara(m_fight_Btn->transform(), CondType::ArenaChallenge, SValue::Ctor(0));
}

void ArenaMainWindow::OnAfterClose()
{
    Leave();
}

void ArenaMainWindow::OnDispose()
{
    Leave();
}

// Runs on closing and again on disposal, so both steps must bear repeating. The callbacks point
// into this window and must not outlast it in the manager; the check covers a manager that is
// already gone.
void ArenaMainWindow::Leave()
{
    if (NetArena::valid()) {
        NetArena::sharedInstance().SetTimeAction(nullptr, nullptr);
        // The next opening starts the ranking again from its first page.
        NetArena::sharedInstance().ClearRankList();
    }
}

void ArenaMainWindow::Show()
{
    NetArena& arena = NetArena::sharedInstance();
    const DateTime now = GameTime::GetServerDate();
    if (const Row<DBConfig::Arena> season = DBConfig::Arena::Get(arena.currentSeason())) {
        const DateTime first(now.year(), now.month(), 1);
        const DateTime last = GameTime::GetDateTimeMonthLastDay(now);
        m_time->SetText(StringUtils::Format("{0} {1} — {2} ", DBConfig::Language::GetString(season->Name),
                                            CommonUtils::GetDateText(first), CommonUtils::GetDateText(last)));
    }
    m_empty->SetActive(false);

    // Seconds since the server's midnight. With a protection of 5 minutes, 00:03:20 gives 200
    // against 300, so the count starts from 100; at exactly 300 the settlement still holds, with 0
    // left.
    const int32_t seconds =
        now.hour() * GameTime::HOUR_SECONDS + now.minute() * GameTime::MINUTE_SECONDS + now.second();
    const int32_t settlement = DBConfig::Global::ArenaEndProtection() * GameTime::MINUTE_SECONDS;
    if (seconds >= 0 && seconds <= settlement) {
        ShowSettling(settlement - seconds);
        StartSettlementCountDown();
        // A new season's first settlement has no ranking to show yet.
        if (now.day() == 1) {
            m_time->SetText("");
            m_empty->SetActive(true);
            m_rankList->SetListData(0, [](int32_t, Ref<Transform>) {});
            ClearPodium();
            ShowOwnRank();
            // Leaves before the ranking request below. On other days the settlement falls through,
            // so the list and the podium are still drawn while the fight button is locked.
            return;
        }
    } else {
        m_fight_btn_name->SetText(DBConfig::Language::GetString(kTextFight));
        m_fight_Btn->SetInteractable(true);
        m_fight_effect->SetEnabled(false);
    }

    // With nothing loaded the first page is asked for; the ranking signal then runs Show again to
    // fill the list.
    if (arena.rankList().Count() == 0) {
        arena.ReqArenaTopInfo(true);
    }
    const int32_t pageRows = DBConfig::Global::ArenaRankPushNum();
    // Keeps the reader's place when a page has come. With 20 rows a page and page 3 loaded, the
    // list starts at 20 * 2 - 4 = 36, just before the new rows; for page 0 or 1 the outer max
    // turns -4 into 0.
    const int32_t start = std::max(0, pageRows * std::max(0, arena.rankPage() - 1) - kRowsBeforeNewPage);
    m_rankList->SetListData(
        arena.rankList().Count(), [this](int32_t index, Ref<Transform> row) { ShowRankRow(index, row); }, start);

    const NetArena::Ranks& ranks = arena.rankList();
    // The podium is filled as a whole: with fewer than three entries every place on it is cleared.
    if (ranks.Count() >= 3) {
        m_rank1->ShowUI(*ranks[0], ARENA_RNAK_BG_1, true);
        m_rank2->ShowUI(*ranks[1], ARENA_RNAK_BG_1, true);
        m_rank3->ShowUI(*ranks[2], ARENA_RNAK_BG_1, true);
    } else {
        ClearPodium();
    }
    ShowOwnRank();
}

void ArenaMainWindow::ShowRankRow(int32_t index, Ref<Transform> row)
{
    NetArena& arena = NetArena::sharedInstance();
    const NetArena::Ranks& ranks = arena.rankList();
    if (index < 0 || index >= ranks.Count()) {
        return;
    }
    if (const Ref<ArenaRankComponent> place = row->GetComponent<ArenaRankComponent>()) {
        const Msg::ArenaTopInfo& entry = *ranks[index];
        place->ShowUI(entry, entry.m_top == arena.ownTop() ? ARENA_RNAK_BG_20 : ARENA_RNAK_BG_1, false);
    }
    // The last row of the pages loaded so far has come into view: the next page follows.
    if (index + 1 == arena.rankPage() * DBConfig::Global::ArenaRankPushNum()) {
        // With 20 rows a page and two pages loaded, index 39 leads here. A short last page ends
        // the loading: 50 entries in three pages never reach index 59.
        arena.ReqArenaTopInfo(false);
    }
}

void ArenaMainWindow::ShowOwnRank()
{
    NetArena& arena = NetArena::sharedInstance();
    const Shared<Msg::ArenaBaseInfo>& info = arena.baseInfo();
    if (!info) {
        m_owne_rank_num->SetText("");
        return;
    }
    const Row<DBConfig::ArenaGroup> group = DBConfig::ArenaGroup::Get(info->m_level);
    if (!group) {
        return;
    }
    const int32_t places = group->GroupNum;
    const int32_t own = arena.ownTop();
    // A place beyond the group's size is shown as a bound: with 100 places, 100 reads "100" and
    // 101 reads "100+".
    m_owne_rank_num->SetText(places < own ? StringUtils::Format("{0}+", places) : StringUtils::Format("{0}", own));
}

void ArenaMainWindow::ClearPodium()
{
    for (const Ref<ArenaRankComponent>& place : {m_rank1, m_rank2, m_rank3}) {
        place->ShowUI();
    }
}

// Serves both the first draw and the count-down's callback, so the button and the effect are
// touched only when their state differs.
void ArenaMainWindow::ShowSettling(int32_t secondsLeft)
{
    m_fight_btn_name->SetText(
        DBConfig::Language::GetStringFormat(kTextSettling, CommonUtils::GetShortTimeStr(std::max(secondsLeft, 0))));
    if (m_fight_Btn->interactable()) {
        m_fight_Btn->SetInteractable(false);
    }
    if (!m_fight_effect->enabled()) {
        m_fight_effect->SetEnabled(true);
    }
}

void ArenaMainWindow::EndSettling()
{
    m_fight_Btn->SetInteractable(true);
    m_fight_effect->SetEnabled(false);
    m_fight_btn_name->SetText(DBConfig::Language::GetString(kTextFight));
}

void ArenaMainWindow::StartSettlementCountDown()
{
    NetArena& arena = NetArena::sharedInstance();
    // The callbacks go in before the start, so the count-down has them from its first step.
    arena.SetTimeAction({this, &ArenaMainWindow::ShowSettling}, {this, &ArenaMainWindow::EndSettling});
    arena.StartCountDown();
}

} // namespace TansyGame

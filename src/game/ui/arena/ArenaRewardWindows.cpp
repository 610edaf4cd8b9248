/*
 * Runs three arena windows: the season's reward tabs, the notice of rewards granted, and the fight
 * history. They take their data from NetArena and the config tables as they are shown. The ranking
 * tabs share one page, one text and one timer, so showing a ranking first cancels the count-down
 * of the one before. The notice unpacks reward numbers into items and a place, and keeps the hero
 * and weapon models it puts on the podium; these have to be released before new ones are placed
 * and when the window goes.
 */
#include "game/ui/arena/ArenaRewardWindows.h"

#include "engine/core/math/Quaternion.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/features/growth/MasterData.h"
#include "game/features/growth/NetRole.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/social/NetArena.h"
#include "game/messages/ArenaMessages.h"
#include "game/net/GameTime.h"
#include "game/signals/ArenaSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Arena.h"
#include "game/tables/ArenaRank.h"
#include "game/tables/ArenaTask.h"
#include "game/tables/Equip.h"
#include "game/tables/Role.h"
#include "game/tables/system/Global.h"
#include "game/ui/UI.h"
#include "game/ui/tasks/TaskItem.h"
#include "game/ui/widgets/HeroWeapon.h"
#include "game/ui/widgets/LoopList.h"
#include "game/ui/widgets/UILists.h"
#include "game/ui/widgets/arena/ArenaWidgets.h"
#include "game/ui/widgets/modes/RankItems.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/presentation/PrefabLoader.h"
#include "kit/core/services/Timer.h"

namespace TansyGame {

using OrvenKit::DateTime;
using OrvenKit::Timer;

namespace {

constexpr int32_t kTextTasks = 1000744;
constexpr int32_t kTextDaily = 1000745;
constexpr int32_t kTextWeekly = 1000746;
constexpr int32_t kTextSeason = 1000747;
constexpr int32_t kDaysInWeek = 7;

DateTime Midnight(DateTime time)
{
    return DateTime(time.year(), time.month(), time.day());
}

/// Monday 0 to Sunday 6: the calendar's first day was a Monday.
int32_t DayOfWeek(DateTime time)
{
    // The ticks become whole days since that first day: 9 days after it leave 2, a Wednesday.
    return static_cast<int32_t>(time.ticks() / DateTime::kTicksPerDay % kDaysInWeek);
}

} // namespace

// -- The season's rewards --------------------------------------------------------------------------------------------

ENGINE_REGISTER(ArenaSeasonRewardWindow)
{
    ENGINE_FIELDS(m_taskMenu, m_dailyMenu, m_weeklyMenu, m_seasonMenu, m_taskPage, m_rankPage, m_taskList, m_rankList,
                  m_taskPageText, m_rankPageText, m_own_rank);
}

DateTime ArenaSeasonRewardWindow::PeriodEnd(RankType type, DateTime now)
{
    const DateTime today = Midnight(now);
    switch (type) {
    case RankType::daily:
        return today.AddTicks(DateTime::kTicksPerDay);
    case RankType::weekly:
        // A Wednesday is 2, so the end lies 7 - 2 = 5 days on, at the next Monday. On a Monday it
        // lies 7 days on, not today, so a new week does not end as it begins.
        return today.AddTicks((kDaysInWeek - DayOfWeek(today)) * DateTime::kTicksPerDay);
    case RankType::season:
        // Month 13 does not exist, so December goes to January of the next year.
        return now.month() == 12 ? DateTime(now.year() + 1, 1, 1) : DateTime(now.year(), now.month() + 1, 1);
    }
    return today;
}

void ArenaSeasonRewardWindow::OnAwake()
{
    // Clears what was registered for the tab before adding, so one change does not draw the page
    // twice. Only switching on counts, as the tab that loses the choice reports a change too.
    const auto onTab = [](Ref<Toggle> tab, std::function<void()> show) {
        tab->onValueChanged.RemoveAll(tab);
        tab->onValueChanged.Add(tab, [show](bool on) {
            if (on) {
                show();
            }
        });
    };
    onTab(m_taskMenu, [this] { ShowTaskPage(); });
    onTab(m_dailyMenu, [this] { ShowRankPage(RankType::daily); });
    onTab(m_weeklyMenu, [this] { ShowRankPage(RankType::weekly); });
    onTab(m_seasonMenu, [this] { ShowRankPage(RankType::season); });
}

void ArenaSeasonRewardWindow::OnAfterOpen()
{
    WhileOpen(Sig().Arena.ArenaTaskChange.Subscribe(this, [this](int32_t) { RefreshTasks(); }));
    WhileOpen(Sig().Arena.ArenaTaskGetReward.Subscribe(this, [this](int32_t) { RefreshTasks(); }));
    // The tab is set silently, without its handler, so the page is drawn by the call that follows.
    m_dailyMenu->SetOnSilently(true);
    ShowRankPage(RankType::daily);
    m_own_rank->SetText(std::to_string(NetArena::sharedInstance().ownTop()));
}

void ArenaSeasonRewardWindow::OnBeforeClose()
{
    Leave();
}

void ArenaSeasonRewardWindow::OnDispose()
{
    Leave();
}

void ArenaSeasonRewardWindow::Leave()
{
    CancelCountDown();
}

void ArenaSeasonRewardWindow::ShowRankPage(RankType type)
{
    const DateTime now = GameTime::GetServerDate();
    // RankType's numbers index this array and the groups below, so the order day, week, season
    // must stay the same in all three.
    const int32_t titles[] = {kTextDaily, kTextWeekly, kTextSeason};
    StartCountDown(PeriodEnd(type, now), titles[static_cast<int32_t>(type)]);
    m_taskPage->SetActive(false);
    m_rankPage->SetActive(true);

    // Emptied first, so that without a season row the list is drawn with no rows instead of those
    // of the last tab.
    m_rankDatas.Clear();
    if (const Row<DBConfig::Arena> season = DBConfig::Arena::Get(NetArena::sharedInstance().currentSeason())) {
        const int32_t groups[] = {season->RankDay, season->RankWeek, season->RankSeason};
        const int32_t group = groups[static_cast<int32_t>(type)];
        for (const int32_t id : DBConfig::ArenaRank::GetKeys()) {
            const Row<DBConfig::ArenaRank> row = DBConfig::ArenaRank::Get(id);
            if (row && row->GroupId == group) {
                m_rankDatas.Add(row);
            }
        }
    }
    const OrvenKit::List<Row<DBConfig::ArenaRank>> rows = m_rankDatas;
    m_rankList->SetListData<ArenaRankRewardComponent>(
        rows.Count(), [rows](int32_t i, ArenaRankRewardComponent& row) { row.ShowUI(rows[i]); }, 0);
}

// Writes the text at once instead of waiting for the timer's first call, and starts the timer only
// if time is left. Whole seconds are counted, so 0.9 seconds give 0 and clear the text. The
// longest period is a month, about 2.7 million seconds, which fits the 32-bit cast.
void ArenaSeasonRewardWindow::StartCountDown(DateTime end, int32_t title)
{
    CancelCountDown();
    const auto write = [this, end, title] {
        const int64_t left = (end.ticks() - GameTime::GetServerDate().ticks()) / DateTime::kTicksPerSecond;
        m_rankPageText->SetText(left > 0 ? StringUtils::Format("{0}{1}", DBConfig::Language::GetString(title),
                                                               CommonUtils::GetShortTimeStr(static_cast<int32_t>(left)))
                                         : std::string());
        return left;
    };
    if (write() > 0) {
        m_TimerRef = Timer::Register(1, {this, [write](Timer&) { write(); }}, {}, true);
    }
}

// Clears the text as well, so no time of the former period is left standing. It also runs with an
// empty reference, before the first count-down and on disposal after closing.
void ArenaSeasonRewardWindow::CancelCountDown()
{
    Timer::Cancel(m_TimerRef);
    m_TimerRef = {};
    m_rankPageText->SetText("");
}

void ArenaSeasonRewardWindow::ShowTaskPage()
{
    m_taskPage->SetActive(true);
    m_rankPage->SetActive(false);
    m_taskPageText->SetTextById(kTextTasks);
    RefreshTasks();
}

void ArenaSeasonRewardWindow::RefreshTasks()
{
    m_taskDatas.Clear();
    const int32_t season = NetArena::sharedInstance().currentSeason();
    for (const int32_t id : DBConfig::ArenaTask::GetKeys()) {
        const Row<DBConfig::ArenaTask> task = DBConfig::ArenaTask::Get(id);
        if (task && task->GroupId == season) {
            m_taskDatas.Add(task);
        }
    }
    const OrvenKit::List<Row<DBConfig::ArenaTask>> tasks = m_taskDatas;
    m_taskList->SetListData<TaskItem>(
        tasks.Count(), [tasks](int32_t i, TaskItem& row) { row.SetArenaTask(tasks[i]); }, 0);
}

// -- The notice of ranking rewards -----------------------------------------------------------------------------------

ENGINE_REGISTER(ArenaRewardWindow)
{
    ENGINE_FIELDS(m_rank_1, m_rank_2, m_rank_3, m_rank_n, m_rank_num, m_body_1, m_body_2, m_body_3, m_itemList);
}

void ArenaRewardWindow::OnBeforeOpen()
{
    // The models of an earlier showing go first, since PlaceLeader overwrites the reference to the
    // hero and the old one could no longer be released.
    Release();
    m_list.clear();
    int32_t rank = 0;
    if (const Shared<Msg::G2U_ArenaTopReward>& rewards = NetArena::sharedInstance().showRewards()) {
        // Each number packs a row id and a place: were the unit 1000, 12003 would mean row 12 and
        // place 3. Zero means nothing was granted for that period.
        const std::pair<int32_t, bool> granted[] = {{rewards->m_dayReward, rewards->m_dayReward >= 1},
                                                    {rewards->m_weekReward, rewards->m_weekReward > 0},
                                                    {rewards->m_seasonReward, rewards->m_seasonReward > 0}};
        for (const auto& [value, given] : granted) {
            if (!given) {
                continue;
            }
            // A reward that names no row is passed over, and shows no place.
            const Row<DBConfig::ArenaRank> row = DBConfig::ArenaRank::Get(value / NetArena::kRankRewardUnit);
            if (!row) {
                continue;
            }
            for (const std::pair<int32_t, int32_t>& item : NetArena::RankRewards(row)) {
                m_list.push_back(item);
            }
            // Overwritten each round, so the season's place wins over the week's and the week's
            // over the day's, while the items of all of them add up.
            rank = value % NetArena::kRankRewardUnit;
        }
    }
    UILists::ShowItems(m_itemList, m_list);
    const Ref<SceneObject> badges[] = {m_rank_1, m_rank_2, m_rank_3};
    const Ref<SceneObject> bodies[] = {m_body_1, m_body_2, m_body_3};
    const bool onPodium = rank >= 1 && rank <= kPodiumPlaces;
    for (int32_t i = 0; i < 3; ++i) {
        badges[i]->SetActive(onPodium && rank == i + 1);
    }
    m_rank_n->SetActive(!onPodium);
    if (onPodium) {
        // Bodies has three entries and is indexed by rank - 1, so kPodiumPlaces must not go above
        // 3.
        PlaceLeader(bodies[rank - 1]);
    } else {
        m_rank_num->SetText(StringUtils::Format("{0}", rank));
    }
}

void ArenaRewardWindow::OnBeforeClose()
{
    Release();
}

void ArenaRewardWindow::OnDispose()
{
    Release();
}

void ArenaRewardWindow::Release()
{
    ReleaseHero(m_weaponModel, m_roleModel);
}

// Puts the leader's model, weapon in hand, under the given podium body. A missing leader, role,
// resource path or model ends it early and leaves the place empty; a missing weapon row leaves the
// hero without a weapon. The model is stored in m_roleModel as it is loaded, so Release can reach
// it even when a later step returns early.
void ArenaRewardWindow::PlaceLeader(Ref<SceneObject> parent)
{
    const Shared<MasterData> leader = NetRole::sharedInstance().GetFightMaster();
    const Row<DBConfig::Role> role = leader ? leader->roleCfg() : nullptr;
    if (!role || role->RoleShowRes.empty()) {
        return;
    }
    m_roleModel = OrvenKit::PrefabLoader::LoadModelFromFile(role->RoleShowRes, AssetLoadOption::InstantiatePrefab,
                                                            AssetLoadFlag::StrongReferences, 0)
                      .go;
    if (!m_roleModel) {
        return;
    }
    const Ref<Transform> placed = m_roleModel->transform();
    // The local transform is reset once the parent is set, so the model stands at the body's
    // origin whatever position, rotation and scale the prefab was saved with.
    placed->SetParent(parent->transform(), Engine::KeepWorld::No);
    placed->SetLocalPosition({});
    placed->SetLocalRotation(Engine::Quaternion::Identity());
    placed->SetLocalScale({1, 1, 1});
    m_roleModel->SetActive(true);

    const int32_t worn = NetPlayer::sharedInstance().GetWeaponId();
    const Row<DBConfig::Equip> equip = DBConfig::Equip::Get(worn != 0 ? worn : DBConfig::Global::GetDefaultWeaponId());
    if (!equip) {
        return;
    }
    HoldWeapon(m_weaponModel, placed, *equip, role->id, role->RoleShowHand);
}

// -- The history -----------------------------------------------------------------------------------------------------

ENGINE_REGISTER(ArenaRecordsWindow)
{
    ENGINE_FIELDS(m_records, m_emptyNode);
}

void ArenaRecordsWindow::OnAfterOpen()
{
    // The history is taken from the manager once on opening; nothing is subscribed, so fights that
    // come later show at the next opening.
    const NetArena::Records records = NetArena::sharedInstance().records();
    m_emptyNode->SetActive(records.Count() == 0);
    m_records->SetListData<ArenaRecordsConponent>(
        records.Count(), [records](int32_t i, ArenaRecordsConponent& row) { row.ShowUI(*records[i]); });
}

} // namespace TansyGame

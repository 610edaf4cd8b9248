// The arena's ranking, asked for by pages, the rivals drawn for the player, and the notice of a ranking's rewards.

#include "game/features/social/NetArena.h"

#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/messages/ArenaMessages.h"
#include "game/net/Send.h"
#include "game/net/WindowLink.h"
#include "game/net/WindowNames.h"
#include "game/signals/ArenaSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/ArenaRank.h"
#include "game/tables/system/Global.h"

#include <cmath>

namespace TansyGame {

using namespace OrvenKit;
using Engine::Shared;

namespace {

// Sorts by ascending place. Entries are dereferenced, so the list must hold no null.
template <class Entry, class Key>
void SortByTop(List<Shared<Entry>>& list, Key key)
{
    list.Sort([key](const Shared<Entry>& a, const Shared<Entry>& b) { return key(*a) < key(*b); });
}

} // namespace

void NetArena::ReqArenaTopInfo(bool resetPage)
{
    if (resetPage) {
        m_rankPage = 0;
        m_rankList.Clear();
        // The cache has to go with the list: `AddToList` would update a place still cached and not
        // put it on the emptied list.
        m_rankCache.Clear();
    }
    if (m_rankList.Count() >= DBConfig::Global::ArenaRankShowNum()) {
        return;
    }
    // `m_rankPage` is the last page received, so a reset asks for page 1. It moves on only with a
    // reply; asking twice before that requests the same page again.
    Send<Msg::U2G_ArenaTopInfo>({.page = m_rankPage + 1});
}

bool NetArena::ReqArenaSelectRival()
{
    // A closed gate means that an earlier request is still unanswered. `OnArenaSelectRival` opens
    // it again.
    if (!PassGate()) {
        return false;
    }
    Send<Msg::U2G_ArenaSelectRival>({});
    return true;
}

std::vector<std::pair<int32_t, int32_t>> NetArena::RankRewards(Row<DBConfig::ArenaRank> row)
{
    std::vector<std::pair<int32_t, int32_t>> items;
    // The row is read without a test, so callers must pass one that exists.
    for (const auto& [id, num] : {std::pair{row->Item1, row->Item1Num}, std::pair{row->Item2, row->Item2Num},
                                  std::pair{row->Item3, row->Item3Num}, std::pair{row->Item4, row->Item4Num}}) {
        if (id >= 1 && num >= 1) {
            items.emplace_back(id, num);
        }
    }
    return items;
}

// The ranking-reward notice.

void NetArena::CheckAndShowRankReward()
{
    if (!m_showReward || !m_show_rank_reward) {
        return;
    }
    bool any = false;
    for (const int32_t reward : {m_showReward->m_dayReward, m_showReward->m_weekReward, m_showReward->m_seasonReward}) {
        // Dividing drops the place: 30012 is row 3 with place 12. Rewards below 1, or without a
        // row, don't open the window.
        if (reward >= 1 && DBConfig::ArenaRank::Get(reward / kRankRewardUnit)) {
            any = true;
        }
    }
    if (!any) {
        return;
    }
    // Lowered only once there is something to show, and before the window opens, so that another
    // call doesn't open it twice.
    m_show_rank_reward = false;
    WindowLink::Get().Open(WindowNames::ArenaRewardWindow);
}

void NetArena::AddToList(const Shared<Msg::ArenaTopInfo>& info)
{
    // The player's own entry shows the power known on this device, rounded up: 1234.2 becomes
    // 1235.
    if (info->m_code == NetPlayer::sharedInstance().playerData().code) {
        info->m_fight = static_cast<int32_t>(std::ceil(NetPlayer::sharedInstance().playerData().power));
    }
    // List and cache share one object per place, so writing into it refreshes the list as well,
    // without a second entry for the place.
    if (Shared<Msg::ArenaTopInfo>* cached = m_rankCache.Find(info->m_top)) {
        **cached = *info;
        return;
    }
    m_rankCache.Add(info->m_top, info);
    m_rankList.Add(info);
}

void NetArena::OnArenaTopInfo(const Msg::G2U_ArenaTopInfo& msg)
{
    MasageDone();
    const int32_t arenaLevel = level();
    for (const int16_t rank : msg.m_robotList) {
        if (Shared<Msg::ArenaTopInfo> robot = CreateRobotRankInfo(arenaLevel, static_cast<uint16_t>(rank))) {
            AddToList(robot);
        }
    }
    for (const Shared<Msg::ArenaTopInfo>& entry : msg.m_topList) {
        AddToList(entry);
    }
    // Robots and players come in separate lists and are appended in that order, so sorting has to
    // wait until both are in.
    SortByTop(m_rankList, [](const Msg::ArenaTopInfo& info) { return info.m_top; });
    m_ownTop = msg.m_ownTop;
    m_rankPage = msg.m_page;
    Sig().Arena.ArenaRankInfo.Raise();
}

void NetArena::OnArenaSelectRival(const Msg::G2U_ArenaSelectRival& msg)
{
    MasageDone();
    m_fightList.Clear();
    for (const Shared<Msg::ArenaRivalInfo>& rival : msg.m_list) {
        m_fightList.Add(rival);
    }
    const int32_t arenaLevel = level();
    for (const int16_t rank : msg.m_robotList) {
        Shared<Msg::ArenaTopInfo> top = CreateRobotRankInfo(arenaLevel, static_cast<uint16_t>(rank));
        Shared<Msg::ArenaDefendInfo> defend = CreateRobotFightInfo(arenaLevel, rank);
        // A robot rival needs both its ranking entry and its line-up; with either missing it is
        // left out.
        if (top && defend) {
            auto rival = Engine::MakeShared<Msg::ArenaRivalInfo>();
            rival->m_topInfo = top;
            rival->m_defendInfo = defend;
            m_fightList.Add(rival);
        }
    }
    // A rival without a ranking entry sorts as place 0, ahead of the others.
    SortByTop(m_fightList, [](const Msg::ArenaRivalInfo& info) { return info.m_topInfo ? info.m_topInfo->m_top : 0; });
    Sig().Arena.ArenaFightPlayers.Raise();
}

void NetArena::OnArenaTopReward(const Shared<Msg::G2U_ArenaTopReward>& msg)
{
    // Stored before the base info is tested: if that is still missing, the notice stays pending
    // and a later `CheckAndShowRankReward` can show it.
    m_showReward = msg;
    m_show_rank_reward = true;
    const Shared<Msg::ArenaBaseInfo>& info = baseInfo();
    if (!info) {
        return;
    }
    info->m_dayReward = msg->m_dayReward;
    info->m_weekReward = msg->m_weekReward;
    info->m_seasonReward = msg->m_seasonReward;
    CheckAndShowRankReward();
}

} // namespace TansyGame

/*
 * Keeps the client's copy of the player's guild and turns server messages into changes of that
 * copy, signals, tips and red-point checks. The Request methods send, some after a log line, and
 * leave the copy alone; it changes when an answer reaches one of the handlers bound in
 * OnInitialize. The guild record, home page, member list and settings arrive in separate messages,
 * so one can be there while another is null, and handlers check before they write. Many signals
 * carry no data, so their listeners have to read the new state through the getters.
 */
#include "game/features/social/NetGuild.h"

#include "engine/ui/text/RichText.h"

#include "game/features/player/NetHead.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/tasks/TaskCondChecker.h"
#include "game/guides/RedPointSystem.h"
#include "game/messages/GuildMessages.h"
#include "game/net/GameTime.h"
#include "game/net/Networker.h"
#include "game/net/Send.h"
#include "game/net/WindowLink.h"
#include "game/net/WindowNames.h"
#include "game/signals/GuildSignals.h"
#include "game/signals/PlayerSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/GuildTask.h"
#include "game/tables/GuildTaskTotal.h"
#include "game/tables/system/Language.h"
#include "game/tools/CommonUtils.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/text/Format.h"

namespace TansyGame {

using namespace OrvenKit;
using Engine::Shared;

namespace {

constexpr int32_t kTextJoined = 1000528;
constexpr int32_t kTextLeft = 1000529;
constexpr int32_t kTextNewChairman = 1000530;
constexpr int32_t kTipEnergyAsked = 1000442;
constexpr int32_t kTipEnergyGiven = 1000531;
// The claimed total rewards are kept as bits of the one-byte m_taskTotalReward, which has room for
// eight.
constexpr int32_t kBitsOfTotalRewards = 8;

void LogMissing(std::string_view reply, std::string_view what)
{
    ULogFile::sharedInstance().LogError("{0} without {1}", reply, what);
}

} // namespace

NetGuild::NetGuild()
{
    // Offers the levels 1 to 5, in rising order.
    for (int32_t level = 1; level <= 5; ++level) {
        m_GuildJoinLimitLv.Add(level);
    }
}

void NetGuild::OnInitialize()
{
    m_Net = &Networker::sharedInstance();
    // A handler has to be listed here to receive its message; declaring it in the class is not
    // enough. OnUninitialize undoes the binding.
    m_Reg.Bind(this, &NetGuild::OnGuildInfo, &NetGuild::OnGuildList, &NetGuild::OnGuildSearch, &NetGuild::OnGuildLook,
               &NetGuild::OnGuildCreateFailed, &NetGuild::OnGuildCreateSuccess, &NetGuild::OnGuildJoinFailed,
               &NetGuild::OnGuildJoinSuccess, &NetGuild::OnGuildJoin, &NetGuild::OnGuildHomePage,
               &NetGuild::OnGuildMemberList, &NetGuild::OnGuildSetFailed, &NetGuild::OnGuildSet, &NetGuild::OnGuildQuit,
               &NetGuild::OnGuildQuitFailed, &NetGuild::OnGuildKickOutResult, &NetGuild::OnGuildChangeChairManResult,
               &NetGuild::OnGuildChangeChairMan, &NetGuild::OnGuildPowerApplyResult, &NetGuild::OnGuildPowerGiftResult,
               &NetGuild::OnGuildPowerRewardResult, &NetGuild::OnGuildRed, &NetGuild::OnGuildChat,
               &NetGuild::OnGuildTaskGroupRefresh, &NetGuild::OnGuildTaskCond, &NetGuild::OnGuildTaskRewardResult,
               &NetGuild::OnGuildTaskTotalResult);
}

void NetGuild::OnUninitialize()
{
    m_Reg.Dispose();
    m_Net = nullptr;
}

void NetGuild::Init()
{
    // Until the next G2U_GuildInfo, OwnInfo returns null and logs, and OnGuildLook treats any
    // guild as a foreign one.
    m_GuildInfo = nullptr;
    m_GuildTaskList.Clear();
}

// Requests.

void NetGuild::RequestGuildList()
{
    ULogFile::sharedInstance().Log("start RequestGuildList");
    Send<Msg::U2G_GuildList>({});
}

void NetGuild::RequestGuildSearch(std::string_view guildNameOrCode)
{
    ULogFile::sharedInstance().Log("start search guild :{0}", guildNameOrCode);
    Send<Msg::U2G_GuildSearch>({.name = std::string(guildNameOrCode)});
}

void NetGuild::RequestGuildLook(int32_t code)
{
    Send<Msg::U2G_GuildLook>({.code = code});
}

void NetGuild::RequestGuildCreate(std::string_view name, int32_t iconId, int32_t limit, int32_t label, int32_t type)
{
    ULogFile::sharedInstance().Log("RequestGuildCreate name = {0},icon = {1},limit = {2},label = {3},type = {4}", name,
                                   iconId, limit, label, type);
    auto setInfo = Engine::MakeShared<Msg::GuildSetInfo>();
    // The level travels in 16 bits and the type below in 8, so callers must keep to 0 to 65535 and
    // -128 to 127; a larger value would be cut without notice.
    setInfo->m_joinLevel = static_cast<uint16_t>(limit);
    setInfo->m_label = label;
    setInfo->m_type = static_cast<int8_t>(type);
    Send<Msg::U2G_GuildCreate>({.name = std::string(name), .icon = iconId, .setInfo = setInfo});
}

void NetGuild::RequestGuildJoin(int32_t code)
{
    Send<Msg::U2G_GuildJoin>({.code = code});
}

void NetGuild::RequestGuildHomePage()
{
    Send<Msg::U2G_GuildHomePage>({});
}

void NetGuild::RequestGuildMember()
{
    Send<Msg::U2G_GuildMember>({});
}

void NetGuild::RequestGuildSet(int32_t iconId, const Shared<Msg::GuildSetInfo>& info)
{
    Send<Msg::U2G_GuildSet>({.icon = iconId, .setInfo = info});
}

void NetGuild::RequestGuildKickOut(int64_t uid)
{
    ULogFile::sharedInstance().Log("RequestGuildKickOut:{0}", uid);
    Send<Msg::U2G_GuildKickOut>({.userId = uid});
}

void NetGuild::RequestGuildQuit()
{
    ULogFile::sharedInstance().Log("RequestGuildQuit");
    Send<Msg::U2G_GuildQuit>({});
}

void NetGuild::RequestGuildChangeChairMan(int64_t uid)
{
    ULogFile::sharedInstance().Log("RequestGuildChangeChairMan:{0}", uid);
    Send<Msg::U2G_GuildChangeChairMan>({.userId = uid});
}

void NetGuild::RequestGuildPowerApply()
{
    Send<Msg::U2G_GuildPowerApply>({});
}

void NetGuild::RequestGuildPowerGift()
{
    Send<Msg::U2G_GuildPowerGift>({});
}

void NetGuild::RequestGuildPowerReward()
{
    Send<Msg::U2G_GuildPowerReward>({});
}

void NetGuild::RequestGuildChat(int32_t id)
{
    ULogFile::sharedInstance().Log("send guild chat:" + std::to_string(id));
    Send<Msg::U2G_GuildChat>({.chatCfgId = id});
}

void NetGuild::RequestGuildTaskReward(int32_t id)
{
    Send<Msg::U2G_GuildTaskReward>({.cfgId = id});
}

void NetGuild::RequestGuildTaskTotalReward(int32_t id)
{
    Send<Msg::U2G_GuildTaskTotal>({.cfgId = id});
}

// Queries.

int32_t NetGuild::GetTaskTotalProgress() const
{
    return m_GuildHomePageInfo ? m_GuildHomePageInfo->m_taskTotal : 0;
}

int32_t NetGuild::GetGuildTaskProgress(int32_t taskId) const
{
    // The server's count wins, including the -1 of a claimed reward. Without one, progress is
    // measured from the condition in the task's row, and a task without a row counts as 0.
    if (const int32_t* count = m_GuildTaskList.Find(taskId)) {
        return *count;
    }
    const Row<DBConfig::GuildTask> row = DBConfig::GuildTask::Get(taskId);
    return row ? TaskCondChecker::GetTaskProgress(row->CondId) : 0;
}

bool NetGuild::IsReceivedGuildTaskTotal(Row<DBConfig::GuildTaskTotal> cfg) const
{
    // Index counts from 1, and the bounds keep the shift below within 0 to 7. A missing row or
    // guild record reads as not received.
    if (!cfg || !m_GuildInfo || !m_GuildInfo->m_ownInfo || cfg->Index < 1 || cfg->Index > kBitsOfTotalRewards) {
        return false;
    }
    // Reward Index sits in bit Index - 1. With a mask of 5 (binary 101), Index 3 shifts by 2 and
    // gives 1, received, while Index 2 shifts by 1 and gives 0. The cast to unsigned keeps a mask
    // with the top bit set, such as -128, from being shifted as a negative number.
    return ((static_cast<uint8_t>(m_GuildInfo->m_ownInfo->m_taskTotalReward) >> (cfg->Index - 1)) & 1U) != 0;
}

Shared<Msg::GuildMember> NetGuild::GetMyGuildMemberInfo() const
{
    // The list comes with G2U_GuildMemberList, so null can mean that it has not arrived as well as
    // that the player is not in it.
    if (!m_GuildMemberList) {
        return nullptr;
    }
    const int32_t code = NetPlayer::sharedInstance().playerData().code;
    for (const Shared<Msg::GuildMember>& member : *m_GuildMemberList) {
        if (member->m_code == code) {
            return member;
        }
    }
    return nullptr;
}

// Helpers of the handlers.

void NetGuild::TakeOwnInfo(const Shared<Msg::PlayerGuildInfo>& ownInfo)
{
    // Cleared before the null check, so that counts from an earlier guild do not outlive it when
    // the new record is empty.
    m_GuildTaskList.Clear();
    if (!ownInfo) {
        return;
    }
    for (const Shared<Msg::PlayerGuildTask>& task : ownInfo->m_task) {
        m_GuildTaskList.Set(task->m_id, task->m_count);
    }
}

bool NetGuild::AddSystemLine(int32_t textId, std::string_view name, int32_t code)
{
    // Callers rely on the result: after true they may use m_GuildHomePageInfo without checking it
    // again.
    if (!m_GuildHomePageInfo) {
        return false;
    }
    auto line = Engine::MakeShared<Msg::GuildChat>();
    line->m_code = code;
    // Kept as the text that it reads, as a system line of the server's comes, so that the chat shows each alike.
    line->m_name = Engine::RichText::Strip(
        StringUtils::FormatFast(DBConfig::Language::GetString(textId), CommonUtils::GetPlayerName(name, code)));
    m_GuildHomePageInfo->m_chat.Add(line);
    return true;
}

// The pointer does not own the record. It holds only as long as m_GuildInfo keeps that record, so
// use it at once and do not store it.
Msg::PlayerGuildInfo* NetGuild::OwnInfo(std::string_view reply) const
{
    if (!m_GuildInfo || !m_GuildInfo->m_ownInfo) {
        LogMissing(reply, "G2U_GuildInfo");
        return nullptr;
    }
    return m_GuildInfo->m_ownInfo.get();
}

// The player's own guild.

void NetGuild::OnGuildInfo(const Shared<Msg::G2U_GuildInfo>& msg)
{
    // The message object itself is kept, not a copy, and later handlers write into it. The task
    // counts are taken out into m_GuildTaskList, which is where progress is looked up.
    m_GuildInfo = msg;
    TakeOwnInfo(msg->m_ownInfo);
}

void NetGuild::OnGuildCreateSuccess(const Msg::G2U_GuildCreateSuccess& msg)
{
    // An existing record is reused, so whoever already holds it sees the new guild.
    // OnGuildJoinSuccess makes a fresh one instead.
    if (!m_GuildInfo) {
        m_GuildInfo = Engine::MakeShared<Msg::G2U_GuildInfo>();
    }
    m_GuildInfo->m_code = msg.m_code;
    m_GuildInfo->m_ownInfo = msg.m_ownInfo;
    m_GuildInfo->m_memberType = kGuildChairman;
    m_GuildInfo->m_red = false;
    TakeOwnInfo(msg.m_ownInfo);
    Sig().Guild.GuildCreate.Raise();
    // An empty page gives system lines, chat and task points a place to go before the server sends
    // the real one.
    m_GuildHomePageInfo = Engine::MakeShared<Msg::GuildHomePageInfo>();
}

void NetGuild::OnGuildJoinSuccess(const Msg::G2U_GuildJoinSuccess& msg)
{
    // Page, record and task counts are all in place before GuildJoin is raised, so a listener can
    // read them at once. The page may be null if the message brought none.
    m_GuildHomePageInfo = msg.m_homePageInfo;
    m_GuildInfo = Engine::MakeShared<Msg::G2U_GuildInfo>();
    m_GuildInfo->m_code = msg.m_code;
    m_GuildInfo->m_memberType = kGuildMember;
    m_GuildInfo->m_ownInfo = msg.m_ownInfo;
    m_GuildInfo->m_red = false;
    TakeOwnInfo(msg.m_ownInfo);
    Sig().Guild.GuildJoin.Raise();
}

void NetGuild::OnGuildCreateFailed(const Msg::G2U_GuildCreateFailed& msg)
{
    // A reason without a text of its own gives 0 and shows nothing.
    if (const int32_t tip = Msg::GuildCreateRefusal::TipOf(msg.m_reason); tip != 0) {
        CommonUtils::ShowTips(tip, false);
    }
}

void NetGuild::OnGuildJoinFailed(const Msg::G2U_GuildJoinFailed& msg)
{
    ULogFile::sharedInstance().Log("OnGuildJoinFailed reason:{0}", int32_t{msg.m_reason});
    CommonUtils::ShowRefusal(Msg::GuildJoinRefusal::TipOf(msg.m_reason), false);
}

// Lists and look-up.

void NetGuild::OnGuildList(const Msg::G2U_GuildList& msg)
{
    Sig().Guild.GuildRecommendList.Raise(msg.m_list);
}

void NetGuild::OnGuildSearch(const Msg::G2U_GuildSearch& msg)
{
    Sig().Guild.GuildSearch.Raise(msg.m_list);
}

void NetGuild::OnGuildLook(const Msg::G2U_GuildLook& msg)
{
    // The base record is needed for the comparison of codes below, so an answer without it opens
    // no window.
    if (!msg.m_info || !msg.m_info->m_base) {
        return;
    }
    // Without a guild record, the guild looked up counts as another's.
    const bool own = m_GuildInfo && msg.m_info->m_base->m_code == m_GuildInfo->m_code;
    WindowLink::Get().Open(own ? WindowNames::GuildDetailWindow : WindowNames::GuildOtherDetailWindow, msg.m_info);
    Sig().Guild.GuildDetailInfo.Raise(*msg.m_info);
}

// Home page, members and settings.

void NetGuild::OnGuildHomePage(const Msg::G2U_GuildHomePage& msg)
{
    // Replaces the page as a whole, along with lines and points added locally since the last one.
    // A message without a page leaves null here, and GuildChat and GuildHomePageInfo are still
    // raised, so their listeners must cope with that.
    m_GuildHomePageInfo = msg.m_homePageInfo;
    Sig().Guild.GuildChat.Raise();
    // Raised just when energy is waiting to be collected, and before GuildHomePageInfo.
    if (m_GuildHomePageInfo && m_GuildHomePageInfo->m_rewardPower.Count() > 0) {
        Sig().Guild.GuildGetPower.Raise();
    }
    Sig().Guild.GuildHomePageInfo.Raise();
}

void NetGuild::OnGuildMemberList(const Msg::G2U_GuildMemberList& msg)
{
    // A list object of our own is built, because OnGuildQuit later removes entries from it.
    m_GuildMemberList = Engine::MakeShared<Members>(msg.m_list);
    m_SetInfo = msg.m_setInfo;
    // One message brings both members and settings, so both signals follow once both are stored.
    Sig().Guild.GuildMemberList.Raise();
    Sig().Guild.GuildSet.Raise();
}

void NetGuild::OnGuildSet(const Msg::G2U_GuildSet& msg)
{
    // The icon belongs to the home page and the other settings to m_SetInfo. Without a page just
    // the icon is lost; the settings are still taken over and announced.
    if (m_GuildHomePageInfo && m_GuildHomePageInfo->m_guildBaseInfo) {
        m_GuildHomePageInfo->m_guildBaseInfo->m_icon = msg.m_icon;
    } else {
        LogMissing("G2U_GuildSet", "a home page");
    }
    m_SetInfo = msg.m_setInfo;
    Sig().Guild.GuildSet.Raise();
}

void NetGuild::OnGuildSetFailed(const Msg::G2U_GuildSetFailed& msg)
{
    CommonUtils::ShowRefusal(Msg::GuildMemberRefusal::TipOf(msg.m_reason), false);
}

void NetGuild::OnGuildKickOutResult(const Msg::G2U_GuildKickOutResult& msg)
{
    // This answer does not touch the member list; a member is taken out in OnGuildQuit.
    CommonUtils::ShowRefusal(Msg::GuildMemberRefusal::TipOf(msg.m_result), false);
}

void NetGuild::OnGuildQuitFailed(const Msg::G2U_GuildQuitFailed& msg)
{
    ULogFile::sharedInstance().Log("OnGuildQuitFailed:{0}", int32_t{msg.m_result});
    CommonUtils::ShowRefusal(Msg::GuildMemberRefusal::TipOf(msg.m_result), false);
}

void NetGuild::OnGuildChangeChairManResult(const Msg::G2U_GuildChangeChairManResult& msg)
{
    ULogFile::sharedInstance().Log("OnGuildChangeChairManResult:{0}", int32_t{msg.m_result});
    // Roles stay as they are here and change in OnGuildChangeChairMan.
    CommonUtils::ShowRefusal(Msg::GuildMemberRefusal::TipOf(msg.m_result), false);
}

// Member events.

void NetGuild::OnGuildJoin(const Msg::G2U_GuildJoin& msg)
{
    // False means there is no home page, and the next step reads it unchecked. The chat line and
    // the head count both live on that page.
    if (!AddSystemLine(kTextJoined, msg.m_name, msg.m_code)) {
        return;
    }
    // The base record can be missing even when the page is there. Just the count grows: the
    // newcomer enters m_GuildMemberList with the next G2U_GuildMemberList.
    if (const Shared<Msg::GuildBaseInfo>& base = m_GuildHomePageInfo->m_guildBaseInfo) {
        base->m_num = static_cast<uint8_t>(base->m_num + 1);
    }
    Sig().Guild.GuildMemberList.Raise();
    Sig().Guild.GuildChat.Raise();
}

void NetGuild::OnGuildQuit(const Msg::G2U_GuildQuit& msg)
{
    // The same message tells of the player's own leaving and of another member's; the code decides
    // which. For the player the guild state is dropped before GuildQuit is raised, so listeners
    // find null. The task counts are replaced later, when TakeOwnInfo gets the next guild's
    // record.
    if (msg.m_code == NetPlayer::sharedInstance().playerData().code) {
        m_GuildInfo = nullptr;
        m_GuildHomePageInfo = nullptr;
        m_GuildMemberList = nullptr;
        Sig().Guild.GuildQuit.Raise();
        return;
    }
    if (!AddSystemLine(kTextLeft, msg.m_name, msg.m_code)) {
        return;
    }
    if (const Shared<Msg::GuildBaseInfo>& base = m_GuildHomePageInfo->m_guildBaseInfo) {
        base->m_num = static_cast<uint8_t>(base->m_num - 1);
    }
    // The member list may not have been requested yet, in which case there is nothing to take out.
    if (m_GuildMemberList) {
        for (int32_t i = 0; i < m_GuildMemberList->Count(); ++i) {
            if ((*m_GuildMemberList)[i]->m_code == msg.m_code) {
                m_GuildMemberList->RemoveAt(i);
                // Stops at the first match: a code stands for one member, and RemoveAt shifts the
                // later entries down, so going on with i would skip one.
                break;
            }
        }
    }
    Sig().Guild.GuildMemberList.Raise();
    Sig().Guild.GuildChat.Raise();
}

void NetGuild::OnGuildChangeChairMan(const Msg::G2U_GuildChangeChairMan& msg)
{
    if (!m_GuildMemberList) {
        return;
    }
    // One pass both appoints and demotes. If 7 is chairman and the message names 9, then 9 becomes
    // kGuildChairman and 7 becomes kGuildMember, whichever comes first in the list. Naming the
    // present chairman again changes nothing, as the first branch catches him.
    for (const Shared<Msg::GuildMember>& member : *m_GuildMemberList) {
        if (member->m_code == msg.m_code) {
            member->m_memberType = kGuildChairman;
        } else if (member->m_memberType == kGuildChairman) {
            member->m_memberType = kGuildMember;
        }
    }
    if (AddSystemLine(kTextNewChairman, msg.m_name, msg.m_code)) {
        Sig().Guild.GuildChat.Raise();
        Sig().Guild.GuildMemberList.Raise();
    }
}

// Chat.

void NetGuild::OnGuildChat(const Msg::G2U_GuildChat& msg)
{
    if (!m_GuildHomePageInfo) {
        LogMissing("G2U_GuildChat", "a home page");
    } else {
        PlayerData& player = NetPlayer::sharedInstance().playerData();
        // The message supplies the phrase and the sender is filled in from the local player, so
        // this handler is for the player's own lines.
        auto line = Engine::MakeShared<Msg::GuildChat>();
        line->m_chatCfgId = msg.m_chatCfgId;
        line->m_code = player.code;
        line->m_head = NetHead::sharedInstance().head();
        line->m_headBox = NetHead::sharedInstance().headFrame();
        line->m_name = player.name();
        line->m_time = GameTime::GetServerTime(false) - 1;
        m_GuildHomePageInfo->m_chat.Add(line);
    }
    // Raised even when no line was added.
    Sig().Guild.GuildChat.Raise();
}

// Guild energy.

void NetGuild::OnGuildPowerApplyResult(const Msg::G2U_GuildPowerApplyResult& msg)
{
    // A refusal ends here without a tip, and neither the time nor the count of requests moves.
    if (msg.m_result != 0) {
        return;
    }
    // A missing record costs just the bookkeeping; the signal, the tip and the red-point check
    // still follow.
    if (Msg::PlayerGuildInfo* own = OwnInfo("G2U_GuildPowerApplyResult")) {
        own->m_powerApplyTime = GameTime::GetServerTime(false);
        own->m_powerApplyCount = static_cast<uint8_t>(own->m_powerApplyCount + 1);
    }
    Sig().Guild.GuildApplyPowerResult.Raise();
    CommonUtils::ShowTips(kTipEnergyAsked, false);
    // Comes after the time and count are written, so that a condition reading them sees the new
    // values.
    RedPointSystem::sharedInstance().TriggerCondCheck(CondType::GuildRequestPower);
}

void NetGuild::OnGuildPowerGiftResult(const Msg::G2U_GuildPowerGiftResult& /*msg*/)
{
    // The answer's content is not read, so the first request in the list is taken as the one
    // served. The order of m_power therefore matters: sorting or filtering it elsewhere would
    // remove the wrong request.
    if (m_GuildHomePageInfo && m_GuildHomePageInfo->m_power.Count() > 0) {
        m_GuildHomePageInfo->m_power.RemoveAt(0);
    } else {
        LogMissing("G2U_GuildPowerGiftResult", "a request for energy");
    }
    Sig().Guild.GuildSendPowerResult.Raise();
    CommonUtils::ShowTips(kTipEnergyGiven, false);
}

void NetGuild::OnGuildPowerRewardResult(const Msg::G2U_GuildPowerRewardResult& /*msg*/)
{
    // Whatever the result: a refused collection is one that found nothing waiting.
    if (m_GuildInfo) {
        m_GuildInfo->m_red = false;
    }
    if (m_GuildHomePageInfo) {
        m_GuildHomePageInfo->m_rewardPower.Clear();
    }
    RedPointSystem::sharedInstance().TriggerCondCheck(CondType::GuildPower);
    Sig().Guild.GuildGetPowerResult.Raise();
    Sig().Player.BuyEnergy.Raise();
}

void NetGuild::OnGuildRed(const Msg::G2U_GuildRed& /*msg*/)
{
    if (m_GuildInfo) {
        // Stays set until OnGuildPowerRewardResult clears it or a new guild record replaces it.
        m_GuildInfo->m_red = true;
    }
}

// Guild tasks.

void NetGuild::OnGuildTaskGroupRefresh(const Msg::G2U_GuildTaskGroupRefresh& msg)
{
    // Just the group number is stored; the counts in m_GuildTaskList are left alone.
    if (Msg::PlayerGuildInfo* own = OwnInfo("G2U_GuildTaskGroupRefresh")) {
        own->m_taskGroup = msg.m_taskGroup;
    }
}

void NetGuild::OnGuildTaskCond(const Msg::G2U_GuildTaskCond& msg)
{
    // From now on this count takes the place of the one that GetGuildTaskProgress would measure
    // itself.
    m_GuildTaskList.Set(msg.m_cfgId, msg.m_count);
}

void NetGuild::OnGuildTaskRewardResult(const Msg::G2U_GuildTaskRewardResult& msg)
{
    if (msg.m_result != 0) {
        return;
    }
    // Marked as claimed first, so that a missing row or home page below cannot leave the reward
    // looking open.
    m_GuildTaskList.Set(msg.m_cfgId, -1);
    const Row<DBConfig::GuildTask> task = DBConfig::GuildTask::Get(msg.m_cfgId);
    if (!task) {
        LogMissing("G2U_GuildTaskRewardResult", "a GuildTask row " + std::to_string(msg.m_cfgId));
    } else if (!m_GuildHomePageInfo) {
        LogMissing("G2U_GuildTaskRewardResult", "a home page");
    } else {
        // Adds the task's points locally instead of asking for the page again: with 40 points and
        // a Total of 10, GetTaskTotalProgress gives 50 until the next home page brings the
        // server's own number.
        m_GuildHomePageInfo->m_taskTotal += task->Total;
    }
    Sig().Guild.GuildTaskReward.Raise();
    RedPointSystem::sharedInstance().TriggerCondCheck(CondType::GuildTask);
}

// Sets the bit that IsReceivedGuildTaskTotal reads. That method goes by the row's Index and this
// one by the row's position among the keys, so the two agree as long as the row at position n has
// Index n + 1. Keep that order when changing the table.
void NetGuild::OnGuildTaskTotalResult(const Msg::G2U_GuildTaskTotalResult& msg)
{
    if (msg.m_result != 0) {
        return;
    }
    if (Msg::PlayerGuildInfo* own = OwnInfo("G2U_GuildTaskTotalResult")) {
        const auto keys = DBConfig::GuildTaskTotal::GetKeys();
        for (int32_t position = 0; position < keys.Count(); ++position) {
            if (keys[position] != msg.m_cfgId) {
                continue;
            }
            // A row past the eighth has no bit in the byte and is not recorded.
            if (position < kBitsOfTotalRewards) {
                // With keys 101, 102, 103 and an answer for 103, position is 2 and the bit is 4; a
                // mask of 1 becomes 5. Working unsigned lets the eighth bit, 128, be set and
                // stored back as -128.
                own->m_taskTotalReward =
                    static_cast<int8_t>(static_cast<uint8_t>(own->m_taskTotalReward) | (1U << position));
            }
            break;
        }
    }
    Sig().Guild.GuildTaskTotalReward.Raise();
    RedPointSystem::sharedInstance().TriggerCondCheck(CondType::GuildTaskTotal);
}

} // namespace TansyGame

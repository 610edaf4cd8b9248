#pragma once

#include "engine/core/Shared.h"
#include "game/net/NetMessageReg.h"
#include "game/tables/runtime/Row.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/collections/List.h"
#include "kit/base/runtime/singletons/Singleton.h"

#include <string_view>

namespace DBConfig {
class GuildTaskTotal;
} // namespace DBConfig

namespace TansyGame {

class Networker;

namespace Msg {
struct G2U_GuildChangeChairMan;
struct G2U_GuildChangeChairManResult;
struct G2U_GuildChat;
struct G2U_GuildCreateFailed;
struct G2U_GuildCreateSuccess;
struct G2U_GuildHomePage;
struct G2U_GuildInfo;
struct G2U_GuildJoin;
struct G2U_GuildJoinFailed;
struct G2U_GuildJoinSuccess;
struct G2U_GuildKickOutResult;
struct G2U_GuildList;
struct G2U_GuildLook;
struct G2U_GuildMemberList;
struct G2U_GuildPowerApplyResult;
struct G2U_GuildPowerGiftResult;
struct G2U_GuildPowerRewardResult;
struct G2U_GuildQuit;
struct G2U_GuildQuitFailed;
struct G2U_GuildRed;
struct G2U_GuildSearch;
struct G2U_GuildSet;
struct G2U_GuildSetFailed;
struct G2U_GuildTaskCond;
struct G2U_GuildTaskGroupRefresh;
struct G2U_GuildTaskRewardResult;
struct G2U_GuildTaskTotalResult;
struct GuildHomePageInfo;
struct GuildMember;
struct GuildSetInfo;
struct PlayerGuildInfo;
} // namespace Msg

/// A member's `memberType`: the guild's chairman, or any other member.
constexpr int8_t kGuildChairman = 1;
constexpr int8_t kGuildMember = 0;

/// The player's guild: finding, creating and joining one, its home page, members and settings, the chat, energy
/// asked of and given to other members, and the guild tasks. Member events become system lines of the chat.
class NetGuild final : public OrvenKit::Singleton<NetGuild> {
public:
    using Members = OrvenKit::List<Engine::Shared<Msg::GuildMember>>;

    NetGuild();

    /// Called at the start of every login. The home page, members and settings stay until replaced.
    void Init();

    void RequestGuildList();
    void RequestGuildSearch(std::string_view guildNameOrCode);
    void RequestGuildLook(int32_t code);
    void RequestGuildCreate(std::string_view name, int32_t iconId, int32_t limit, int32_t label, int32_t type);
    void RequestGuildJoin(int32_t code);
    void RequestGuildHomePage();
    void RequestGuildMember();
    void RequestGuildSet(int32_t iconId, const Engine::Shared<Msg::GuildSetInfo>& info);
    void RequestGuildKickOut(int64_t uid);
    void RequestGuildQuit();
    void RequestGuildChangeChairMan(int64_t uid);
    void RequestGuildPowerApply();
    void RequestGuildPowerGift();
    void RequestGuildPowerReward();
    /// `id` is a `GuildMessage` row.
    void RequestGuildChat(int32_t id);
    void RequestGuildTaskReward(int32_t id);
    void RequestGuildTaskTotalReward(int32_t id);

    /// Null while the player is in no guild, or before the server has said.
    const Engine::Shared<Msg::G2U_GuildInfo>& GetGuildInfo() const { return m_GuildInfo; }
    const Engine::Shared<Msg::GuildHomePageInfo>& GetGuildHomePageInfo() const { return m_GuildHomePageInfo; }
    const Engine::Shared<Members>& GetGuildMemberList() const { return m_GuildMemberList; }
    const Engine::Shared<Msg::GuildSetInfo>& GetGuildSetInfo() const { return m_SetInfo; }
    /// The join levels that a guild can choose.
    const OrvenKit::List<int32_t>& GetGuildJoinLimit() const { return m_GuildJoinLimitLv; }
    /// The guild's task points; 0 without a home page.
    int32_t GetTaskTotalProgress() const;
    /// -1 once claimed; a task the server has not reported is measured here.
    int32_t GetGuildTaskProgress(int32_t taskId) const;
    bool IsReceivedGuildTaskTotal(Row<DBConfig::GuildTaskTotal> cfg) const;
    /// The player among the members, or null.
    Engine::Shared<Msg::GuildMember> GetMyGuildMemberInfo() const;

protected:
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    void TakeOwnInfo(const Engine::Shared<Msg::PlayerGuildInfo>& ownInfo);
    /// Appends a line that tells of a member, when the home page is there.
    bool AddSystemLine(int32_t textId, std::string_view name, int32_t code);
    /// The player's own record in the guild, or null with an error logged.
    Msg::PlayerGuildInfo* OwnInfo(std::string_view reply) const;

    void OnGuildInfo(const Engine::Shared<Msg::G2U_GuildInfo>& msg);
    void OnGuildList(const Msg::G2U_GuildList& msg);
    void OnGuildSearch(const Msg::G2U_GuildSearch& msg);
    void OnGuildLook(const Msg::G2U_GuildLook& msg);
    void OnGuildCreateFailed(const Msg::G2U_GuildCreateFailed& msg);
    void OnGuildCreateSuccess(const Msg::G2U_GuildCreateSuccess& msg);
    void OnGuildJoinFailed(const Msg::G2U_GuildJoinFailed& msg);
    void OnGuildJoinSuccess(const Msg::G2U_GuildJoinSuccess& msg);
    void OnGuildJoin(const Msg::G2U_GuildJoin& msg);
    void OnGuildHomePage(const Msg::G2U_GuildHomePage& msg);
    void OnGuildMemberList(const Msg::G2U_GuildMemberList& msg);
    void OnGuildSetFailed(const Msg::G2U_GuildSetFailed& msg);
    void OnGuildSet(const Msg::G2U_GuildSet& msg);
    void OnGuildQuit(const Msg::G2U_GuildQuit& msg);
    void OnGuildQuitFailed(const Msg::G2U_GuildQuitFailed& msg);
    void OnGuildKickOutResult(const Msg::G2U_GuildKickOutResult& msg);
    void OnGuildChangeChairManResult(const Msg::G2U_GuildChangeChairManResult& msg);
    void OnGuildChangeChairMan(const Msg::G2U_GuildChangeChairMan& msg);
    void OnGuildPowerApplyResult(const Msg::G2U_GuildPowerApplyResult& msg);
    void OnGuildPowerGiftResult(const Msg::G2U_GuildPowerGiftResult& msg);
    void OnGuildPowerRewardResult(const Msg::G2U_GuildPowerRewardResult& msg);
    void OnGuildRed(const Msg::G2U_GuildRed& msg);
    void OnGuildChat(const Msg::G2U_GuildChat& msg);
    void OnGuildTaskGroupRefresh(const Msg::G2U_GuildTaskGroupRefresh& msg);
    void OnGuildTaskCond(const Msg::G2U_GuildTaskCond& msg);
    void OnGuildTaskRewardResult(const Msg::G2U_GuildTaskRewardResult& msg);
    void OnGuildTaskTotalResult(const Msg::G2U_GuildTaskTotalResult& msg);

    Networker* m_Net = nullptr;
    NetMessageReg m_Reg;
    Engine::Shared<Msg::G2U_GuildInfo> m_GuildInfo;
    Engine::Shared<Msg::GuildHomePageInfo> m_GuildHomePageInfo;
    Engine::Shared<Members> m_GuildMemberList;
    Engine::Shared<Msg::GuildSetInfo> m_SetInfo;
    /// Task -> progress; -1 once claimed.
    OrvenKit::Dictionary<int32_t, int32_t> m_GuildTaskList;
    OrvenKit::List<int32_t> m_GuildJoinLimitLv;
};

} // namespace TansyGame

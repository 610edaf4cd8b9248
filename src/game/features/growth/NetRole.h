#pragma once

#include "engine/core/Shared.h"
#include "game/net/NetMessageReg.h"
#include "game/tables/runtime/Row.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/collections/List.h"
#include "kit/base/runtime/singletons/Singleton.h"

#include <string_view>

namespace DBConfig {
class LeaderEvolution;
} // namespace DBConfig

namespace TansyGame {

class MasterData;
class Networker;
class PartnerData;
class PartnerTrammalData;

namespace Msg {
struct G2U_RoleLeaderAdd;
struct G2U_RoleLeaderEvolution;
struct G2U_RoleLeaderEvolutionEatResult;
struct G2U_RoleLeaderInfo;
struct G2U_RoleLeaderSetResult;
struct G2U_RoleLeaderSkillReSetResult;
struct G2U_RoleLeaderSkillUpLevelResult;
struct G2U_RoleLeaderTrammelsResult;
struct G2U_RoleLeaderUpLevelResult;
struct G2U_RolePartnerAdd;
struct G2U_RolePartnerChangeBeginEnd;
struct G2U_RolePartnerChangeBeginResult;
struct G2U_RolePartnerInfo;
struct G2U_RolePartnerLvStarResult;
struct G2U_RolePartnerLvUpResult;
struct G2U_RolePartnerTrammelsResult;
struct RoleLeaderEvolution;
struct RoleLeaderSkill;
} // namespace Msg

/// The player's leaders and partners: one model for each, their bonds and the leaders' evolutions. It sends their
/// growth requests, starts a partner's challenge battle and reports its end.
///
/// The partners' requests go one at a time: while one waits for its answer, another is dropped.
class NetRole final : public OrvenKit::Singleton<NetRole> {
public:
    using Evolutions = OrvenKit::List<Engine::Shared<Msg::RoleLeaderEvolution>>;
    template <class Model>
    using Models = OrvenKit::Dictionary<int32_t, Engine::Shared<Model>>;

    // The errors of refused answers, with the result and, for a bond's and a partner level's, the refusal's words.
    static constexpr std::string_view kLeaderLevelRefusedLine = "队长升级失败! error code {0}";
    static constexpr std::string_view kLeaderSkillRefusedLine = "队长技能升级失败！ error code {0}";
    static constexpr std::string_view kSkillResetRefusedLine = "重置技能失败! error code {0}";
    static constexpr std::string_view kLeaderBondRefusedLine = "队长羁绊激活失败：{0} ->{1}";
    static constexpr std::string_view kPartnerLevelRefusedLine = "队员升级失败,error code:{0} -> {1}";
    static constexpr std::string_view kPartnerStarRefusedLine = "升星失败！error code {0}";
    static constexpr std::string_view kPartnerBondRefusedLine = "羁绊激活失败！error code {0} -> {1}";
    static constexpr std::string_view kLeaderChoiceRefusedLine = "设置出战队长失败！error code {0}";
    static constexpr std::string_view kChallengeBeginRefusedLine = "队员开始挑战失败,error code:{0} ->{1}";
    /// The error of a partner's challenge ended without a row, with the challenge's id; the player goes to the lobby.
    static constexpr std::string_view kNoChallengeLine = "队员挑战结算失败:未找到对应的队员信息{0}";

    NetRole();
    ~NetRole() override;

    /// Called at the start of every login. The last partner fought stays.
    void Init();

    // Leaders.
    void MasterLevelUp(int32_t lv);
    void MasterSkillLevelUp(int32_t masterId, int8_t pos, uint16_t lv);
    void MasterResetAllSkill(int32_t masterId, int32_t pos);
    /// Chooses the leader for battle.
    void MasterFight(int32_t masterId);
    void ActiveMasterTrammal(int32_t id);
    /// Uses every evolution that the items allow, at its largest count; shows a tip when none can be used.
    void RequestMasterEvolution();

    // Partners, one request at a time.
    /// Sends nothing for an unknown partner or one at its last level.
    void PartnerLevelUp(int32_t partnerId);
    void PartnerStarUp(int32_t partnerId);
    /// Starts the partner's next challenge battle.
    void PartnerStarChallenge(int32_t partnerId);
    /// Reports the end of a challenge battle (a `PartnerChange` row); without the row, goes back to the lobby.
    void PartnerChallengeEnd(int32_t partnerChallengeId, int32_t result);
    void PartnerTrammalLevelUp(int32_t cfgId);

    /// Every leader of the table, made locked on first use where the server named none.
    const Models<MasterData>& masters();
    /// Null for an id without a row.
    Engine::Shared<MasterData> GetMaster(int32_t id);
    static Engine::Shared<MasterData> CreateMaster(int32_t id, bool remotePlayer);
    /// The leader's level-0 skills.
    static OrvenKit::List<Engine::Shared<Msg::RoleLeaderSkill>> GetDefaultSkills(int32_t masterId);
    int32_t curaMasterId() const { return m_curMasterId; }
    void SetDefultFightMaster();
    /// The first leader that fights by default, or 0.
    static int32_t GetDefaultMasterId();
    /// Null when no leader can be found.
    Engine::Shared<MasterData> GetFightMaster();
    void FollowMaster(int32_t masterId, bool state);
    bool CheckMasterTrammalIsActive(int32_t id) const;
    bool CheckMasterTrammalCanBeActive(int32_t id);
    const OrvenKit::Dictionary<int32_t, uint8_t>& masterTrammal() const { return m_masterTrammal; }

    Evolutions roleLeaderEvolution() const { return m_RoleLeaderEvolution.Values(); }
    int32_t GetUsedLeaderEvolutionNum(int32_t cfgId) const;
    /// For the player's level; 0 without a row.
    static int32_t GetLeaderEvolutionMaxNum(int32_t type);
    /// The next level at which the maximum changes, or 0.
    static int32_t GetLeaderEvolutionNextLevel(int32_t type);
    Evolutions GetMasterEvolutionList() const;
    static OrvenKit::List<Row<DBConfig::LeaderEvolution>> GetOwnMasterEvolution();

    /// Every partner of the table, made locked on first use where the server named none.
    const Models<PartnerData>& partners();
    /// Null for an id without a row.
    Engine::Shared<PartnerData> GetPartnerData(int32_t partnerid);
    static Engine::Shared<PartnerData> CreateDefaultPartnerData(int32_t partnerId);
    int32_t lastFightPartnerId() const { return m_lastFightPartnerId; }
    /// Null before the first challenge.
    Engine::Shared<PartnerData> GetFightPartner();

    const Models<PartnerTrammalData>& trammalGroups() const { return m_trammalGroups; }
    Engine::Shared<PartnerTrammalData> GetTrammalData(int32_t group);

    /// The leader open in the leader window; that window sets and clears it.
    Engine::Shared<MasterData> curSelectMasterData;

protected:
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    /// True when a request is outstanding, and the caller drops its own; else closes the gate.
    bool WaitingMasageDone();
    void MasageDone() { m_masageDealDone = true; }

    void OnRolePartnerInfo(const Msg::G2U_RolePartnerInfo& msg);
    void OnRolePartnerLvUpResult(const Msg::G2U_RolePartnerLvUpResult& msg);
    void OnRolePartnerChangeBeginResult(const Msg::G2U_RolePartnerChangeBeginResult& msg);
    void OnRolePartnerChangeBeginEnd(const Msg::G2U_RolePartnerChangeBeginEnd& msg);
    void OnRoleLeaderInfo(const Msg::G2U_RoleLeaderInfo& msg);
    void OnRoleLeaderAdd(const Msg::G2U_RoleLeaderAdd& msg);
    void OnRolePartnerAdd(const Msg::G2U_RolePartnerAdd& msg);
    void OnRoleLeaderUpLevelResult(const Msg::G2U_RoleLeaderUpLevelResult& msg);
    void OnRoleLeaderSkillUpLevelResult(const Msg::G2U_RoleLeaderSkillUpLevelResult& msg);
    void OnRoleLeaderSkillReSetResult(const Msg::G2U_RoleLeaderSkillReSetResult& msg);
    void OnRoleLeaderSetResult(const Msg::G2U_RoleLeaderSetResult& msg);
    void OnRolePartnerLvStarResult(const Msg::G2U_RolePartnerLvStarResult& msg);
    void OnRolePartnerTrammelsResult(const Msg::G2U_RolePartnerTrammelsResult& msg);
    void OnRoleLeaderTrammelsResult(const Msg::G2U_RoleLeaderTrammelsResult& msg);
    void OnRoleLeaderEvolution(const Msg::G2U_RoleLeaderEvolution& msg);
    void OnRoleLeaderEvolutionEatResult(const Msg::G2U_RoleLeaderEvolutionEatResult& msg);

    Networker* m_Net = nullptr;
    NetMessageReg m_Reg;
    int32_t m_lastFightPartnerId = 0;
    int32_t m_curMasterId = 0;
    bool m_masageDealDone = true;
    Models<PartnerData> m_partners;
    Models<MasterData> m_masters;
    Models<PartnerTrammalData> m_trammalGroups;
    OrvenKit::Dictionary<int32_t, uint8_t> m_masterTrammal;
    OrvenKit::Dictionary<int32_t, Engine::Shared<Msg::RoleLeaderEvolution>> m_RoleLeaderEvolution;
};

} // namespace TansyGame

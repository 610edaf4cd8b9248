#pragma once

#include "game/net/NetMessageReg.h"
#include "kit/base/collections/List.h"
#include "kit/base/runtime/singletons/Singleton.h"

#include <utility>

namespace TansyGame {

class Networker;

namespace Msg {
struct G2U_RoleTalent;
struct G2U_RoleTalentActiveResult;
struct RoleTalent;
} // namespace Msg

/// The branches of the talent tree, as its rows' `Group` names them.
constexpr int32_t kLeftTalentBranch = 1;
constexpr int32_t kRightTalentBranch = 2;

/// The talent tree: the last talent learned on each of its two branches. Group 1 is the left branch, which gives
/// properties; every other group is the right branch, which gives skills.
class NetTalent final : public OrvenKit::Singleton<NetTalent> {
public:
    /// Called at the start of every login.
    void Init();

    void ReqRoleTalent();
    void ReqRoleTalentActive(int32_t cfgId);

    int32_t CurLeftTalentId() const { return m_CurLeftTalentId; }
    int32_t CurRighTalentId() const { return m_CurRighTalentId; }
    int32_t GetUnlockTalentIdByGroup(int32_t group) const;
    /// (left, right): the last record of each branch, by its row's group.
    static std::pair<int32_t, int32_t> GetTalentId(const OrvenKit::List<Engine::Shared<Msg::RoleTalent>>& list);

    /// The talent just learned, while `TalentRefresh` is told of it; 0 otherwise.
    int32_t CurUnlockCid = 0;

protected:
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    void OnRoleTalentActiveResult(const Msg::G2U_RoleTalentActiveResult& msg);
    void OnRoleTalent(const Msg::G2U_RoleTalent& msg);

    Networker* m_Net = nullptr;
    NetMessageReg m_Reg;
    int32_t m_CurLeftTalentId = 0;
    int32_t m_CurRighTalentId = 0;
};

} // namespace TansyGame

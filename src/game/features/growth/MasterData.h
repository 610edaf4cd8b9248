#pragma once

#include "engine/core/Shared.h"
#include "game/tables/runtime/Row.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/collections/List.h"

#include <string>

namespace DBConfig {
class LeaderMain;
class Role;
} // namespace DBConfig

namespace TansyGame {

namespace Msg {
struct RoleLeaderSkill;
} // namespace Msg

/// One leader as the client sees it: its rows, its skill levels by position, whether it is owned and when the player
/// followed it. All local leaders share one level, and the leaders of a remote player shown beside them another.
class MasterData {
public:
    using Skill = Engine::Shared<Msg::RoleLeaderSkill>;

    /// An item given back when a skill is reset.
    struct MasterSkillReturnItem {
        int32_t id = 0;
        int32_t value = 0;
    };

    /// The first record of a position wins; the records are kept, not copied.
    MasterData(int32_t cfgId, const OrvenKit::List<Skill>& skills, int64_t followTime, bool remotePlayer);

    static void SetCurLevel(int32_t lv, bool remotePlayer);
    static int32_t curLv() { return s_curLv; }
    static int32_t remoteLv() { return s_remoteLv; }
    static std::string GetFollowCacheKey(int32_t masterId);

    int32_t id() const { return m_id; }
    int32_t lv() const { return m_remotePlayer ? s_remoteLv : s_curLv; }
    const OrvenKit::Dictionary<int32_t, Skill>& skillData() const { return m_skills; }
    /// Ascending.
    const OrvenKit::List<int32_t>& skills() const { return m_skillPos; }
    Row<DBConfig::Role> roleCfg() const { return m_roleCfg; }
    Row<DBConfig::LeaderMain> leaderCfg() const { return m_leaderCfg; }
    bool isFollowed() const { return m_followTime > 0; }
    /// When the player followed it, in ticks of 100 ns of local time; the lists show the latest first.
    int64_t sortId() const { return m_followTime; }

    void Unlock() { m_unlocked = true; }
    bool IsUnlock() const;
    /// Remembered in the preferences, as a float.
    void SetFollowState(bool follow);

    /// Null without a record at the position.
    Skill GetSkillData(int32_t pos) const;
    void SkillLevelUpSuccess(const Skill& skill);
    void ResetSkillSuccess(int32_t pos);
    std::vector<MasterSkillReturnItem> GetReturnItems(int32_t pos) const;
    /// The active skills of the learned levels, each once. The same list every call, refilled.
    const OrvenKit::List<int32_t>& GetActiveSkills();

private:
    static inline int32_t s_curLv = 1;
    static inline int32_t s_remoteLv = 1;

    int32_t m_id = 0;
    OrvenKit::Dictionary<int32_t, Skill> m_skills;
    OrvenKit::List<int32_t> m_skillPos;
    OrvenKit::List<int32_t> m_activeSkills;
    Row<DBConfig::Role> m_roleCfg;
    Row<DBConfig::LeaderMain> m_leaderCfg;
    bool m_remotePlayer = false;
    bool m_unlocked = false;
    int64_t m_followTime = 0;
};

} // namespace TansyGame

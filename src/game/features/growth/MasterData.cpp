/*
 * Holds the skill records, unlock flag and follow time of one leader and answers questions by
 * joining them with table rows. The constructor files the records by position and finds the leader
 * row, then the role row through it; either can stay null. Later skill results change the filed
 * records in place, and because these are shared, other holders of a record see its new level too.
 */
#include "game/features/growth/MasterData.h"

#include "engine/core/Clock.h"
#include "engine/core/Service.h"
#include "engine/platform/Preferences.h"
#include "game/messages/RoleMessages.h"
#include "game/tables/LeaderMain.h"
#include "game/tables/Role.h"
#include "game/tables/growth/LeaderSkill.h"

namespace TansyGame {

namespace {

constexpr int32_t kLeaderOwnedFromTheStart = 0;
constexpr int32_t kToBeObtained = 1;
constexpr int32_t kMaxActiveSkills = 4;

/// The local date and time as ticks of 100 ns since the first day of year 1.
int64_t LocalTicks()
{
    constexpr int64_t kTicksPerMillisecond = 10'000;
    constexpr int64_t kTicksAtUnixEpoch = 621'355'968'000'000'000;
    // The offset shifts UTC to local time before the conversion: 28,800 seconds add 28,800,000 ms,
    // which is eight hours of ticks.
    const int64_t localMilliseconds =
        Engine::Clock::UnixMilliseconds() + int64_t{Engine::Clock::UtcOffsetSeconds()} * 1000;
    return kTicksAtUnixEpoch + localMilliseconds * kTicksPerMillisecond;
}

} // namespace

MasterData::MasterData(int32_t cfgId, const OrvenKit::List<Skill>& skills, int64_t followTime, bool remotePlayer)
    : m_id(cfgId), m_activeSkills(kMaxActiveSkills), m_remotePlayer(remotePlayer), m_followTime(followTime)
{
    for (const Skill& skill : skills) {
        // Null records are dropped, and skipping a repeated position keeps m_skillPos free of
        // duplicates.
        if (!skill || m_skills.ContainsKey(skill->m_skillPos)) {
            continue;
        }
        m_skillPos.Add(skill->m_skillPos);
        m_skills.Add(skill->m_skillPos, skill);
    }
    m_skillPos.Sort();
    m_leaderCfg = DBConfig::LeaderMain::Get(cfgId);
    // The role is reachable only through the leader row, so an unknown cfgId leaves both rows
    // null.
    if (m_leaderCfg) {
        m_roleCfg = DBConfig::Role::Get(m_leaderCfg->RoleId);
    }
}

void MasterData::SetCurLevel(int32_t lv, bool remotePlayer)
{
    (remotePlayer ? s_remoteLv : s_curLv) = lv;
}

std::string MasterData::GetFollowCacheKey(int32_t masterId)
{
    return "FollowCacheKey_" + std::to_string(masterId);
}

bool MasterData::IsUnlock() const
{
    // Without a row the leader stays locked even after Unlock(), and so does one whose type is
    // neither of the two below.
    if (!m_leaderCfg) {
        return false;
    }
    return m_leaderCfg->Type == kLeaderOwnedFromTheStart || (m_leaderCfg->Type == kToBeObtained && m_unlocked);
}

void MasterData::SetFollowState(bool follow)
{
    // Unfollowing stores 0 instead of removing the key, and isFollowed() takes 0 as not followed.
    m_followTime = follow ? LocalTicks() : 0;
    auto& preferences = Engine::Service<Engine::Preferences>();
    preferences.SetFloat(GetFollowCacheKey(m_id), static_cast<float>(m_followTime));
    preferences.Save();
}

MasterData::Skill MasterData::GetSkillData(int32_t pos) const
{
    const Skill* skill = m_skills.Find(pos);
    return skill != nullptr ? *skill : Skill{};
}

void MasterData::SkillLevelUpSuccess(const Skill& skill)
{
    if (!skill) {
        return;
    }
    // A known position only takes over the level; for a new one the passed record itself is kept.
    if (Skill* stored = m_skills.Find(skill->m_skillPos)) {
        (*stored)->m_skillLv = skill->m_skillLv;
    } else {
        m_skills.Add(skill->m_skillPos, skill);
    }
}

void MasterData::ResetSkillSuccess(int32_t pos)
{
    // The record stays at its position with level 0, so GetSkillData still finds it.
    if (Skill* stored = m_skills.Find(pos)) {
        (*stored)->m_skillLv = 0;
    }
}

std::vector<MasterData::MasterSkillReturnItem> MasterData::GetReturnItems(int32_t pos) const
{
    const Skill* skill = m_skills.Find(pos);
    if (skill == nullptr) {
        return {};
    }
    // The row is chosen by the current level, so ask before ResetSkillSuccess sets that level to
    // 0.
    const Row<DBConfig::LeaderSkill> row = DBConfig::LeaderSkill::GetSkillByLvAndPos(m_id, pos, (*skill)->m_skillLv);
    if (!row) {
        return {};
    }
    return {{row->ReturnItem1, row->ReturnNum1}};
}

const OrvenKit::List<int32_t>& MasterData::GetActiveSkills()
{
    // A reference from an earlier call sees this refill, so copy the list to keep it.
    m_activeSkills.Clear();
    for (const auto& [pos, skill] : m_skills) {
        const Row<DBConfig::LeaderSkill> row = DBConfig::LeaderSkill::GetSkillByLvAndPos(m_id, pos, skill->m_skillLv);
        // Values below 1 mean the level has no active skill. Two positions that name the same
        // active skill add it once.
        if (row && row->SkillActive >= 1 && !m_activeSkills.Contains(row->SkillActive)) {
            m_activeSkills.Add(row->SkillActive);
        }
    }
    return m_activeSkills;
}

} // namespace TansyGame

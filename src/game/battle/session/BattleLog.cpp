/*
 * Collects hurt lines in a bounded queue and sums up hits and damage per skill, each under its own
 * switch.
 */
#include "game/battle/session/BattleLog.h"

#include "engine/core/types/Register.h"

namespace TansyGame {

ENGINE_REGISTER(BattleLog) {}

void BattleLog::RecordsPlayerHurt(std::string info)
{
    if (!m_enableLog) {
        return;
    }
    // Makes room before adding: with the default of 20, the 21st line pushes out the oldest.
    if (std::ssize(m_records) == m_playerHurtRecordeNum) {
        m_records.pop_front();
    }
    m_records.push_back({std::move(info)});
}

void BattleLog::RecodsSkillLog(int32_t skill, float hurtValue)
{
    if (skill == 0 || !m_enableSkillLog) {
        return;
    }
    if (SkillLog* log = m_skillRecords.Find(skill)) {
        ++log->hitCount;
        log->hurtValue += hurtValue;
        return;
    }
    m_skillRecords.Add(skill, {.skillId = skill, .hitCount = 1, .hurtValue = hurtValue});
}

} // namespace TansyGame

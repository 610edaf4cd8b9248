#pragma once

#include "game/Game.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/runtime/singletons/BehaviourSingleton.h"

#include <cstdint>
#include <deque>
#include <string>

namespace TansyGame {

/// A recorder for debugging a battle: the latest lines about the hero being hurt, and each skill's hits and damage.
class BattleLog final : public BehaviourSingleton<BattleLog> {
    ENGINE_TYPE(BattleLog, BehaviourSingleton<BattleLog>);

public:
    struct LogDetail {
        std::string info;
    };
    struct SkillLog {
        int32_t skillId = 0;
        int32_t hitCount = 0;
        float hurtValue = 0;
    };

    /// Keeps the newest `m_playerHurtRecordeNum` lines, the newest last.
    void RecordsPlayerHurt(std::string info);
    /// One hit of `skill` for `hurtValue`; skill 0 is nobody's.
    void RecodsSkillLog(int32_t skill, float hurtValue);

    const std::deque<LogDetail>& records() const { return m_records; }
    const Dictionary<int32_t, SkillLog>& skillRecords() const { return m_skillRecords; }

    bool m_enableLog = true;
    int32_t m_playerHurtRecordeNum = 20;
    bool m_enableSkillLog = true;

private:
    std::deque<LogDetail> m_records;
    Dictionary<int32_t, SkillLog> m_skillRecords;
};

} // namespace TansyGame

#pragma once

#include "game/tables/runtime/Row.h"

#include <cstdint>

namespace DBConfig {
class PartnerChange;
class PartnerLevel;
class PartnerMain;
class PartnerStars;
class Role;
} // namespace DBConfig

namespace TansyGame {

/// One partner as the client sees it: its level, challenge level and star level, and the rows that follow from them.
/// `Reset` brings the rows up to the levels; a star-up alone raises the number, and the row follows at the next one.
class PartnerData {
public:
    /// At level 1, challenge level 0 and no star.
    explicit PartnerData(Row<DBConfig::PartnerMain> row);

    int32_t id() const { return m_partnerId; }
    Row<DBConfig::PartnerMain> partnerMainCfg() const { return m_partnerMainCfg; }
    Row<DBConfig::Role> roleCfg() const { return m_roleCfg; }
    Row<DBConfig::PartnerLevel> partnerLevelCfg() const { return m_partnerLevelCfg; }
    /// Null while no challenge is won.
    Row<DBConfig::PartnerChange> partnerChallenge() const { return m_partnerChallenge; }
    /// Null below one star.
    Row<DBConfig::PartnerStars> partnerStar() const { return m_partnerStar; }
    int32_t level() const { return m_level; }
    int32_t challengeLv() const { return m_challengeLv; }
    int32_t starLv() const { return m_starLv; }
    bool isMaxChalengeLv() const { return m_isMaxChalengeLv; }
    /// The challenge row's skills once a challenge is won, else the partner's base skills.
    int32_t skillId1() const;
    int32_t skillId2() const;

    void Init(int32_t lv, int32_t challengeLevel, int32_t star);
    void Reset();
    void LevelUp(int32_t lv);
    void ChallengeSuccess();
    void StarUp() { ++m_starLv; }
    void Unlock() { m_unlock = true; }
    /// A partner of the campaign counts as owned once the stage that gives it is finished, and stays so.
    bool IsUnlocked();

private:
    int32_t m_partnerId = 0;
    Row<DBConfig::PartnerMain> m_partnerMainCfg;
    Row<DBConfig::Role> m_roleCfg;
    Row<DBConfig::PartnerLevel> m_partnerLevelCfg;
    Row<DBConfig::PartnerChange> m_partnerChallenge;
    Row<DBConfig::PartnerStars> m_partnerStar;
    int32_t m_level = 1;
    int32_t m_challengeLv = 0;
    int32_t m_starLv = 0;
    bool m_unlock = false;
    bool m_isMaxChalengeLv = false;
};

} // namespace TansyGame

/*
 * Keeps one partner's levels and the table rows chosen by them together, and answers whether the
 * player owns the partner. Init, LevelUp and ChallengeSuccess store new numbers and then go
 * through Reset, which fetches the rows again; the skill getters read the challenge row it leaves
 * behind. Ownership does not depend on these levels.
 */
#include "game/features/growth/PartnerData.h"

#include "game/features/stages/NetStage.h"
#include "game/messages/StageMessages.h"
#include "game/tables/PartnerMain.h"
#include "game/tables/Role.h"
#include "game/tables/growth/PartnerChange.h"
#include "game/tables/growth/PartnerLevel.h"
#include "game/tables/growth/PartnerStars.h"

namespace TansyGame {

namespace {

enum PartnerUnlockType : int32_t { kOwnedFromTheStart = 0, kByMainStage = 1, kByServer = 2 };

} // namespace

PartnerData::PartnerData(Row<DBConfig::PartnerMain> row)
    : m_partnerId(row->id), m_partnerMainCfg(row), m_roleCfg(DBConfig::Role::Get(row->RoleId))
{}

int32_t PartnerData::skillId1() const
{
    if (m_partnerChallenge) {
        return m_partnerChallenge->Skill1;
    }
    return m_partnerMainCfg ? m_partnerMainCfg->BaseSkill1 : 0;
}

int32_t PartnerData::skillId2() const
{
    if (m_partnerChallenge) {
        return m_partnerChallenge->Skill2;
    }
    return m_partnerMainCfg ? m_partnerMainCfg->BaseSkill2 : 0;
}

void PartnerData::Init(int32_t lv, int32_t challengeLevel, int32_t star)
{
    m_level = lv;
    m_challengeLv = challengeLevel;
    m_starLv = star;
    Reset();
}

void PartnerData::Reset()
{
    m_partnerLevelCfg = DBConfig::PartnerLevel::GetByPartnerLevel(m_partnerId, m_level);
    m_partnerStar = DBConfig::PartnerStars::GetWithLevel(m_partnerId, m_starLv);
    // Level 0 has to leave before the lookup: with no row found for it, the fallback below would
    // take it to -1 and mark the partner as at its maximum.
    if (m_challengeLv < 1) {
        return;
    }
    // With a last row at 5, a success at 5 asks for 6, finds nothing, returns to 5 and sets the
    // flag. Only one step is taken back, so the level may be at most one past the last row.
    if (const auto row = DBConfig::PartnerChange::GetByChallengeLevel(m_partnerId, m_challengeLv)) {
        m_partnerChallenge = row;
        return;
    }
    // Past the last challenge: stay on the last one.
    --m_challengeLv;
    m_partnerChallenge = DBConfig::PartnerChange::GetByChallengeLevel(m_partnerId, m_challengeLv);
    m_isMaxChalengeLv = true;
}

void PartnerData::LevelUp(int32_t lv)
{
    m_level = lv;
    Reset();
}

void PartnerData::ChallengeSuccess()
{
    ++m_challengeLv;
    Reset();
}

bool PartnerData::IsUnlocked()
{
    if (!m_partnerMainCfg) {
        return false;
    }
    switch (m_partnerMainCfg->Type) {
    case kOwnedFromTheStart:
        return true;
    case kByMainStage:
        if (!m_unlock) {
            if (const auto& stages = NetStage::sharedInstance().stageMainInfo()) {
                // The comparison includes the stage itself: with Value 12, finishing stage 12 is
                // enough.
                m_unlock = stages->m_nowFinishStageId >= m_partnerMainCfg->Value;
            }
        }
        return m_unlock;
    case kByServer:
        return m_unlock;
    default:
        return false;
    }
}

} // namespace TansyGame

#include "game/features/growth/PetGachaData.h"

#include "game/net/GameTime.h"
#include "game/tables/PetsGacha.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/services/Timer.h"

#include <algorithm>
#include <cmath>

namespace TansyGame {

namespace {

/// Seconds from now to a server time. A float holds today's server seconds only to 128 s, so the difference is taken
/// in whole seconds first.
float SecondsUntil(int32_t serverTime)
{
    return std::max(static_cast<float>(serverTime - GameTime::GetServerTime(false)), 0.0F);
}

} // namespace

PetGachaData::PetGachaData(int32_t id, int32_t count, int32_t endTime, int32_t totalCount, bool continueState)
    : m_cfg(DBConfig::PetsGacha::Get(id)),
      m_id(id),
      m_endtime(static_cast<float>(endTime)),
      m_count(count),
      m_totalCount(totalCount),
      m_continueState(continueState)
{
    if (m_endtime > 0) {
        m_leftTime = SecondsUntil(endTime);
        UpdateSpeedCost();
        StartTickTime();
    }
}

PetGachaData::~PetGachaData()
{
    // The countdown calls back into this model, so it cannot outlive it.
    CancelTimer();
}

void PetGachaData::Begine(bool state)
{
    m_continueState = state;
    if (!m_cfg && !m_missingRowTold) {
        m_missingRowTold = true;
        OrvenKit::ULogFile::sharedInstance().LogError(
            "pet factory {0} is not in the tables: its production runs without a length", m_id);
    }
    // Without its row a production has no length: it is done as it starts, and the server says what it gives.
    m_leftTime = m_cfg ? static_cast<float>(m_cfg->CostTime) * GameTime::MINUTE_SECONDS : 0.0F;
    m_endtime = static_cast<float>(GameTime::GetServerTime(false) + static_cast<int32_t>(m_leftTime));
    UpdateSpeedCost();
    StartTickTime();
}

void PetGachaData::UpdateSpeedCost()
{
    const int32_t perMinute = m_cfg ? (m_continueState ? m_cfg->OverclockImmediately : m_cfg->Immediately) : 0;
    m_speedCostNum = perMinute * static_cast<int32_t>(std::ceil(m_leftTime / GameTime::MINUTE_SECONDS));
}

void PetGachaData::StartTickTime()
{
    if (m_leftTime <= 0) {
        return;
    }
    CancelTimer();
    m_TimerRef = OrvenKit::Timer::Register(
        GameTime::kSecondTick, OrvenKit::Timer::CompleteCallback([this](OrvenKit::Timer& timer) { Tick(timer); }), {},
        true, true);
}

void PetGachaData::Tick(OrvenKit::Timer& timer)
{
    if (m_leftTime <= 0) {
        timer.Cancel();
        return;
    }
    m_leftTime = std::max(m_leftTime - timer.GetTimeElapsed(), 0.0F);
    UpdateSpeedCost();
}

void PetGachaData::CancelTimer()
{
    if (m_TimerRef) {
        OrvenKit::Timer::Cancel(m_TimerRef);
        m_TimerRef = {};
    }
}

void PetGachaData::GetRewards(bool reset)
{
    m_endtime = 0;
    m_leftTime = 0;
    ++m_count;
    ++m_totalCount;
    if (reset || !m_cfg || m_cfg->CountLimt - m_count <= 0) {
        m_count = 0;
    }
}

} // namespace TansyGame

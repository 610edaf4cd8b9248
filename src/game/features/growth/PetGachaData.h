#pragma once

#include "game/tables/runtime/Row.h"
#include "kit/base/runtime/refs/HandleRef.h"

namespace DBConfig {
class PetsGacha;
} // namespace DBConfig

namespace OrvenKit {
class Timer;
} // namespace OrvenKit

namespace TansyGame {

/// One production slot of the pet factory. While a production runs it counts down each second of real time and keeps
/// the cost of finishing at once up to date.
class PetGachaData {
public:
    /// `endTime`: server seconds at which the running production ends, or 0.
    PetGachaData(int32_t id, int32_t count, int32_t endTime, int32_t totalCount, bool continueState);
    ~PetGachaData();
    PetGachaData(const PetGachaData&) = delete;
    PetGachaData& operator=(const PetGachaData&) = delete;

    /// May be null.
    Row<DBConfig::PetsGacha> cfg() const { return m_cfg; }
    int32_t id() const { return m_id; }
    float endTime() const { return m_endtime; }
    /// Seconds left.
    float time() const { return m_leftTime; }
    int32_t count() const { return m_count; }
    int32_t totalCount() const { return m_totalCount; }
    int32_t speedCostNum() const { return m_speedCostNum; }
    bool continueState() const { return m_continueState; }

    void Begine(bool state);
    void StartTickTime();
    void CancelTimer();
    /// One production collected; `reset` starts the count again.
    void GetRewards(bool reset);

private:
    void Tick(OrvenKit::Timer& timer);
    void UpdateSpeedCost();

    Row<DBConfig::PetsGacha> m_cfg;
    int32_t m_id = 0;
    float m_endtime = 0;
    float m_leftTime = 0;
    int32_t m_count = 0;
    int32_t m_totalCount = 0;
    int32_t m_speedCostNum = 0;
    OrvenKit::HandleRef<OrvenKit::Timer> m_TimerRef;
    bool m_continueState = false;
    /// A production started without the slot's row is logged once.
    bool m_missingRowTold = false;
};

} // namespace TansyGame

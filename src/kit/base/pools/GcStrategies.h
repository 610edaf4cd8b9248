#pragma once

#include "engine/core/Shared.h"
#include "kit/base/Kit.h"

#include <cstdint>

namespace OrvenKit {

/// Sets the pace of a `DataCache`'s timed sweeps.
class IGcSweepingStrategy {
public:
    virtual ~IGcSweepingStrategy() = default;

    /// Whether a timed sweep may run now.
    virtual bool Sweepable() = 0;
    /// A sweep is starting.
    virtual void MarkSweepStep() = 0;
};

/// The age rules of a `DataCache`. `gen` counts from 1; `lived` is an entry's age in milliseconds.
class IGcGenerationStrategy {
public:
    virtual ~IGcGenerationStrategy() = default;

    virtual int32_t GetMaxGenerationCount() const = 0;
    /// Whether an entry has outlived its generation.
    virtual bool Collectable(int32_t gen, int32_t lived) const = 0;
    /// How close it is to that, from 0 to 1.
    virtual float CollectableWeight(int32_t gen, int32_t lived) const = 0;
};

/// Allows a sweep when more than an interval has passed since the last. Each cache needs its own.
class GcSweepingStrategy : public IGcSweepingStrategy {
public:
    static constexpr int32_t DEFAULT_INTERVAL = 8000;

    explicit GcSweepingStrategy(int32_t intervalMS = DEFAULT_INTERVAL);

    /// An interval below 1 means the default.
    void SetIntervalTime(int32_t intervalMS);
    bool Sweepable() override;
    void MarkSweepStep() final;

    static int32_t Now();

protected:
    int32_t m_lastTouchTimeMS = 0;
    int32_t m_intervalMS = DEFAULT_INTERVAL;
};

/// Up to 32 generations of one minute each.
class GcGenerationStrategy : public IGcGenerationStrategy {
public:
    static Shared<GcGenerationStrategy> sharedInstance();

    int32_t GetMaxGenerationCount() const override;
    bool Collectable(int32_t gen, int32_t lived) const override;
    float CollectableWeight(int32_t gen, int32_t lived) const override;
    /// In milliseconds. For information: an override does not change the two rules above.
    virtual int32_t GetGenerationLifeTime() const;

    static int32_t Now();
};

} // namespace OrvenKit

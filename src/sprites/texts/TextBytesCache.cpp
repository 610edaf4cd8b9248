#include "sprites/texts/TextBytesCache.h"

#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "kit/base/pools/DataCache.h"

namespace GOUtility::TextBytesCache {

namespace {

class ShortGenerations final : public IGcGenerationStrategy {
public:
    int32_t GetMaxGenerationCount() const override { return kGenerations; }
    bool Collectable(int32_t gen, int32_t lived) const override { return gen * kLifeMs < lived; }

    float CollectableWeight(int32_t gen, int32_t lived) const override
    {
        return gen < 1 ? 0 : std::clamp(static_cast<float>(lived) / static_cast<float>(gen * kLifeMs), 0.0F, 1.0F);
    }

private:
    static constexpr int32_t kGenerations = 60;
    static constexpr int32_t kLifeMs = 600;
};

class SweepByFrames final : public IGcSweepingStrategy {
public:
    bool Sweepable() override { return std::abs(Time::frameCount() - m_lastTouchFrame) > kIntervalFrames; }
    void MarkSweepStep() override { m_lastTouchFrame = Time::frameCount(); }

private:
    static constexpr int32_t kIntervalFrames = 600;

    int32_t m_lastTouchFrame = Time::frameCount();
};

struct TextCache : DataCache<int32_t, FixedText32> {
    TextCache() : DataCache(Options{.sweeper = MakeShared<SweepByFrames>(), .gen = MakeShared<ShortGenerations>()}) {}
};

} // namespace

bool TryGet(int32_t key, FixedText32& text, bool sweep)
{
    return Service<TextCache>().TryGetValue(key, text, sweep);
}

bool Add(int32_t key, FixedText32 text)
{
    return Service<TextCache>().Add(key, text);
}

int32_t Sweep(DataCacheSweepLevel level)
{
    return Service<TextCache>().Sweep(level);
}

void Clear()
{
    Service<TextCache>().Clear();
}

} // namespace GOUtility::TextBytesCache

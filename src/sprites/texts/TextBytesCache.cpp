#include "sprites/texts/TextBytesCache.h"

#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "kit/base/pools/DataCache.h"

#include <algorithm>
#include <vector>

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

/// Its entries come from a stock that it keeps: a battle's numbers are let go by the sweeps and new ones come
/// minutes later, and each new number made its entry on the heap.
struct TextCache : DataCache<int32_t, FixedText32> {
    TextCache()
        : DataCache(Options{.sweeper = MakeShared<SweepByFrames>(),
                            .gen = MakeShared<ShortGenerations>(),
                            .allocator = {.ctor = [this] { return Take(); },
                                          .dtor = [this](Shared<Item> item) { GiveBack(std::move(item)); }}})
    {}

    Shared<Item> Take()
    {
        if (spare.empty()) {
            return MakeShared<Item>();
        }
        Shared<Item> item = std::move(spare.back());
        spare.pop_back();
        return item;
    }

    /// Kept up to the room made, beyond which an entry goes as it would without a stock.
    void GiveBack(Shared<Item> item)
    {
        if (spare.size() < spare.capacity()) {
            spare.push_back(std::move(item));
        }
    }

    void MakeRoom(int32_t entries)
    {
        const auto room = static_cast<size_t>(std::max(entries, 0));
        Reserve(entries);
        spare.reserve(room);
        while (spare.size() + static_cast<size_t>(Count()) < room) {
            spare.push_back(MakeShared<Item>());
        }
    }

    std::vector<Shared<Item>> spare;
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

void MakeRoom(int32_t entries)
{
    Service<TextCache>().MakeRoom(entries);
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

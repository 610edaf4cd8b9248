#pragma once

#include "kit/base/collections/Queue.h"
#include "kit/base/pools/PoolSample.h"
#include "kit/base/pools/SimplePoolSettings.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace OrvenKit {

/// What object pools and block allocators share: the newest free element is reused first, the oldest is trimmed
/// first, and a trim never takes more than went unused through the whole period. The list has room for every element
/// that is out, taken as each new one is made, so that giving them back, all at once as a level's end or a sweep may,
/// never grows it.
template <class Element>
class FreeList {
public:
    explicit FreeList(const SimplePoolSettings& settings) : m_settings(settings) {}

    int32_t Count() const { return m_free.Count(); }
    /// Oldest first.
    const Queue<Element>& elements() const { return m_free; }
    PoolSample& statistics() { return m_statistics; }
    const PoolSample& statistics() const { return m_statistics; }

    /// The newest free element, or a new one from `create`.
    template <class Create>
    Element Take(Create&& create)
    {
        const bool isNew = m_free.empty();
        Element element = isNew ? create() : m_free.DequeueEnd();
        ++m_out;
        if (isNew) {
            m_free.Reserve(Count() + m_out);
        }
        m_statistics.TotalCreate += isNew ? 1 : 0;
        ++m_statistics.TotalUsed;
        NoteLowWaterMark();
        return element;
    }

    /// An element that was not taken may come too; it finds room as the list grows.
    void Put(Element element)
    {
        m_out = std::max(m_out - 1, 0);
        m_free.Enqueue(std::move(element));
        m_statistics.SpareMax = std::max(m_statistics.SpareMax, Count());
    }

    /// Counts the period down, and at its end passes the surplus to `release`.
    template <class Release>
    void Tick(float dtTime, Release&& release)
    {
        if (m_timeout > 0) {
            m_timeout -= dtTime;
        }
        if (m_timeout <= 0) {
            for (int32_t left = m_settings.TrimCount(Count(), m_lowWaterMark); left > 0 && Count() > 0; --left) {
                ++m_statistics.TotalDestory;
                release(m_free.Dequeue());
            }
            StartPeriod();
        }
        m_statistics.Time += dtTime;
        ++m_statistics.FrameCount;
        m_statistics.AdditiveSpare += static_cast<uint64_t>(Count());
    }

    void StartPeriod()
    {
        m_lowWaterMark = INT32_MAX;
        m_timeout = m_settings.sweepInterval;
    }

    void DropNewest(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i) {
            m_free.DequeueEnd();
        }
        m_statistics.TotalDestory += count;
        NoteLowWaterMark();
        m_free.TrimExcess();
    }

    /// Empties the list and hands over what it held.
    Queue<Element> TakeAll() { return std::move(m_free); }

private:
    void NoteLowWaterMark() { m_lowWaterMark = std::min(m_lowWaterMark, Count()); }

    Queue<Element> m_free;
    /// Elements taken and not yet given back.
    int32_t m_out = 0;
    SimplePoolSettings m_settings;
    /// The fewest free elements seen in this period. It starts at 0, so the first tick only starts a period.
    int32_t m_lowWaterMark = 0;
    float m_timeout = 0;
    PoolSample m_statistics;
};

} // namespace OrvenKit

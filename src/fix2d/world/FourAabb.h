/*
 * Tests boxes against each other in groups of four with a single SSE2 comparison, or with a plain
 * loop that gives the same bits. Each bound has an array of its own, so one load fetches that
 * bound for every slot. `Overlap4Vs4` is built from four `Overlap1Vs4` calls.
 */
#pragma once

#include "engine/core/Processor.h"
#include "fix2d/math/Aabb.h"

#include <algorithm>
#include <array>

namespace Rook::Fix2D {

/// Four boxes side by side, so that one test covers them all. Empty ones by default.
struct alignas(16) FourAabb {
    // An unset slot has Min above Max, so it drops out of the least and most values in
    // `GetCompoundAabb`.
    std::array<float, 4> MinX{kMaxFloat, kMaxFloat, kMaxFloat, kMaxFloat};
    std::array<float, 4> MaxX{-kMaxFloat, -kMaxFloat, -kMaxFloat, -kMaxFloat};
    std::array<float, 4> MinY = MinX;
    std::array<float, 4> MaxY = MaxX;

    Aabb GetAabb(int32_t slot) const { return {{MinX[slot], MinY[slot]}, {MaxX[slot], MaxY[slot]}}; }

    void SetAabb(int32_t slot, const Aabb& box)
    {
        MinX[slot] = box.Min.x;
        MaxX[slot] = box.Max.x;
        MinY[slot] = box.Min.y;
        MaxY[slot] = box.Max.y;
    }

    Aabb GetCompoundAabb() const
    {
        const auto least = [](const auto& v) { return std::min(std::min(v[0], v[1]), std::min(v[2], v[3])); };
        const auto most = [](const auto& v) { return std::max(std::max(v[0], v[1]), std::max(v[2], v[3])); };
        return {{least(MinX), least(MinY)}, {most(MaxX), most(MaxY)}};
    }

    /// Bit i tells whether box i overlaps or touches `box`.
    uint32_t Overlap1Vs4(const Aabb& box) const
    {
#if ENGINE_SSE2
        // `_mm_load_ps` needs 16-byte alignment: `alignas(16)` gives it to the first array, and
        // 16-byte arrays keep it for the rest.
        const __m128 x = _mm_and_ps(_mm_cmple_ps(_mm_set1_ps(box.Min.x), _mm_load_ps(MaxX.data())),
                                    _mm_cmple_ps(_mm_load_ps(MinX.data()), _mm_set1_ps(box.Max.x)));
        const __m128 y = _mm_and_ps(_mm_cmple_ps(_mm_set1_ps(box.Min.y), _mm_load_ps(MaxY.data())),
                                    _mm_cmple_ps(_mm_load_ps(MinY.data()), _mm_set1_ps(box.Max.y)));
        // The sign bit of lane i becomes bit i.
        return static_cast<uint32_t>(_mm_movemask_ps(_mm_and_ps(x, y)));
#else
        uint32_t slots = 0;
        for (int32_t i = 0; i < 4; ++i) {
            const bool x = box.Min.x <= MaxX[i] && MinX[i] <= box.Max.x;
            const bool y = box.Min.y <= MaxY[i] && MinY[i] <= box.Max.y;
            slots |= static_cast<uint32_t>(x && y) << i;
        }
        return slots;
#endif
    }

    /// Bit 4 * i + j tells whether box i overlaps or touches box j of `other`.
    uint32_t Overlap4Vs4(const FourAabb& other) const
    {
        // Box i's four bits move up by 4 * i: box 2 meeting box 1 of `other` sets bit 9.
        return other.Overlap1Vs4(GetAabb(0)) | other.Overlap1Vs4(GetAabb(1)) << 4 | other.Overlap1Vs4(GetAabb(2)) << 8 |
               other.Overlap1Vs4(GetAabb(3)) << 12;
    }
};

} // namespace Rook::Fix2D

#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace OrvenKit {

/// A running mean over a ring whose length is a power of two. The ring's last slot stays out of the mean.
class FrameTimeSmoother {
public:
    static constexpr int32_t DefaultSampleNum = 15;

    explicit FrameTimeSmoother(int32_t sampleNum = DefaultSampleNum);

    FrameTimeSmoother& Add(float dt);
    void Clear();
    /// 0 without samples.
    float Get() const;

private:
    std::vector<float> m_samples;
    size_t m_size = 0;
    size_t m_cur = 0;
};

/// The sum of the last five samples, stored inline.
class SFrameTimeSmoother {
public:
    static constexpr int16_t SmoothingDeltas = 5;

    int32_t Count() const { return m_size; }
    void Add(float dt);
    void Clear();
    float Sum() const;

private:
    std::array<float, SmoothingDeltas> m_samples{};
    uint16_t m_cur = 0;
    uint16_t m_size = 0;
};

} // namespace OrvenKit

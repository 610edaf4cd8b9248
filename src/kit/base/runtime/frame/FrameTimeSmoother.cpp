#include "kit/base/runtime/frame/FrameTimeSmoother.h"

#include <algorithm>
#include <bit>
#include <numeric>

namespace OrvenKit {

FrameTimeSmoother::FrameTimeSmoother(int32_t sampleNum)
    : m_samples(std::bit_ceil(static_cast<size_t>(sampleNum < 1 ? DefaultSampleNum : sampleNum)))
{}

FrameTimeSmoother& FrameTimeSmoother::Add(float dt)
{
    const size_t mask = m_samples.size() - 1;
    m_size = std::min(m_size + 1, mask);
    m_samples[m_cur] = dt;
    m_cur = (m_cur + 1) & mask;
    return *this;
}

void FrameTimeSmoother::Clear()
{
    m_size = 0;
    m_cur = 0;
}

float FrameTimeSmoother::Get() const
{
    if (m_size == 0) {
        return 0;
    }
    return std::accumulate(m_samples.data(), m_samples.data() + m_size, 0.0f) / static_cast<float>(m_size);
}

void SFrameTimeSmoother::Add(float dt)
{
    m_samples[m_cur] = dt;
    m_cur = static_cast<uint16_t>((m_cur + 1) % SmoothingDeltas);
    if (m_size < SmoothingDeltas) {
        ++m_size;
    }
}

void SFrameTimeSmoother::Clear()
{
    m_size = 0;
    m_cur = 0;
}

float SFrameTimeSmoother::Sum() const
{
    return std::accumulate(m_samples.data(), m_samples.data() + m_size, 0.0f);
}

} // namespace OrvenKit

/*
 * Evaluates a curve through keys sorted by time. SetKeys and AddKey keep that order and refuse NaN
 * times, which the binary searches depend on. Evaluate first folds the time into the key range,
 * then blends the two keys around it.
 */
#include "engine/core/math/Curve.h"

#include "engine/core/math/Scalar.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine {

namespace {

float Interpolate(const CurveKey& from, const CurveKey& to, float time)
{
    // An infinite tangent on either side makes a step: the earlier value holds until the next key.
    if (std::isinf(from.outTangent) || std::isinf(to.inTangent)) {
        return from.value;
    }
    const float span = to.time - from.time;
    const float t = (time - from.time) / span;
    const float rise = to.value - from.value;
    // The bends measure how far each tangent departs from the straight line. With flat tangents
    // and a rise of 1 they are -1 and 1, so t = 0.25 gives 0.25 - 0.09375 = 0.15625, a slow start.
    const float startBend = from.outTangent * span - rise;
    const float endBend = rise - to.inTangent * span;
    return from.value + rise * t + t * (1 - t) * (startBend * (1 - t) + endBend * t);
}

} // namespace

Curve::Curve(std::vector<CurveKey> keys)
{
    SetKeys(std::move(keys));
}

Curve Curve::Constant(float startTime, float endTime, float value)
{
    return EaseInOut(startTime, value, endTime, value);
}

Curve Curve::Linear(float startTime, float startValue, float endTime, float endValue)
{
    // Two keys at one time would divide by 0.
    const float slope = startTime == endTime ? 0 : (endValue - startValue) / (endTime - startTime);
    return Curve({{startTime, startValue, slope, slope}, {endTime, endValue, slope, slope}});
}

Curve Curve::EaseInOut(float startTime, float startValue, float endTime, float endValue)
{
    return Curve({{startTime, startValue}, {endTime, endValue}});
}

void Curve::SetKeys(std::vector<CurveKey> keys)
{
    m_keys = std::move(keys);
    std::erase_if(m_keys, [](const CurveKey& key) { return std::isnan(key.time); });
    // Stable, so keys sharing a time keep their given order; at that time Evaluate returns the
    // last one's value.
    std::ranges::stable_sort(m_keys, {}, &CurveKey::time);
}

// Returns the new key's index, or -1 when the time is NaN or already taken.
int32_t Curve::AddKey(CurveKey key)
{
    const auto place = std::ranges::lower_bound(m_keys, key.time, {}, &CurveKey::time);
    if (std::isnan(key.time) || (place != m_keys.end() && place->time == key.time)) {
        return -1;
    }
    const auto index = static_cast<int32_t>(place - m_keys.begin());
    m_keys.insert(place, key);
    return index;
}

float Curve::Evaluate(float time) const
{
    if (m_keys.empty()) {
        return 0;
    }
    time = Wrapped(time);
    // Finds the first key strictly later than `time`, so the pair passed to Interpolate never has
    // a span of 0.
    const auto next = std::ranges::upper_bound(m_keys, time, {}, &CurveKey::time);
    if (next == m_keys.begin()) {
        return next->value;
    }
    return next == m_keys.end() ? m_keys.back().value : Interpolate(next[-1], *next, time);
}

// Needs at least one key. With keys from 2 to 4, time 4.5 becomes 2.5 under Loop and 3.5 under
// PingPong. The end itself is not folded, and a range of zero length is left alone.
float Curve::Wrapped(float time) const
{
    const float start = m_keys.front().time;
    const float end = m_keys.back().time;
    const CurveWrap wrap = time < start ? preWrap : postWrap;
    if ((time >= start && time <= end) || start == end || wrap == CurveWrap::Clamp) {
        return time;
    }
    const auto fold = wrap == CurveWrap::Loop ? Math::Repeat : Math::PingPong;
    return start + fold(time - start, end - start);
}

} // namespace Engine

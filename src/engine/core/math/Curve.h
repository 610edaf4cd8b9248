#pragma once

#include <cstdint>
#include <vector>

namespace Engine {

/// A point of a curve and its slopes on either side. An infinite slope makes the segment a step.
struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    bool operator==(const CurveKey&) const = default;
};

/// What a curve does outside its keys.
enum class CurveWrap : int32_t { Clamp, Loop, PingPong };

/// A cubic curve through keys, which it keeps in order of time.
class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<CurveKey> keys);

    static Curve Constant(float startTime, float endTime, float value);
    static Curve Linear(float startTime, float startValue, float endTime, float endValue);
    static Curve EaseInOut(float startTime, float startValue, float endTime, float endValue);

    const std::vector<CurveKey>& keys() const { return m_keys; }
    void SetKeys(std::vector<CurveKey> keys);
    /// The new key's index, or -1 when there is one at that time already.
    int32_t AddKey(CurveKey key);

    /// 0 for a curve without keys.
    float Evaluate(float time) const;

    bool operator==(const Curve&) const = default;

    CurveWrap preWrap = CurveWrap::Clamp;
    CurveWrap postWrap = CurveWrap::Clamp;

private:
    float Wrapped(float time) const;

    std::vector<CurveKey> m_keys;
};

} // namespace Engine

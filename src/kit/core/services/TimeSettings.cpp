#include "kit/core/services/TimeSettings.h"

#include "engine/core/Arithmetic.h"
#include "engine/core/Time.h"
#include "kit/base/Kit.h"

namespace OrvenKit::TimeSettings {

float timeScale()
{
    return Time::scale();
}

void SetTimeScale(float scale)
{
    constexpr int32_t kStepsPerUnit = 16;
    Time::SetScale(RoundFloat(scale, 0, kStepsPerUnit));
}

float RoundFloat(float value, float defaultValue, int32_t precision)
{
    if (precision < 1) {
        return value;
    }
    const auto steps = static_cast<float>(precision);
    return RoundHalfEven((value - defaultValue) * steps) / steps + defaultValue;
}

} // namespace OrvenKit::TimeSettings

/*
 * Runs the colour effects: a table gives each type its rules and factory, and the public calls
 * wrap the virtual hooks, dropping standard exceptions. `Create` makes an effect, `Start` gives it
 * an id and its first values, and `Update` steps it and leaves the result in `m_curColor`. Blink
 * and flicker share one set of settings, filled on demand from the configuration.
 */
#include "kit/core/gfx/matfx/ColorModAddon.h"

#include "engine/core/Service.h"
#include "engine/core/math/Curve.h"
#include "kit/core/lua/UConfig.h"
#include "kit/core/services/GlobalDefine.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>

namespace OrvenKit::Gfx::MatFX {

namespace {

constexpr std::string_view kCurveKey = "Monster_Blink_Curve";
constexpr std::string_view kTimeKey = "Monster_Blink_Time";
constexpr std::string_view kPowerKey = "Monster_Blink_Power";

/// The blink's settings, read on first use in a run.
struct BlinkSettings {
    // Unset or 0 means not read yet. Ids begin at 1, which leaves 0 free for a refused start.
    std::optional<Curve> curve;
    float time = 0;
    float power = 0;
    float curveTime = 0;
    int32_t nextId = 1;
};

BlinkSettings& ColorModAddonSettings()
{
    return Service<BlinkSettings>();
}

template <class T>
T Configured(std::string_view key, T fallback)
{
    // Callers store a fallback just like a configured value, so one taken before `UConfig` is
    // valid stays in use afterwards.
    return UConfig::valid() ? UConfig::sharedInstance()->GetValue(key, fallback) : fallback;
}

template <class T>
Shared<ColorModAddon> Make(BaseMaterialFSM& fsm)
{
    return MakeShared<T>(fsm);
}

} // namespace

int32_t ColorModAddon::GenId()
{
    return ColorModAddonSettings().nextId++;
}

const std::array<ColorModAddon::EffectDetail, 4>& ColorModAddon::effectDetails()
{
    // The order must follow the `ColorFX` values, because `GetDetail` uses the value as the index:
    // Poisoned = 2 is the third entry.
    static const std::array<EffectDetail, 4> details{{
        {ColorFX::Blink, false, ColorFieldMask::RGB, ColorModifyType::Modulate, 0, &Make<CMA_Blink>},
        {ColorFX::Flickering, true, ColorFieldMask::RGB, ColorModifyType::Modulate, 0, &Make<CMA_Flickering>},
        {ColorFX::Poisoned, true, ColorFieldMask::RGB, ColorModifyType::Modulate, 1, &Make<CMA_Poisoned>},
        {ColorFX::Frozen, true, ColorFieldMask::RGB, ColorModifyType::Modulate, 1, &Make<CMA_Frozen>},
    }};
    return details;
}

const ColorModAddon::EffectDetail& ColorModAddon::GetDetail(ColorFX type)
{
    const auto index = static_cast<int32_t>(type);
    // `None` is -1; the signed test rejects it before the cast to `size_t` could make it a huge
    // index.
    if (index < 0 || index >= static_cast<int32_t>(effectDetails().size())) {
        throw std::out_of_range("no colour effect of that type");
    }
    return effectDetails()[static_cast<size_t>(index)];
}

Shared<ColorModAddon> ColorModAddon::Create(ColorFX type, BaseMaterialFSM& fsm)
{
    const EffectDetail& detail = GetDetail(type);
    return detail.ctor ? detail.ctor(fsm) : nullptr;
}

void ColorModAddon::Start(bool /*theFirst*/)
{
    // Each start draws a new id, so the id of an earlier run no longer matches a reused effect. It
    // is set before the hook and holds even if `OnStart` throws.
    m_instId = GenId();
    try {
        OnStart();
    } catch (const std::exception&) {
    }
}

void ColorModAddon::End(bool /*theLast*/)
{
    try {
        OnEnd();
    } catch (const std::exception&) {
    }
}

bool ColorModAddon::Update(float dt)
{
    try {
        return OnUpdate(dt);
    } catch (const std::exception&) {
        return true;
    }
}

void ColorModAddon::Reflush()
{
    try {
        OnReflush();
    } catch (const std::exception&) {
    }
}

int32_t ColorModAddon::CompareTo(const ColorModAddon& other) const
{
    // Blink against Frozen gives 0 - 1 = -1, so the blink runs first; Poisoned and Frozen tie at
    // 0.
    return GetDetail(m_type).priority - GetDetail(other.m_type).priority;
}

const Curve& CMA_Blink::curve()
{
    BlinkSettings& settings = ColorModAddonSettings();
    if (!settings.curve) {
        settings.curve = Configured(kCurveKey, GlobalDefine::curve01());
    }
    return *settings.curve;
}

float CMA_Blink::totalTime()
{
    BlinkSettings& settings = ColorModAddonSettings();
    if (!(settings.time > 0)) {
        settings.time = Configured(kTimeKey, 1.0F);
    }
    return settings.time;
}

float CMA_Blink::power()
{
    BlinkSettings& settings = ColorModAddonSettings();
    if (!(settings.power > 0)) {
        settings.power = Configured(kPowerKey, 1.0F);
    }
    return settings.power;
}

float CMA_Blink::curveTime()
{
    BlinkSettings& settings = ColorModAddonSettings();
    if (!(settings.curveTime > 0)) {
        const std::vector<CurveKey>& keys = curve().keys();
        settings.curveTime = keys.empty() ? 1.0F : keys.back().time;
    }
    return settings.curveTime;
}

void CMA_Blink::OnStart()
{
    m_time = totalTime();
    m_curColor = Color::White();
}

bool CMA_Blink::Step(float dt)
{
    const float total = totalTime();
    const float elapsed = std::clamp(total - m_time, 0.0F, total);
    // Stretches the curve over the blink: with a curve time of 2, a total of 0.5 and 0.25 elapsed,
    // it samples at 2 * 0.25 / 0.5 = 1. The time is reduced only afterwards, so the first step
    // samples at 0.
    const float value = curve().Evaluate(curveTime() * elapsed / total) * power();
    m_curColor = Color(value, value, value, value);
    m_time -= dt;
    return m_time > 0;
}

bool CMA_Blink::OnUpdate(float dt)
{
    if (m_time < 0) {
        return true;
    }
    return Step(dt);
}

bool CMA_Flickering::OnUpdate(float dt)
{
    if (m_time < 0) {
        return true;
    }
    if (!Step(dt)) {
        // Starts a full round and drops any overshoot: with a total of 1, a step that ends at -0.2
        // goes back to 1, not 0.8.
        m_time = totalTime();
    }
    return true;
}

} // namespace OrvenKit::Gfx::MatFX

#pragma once

#include "engine/core/Shared.h"
#include "engine/core/math/Color.h"
#include "kit/base/Kit.h"
#include "kit/core/gfx/matfx/MatFXTypes.h"

#include <array>
#include <functional>

namespace Engine {
class Curve;
}

namespace OrvenKit::Gfx::MatFX {

class BaseMaterialFSM;

/// A short-lived colour that a material machine multiplies into its model's `_Color` each frame: the hit blink, a
/// looping flicker, the steady tints of poison and frost.
class ColorModAddon {
public:
    struct EffectDetail {
        ColorFX type = ColorFX::None;
        /// At most one of the type runs on a machine.
        bool unique = false;
        ColorFieldMask mask = ColorFieldMask::RGB;
        ColorModifyType modType = ColorModifyType::Modulate;
        /// Lower runs first.
        int32_t priority = 0;
        std::function<Shared<ColorModAddon>(BaseMaterialFSM&)> ctor;
    };

    ColorModAddon(BaseMaterialFSM& fsm, ColorFX type) : m_fsm(&fsm), m_type(type) {}
    ColorModAddon(const ColorModAddon&) = delete;
    ColorModAddon& operator=(const ColorModAddon&) = delete;
    virtual ~ColorModAddon() = default;

    Color color() const { return m_curColor; }
    int32_t id() const { return m_instId; }
    ColorFX type() const { return m_type; }
    BaseMaterialFSM& fsm() const { return *m_fsm; }

    static int32_t GenId();
    static const std::array<EffectDetail, 4>& effectDetails();
    /// Throws for a type outside the table.
    static const EffectDetail& GetDetail(ColorFX type);
    static Shared<ColorModAddon> Create(ColorFX type, BaseMaterialFSM& fsm);

    /// A hook that throws never stops its caller: the exception is dropped, and an update that throws keeps the
    /// effect running on its last colour.
    void Start(bool theFirst);
    void End(bool theLast);
    /// False ends the effect.
    bool Update(float dt);
    void Reflush();
    /// Below 0 when this one runs before the other.
    int32_t CompareTo(const ColorModAddon& other) const;

protected:
    virtual void OnStart() {}
    virtual void OnEnd() {}
    virtual bool OnUpdate(float /*dt*/) { return true; }
    virtual void OnReflush() {}

    Color m_curColor;

private:
    BaseMaterialFSM* m_fsm;
    int32_t m_instId = 0;
    ColorFX m_type;
};

/// Follows the configured curve over the configured time, scaled by the configured power.
class CMA_Blink : public ColorModAddon {
public:
    explicit CMA_Blink(BaseMaterialFSM& fsm) : ColorModAddon(fsm, ColorFX::Blink) {}

    /// Read once from the game's configuration, with defaults.
    static const Curve& curve();
    static float totalTime();
    static float power();
    /// The time of the curve's last key.
    static float curveTime();

protected:
    CMA_Blink(BaseMaterialFSM& fsm, ColorFX type) : ColorModAddon(fsm, type) {}

    void OnStart() override;
    void OnEnd() override { m_curColor = Color::White(); }
    bool OnUpdate(float dt) override;
    /// The colour of the moment; false once the time is used up.
    bool Step(float dt);

    float m_time = 0;
};

/// A blink that starts over each time it ends.
class CMA_Flickering final : public CMA_Blink {
public:
    explicit CMA_Flickering(BaseMaterialFSM& fsm) : CMA_Blink(fsm, ColorFX::Flickering) {}

protected:
    bool OnUpdate(float dt) override;
};

/// A steady colour.
class CMA_Steady : public ColorModAddon {
public:
    CMA_Steady(BaseMaterialFSM& fsm, ColorFX type, Color color) : ColorModAddon(fsm, type), m_modColor(color) {}

protected:
    void OnStart() override { OnReflush(); }
    void OnEnd() override { m_curColor = Color::White(); }
    void OnReflush() override { m_curColor = m_modColor; }

private:
    Color m_modColor;
};

class CMA_Poisoned final : public CMA_Steady {
public:
    static constexpr Color _ModColor{0.6F, 1.0F, 0.16F, 1.0F};
    explicit CMA_Poisoned(BaseMaterialFSM& fsm) : CMA_Steady(fsm, ColorFX::Poisoned, _ModColor) {}
};

class CMA_Frozen final : public CMA_Steady {
public:
    static constexpr Color _ModColor{0.5F, 0.7F, 1.0F, 1.0F};
    explicit CMA_Frozen(BaseMaterialFSM& fsm) : CMA_Steady(fsm, ColorFX::Frozen, _ModColor) {}
};

} // namespace OrvenKit::Gfx::MatFX

#pragma once

#include "kit/core/gfx/matfx/BaseMaterialFSM.h"

namespace OrvenKit::Gfx::MatFX {

/// The plain state: once nothing is active, the model gets its source materials back.
class MFX_Simple final : public MaterialState {
public:
    /// Updates between tries to settle.
    static constexpr int32_t CheckInterval = 30;

    MFX_Simple() : MaterialState(StateId::None) {}

    void Commit() override { OnEnable(); }
    void OnRefresh() override;

protected:
    bool OnEnable() override;
    bool OnUpdate(float dt) override;

private:
    int32_t m_checkFrame = 0;
    bool m_reverted = false;
    bool m_simple = false;
};

/// The state that colour effects and tints run in. Five seconds after the last effect it falls back to the plain state.
class MFX_Normal final : public MaterialState {
public:
    static constexpr float CheckInterval = 5.0F;

    MFX_Normal() : MaterialState(StateId::Normal) {}

    void Commit() override;
    void OnRefresh() override;

protected:
    bool OnEnable() override;
    StateId OnCheckTransition(float dt) override;

private:
    float m_checkTime = 0;
};

/// Fades the alpha in or out over two seconds, then hands over to `Normal`.
class MFX_Fading : public MaterialTransitionState {
public:
    static constexpr float FadeTime = 2.0F;

    /// `FadeIn` or `FadeOut`.
    MFX_Fading(StateId id, StateId dest)
        : MaterialTransitionState(id, dest), m_alpha(id == StateId::FadeIn ? 0.0F : 1.0F)
    {}

    float alpha() const { return m_alpha; }
    float GetTransitionTime() override { return FadeTime; }
    void Commit() override;
    void OnRefresh() override;

protected:
    bool OnEnable() override;
    bool OnUpdate(float dt) override;

private:
    bool fadesIn() const { return stateId() == StateId::FadeIn; }
    void CommitAlpha();

    float m_alpha;
    float m_timeline = 0;
};

class MFX_FadeIn final : public MFX_Fading {
public:
    explicit MFX_FadeIn(StateId dest = StateId::Normal) : MFX_Fading(StateId::FadeIn, dest) {}
};

class MFX_FadeOut final : public MFX_Fading {
public:
    explicit MFX_FadeOut(StateId dest = StateId::Normal) : MFX_Fading(StateId::FadeOut, dest) {}
};

/// Runs the shader's dissolve on `_DissolveTimeline`: the alpha holds for a second, falls to 0 in the next, and the
/// state hands over to `Normal` after five.
class MFX_Dissolve final : public MaterialTransitionState {
public:
    static constexpr float __DISSOLVE_GRAYTIME = 1.0F;
    static constexpr float __DISSOLVE_DISSTIME = 1.0F;
    static constexpr float TransitionTime = 5.0F;

    explicit MFX_Dissolve(StateId dest = StateId::Normal) : MaterialTransitionState(StateId::Dissolving, dest) {}

    static float GetDissolveAlpha(float timeline);
    float GetTransitionTime() override { return TransitionTime; }
    void Commit() override;
    void OnRefresh() override;

protected:
    bool OnEnable() override;
    bool OnUpdate(float dt) override;

private:
    void CommitDissolve();

    float m_timeline = 0;
};

} // namespace OrvenKit::Gfx::MatFX

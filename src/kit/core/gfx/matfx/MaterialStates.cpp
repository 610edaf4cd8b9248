/*
 * Implements the states of the material machine, each choosing a shader variant and committing
 * colours or values for it. Entering a state sets the variant, then its starting values; the fades
 * and the dissolve commit new values on each update, driven by `m_timeline`. `Commit` puts the
 * variant and present values back without restarting that timeline, while `OnRefresh` restarts it.
 * The normal state gives way to `None` once no colour effect is left.
 */
#include "kit/core/gfx/matfx/MaterialStates.h"

#include <algorithm>

namespace OrvenKit::Gfx::MatFX {

namespace {

constexpr int32_t kMaterialStatesAllSubSlots = -1;

/// The state's own colour: the source colour times the tint, with the masked channels times `color`.
void CommitStateColor(BaseMaterialFSM& fsm, Color color, ColorFieldMask mask)
{
    // Marks the frame as committed, so it no longer counts as waiting for its first colour commit.
    // Starting from the source colour keeps commits from piling up: alpha 0.5 and then 0.4 ends at
    // 0.4 of the source, not 0.2.
    fsm.MarkColorModFrame();
    fsm.CommitPropsToShaders(color, mask, ColorModifyType::Modulate, kMaterialStatesAllSubSlots, true,
                             ColorSourceType::Original);
}

template <class T>
bool IsOff(const std::optional<T>& value, int32_t activeCount)
{
    return !value || *value == T::None || activeCount == 0;
}

} // namespace

bool MFX_Simple::OnEnable()
{
    // Reset before `OnRefresh`, which returns at once when both flags are still set from an
    // earlier stay.
    m_reverted = false;
    m_simple = false;
    m_checkFrame = 0;
    OnRefresh();
    return true;
}

void MFX_Simple::OnRefresh()
{
    if ((m_reverted && m_simple) || m_fsm == nullptr) {
        return;
    }
    BaseMaterialFSM& fsm = *m_fsm;
    // `Revert` would end running effects, so the state waits; `m_simple` stays false and
    // `OnUpdate` tries again.
    if (fsm.addonsCount() > 0) {
        return;
    }
    const bool plain = !fsm.GetTintColor() && (!fsm.GetGroup() || *fsm.GetGroup() == Group::None) &&
                       IsOff(fsm.GetMainFX(), fsm.GetActivedMainFXCount()) &&
                       IsOff(fsm.GetAddonFX(), fsm.GetActivedAddonFXCount()) &&
                       IsOff(fsm.GetTechnique(), fsm.GetActivedTechniqueCount());
    if (plain) {
        // Sub-slots in the mask keep their instance materials with the plain variant, and the rest
        // go back to the source. Mask 2 reverts ~2, all but that bit; mask 0 reverts ~0 = -1, all
        // of them.
        const int32_t sub = fsm.GetActivedAddonFXMask();
        if (sub != 0) {
            fsm.ChangeShaderState("", sub);
        }
        fsm.Revert(~sub);
        m_reverted = true;
        m_simple = true;
        return;
    }
    fsm.ChangeShaderState("", kMaterialStatesAllSubSlots);
    // Ends the polling in `OnUpdate`, but `m_reverted` stays false, so a later `OnRefresh` tests
    // again and can still revert.
    m_simple = true;
}

bool MFX_Simple::OnUpdate(float /*dt*/)
{
    if (m_simple) {
        return true;
    }
    // `CheckInterval` updates pass between two tries: an interval of 3 tries on updates 1 and 5.
    if (m_checkFrame < 1) {
        m_checkFrame = CheckInterval;
        OnRefresh();
    } else {
        --m_checkFrame;
    }
    return true;
}

bool MFX_Normal::OnEnable()
{
    m_checkTime = 0;
    m_fsm->ChangeShaderState("", kMaterialStatesAllSubSlots);
    CommitStateColor(*m_fsm, Color::White(), ColorFieldMask::RGBA);
    return true;
}

void MFX_Normal::OnRefresh()
{
    if (m_fsm == nullptr) {
        return;
    }
    CommitStateColor(*m_fsm, Color::White(), ColorFieldMask::RGBA);
    // With a tint set, a refresh restarts the wait before the state may leave.
    if (m_fsm->GetTintColor()) {
        m_checkTime = 0;
    }
}

void MFX_Normal::Commit()
{
    if (m_fsm != nullptr) {
        m_fsm->ChangeShaderState("", kMaterialStatesAllSubSlots);
    }
    OnRefresh();
}

StateId MFX_Normal::OnCheckTransition(float dt)
{
    if (m_checkTime < CheckInterval) {
        m_checkTime += dt;
        return stateId();
    }
    if (m_fsm != nullptr && m_fsm->addonsCount() == 0) {
        return StateId::None;
    }
    // Effects are still running, so a whole interval passes before the next look.
    m_checkTime = 0;
    return stateId();
}

bool MFX_Fading::OnEnable()
{
    m_fsm->ChangeShaderState(fadesIn() ? "FadeIn" : "FadeOut", kMaterialStatesAllSubSlots);
    OnRefresh();
    return true;
}

void MFX_Fading::OnRefresh()
{
    m_alpha = fadesIn() ? 0.0F : 1.0F;
    m_timeline = 0;
    m_transTime = FadeTime;
    CommitAlpha();
}

bool MFX_Fading::OnUpdate(float dt)
{
    m_timeline += dt;
    // A quarter of the way through `FadeTime`, t is 0.25: alpha is 0.25 fading in and 0.75 fading
    // out. The clamp holds the end value if updates run past the time.
    const float t = std::clamp(m_timeline * (1.0F / FadeTime), 0.0F, 1.0F);
    m_alpha = fadesIn() ? t : 1.0F - t;
    CommitAlpha();
    return true;
}

void MFX_Fading::Commit()
{
    if (m_fsm != nullptr) {
        m_fsm->ChangeShaderState(fadesIn() ? "FadeIn" : "FadeOut", kMaterialStatesAllSubSlots);
    }
    CommitAlpha();
}

void MFX_Fading::CommitAlpha()
{
    if (m_fsm != nullptr) {
        // The zeros are never applied, since the mask lets only alpha through.
        CommitStateColor(*m_fsm, Color(0, 0, 0, m_alpha), ColorFieldMask::A);
    }
}

float MFX_Dissolve::GetDissolveAlpha(float timeline)
{
    if (timeline <= __DISSOLVE_GRAYTIME) {
        return 1.0F;
    }
    // Alpha falls by 1 per unit of time after the grey phase: 0.25 past it gives 0.75. The fall is
    // capped at `__DISSOLVE_DISSTIME`, and the result never drops below 0.
    return std::max(0.0F, 1.0F - std::min(timeline - __DISSOLVE_GRAYTIME, __DISSOLVE_DISSTIME));
}

bool MFX_Dissolve::OnEnable()
{
    m_fsm->ChangeShaderState("Dissolving", kMaterialStatesAllSubSlots);
    OnRefresh();
    return true;
}

void MFX_Dissolve::OnRefresh()
{
    m_timeline = 0;
    m_transTime = TransitionTime;
    CommitDissolve();
}

bool MFX_Dissolve::OnUpdate(float dt)
{
    m_timeline += dt;
    CommitDissolve();
    return true;
}

void MFX_Dissolve::Commit()
{
    if (m_fsm != nullptr) {
        m_fsm->ChangeShaderState("Dissolving", kMaterialStatesAllSubSlots);
    }
    CommitDissolve();
}

void MFX_Dissolve::CommitDissolve()
{
    if (m_fsm == nullptr) {
        return;
    }
    m_fsm->MarkColorModFrame();
    // The timeline value and the alpha come from the same `m_timeline`, so commit them together to
    // keep them in step.
    m_fsm->CommitPropsToShaders(ShaderFactory::ids()._DissolveTimeline, PropertyValue(m_timeline),
                                kMaterialStatesAllSubSlots);
    CommitStateColor(*m_fsm, Color(0, 0, 0, GetDissolveAlpha(m_timeline)), ColorFieldMask::A);
}

} // namespace OrvenKit::Gfx::MatFX
